// The rules that make one picture file give one picture on every backend,
// whatever decodes it: which pixels the file makes transparent, how a JPEG's
// EXIF orientation stands it up, and where a GIF's first frame lies on its
// screen. Plain C++ over bytes and decoded pixels, so a backend's decoders
// only decode and every backend shows the same picture.
//
// Shown pixels are 4 bytes, blue, green, red and a fourth byte that is 255
// where the picture is shown and 0 where its file makes it transparent (then
// the colour bytes are 0 too), rows top first with no gap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/picture.h"

constexpr std::uint8_t kPixelShown = 255;

// A PNG's single transparent colour (a tRNS chunk of a grey or RGB file), in
// the file's own samples: a grey file gives its value in all three.
struct PngKeyColor {
    bool given;
    std::uint16_t red;
    std::uint16_t green;
    std::uint16_t blue;
};

// 8-bit PNG pixels as decoded (blue, green, red, straight alpha) become shown
// pixels: alpha below half, or the key colour, is transparent; every other
// pixel is shown with its colour as stored. sampleDepth is the file's bit
// depth (1 to 8); a low-depth grey key is compared as the decoder widens it.
void ApplyPngTransparency(std::uint8_t* bgra, std::size_t count, const PngKeyColor& key,
                          std::uint32_t sampleDepth);

// 16-bit PNG pixels as decoded (red, green, blue, alpha of 16 bits each in
// the machine's order, 8 bytes a pixel) packed into shown pixels in the same
// memory: the stored samples scaled to 8 bits, rounding to the nearest; the
// key is compared on the 16-bit samples, alpha below 32768 is transparent.
void PackWidePngPixels(std::uint8_t* pixels, std::size_t count, const PngKeyColor& key);

// JPEG ink (cyan, magenta, yellow, black; 0 no ink, 255 full) turned into
// blue, green, red, shown, in place. Adobe's files store the ink inverted:
// decoders that hand those over as stored pass inverted.
void CmykToShownPixels(std::uint8_t* pixels, std::size_t count, bool inverted);

// Every pixel shown, whatever its fourth byte holds (JPEG, which has no
// transparency of its own).
void MarkAllShown(std::uint8_t* pixels, std::size_t count);

// The EXIF orientation (1 to 8) of the payload of an APP1 segment, after its
// length; 1 when it is no EXIF segment or says nothing readable. Never reads
// outside the length given.
std::uint8_t ReadExifOrientation(const std::uint8_t* payload, std::size_t length);

// The size of a width x height raster once turned upright: orientations 5 to 8
// lie on their side, so the sides change places.
void TurnedSize(std::int32_t width, std::int32_t height, std::uint8_t orientation,
                std::int32_t* turnedWidth, std::int32_t* turnedHeight);

// Writes the pixels of from (width x height, as stored) into to, turned so
// that it stands as the orientation tag says viewers show it. to holds as many
// pixels and must not overlap from. Orientation 1, or any value outside 1 to
// 8, copies as it is.
void TurnPixels(const std::uint8_t* from, std::int32_t width, std::int32_t height,
                std::uint8_t orientation, std::uint8_t* to);

// Where a GIF's first frame lies and what colours its indices name, as read
// by the checks.
struct GifFrameLayout {
    std::int32_t left; // on the shown picture
    std::int32_t top;
    std::size_t paletteOffset; // of the table the frame uses, in the file
    std::uint32_t paletteEntries;
    std::int32_t transparentIndex; // -1 when the frame has none
};

// Places the first frame's palette indices (frameWidth x frameHeight, top row
// first) on a shown picture of shownWidth x shownHeight: colours from the
// palette, the transparent index and the rest of the screen transparent.
// Damaged for an index past the palette (other than the transparent one).
PictureFailure PlaceGifFrame(const std::uint8_t* indices, std::int32_t frameWidth,
                             std::int32_t frameHeight, const GifFrameLayout& layout,
                             const std::uint8_t* fileBytes, std::int32_t shownWidth,
                             std::int32_t shownHeight, std::uint8_t* shown);
