// A picture file as the game's loader shows it, on whichever backend the
// test is built for: loaded, rendered 1:1 upright into a canvas bitmap, and
// read back as blue, green, red and the fourth byte (255 shown, 0
// transparent), top row first. The table of formats compares these between
// the builds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/picture.h"

struct ShownPixels {
    PictureFailure failure = PictureFailure::None;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgra;
};

ShownPixels LoadShownPixels(const std::string& path);

// FNV-1a over the size and the pixels: equal digests, equal pictures.
std::uint64_t DigestOf(const ShownPixels& shown);
