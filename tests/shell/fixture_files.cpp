/*
 * Generates the game's pictures and square-wave sounds, and measures how much of a raw recording
 * is audible. Each picture's name and size come from the game's own table and its colour from the
 * one below, paired by index, so both must keep the same order.
 */
#include "tests/shell/fixture_files.h"

#include <cstring>
#include <vector>

#include "game/game_files.h"

namespace {

// Each picture one flat colour that tells it apart on screen, by PictureId.
constexpr PixelRgb kPictureColors[PictureCount] = {
    kFishColor,     kShotColor,      {250, 0, 250},   {120, 60, 20},
    {60, 250, 250}, {180, 120, 250}, {100, 100, 100}, {250, 90, 160},
    kTitleColor,    kGameOverColor,  kCompletedColor,
};

} // namespace

bool WriteSquareWav(const std::string& path, int milliseconds, std::int16_t amplitude) {
    // Multiplied before dividing, so 15 ms gives 661 frames, the half frame dropped.
    const std::size_t frames = static_cast<std::size_t>(44100 * milliseconds / 1000);
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // 441 Hz: 50 frames high, 50 low.
        samples[i] = (i / 50) % 2 == 0 ? amplitude : static_cast<std::int16_t>(-amplitude);
    }
    return WriteWav(path, 44100, 1, samples);
}

bool WriteFixturePictures(const std::string& dir, const char* skip) {
    for (int id = 0; id < PictureCount; ++id) {
        const PictureFile& picture = kPictureFiles[id];
        // Compares the bare file name, without dir; a skipped file already in dir stays there.
        if (skip != nullptr && std::strcmp(skip, picture.fileName) == 0) {
            continue;
        }
        if (!WriteBmp(dir + "/" + picture.fileName, picture.width, picture.height,
                      kPictureColors[id])) {
            return false;
        }
    }
    return true;
}

int LoudSamples(const std::string& capture) {
    const std::string bytes = ReadBytes(capture);
    int loud = 0;
    // A trailing odd byte is ignored, and an empty capture counts 0.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Low byte first: D1 07 makes 2001, just loud enough to count. The unsigned casts stop a
        // low byte of 0x80 or more from sign-extending over the high one.
        const auto sample = static_cast<std::int16_t>(
            static_cast<std::uint8_t>(bytes[i]) | (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        loud += (sample > 2000 || sample < -2000) ? 1 : 0;
    }
    return loud;
}
