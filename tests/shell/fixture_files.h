// Pictures and sounds the tests write for the game to start on: small,
// flat-coloured, each picture of its own colour so a screenshot tells them
// apart.
#pragma once

#include <cstdint>
#include <string>

struct FixtureColor {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// The colour each picture is filled with.
constexpr FixtureColor kTitleColor{200, 30, 30};
constexpr FixtureColor kGameOverColor{30, 200, 30};
constexpr FixtureColor kCompletedColor{200, 200, 30};
constexpr FixtureColor kFishColor{255, 128, 0};

// A 24-bit bottom-up BMP of one colour.
bool WriteBmp(const std::string& path, int width, int height, FixtureColor color);
// Mono 16-bit PCM at 44100 Hz: a square wave of the given amplitude.
bool WriteSquareWav(const std::string& path, int milliseconds, std::int16_t amplitude);

// The eleven pictures into dir, except the one named skip (may be null).
bool WriteFixturePictures(const std::string& dir, const char* skip = nullptr);
// A fresh empty folder under the temp directory.
std::string MakeTempDir(const char* tag);
void RemoveDir(const std::string& dir);
