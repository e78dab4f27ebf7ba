// A picture decoded into memory, as the backends that draw into memory
// themselves (sdl, web) keep it. The BMP reader and the checks are the same
// for both; each brings its own decoder of PNG, JPEG and GIF.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/checks/picture_checks.h"
#include "platform/picture.h"

struct Picture {
    std::uint8_t* pixels; // width * height * 4: blue, green, red, 255; top row first
    std::int32_t width;
    std::int32_t height;
    std::int32_t hmWidth;
    std::int32_t hmHeight;
};

inline std::size_t RowBytes(std::int32_t width) {
    return static_cast<std::size_t>(width) * 4u;
}

// Decodes a checked PNG, JPEG or GIF into header.width * header.height
// pixels of blue, green, red, alpha, top row first. For a 16-bit PNG, bgra
// has room for 8 bytes a pixel, which the decoder may use on the way.
using CompressedDecoder = PictureFailure (*)(const std::uint8_t* bytes, std::size_t size,
                                             const PictureHeader& header, std::uint8_t* bgra);

// The picture of bytes once the checks pass. Null when they fail or the
// decoder does; *failure tells why.
Picture* DecodePictureBytes(const std::uint8_t* bytes, std::size_t size,
                            CompressedDecoder decodeCompressed, PictureFailure* failure);
// PictureLoadPath over a backend's decoder: the file read the checked way,
// then DecodePictureBytes. failure may be null.
Picture* LoadPictureFile(const char* path, CompressedDecoder decodeCompressed,
                         PictureFailure* failure);
