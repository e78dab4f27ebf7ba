// Picture files in a web page: read and checked as on every backend, BMP by
// our own reader, PNG, JPEG and GIF by the browser's decoder
// (picture_web.js) from the very bytes the checks passed; the picture rules
// then make the picture shown, as everywhere. The browser gives what a
// viewer shows of the samples as stored; what the rules want of each format
// is made from that here.
#include <cstdlib>
#include <cstring>

#include "platform/checks/picture_rules.h"
#include "platform/picture.h"
#include "platform/raster/picture_memory.h"

extern "C" int web_decode_picture(const std::uint8_t* bytes, std::size_t size, int width,
                                  int height, std::uint8_t* rgba);

namespace {

// Red, green, blue, alpha from the browser, width x height of them.
PictureFailure DecodeRgba(const std::uint8_t* bytes, std::size_t size, std::int32_t width,
                          std::int32_t height, std::uint8_t* rgba) {
    return web_decode_picture(bytes, size, width, height, rgba) == 0 ? PictureFailure::None
                                                                     : PictureFailure::Damaged;
}

std::size_t PixelCount(std::int32_t width, std::int32_t height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Blue, green, red, alpha, as the 8-bit decoders give them.
PictureFailure DecodeBgra(const std::uint8_t* bytes, std::size_t size, std::int32_t width,
                          std::int32_t height, std::uint8_t* raster) {
    const PictureFailure failure = DecodeRgba(bytes, size, width, height, raster);
    const std::size_t count = PixelCount(width, height);
    for (std::size_t i = 0; failure == PictureFailure::None && i < count; ++i) {
        std::uint8_t* p = raster + i * 4;
        const std::uint8_t red = p[0];
        p[0] = p[2];
        p[2] = red;
    }
    return failure;
}

// A 16-bit file as the 16-bit red, green, blue and alpha the rules take,
// widened from the browser's 8 bits.
PictureFailure DecodePng(const std::uint8_t* bytes, std::size_t size, const PictureHeader& header,
                         std::uint8_t* raster) {
    if (header.channelBits != 16) {
        return DecodeBgra(bytes, size, header.width, header.height, raster);
    }
    const PictureFailure failure = DecodeRgba(bytes, size, header.width, header.height, raster);
    if (failure != PictureFailure::None) {
        return failure;
    }
    // In place from the last pixel down: 8 bytes a pixel out of 4.
    for (std::size_t i = PixelCount(header.width, header.height); i-- > 0;) {
        std::uint16_t wide[4];
        for (int c = 0; c < 4; ++c) {
            wide[c] = static_cast<std::uint16_t>(raster[i * 4 + c] * 257u);
        }
        std::memcpy(raster + i * 8, wide, sizeof wide);
    }
    return PictureFailure::None;
}

// Blue, green, red as stored; the browser has turned any CMYK into them.
PictureFailure DecodeJpeg(const std::uint8_t* bytes, std::size_t size, const PictureHeader& header,
                          std::uint8_t* raster, bool* cmyk, bool* invertedInk) {
    *cmyk = false;
    *invertedInk = false;
    return DecodeBgra(bytes, size, header.width, header.height, raster);
}

// The browser shows the first frame on its screen; the rules want the
// frame's palette indices. Each shown colour is found again in the frame's
// palette, a transparent pixel is the transparent index.
PictureFailure DecodeGifFrame(const std::uint8_t* bytes, std::size_t size,
                              const PictureHeader& header, std::uint8_t* indices) {
    const GifFrameLayout& frame = header.gifFrame;
    if (frame.left < 0 || frame.top < 0 || frame.left + header.width > header.shownWidth ||
        frame.top + header.height > header.shownHeight || frame.paletteEntries == 0 ||
        frame.paletteOffset + frame.paletteEntries * 3u > size) {
        return PictureFailure::Damaged;
    }
    auto* screen = static_cast<std::uint8_t*>(
        std::malloc(PixelCount(header.shownWidth, header.shownHeight) * 4u));
    if (screen == nullptr) {
        return PictureFailure::OutOfMemory;
    }
    PictureFailure failure = DecodeRgba(bytes, size, header.shownWidth, header.shownHeight, screen);
    const std::uint8_t* palette = bytes + frame.paletteOffset;
    std::uint32_t last = 0;
    for (std::int32_t y = 0; y < header.height && failure == PictureFailure::None; ++y) {
        const std::uint8_t* row =
            screen + (PixelCount(header.shownWidth, frame.top + y) + frame.left) * 4u;
        std::uint8_t* out = indices + PixelCount(header.width, y);
        for (std::int32_t x = 0; x < header.width; ++x) {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4u;
            if (p[3] == 0 && frame.transparentIndex >= 0) {
                out[x] = static_cast<std::uint8_t>(frame.transparentIndex);
                continue;
            }
            // Neighbours mostly share a colour: try the last match first.
            std::uint32_t found = frame.paletteEntries;
            for (std::uint32_t n = 0; n < frame.paletteEntries && found == frame.paletteEntries;
                 ++n) {
                const std::uint32_t at = (last + n) % frame.paletteEntries;
                if (static_cast<std::int32_t>(at) != frame.transparentIndex &&
                    std::memcmp(palette + at * 3u, p, 3) == 0) {
                    found = at;
                }
            }
            if (found == frame.paletteEntries) {
                failure = PictureFailure::Damaged;
                break;
            }
            last = found;
            out[x] = static_cast<std::uint8_t>(found);
        }
    }
    std::free(screen);
    return failure;
}

constexpr PictureDecoders kDecoders{DecodePng, DecodeJpeg, DecodeGifFrame};

} // namespace

Picture* PictureLoadPath(const char* path, PictureFailure* failure) {
    return LoadPictureFile(path, kDecoders, failure);
}
