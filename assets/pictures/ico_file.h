// Writes Windows icon files: several square pictures of the same icon in one
// .ico, from which Windows takes the side each place wants. Pictures up to
// 255 px are stored as 32-bit bitmaps with an opacity mask, the way every
// Windows reads; a 256 px picture as PNG, as Windows has stored its large
// icons since Vista.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kMaxIcoSide = 256;
constexpr int kMaxIcoImages = 16;

struct IcoImage {
    int side;
    const std::uint8_t* rgba; // side x side pixels, red, green, blue, alpha, top row first
};

// The file's bytes, the pictures in the order given. Empty when there is no
// picture or more than kMaxIcoImages, when a side is not 1 to kMaxIcoSide or
// a picture has no pixels, or when the PNG cannot be encoded.
std::vector<std::uint8_t> EncodeIco(const IcoImage* images, int count);
// False when the icon cannot be encoded or the file written whole.
bool WriteIco(const IcoImage* images, int count, const char* path);
