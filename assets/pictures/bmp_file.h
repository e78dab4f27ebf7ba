// Writes a picture as an uncompressed 24-bit Windows bitmap: bottom row
// first, blue-green-red, every row padded to a multiple of 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "assets/pictures/pixel_image.h"

// Largest file: 54 header bytes and 512 rows of 512 * 3 bytes.
constexpr std::size_t kMaxBmpBytes =
    54 + static_cast<std::size_t>(kMaxPictureSide) * kMaxPictureSide * 3;

// The file's bytes into out (capacity bytes); returns their count, 0 when
// they do not fit or the picture is empty.
std::size_t EncodeBmp24(const PixelImage& image, std::uint8_t* out, std::size_t capacity);
// False when the file cannot be written whole.
bool WriteBmp24(const PixelImage& image, const char* path);
