// The malformed pictures and sounds that once crashed, hung or exhausted the
// game, and their kin: each a row of a table, written by code into a folder
// on demand, with the refusal the loader owes it. The loader's tests, the
// fuzzer's seeds and the real-program tests all take their files from here.
#pragma once

#include <string>
#include <vector>

#include "platform/checks/sound_checks.h"
#include "platform/picture.h"

enum class MalformedKind { Picture, Sound };

struct MalformedFile {
    const char* name; // the file's name in the folder, and the row's
    const char* what; // what the row is, for the reader of a report
    MalformedKind kind;
    PictureFailure pictureReason; // for pictures
    SoundFailure soundReason;     // for sounds
    // Writes the file (or makes the folder, pipe, ...) at path; false when it
    // cannot. Rows that need a non-root process to mean anything say so.
    bool (*make)(const std::string& path);
    bool needsNonRoot;
};

const std::vector<MalformedFile>& MalformedFiles();

// Makes every row of that kind in dir under its own name; false when any fails.
bool MakeMalformedFiles(const std::string& dir, MalformedKind kind);

// The bytes of the rows that are plain files, for the fuzzer's seeds; empty
// for folders, pipes and unreadable files.
std::vector<unsigned char> MalformedBytes(const MalformedFile& row);
