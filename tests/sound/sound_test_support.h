// Helpers for the sound tests: WAV fixtures the tests write themselves, and
// the samples the captured device played. Their scratch folders and files
// come from tests/support/test_files.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

struct StereoFrame {
    std::int16_t left;
    std::int16_t right;
    bool operator==(const StereoFrame& other) const {
        return left == other.left && right == other.right;
    }
};

// Writes a 16-bit PCM WAV at 44100 Hz with the given frames.
void WriteStereoWav(const std::string& path, const std::vector<StereoFrame>& frames);

// Sends the audio device to a capture file: 16-bit stereo at the device rate.
void CaptureAudio(const std::string& captureFile);
// The frames in the capture file so far.
std::vector<StereoFrame> ReadCapture(const std::string& captureFile);
// Rereads the capture file until done holds for it; false after a generous
// timeout.
bool WaitForCapture(const std::string& captureFile,
                    const std::function<bool(const std::vector<StereoFrame>&)>& done);
