// A picture decoded into memory, the same way on every backend: the checks
// pass the bytes, the backend's decoders turn them into a raster, and the
// picture rules (platform/checks/picture_rules.h) make that the picture
// shown. BMP goes through our own reader everywhere. Measured in HIMETRIC
// and rendered the way an OLE picture is, so the graphics code above sees
// one kind of picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/checks/picture_checks.h"
#include "platform/picture.h"

// What a backend's decoders give for the checked bytes, at the header's
// width x height, top row first, into memory the caller owns. Each returns
// None, or Damaged (or OutOfMemory) when the bytes do not decode; none may
// read outside bytes or write outside its raster.
struct PictureDecoders {
    // 8-bit files: blue, green, red and straight alpha, 4 bytes a pixel, with
    // a palette's tRNS applied; samples as stored, no gamma. 16-bit files
    // (header.channelBits 16): red, green, blue, alpha of 16 bits each in
    // the machine's order, 8 bytes a pixel. The rules apply a grey or RGB
    // file's tRNS colour.
    PictureFailure (*png)(const std::uint8_t* bytes, std::size_t size, const PictureHeader& header,
                          std::uint8_t* raster);
    // Blue, green, red and any fourth byte as stored, not turned; or, when
    // *cmyk is set, the file's four inks as CmykToShownPixels takes them
    // (*invertedInk for an Adobe file handed over as stored).
    PictureFailure (*jpeg)(const std::uint8_t* bytes, std::size_t size, const PictureHeader& header,
                           std::uint8_t* raster, bool* cmyk, bool* invertedInk);
    // The first frame's palette indices, one byte a pixel, rows in order
    // (an interlaced frame already put in order).
    PictureFailure (*gifFrame)(const std::uint8_t* bytes, std::size_t size,
                               const PictureHeader& header, std::uint8_t* indices);
};

// The memory behind the Picture of platform/picture.h.
struct Picture {
    std::uint8_t* pixels; // shown pixels (picture_rules.h), width * height
    std::int32_t width;
    std::int32_t height;
    std::int32_t hmWidth;
    std::int32_t hmHeight;
};

// Checks the bytes and decodes them into a picture. Null when they are
// refused; then *failure says why (None on success).
Picture* DecodePictureBytes(const std::uint8_t* bytes, std::size_t size,
                            const PictureDecoders& decoders, PictureFailure* failure);

// PictureRender into 32-bit memory of targetWidth x targetHeight pixels,
// bottom row first, as the canvas bitmaps hold it: blue, green, red and the
// fourth byte of the shown pixel. Pixels outside the target are skipped.
void RenderPicturePixels(const Picture* picture, std::uint8_t* targetBits, int targetWidth,
                         int targetHeight, int x, int y, int cx, int cy, std::int32_t xSrc,
                         std::int32_t ySrc, std::int32_t cxSrc, std::int32_t cySrc);
