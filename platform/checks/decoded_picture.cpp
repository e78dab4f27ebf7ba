#include "platform/checks/decoded_picture.h"

#include <cstdlib>
#include <cstring>

#include "platform/checks/bmp_pixels.h"
#include "platform/checks/picture_rules.h"
#include "platform/checks/refusal.h"

namespace {

constexpr std::int64_t kHimetricPerInch = 2540;
constexpr std::int64_t kScreenPixelsPerInch = 96;

std::size_t PixelCount(std::int32_t width, std::int32_t height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

std::int32_t Himetric(std::int32_t pixels) {
    return static_cast<std::int32_t>((pixels * kHimetricPerInch + kScreenPixelsPerInch / 2) /
                                     kScreenPixelsPerInch);
}

// The raster a decoder writes, in bytes: 8 a pixel while a 16-bit PNG is
// decoded, 1 for a GIF frame's indices, 4 otherwise.
std::size_t RasterBytes(const PictureHeader& header) {
    const std::size_t count = PixelCount(header.width, header.height);
    switch (header.format) {
    case PictureFormat::Png:
        return count * (header.channelBits == 16 ? 8u : 4u);
    case PictureFormat::Gif:
        return count;
    case PictureFormat::Bmp:
    case PictureFormat::Jpeg:
        break;
    }
    return count * 4u;
}

// A decoder that refuses without saying why is named by its format.
PictureFailure DecoderRefused(PictureFailure failure, const char* format) {
    if (failure == PictureFailure::OutOfMemory || PictureRefusalWords()[0] != '\0') {
        return failure;
    }
    return Refuse(failure, "its %s pixel data does not decode", format);
}

// Decodes into raster, then makes the shown pixels; shown is raster itself
// unless the picture is turned or placed.
PictureFailure DecodeAndShow(const std::uint8_t* bytes, std::size_t size,
                             const PictureHeader& header, const PictureDecoders& decoders,
                             std::uint8_t* raster, std::uint8_t* shown) {
    const std::size_t count = PixelCount(header.width, header.height);
    switch (header.format) {
    case PictureFormat::Bmp: {
        // The black key alone: the fourth byte of a 32-bit BMP is often
        // garbage, so no BMP is transparent of its own.
        BmpLayout layout{};
        PictureFailure failure = ParseBmpLayout(bytes, size, kPictureLimits, &layout);
        if (failure == PictureFailure::None) {
            failure = DecodeBmp(bytes, size, layout, raster);
        }
        return failure;
    }
    case PictureFormat::Png: {
        const PictureFailure failure = decoders.png(bytes, size, header, raster);
        if (failure != PictureFailure::None) {
            return DecoderRefused(failure, "PNG");
        }
        if (header.channelBits == 16) {
            PackWidePngPixels(raster, count, header.pngKey);
        } else {
            ApplyPngTransparency(raster, count, header.pngKey, header.sampleDepth);
        }
        return PictureFailure::None;
    }
    case PictureFormat::Jpeg: {
        bool cmyk = false;
        bool inverted = false;
        const PictureFailure failure = decoders.jpeg(bytes, size, header, raster, &cmyk, &inverted);
        if (failure != PictureFailure::None) {
            return DecoderRefused(failure, "JPEG");
        }
        if (cmyk) {
            CmykToShownPixels(raster, count, inverted);
        } else {
            MarkAllShown(raster, count);
        }
        if (shown != raster) {
            TurnPixels(raster, header.width, header.height, header.orientation, shown);
        }
        return PictureFailure::None;
    }
    case PictureFormat::Gif: {
        const PictureFailure failure = decoders.gifFrame(bytes, size, header, raster);
        if (failure != PictureFailure::None) {
            return DecoderRefused(failure, "GIF");
        }
        return PlaceGifFrame(raster, header.width, header.height, header.gifFrame, bytes,
                             header.shownWidth, header.shownHeight, shown);
    }
    }
    return PictureFailure::UnknownFormat;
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
                            const PictureDecoders& decoders, PictureFailure* failure) {
    ForgetRefusal();
    PictureHeader header{};
    *failure = CheckPictureBytes(bytes, size, kPictureLimits, &header);
    if (*failure != PictureFailure::None) {
        return nullptr;
    }
    // At most 2^26 pixels of at most 8 bytes: far inside size_t.
    const std::size_t shownBytes = PixelCount(header.shownWidth, header.shownHeight) * 4u;
    const std::size_t rasterBytes = RasterBytes(header);
    // The raster becomes the shown pixels in place unless the picture is
    // placed on a GIF screen or turned.
    const bool apart = header.format == PictureFormat::Gif || header.orientation != 1;
    auto* raster = static_cast<std::uint8_t*>(
        std::malloc(apart || rasterBytes > shownBytes ? rasterBytes : shownBytes));
    auto* shown = apart ? static_cast<std::uint8_t*>(std::malloc(shownBytes)) : raster;
    auto* picture = static_cast<Picture*>(std::calloc(1, sizeof(Picture)));
    if (raster == nullptr || shown == nullptr || picture == nullptr) {
        std::free(raster);
        if (apart) {
            std::free(shown);
        }
        std::free(picture);
        *failure = PictureFailure::OutOfMemory;
        return nullptr;
    }
    *failure = DecodeAndShow(bytes, size, header, decoders, raster, shown);
    if (apart) {
        std::free(raster);
    }
    if (*failure != PictureFailure::None) {
        std::free(shown);
        std::free(picture);
        return nullptr;
    }
    if (!apart && rasterBytes > shownBytes) {
        // Giving back the upper half cannot fail in practice; keep it if it does.
        auto* smaller = static_cast<std::uint8_t*>(std::realloc(shown, shownBytes));
        shown = smaller != nullptr ? smaller : shown;
    }
    picture->pixels = shown;
    picture->width = header.shownWidth;
    picture->height = header.shownHeight;
    picture->hmWidth = Himetric(header.shownWidth);
    picture->hmHeight = Himetric(header.shownHeight);
    return picture;
}

std::int32_t PictureWidthHimetric(const Picture* picture) {
    return picture != nullptr ? picture->hmWidth : 0;
}

std::int32_t PictureHeightHimetric(const Picture* picture) {
    return picture != nullptr ? picture->hmHeight : 0;
}

void PictureRelease(Picture* picture) {
    if (picture == nullptr) {
        return;
    }
    std::free(picture->pixels);
    std::free(picture);
}

void RenderPicturePixels(const Picture* picture, std::uint8_t* targetBits, int targetWidth,
                         int targetHeight, int x, int y, int cx, int cy, std::int32_t xSrc,
                         std::int32_t ySrc, std::int32_t cxSrc, std::int32_t cySrc) {
    if (picture == nullptr || targetBits == nullptr || cx <= 0 || cy <= 0 || cxSrc == 0 ||
        cySrc == 0 || picture->hmWidth <= 0 || picture->hmHeight <= 0) {
        return;
    }
    const long pw = picture->width;
    const long ph = picture->height;
    const std::size_t pitch = static_cast<std::size_t>(picture->width) * 4u;
    const std::size_t targetPitch = static_cast<std::size_t>(targetWidth) * 4u;
    const bool sameColumns = cx == pw && xSrc == 0 && cxSrc == picture->hmWidth;
    for (long j = 0; j < cy; ++j) {
        const long ty = static_cast<long>(y) + j;
        if (ty < 0 || ty >= targetHeight) {
            continue;
        }
        // Himetric y grows upwards from the picture's lower edge, pixel rows
        // downwards from its upper one; the target's rows bottom first.
        const long fromBottom = SourceIndex(j, cy, ySrc, cySrc, picture->hmHeight, ph);
        const std::size_t sourceRow = static_cast<std::size_t>(ph - 1 - fromBottom);
        const std::uint8_t* sourceLine = picture->pixels + sourceRow * pitch;
        std::uint8_t* targetLine =
            targetBits + static_cast<std::size_t>(targetHeight - 1 - ty) * targetPitch;
        if (sameColumns && x >= 0 && static_cast<long>(x) + cx <= targetWidth) {
            std::memcpy(targetLine + static_cast<std::size_t>(x) * 4u, sourceLine,
                        static_cast<std::size_t>(cx) * 4u);
            continue;
        }
        for (long i = 0; i < cx; ++i) {
            const long tx = static_cast<long>(x) + i;
            if (tx < 0 || tx >= targetWidth) {
                continue;
            }
            const long column =
                sameColumns ? i : SourceIndex(i, cx, xSrc, cxSrc, picture->hmWidth, pw);
            std::memcpy(targetLine + static_cast<std::size_t>(tx) * 4u,
                        sourceLine + static_cast<std::size_t>(column) * 4u, 4);
        }
    }
}
