// Pictures decoded into plain memory: the record both memory-drawing
// backends keep, their BMP path, and the measuring and rendering of an OLE
// picture on it. Only the compressed formats differ between them.
#include "platform/raster/picture_memory.h"

#include <cstdlib>
#include <cstring>

#include "platform/canvas.h"
#include "platform/checks/bmp_pixels.h"
#include "platform/checks/outside_file.h"
#include "platform/raster/canvas_records.h"

namespace {

constexpr int kHimetricPerInch = 2540;
constexpr int kScreenPixelsPerInch = 96;

PictureFailure Decode(const std::uint8_t* bytes, std::size_t size, const PictureHeader& header,
                      CompressedDecoder decodeCompressed, std::uint8_t* bgra) {
    if (header.format != PictureFormat::Bmp) {
        return decodeCompressed(bytes, size, header, bgra);
    }
    BmpLayout layout{};
    const PictureFailure parsed = ParseBmpLayout(bytes, size, kPictureLimits, &layout);
    return parsed != PictureFailure::None ? parsed : DecodeBmp(bytes, size, layout, bgra);
}

// The source pixel of a destination index along one axis: the centre of
// destination cell i of count maps into [from, from + extent) of the
// himetric source, that is pixel floor(position * pixels / hmSize), clamped
// to the picture. Exact for any 32-bit arguments without overflow: the
// position is split into a whole himetric part and a fraction in units of
// 1 / (2 * count), and only the whole part is multiplied by pixels.
long SourceIndex(long i, long count, std::int64_t from, std::int64_t extent, std::int64_t hmSize,
                 long pixels) {
    const std::int64_t twoCount = 2 * static_cast<std::int64_t>(count);          // at most 2^32
    const std::int64_t offset = (2 * static_cast<std::int64_t>(i) + 1) * extent; // below 2^63
    std::int64_t whole = offset / twoCount;
    std::int64_t fraction = offset % twoCount;
    if (fraction < 0) {
        fraction += twoCount;
        whole -= 1;
    }
    const std::int64_t position = from + whole; // the himetric unit the centre lies in
    if (position < 0) {
        return 0;
    }
    if (position >= hmSize) {
        return pixels - 1;
    }
    // position * pixels < 2^62; fraction * pixels < 2^63. The floor of the
    // fraction's share can stand in for it: hmSize divides whole numbers.
    const std::int64_t scaled = position * pixels + (fraction * pixels) / twoCount;
    const std::int64_t index = scaled / hmSize;
    return index >= pixels ? pixels - 1 : static_cast<long>(index);
}
} // namespace

Picture* DecodePictureBytes(const std::uint8_t* bytes, std::size_t size,
                            CompressedDecoder decodeCompressed, PictureFailure* failure) {
    PictureHeader header{};
    *failure = CheckPictureBytes(bytes, size, kPictureLimits, &header);
    if (*failure != PictureFailure::None) {
        return nullptr;
    }
    // At most 2^26 pixels of 4 bytes (8 while a 16-bit PNG is decoded): far
    // inside size_t.
    const std::size_t pixelBytes = RowBytes(header.width) * static_cast<std::size_t>(header.height);
    const std::size_t decodeBytes = header.channelBits == 16 ? pixelBytes * 2 : pixelBytes;
    auto* pixels = static_cast<std::uint8_t*>(std::malloc(decodeBytes));
    auto* picture = static_cast<Picture*>(std::calloc(1, sizeof(Picture)));
    if (pixels == nullptr || picture == nullptr) {
        std::free(pixels);
        std::free(picture);
        *failure = PictureFailure::OutOfMemory;
        return nullptr;
    }
    *failure = Decode(bytes, size, header, decodeCompressed, pixels);
    if (*failure != PictureFailure::None) {
        std::free(pixels);
        std::free(picture);
        return nullptr;
    }
    if (decodeBytes != pixelBytes) {
        // Giving back the upper half cannot fail in practice; keep it if it does.
        auto* smaller = static_cast<std::uint8_t*>(std::realloc(pixels, pixelBytes));
        pixels = smaller != nullptr ? smaller : pixels;
    }
    picture->pixels = pixels;
    picture->width = header.width;
    picture->height = header.height;
    picture->hmWidth = MulDivRound(header.width, kHimetricPerInch, kScreenPixelsPerInch);
    picture->hmHeight = MulDivRound(header.height, kHimetricPerInch, kScreenPixelsPerInch);
    return picture;
}

Picture* LoadPictureFile(const char* path, CompressedDecoder decodeCompressed,
                         PictureFailure* failure) {
    PictureFailure ignored = PictureFailure::None;
    PictureFailure* reason = failure != nullptr ? failure : &ignored;
    FileBytes file{nullptr, 0};
    *reason = ReadPictureFile(path, kPictureLimits, &file);
    if (*reason != PictureFailure::None) {
        return nullptr;
    }
    Picture* picture = DecodePictureBytes(file.data, file.size, decodeCompressed, reason);
    ReleaseFileBytes(&file);
    return picture;
}

std::int32_t PictureWidthHimetric(const Picture* picture) {
    return picture != nullptr ? picture->hmWidth : 0;
}

std::int32_t PictureHeightHimetric(const Picture* picture) {
    return picture != nullptr ? picture->hmHeight : 0;
}

void PictureRender(Picture* picture, CanvasDC* dc, int x, int y, int cx, int cy, std::int32_t xSrc,
                   std::int32_t ySrc, std::int32_t cxSrc, std::int32_t cySrc) {
    if (picture == nullptr || dc == nullptr || dc->bitmap == nullptr || cx <= 0 || cy <= 0 ||
        cxSrc == 0 || cySrc == 0 || picture->hmWidth <= 0 || picture->hmHeight <= 0) {
        return;
    }
    CanvasBitmap* target = dc->bitmap;
    const long pw = picture->width;
    const long ph = picture->height;
    const std::size_t pitch = RowBytes(picture->width);
    const bool sameColumns = cx == pw && xSrc == 0 && cxSrc == picture->hmWidth;
    for (long j = 0; j < cy; ++j) {
        const long ty = static_cast<long>(y) + j;
        if (ty < 0 || ty >= target->height) {
            continue;
        }
        // Himetric y grows upwards from the picture's lower edge, pixel rows
        // downwards from its upper one.
        const long fromBottom = SourceIndex(j, cy, ySrc, cySrc, picture->hmHeight, ph);
        const std::size_t sourceRow = static_cast<std::size_t>(ph - 1 - fromBottom);
        const std::uint8_t* sourceLine = picture->pixels + sourceRow * pitch;
        if (sameColumns && x >= 0 && static_cast<long>(x) + cx <= target->width) {
            // Column for column, a word at a time: the fourth byte cleared.
            std::uint8_t* to = CanvasPixelAt(target, x, static_cast<int>(ty));
            for (long i = 0; i < cx; ++i) {
                std::uint32_t word = 0;
                std::memcpy(&word, sourceLine + i * 4, 4);
                word &= 0x00FFFFFFu;
                std::memcpy(to + i * 4, &word, 4);
            }
            continue;
        }
        for (long i = 0; i < cx; ++i) {
            const long tx = static_cast<long>(x) + i;
            if (tx < 0 || tx >= target->width) {
                continue;
            }
            const long column =
                sameColumns ? i : SourceIndex(i, cx, xSrc, cxSrc, picture->hmWidth, pw);
            const std::uint8_t* from = sourceLine + static_cast<std::size_t>(column) * 4u;
            std::uint8_t* to = CanvasPixelAt(target, static_cast<int>(tx), static_cast<int>(ty));
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 0;
        }
    }
}

void PictureRelease(Picture* picture) {
    if (picture == nullptr) {
        return;
    }
    std::free(picture->pixels);
    std::free(picture);
}
