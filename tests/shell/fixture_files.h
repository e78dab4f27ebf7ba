// Pictures and sounds the tests write for the game to start on: small,
// flat-coloured, each picture of its own colour so a screenshot tells them
// apart.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/test_files.h"

// The colour each picture is filled with.
constexpr PixelRgb kTitleColor{200, 30, 30};
constexpr PixelRgb kGameOverColor{30, 200, 30};
constexpr PixelRgb kCompletedColor{200, 200, 30};
constexpr PixelRgb kFishColor{255, 128, 0};
constexpr PixelRgb kShotColor{250, 250, 250};
// Mono 16-bit PCM at 44100 Hz: a square wave of the given amplitude.
bool WriteSquareWav(const std::string& path, int milliseconds, std::int16_t amplitude);

// How many 16-bit samples of a raw capture lie further than 2000 from
// silence: none while nothing plays, whatever a mixer or resampler makes
// of silence, and most of any effect a test plays, whose quietest (8-bit
// samples 16 off their middle) come to 4096.
int LoudSamples(const std::string& capture);

// The eleven pictures into dir, except the one named skip (may be null).
bool WriteFixturePictures(const std::string& dir, const char* skip = nullptr);
