// The BMP reader: the BITMAPINFOHEADER family (and the old core header),
// 1, 4, 8, 16, 24 and 32 bits, uncompressed, RLE8, RLE4 and bit fields, rows
// bottom-up or top-down. Small enough to read in full, and every byte it
// touches is checked against the file first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/picture.h"

struct PictureLimits;

struct BmpMask {
    std::uint32_t mask;
    std::uint32_t shift; // of the lowest bit of the mask
    std::uint32_t max;   // mask >> shift
};

struct BmpLayout {
    std::int32_t width;
    std::int32_t height; // always positive; topDown tells the order
    bool topDown;
    std::uint32_t bitCount;
    std::uint32_t compression; // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    std::size_t paletteOffset;
    std::uint32_t paletteEntries;    // 0 when there is no palette
    std::uint32_t paletteEntryBytes; // 3 for the core header, else 4
    BmpMask red;
    BmpMask green;
    BmpMask blue;
    std::size_t pixelOffset;
    std::size_t pixelBytes; // what lies at pixelOffset for the pixels
    std::size_t rowBytes;   // uncompressed rows, padded to 4 bytes
};

// Parses and checks the headers in the order a player is told about them:
// the kind of BMP, its size against the limits, then the palette, the masks
// and, when uncompressed, that every row lies inside the file.
PictureFailure ParseBmpLayout(const std::uint8_t* bytes, std::size_t size,
                              const PictureLimits& limits, BmpLayout* layout);

// Decodes into width * height pixels of blue, green, red, 255, top row first.
// Damaged for a palette index beyond the palette or a run leaving the picture.
PictureFailure DecodeBmp(const std::uint8_t* bytes, std::size_t size, const BmpLayout& layout,
                         std::uint8_t* bgra);
