/*
 * Turns a BMP file held in memory into rows of blue, green, red, alpha bytes, top row first, with
 * alpha 255 throughout. The work has two steps: ParseBmpLayout reads the headers, checks them
 * against the file's size and fills a BmpLayout, and DecodeBmp follows that layout to the pixels.
 * The decoders do not repeat the header checks, so DecodeBmp must get the same bytes and a layout
 * for which ParseBmpLayout returned None. What only the pixel data can show, such as a colour
 * index past the palette or a run leaving the picture, is refused during decoding.
 */
#include "platform/checks/bmp_pixels.h"

#include <cstring>

#include "platform/checks/picture_checks.h"
#include "platform/checks/refusal.h"

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;
constexpr std::uint32_t kInfoHeaderBytes = 40;
// The compression numbers as the header stores them; a 12-byte header has no such field and counts
// as kRgb.
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

// An exact list, not a minimum: ParseBmpLayout reads fields at fixed offsets that depend on this
// size, and from 52 bytes on it expects the colour masks inside the header.
bool KnownHeaderSize(std::uint32_t bytes) {
    // Core, info, the two undocumented mask versions, V4 and V5.
    return bytes == kCoreHeaderBytes || bytes == kInfoHeaderBytes || bytes == 52 || bytes == 56 ||
           bytes == 108 || bytes == 124;
}

// A mask is one unbroken run of bits inside the pixel, or empty.
bool MakeMask(std::uint32_t mask, std::uint32_t bitCount, BmpMask* out) {
    *out = BmpMask{mask, 0, 0};
    // An empty mask keeps max 0, which Scaled turns into 0 for that channel; returning here also
    // lets the search for the lowest set bit end.
    if (mask == 0) {
        return true;
    }
    // Shifting a 32-bit value by 32 is undefined, so the test for bits beyond the pixel is made
    // for narrower pixels only.
    if (bitCount < 32 && (mask >> bitCount) != 0) {
        return false;
    }
    std::uint32_t shift = 0;
    while (((mask >> shift) & 1u) == 0) {
        ++shift;
    }
    const std::uint32_t run = mask >> shift;
    // An unbroken run plus one shares no bit with the run. Mask 0x7C00 gives shift 10 and run 31,
    // and 31 & 32 is 0; mask 5 gives 5 & 6 = 4 and is refused. A full 32-bit run wraps to 0 and
    // passes.
    if ((run & (run + 1)) != 0) {
        return false;
    }
    out->shift = shift;
    out->max = run;
    return true;
}

// Stretches a channel of any width to 0 to 255, rounding to nearest by adding half of max. In a
// 5-bit channel 16 becomes (16 * 255 + 15) / 31 = 132, and 31 becomes 255. The product is 64 bits
// wide because a mask may cover up to 32 bits.
std::uint8_t Scaled(std::uint32_t pixel, const BmpMask& mask) {
    if (mask.max == 0) {
        return 0;
    }
    const std::uint64_t value = (pixel & mask.mask) >> mask.shift;
    return static_cast<std::uint8_t>((value * 255u + mask.max / 2) / mask.max);
}

// Colours as blue, green, red. Only the first entries rows come from the file, so an index must be
// below entries, not merely below 256.
struct Palette {
    std::uint8_t bgr[256][3];
    std::uint32_t entries;
};

// Needs no bounds check of its own: ParseBmpLayout has already cut paletteEntries down to what
// fits in the file and in 256 rows. The fourth byte of a 4-byte entry is skipped.
void ReadPalette(const std::uint8_t* bytes, const BmpLayout& layout, Palette* palette) {
    palette->entries = layout.paletteEntries;
    for (std::uint32_t i = 0; i < layout.paletteEntries; ++i) {
        const std::uint8_t* entry = bytes + layout.paletteOffset + i * layout.paletteEntryBytes;
        std::memcpy(palette->bgr[i], entry, 3);
    }
}

// The output row for file row r (rows in the file go bottom-up unless top-down).
std::uint8_t* OutputRow(std::uint8_t* bgra, const BmpLayout& layout, std::int32_t fileRow) {
    // In a bottom-up picture of height 3, file row 0 lands in output row 2; in a top-down one it
    // stays row 0.
    const std::int32_t row = layout.topDown ? fileRow : layout.height - 1 - fileRow;
    return bgra + static_cast<std::size_t>(row) * static_cast<std::size_t>(layout.width) * 4u;
}

// Writes one opaque pixel, or returns false and leaves the output untouched when the palette has
// no such colour.
bool PutIndex(const Palette& palette, std::uint32_t index, std::uint8_t* to) {
    if (index >= palette.entries) {
        return false;
    }
    to[0] = palette.bgr[index][0];
    to[1] = palette.bgr[index][1];
    to[2] = palette.bgr[index][2];
    to[3] = 255;
    return true;
}

PictureFailure DecodeUncompressed(const std::uint8_t* bytes, const BmpLayout& layout,
                                  const Palette& palette, std::uint8_t* bgra) {
    const std::uint32_t bits = layout.bitCount;
    for (std::int32_t r = 0; r < layout.height; ++r) {
        // Rows lie rowBytes apart, padding included. The file is read forwards in either direction
        // of storage; OutputRow alone does the flipping.
        const std::uint8_t* in =
            bytes + layout.pixelOffset + static_cast<std::size_t>(r) * layout.rowBytes;
        std::uint8_t* out = OutputRow(bgra, layout, r);
        for (std::int32_t x = 0; x < layout.width; ++x, out += 4) {
            const std::size_t column = static_cast<std::size_t>(x);
            if (bits <= 8) {
                const std::size_t bit = column * bits;
                // The leftmost pixel sits in the highest bits of its byte. With 4 bits, column 2
                // starts at bit 8 and takes byte 1 shifted by 4, and column 3 starts at bit 12 and
                // takes the same byte shifted by 0. With 8 bits the shift is always 0.
                const std::uint32_t shift = 8u - bits - static_cast<std::uint32_t>(bit % 8u);
                const std::uint32_t index = (in[bit / 8u] >> shift) & ((1u << bits) - 1u);
                if (!PutIndex(palette, index, out)) {
                    return Refuse(PictureFailure::Damaged,
                                  "its pixel %d of file row %d is colour %u of a palette of %u", x,
                                  r, index, palette.entries);
                }
                continue;
            }
            const std::uint8_t* p = in + column * (bits / 8u);
            // These pixels already lie in the output's byte order. Plain 32-bit ones must be
            // caught here, since ParseBmpLayout makes no masks for them; their fourth byte is
            // ignored.
            if (bits == 24 || (bits == 32 && layout.compression == kRgb)) {
                out[0] = p[0];
                out[1] = p[1];
                out[2] = p[2];
                out[3] = 255;
                continue;
            }
            // What is left is 16-bit pixels and 32-bit pixels with masks, whose channels are cut
            // out of the whole little-endian value.
            const std::uint32_t pixel = bits == 16 ? ReadLe16(p) : ReadLe32(p);
            out[0] = Scaled(pixel, layout.blue);
            out[1] = Scaled(pixel, layout.green);
            out[2] = Scaled(pixel, layout.red);
            out[3] = 255;
        }
    }
    return PictureFailure::None;
}

// A run that leaves the picture, or names a colour past the palette.
PictureFailure RunOutside(std::int64_t x, std::int64_t y, std::uint32_t index,
                          std::uint32_t entries) {
    // The colour is tested first because put fails for either reason. If the index is good, the
    // position was at fault, and x and y still name the refused pixel, as put returns before
    // moving on.
    if (index >= entries) {
        return Refuse(PictureFailure::Damaged,
                      "its run-length data gives colour %u of a palette of %u", index, entries);
    }
    return Refuse(PictureFailure::Damaged, "its run-length data runs past the picture at %u, %u",
                  static_cast<unsigned>(x), static_cast<unsigned>(y));
}

// RLE8 and RLE4: pixels the runs skip (end of line, delta) stay palette
// entry 0. Any run or move that leaves the picture, and data that ends before
// the end-of-picture mark while rows remain, are damage.
PictureFailure DecodeRle(const std::uint8_t* bytes, const BmpLayout& layout, const Palette& palette,
                         std::uint8_t* bgra) {
    const bool four = layout.compression == kRle4;
    const std::uint8_t* in = bytes + layout.pixelOffset;
    const std::size_t size = layout.pixelBytes;
    const std::int64_t width = layout.width;
    const std::int64_t height = layout.height;
    // Every pixel is set to entry 0 beforehand, so the moves and line ends below need only change
    // the position.
    for (std::int32_t r = 0; r < layout.height; ++r) {
        std::uint8_t* out = OutputRow(bgra, layout, r);
        for (std::int32_t x = 0; x < layout.width; ++x) {
            if (!PutIndex(palette, 0, out + static_cast<std::size_t>(x) * 4u)) {
                return Refuse(PictureFailure::Damaged, "its palette is empty");
            }
        }
    }
    // The position is 64 bits wide and may rest one past the end: x equals width after a full row,
    // and y equals height after the last row's end of line.
    std::int64_t x = 0;
    std::int64_t y = 0; // file rows, from the bottom
    std::size_t at = 0;
    // Writes one pixel and steps right. A full row does not continue on the next one: only an end
    // of line or a move changes y, so a run that is too long fails here.
    auto put = [&](std::uint32_t index) {
        if (x >= width || y >= height) {
            return false;
        }
        std::uint8_t* row = OutputRow(bgra, layout, static_cast<std::int32_t>(y));
        const bool ok = PutIndex(palette, index, row + static_cast<std::size_t>(x) * 4u);
        ++x;
        return ok;
    };
    for (;;) {
        // Commands are byte pairs, so a single leftover byte counts as the end too. Data without
        // an end mark is accepted only if the last row was closed by its end of line or a move.
        if (at + 2 > size) {
            if (y >= height) {
                return PictureFailure::None;
            }
            return Refuse(PictureFailure::Damaged,
                          "its run-length data ends at row %u of %u, without its end mark",
                          static_cast<unsigned>(y), static_cast<unsigned>(height));
        }
        const std::uint32_t count = in[at];
        const std::uint32_t value = in[at + 1];
        at += 2;
        if (count > 0) {
            for (std::uint32_t i = 0; i < count; ++i) {
                // In RLE4 the two halves of the byte alternate, high half first: count 5 with
                // value 0x12 gives 1, 2, 1, 2, 1.
                const std::uint32_t index =
                    four ? ((i % 2 == 0) ? value >> 4 : value & 15u) : value;
                if (!put(index)) {
                    return RunOutside(x, y, index, palette.entries);
                }
            }
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
            // Reaching height is allowed, since the last row may have its own end of line before
            // the end mark; one more is refused.
            if (y > height) {
                return Refuse(PictureFailure::Damaged,
                              "its run-length data goes on past its last row, %u",
                              static_cast<unsigned>(height));
            }
            continue;
        }
        if (value == 1) { // end of picture
            return PictureFailure::None;
        }
        if (value == 2) { // move right and up
            if (at + 2 > size) {
                return Refuse(PictureFailure::Damaged, "its run-length data ends inside a move");
            }
            x += in[at];
            y += in[at + 1];
            at += 2;
            // The same resting places as after a run or an end of line are allowed: x may equal
            // width, but y may equal height only with x at 0.
            if (x > width || y > height || (y == height && x > 0)) {
                return Refuse(PictureFailure::Damaged,
                              "its run-length data moves to %u, %u, outside its %u x %u pixels",
                              static_cast<unsigned>(x), static_cast<unsigned>(y),
                              static_cast<unsigned>(width), static_cast<unsigned>(height));
            }
            continue;
        }
        // Absolute mode: value literal pixels, padded to a 16-bit boundary.
        const std::size_t dataBytes = four ? (value + 1u) / 2u : value;
        // Here value is at least 3, as 0 to 2 are the commands above. Three literal pixels take 3
        // bytes in RLE8, padded to 4, but 2 bytes in RLE4, which need no padding.
        const std::size_t padded = (dataBytes + 1u) & ~std::size_t{1};
        if (at + dataBytes > size) {
            return Refuse(PictureFailure::Damaged,
                          "its run-length data ends inside a run of %u literal pixels", value);
        }
        for (std::uint32_t i = 0; i < value; ++i) {
            const std::uint32_t byte = in[at + (four ? i / 2u : i)];
            const std::uint32_t index = four ? ((i % 2 == 0) ? byte >> 4 : byte & 15u) : byte;
            if (!put(index)) {
                return RunOutside(x, y, index, palette.entries);
            }
        }
        // The last run's padding byte may be absent from the file. Stopping at size keeps at from
        // passing it, which the subtraction here and the tests above depend on.
        at += padded > size - at ? size - at : padded;
    }
}

} // namespace

// Fills *layout step by step, so after any result but None it may be half filled and must not be
// decoded.
PictureFailure ParseBmpLayout(const std::uint8_t* bytes, std::size_t size,
                              const PictureLimits& limits, BmpLayout* layout) {
    *layout = BmpLayout{};
    // The 14-byte file header and the 4-byte size of the next header are the least needed to go
    // on. A shorter file that begins with BM is damaged; one without BM is left as an unknown
    // format.
    if (size < kFileHeaderBytes + 4 || bytes[0] != 'B' || bytes[1] != 'M') {
        if (bytes != nullptr && size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
            return Refuse(PictureFailure::Damaged, "its %u bytes end before the BMP header does",
                          static_cast<unsigned>(size));
        }
        return PictureFailure::UnknownFormat;
    }
    const std::uint32_t pixelOffset = ReadLe32(bytes + 10);
    const std::uint32_t headerBytes = ReadLe32(bytes + kFileHeaderBytes);
    if (!KnownHeaderSize(headerBytes)) {
        return Refuse(PictureFailure::Unsupported,
                      "its header is %u bytes long, no BMP header the game knows", headerBytes);
    }
    // Once this holds, the fixed-offset reads below stay inside the file: they reach at most 36
    // bytes into a header of 40 or more, and 12 into the short one.
    if (kFileHeaderBytes + headerBytes > size) {
        return Refuse(PictureFailure::Damaged,
                      "its header of %u bytes runs past the end of the file", headerBytes);
    }
    const std::uint8_t* info = bytes + kFileHeaderBytes;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colorsUsed = 0;
    std::uint32_t imageBytes = 0;
    if (headerBytes == kCoreHeaderBytes) {
        width = ReadLe16(info + 4);
        height = ReadLe16(info + 6);
        layout->bitCount = ReadLe16(info + 10);
    } else {
        // Width and height are signed here, unlike the unsigned 16-bit ones of the short header,
        // so only these longer headers can give a top-down picture.
        width = static_cast<std::int32_t>(ReadLe32(info + 4));
        height = static_cast<std::int32_t>(ReadLe32(info + 8));
        layout->bitCount = ReadLe16(info + 14);
        compression = ReadLe32(info + 16);
        imageBytes = ReadLe32(info + 20);
        colorsUsed = ReadLe32(info + 32);
    }
    // The format has one plane and always had; a file saying otherwise is
    // not what its writer meant.
    if (ReadLe16(info + (headerBytes == kCoreHeaderBytes ? 8 : 12)) != 1) {
        return PictureFailure::BmpPlanes;
    }
    const std::uint32_t bits = layout->bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return Refuse(PictureFailure::Unsupported,
                      "its pixels are of %u bits; the game reads 1, 4, 8, 16, 24 and 32", bits);
    }
    const bool fields = compression == kBitFields || compression == kAlphaBitFields;
    // Run-length data goes with its own pixel width only, and masks with 16 or 32 bits:
    // compression 1 with 4 bits is refused.
    const bool known = compression == kRgb || (compression == kRle8 && bits == 8) ||
                       (compression == kRle4 && bits == 4) ||
                       (fields && (bits == 16 || bits == 32));
    if (!known) {
        return Refuse(PictureFailure::Unsupported,
                      "its compression %u does not go with %u bits a pixel, or is none the "
                      "game reads",
                      compression, bits);
    }
    // A negative height is a top-down picture; RLE pictures cannot be.
    layout->topDown = height < 0;
    if (layout->topDown && compression != kRgb && !fields) {
        return Refuse(PictureFailure::Damaged,
                      "its header has run-length pixels top-down, which BMP does not allow");
    }
    // Negated in 64 bits, because a height of -2147483648 has no positive counterpart in 32.
    const std::int64_t rows = height < 0 ? -height : height;
    const PictureFailure sized = CheckPictureSize(width, height < 0 ? rows : height, limits);
    if (sized != PictureFailure::None) {
        return sized;
    }
    layout->width = static_cast<std::int32_t>(width);
    layout->height = static_cast<std::int32_t>(rows);
    // Both mask compressions are stored as one. They differ only in how many mask bytes follow a
    // 40-byte header, which is settled below from the local compression.
    layout->compression = fields ? kBitFields : compression;

    // Masks: in the header from version 2 on, else right after it.
    std::size_t afterHeader = kFileHeaderBytes + headerBytes;
    std::uint32_t masks[3] = {0, 0, 0};
    if (fields) {
        const std::uint8_t* at = nullptr;
        if (headerBytes >= 52) {
            at = info + 40;
        } else {
            // The longer form carries a fourth mask. It is stepped over but not read, since the
            // output is opaque; afterHeader must still count it, or the check of pixelOffset would
            // let pixels begin inside the masks.
            const std::size_t maskBytes = compression == kAlphaBitFields ? 16 : 12;
            if (afterHeader + maskBytes > size) {
                return Refuse(PictureFailure::Damaged,
                              "its colour masks run past the end of the file");
            }
            at = bytes + afterHeader;
            afterHeader += maskBytes;
        }
        for (int i = 0; i < 3; ++i) {
            masks[i] = ReadLe32(at + 4 * i);
        }
    } else if (bits == 16) {
        // Without masks of its own a 16-bit pixel has five bits a channel, red highest, and its
        // top bit is unused.
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    // Only pixels that go through Scaled need masks. Masks that overlap would give one bit to two
    // channels; an empty mask is allowed.
    if (bits >= 16 && !(bits == 24 || (bits == 32 && compression == kRgb))) {
        if (!MakeMask(masks[0], bits, &layout->red) || !MakeMask(masks[1], bits, &layout->green) ||
            !MakeMask(masks[2], bits, &layout->blue) || (masks[0] & masks[1]) != 0 ||
            (masks[0] & masks[2]) != 0 || (masks[1] & masks[2]) != 0) {
            return Refuse(PictureFailure::Damaged,
                          "its colour masks %08X, %08X and %08X are not separate runs of bits",
                          masks[0], masks[1], masks[2]);
        }
    }

    if (bits <= 8) {
        // A palette longer than the indices reach, as some editors write,
        // is read as far as they reach, as on a file of more bits.
        const std::uint32_t most = 1u << bits;
        // With 4 bits, a count of 0 means all 16 colours, 20 is cut to 16, and 5 stays 5. The cut
        // also keeps ReadPalette inside its 256 rows.
        layout->paletteEntries = colorsUsed == 0 || colorsUsed > most ? most : colorsUsed;
        layout->paletteEntryBytes = headerBytes == kCoreHeaderBytes ? 3 : 4;
        layout->paletteOffset = afterHeader;
        const std::uint64_t paletteEnd =
            afterHeader +
            static_cast<std::uint64_t>(layout->paletteEntries) * layout->paletteEntryBytes;
        // The palette may be cut short by pixels that start early; never past
        // the pixels or the file.
        const std::uint64_t limit = pixelOffset < size ? pixelOffset : size;
        if (paletteEnd > limit) {
            // Only whole entries count. With a palette at byte 54 and pixels at byte 94, 256
            // promised entries of 4 bytes shrink to 40 / 4 = 10; a pixel that uses colour 10 or
            // above is then refused in decoding.
            const std::uint64_t room = limit > afterHeader ? limit - afterHeader : 0;
            layout->paletteEntries = static_cast<std::uint32_t>(room / layout->paletteEntryBytes);
        }
        if (layout->paletteEntries == 0) {
            return Refuse(PictureFailure::Damaged,
                          "its palette has no room before its pixels or the end of the file");
        }
    }

    // Needed before the subtraction below, which would wrap round if the offset lay past the file.
    if (pixelOffset < afterHeader || pixelOffset >= size) {
        return Refuse(PictureFailure::Damaged, "its pixels are said to start at byte %u, %s",
                      pixelOffset,
                      pixelOffset < afterHeader ? "inside its header" : "past the end of the file");
    }
    layout->pixelOffset = pixelOffset;
    const std::size_t available = size - pixelOffset;
    if (compression == kRle8 || compression == kRle4) {
        // The header's byte count can only shorten the data; 0 or a count beyond the file means
        // everything up to the file's end.
        layout->pixelBytes = imageBytes != 0 && imageBytes < available ? imageBytes : available;
        return PictureFailure::None;
    }
    // Uncompressed: every row must be in the file, the last one without its
    // padding, which some writers leave out.
    const std::uint64_t rowBits = static_cast<std::uint64_t>(width) * bits;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, or 15 bytes, stored as 16. Two
    // such rows need 16 + 15 = 31 bytes.
    layout->rowBytes = static_cast<std::size_t>((rowBits + 31u) / 32u * 4u);
    const std::uint64_t needed =
        static_cast<std::uint64_t>(layout->rowBytes) * static_cast<std::uint64_t>(rows - 1) +
        (rowBits + 7u) / 8u;
    if (needed > available) {
        return Refuse(PictureFailure::Damaged,
                      "its header promises %u x %u pixels of %u bits, %u bytes; the file holds %u "
                      "of them",
                      static_cast<unsigned>(width), static_cast<unsigned>(rows), bits,
                      static_cast<unsigned>(needed), static_cast<unsigned>(available));
    }
    layout->pixelBytes = static_cast<std::size_t>(needed);
    return PictureFailure::None;
}

// The caller provides bgra with room for width x height x 4 bytes. A refusal may come midway,
// leaving it partly written, so its contents count only when None is returned.
PictureFailure DecodeBmp(const std::uint8_t* bytes, std::size_t, const BmpLayout& layout,
                         std::uint8_t* bgra) {
    Palette palette{};
    ReadPalette(bytes, layout, &palette);
    if (layout.compression == kRle8 || layout.compression == kRle4) {
        return DecodeRle(bytes, layout, palette, bgra);
    }
    return DecodeUncompressed(bytes, layout, palette, bgra);
}
