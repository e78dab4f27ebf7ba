#include "platform/checks/picture_rules.h"

#include <cstring>

#include "platform/checks/picture_checks.h"
#include "platform/checks/refusal.h"

namespace {

void MakeTransparent(std::uint8_t* pixel) {
    std::memset(pixel, 0, 4);
}

std::uint8_t EightBitsOf(std::uint32_t sixteen) {
    return static_cast<std::uint8_t>((sixteen * 255u + 32767u) / 65535u);
}

} // namespace

void ApplyPngTransparency(std::uint8_t* bgra, std::size_t count, const PngKeyColor& key,
                          std::uint32_t sampleDepth) {
    // The key as the decoders widen low-depth grey: each sample scaled to
    // 0..255, which is exact for 1, 2 and 4 bits. A key beyond the depth
    // never matches.
    const std::uint32_t most = sampleDepth >= 8 ? 255u : (1u << sampleDepth) - 1u;
    const bool keyed = key.given && key.red <= most && key.green <= most && key.blue <= most;
    const std::uint32_t red = keyed ? key.red * 255u / most : 0;
    const std::uint32_t green = keyed ? key.green * 255u / most : 0;
    const std::uint32_t blue = keyed ? key.blue * 255u / most : 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* p = bgra + i * 4u;
        const bool isKey = keyed && p[0] == blue && p[1] == green && p[2] == red;
        if (isKey || p[3] < 128) {
            MakeTransparent(p);
        } else {
            p[3] = kPixelShown;
        }
    }
}

void PackWidePngPixels(std::uint8_t* pixels, std::size_t count, const PngKeyColor& key) {
    // Forwards: pixel i's 4 bytes never reach past pixel i's 8 still unread.
    for (std::size_t i = 0; i < count; ++i) {
        std::uint16_t wide[4];
        std::memcpy(wide, pixels + i * 8u, sizeof wide);
        std::uint8_t* out = pixels + i * 4u;
        const bool isKey =
            key.given && wide[0] == key.red && wide[1] == key.green && wide[2] == key.blue;
        if (isKey || wide[3] < 32768u) {
            MakeTransparent(out);
            continue;
        }
        out[0] = EightBitsOf(wide[2]);
        out[1] = EightBitsOf(wide[1]);
        out[2] = EightBitsOf(wide[0]);
        out[3] = kPixelShown;
    }
}

void CmykToShownPixels(std::uint8_t* pixels, std::size_t count, bool inverted) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* p = pixels + i * 4u;
        // What each ink leaves of the light: 255 where there is none.
        std::uint32_t light[4];
        for (int c = 0; c < 4; ++c) {
            light[c] = inverted ? p[c] : 255u - p[c];
        }
        const std::uint32_t k = light[3];
        const auto channel = [k](std::uint32_t v) {
            return static_cast<std::uint8_t>((v * k + 127u) / 255u);
        };
        const std::uint8_t red = channel(light[0]);
        const std::uint8_t green = channel(light[1]);
        const std::uint8_t blue = channel(light[2]);
        p[0] = blue;
        p[1] = green;
        p[2] = red;
        p[3] = kPixelShown;
    }
}

void MarkAllShown(std::uint8_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        pixels[i * 4u + 3] = kPixelShown;
    }
}

std::uint8_t ReadExifOrientation(const std::uint8_t* payload, std::size_t length) {
    // "Exif", two zero bytes, then a TIFF file: its byte order, 42, and the
    // offset of the first directory, all offsets from the TIFF header.
    constexpr std::size_t kTiff = 6;
    if (payload == nullptr || length < kTiff + 8 || std::memcmp(payload, "Exif\0\0", 6) != 0) {
        return 1;
    }
    const std::uint8_t* tiff = payload + kTiff;
    const std::size_t size = length - kTiff;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) {
        return 1;
    }
    const auto read16 = [little](const std::uint8_t* p) {
        return little ? ReadLe16(p) : ReadBe16(p);
    };
    const auto read32 = [little](const std::uint8_t* p) {
        return little ? ReadLe32(p) : ReadBe32(p);
    };
    if (read16(tiff + 2) != 42) {
        return 1;
    }
    const std::size_t directory = read32(tiff + 4);
    if (directory > size || size - directory < 2) {
        return 1;
    }
    const std::size_t entries = read16(tiff + directory);
    const std::size_t first = directory + 2;
    for (std::size_t e = 0; e < entries; ++e) {
        if ((size - first) / 12 <= e) {
            return 1; // the directory runs past the segment
        }
        const std::uint8_t* entry = tiff + first + e * 12;
        // Orientation: one SHORT, held in the first two bytes of the value.
        if (read16(entry) == 0x0112) {
            const std::uint32_t value = read16(entry + 8);
            const bool wellFormed = read16(entry + 2) == 3 && read32(entry + 4) == 1;
            return wellFormed && value >= 1 && value <= 8 ? static_cast<std::uint8_t>(value) : 1;
        }
    }
    return 1;
}

void TurnedSize(std::int32_t width, std::int32_t height, std::uint8_t orientation,
                std::int32_t* turnedWidth, std::int32_t* turnedHeight) {
    const bool onItsSide = orientation >= 5 && orientation <= 8;
    *turnedWidth = onItsSide ? height : width;
    *turnedHeight = onItsSide ? width : height;
}

void TurnPixels(const std::uint8_t* from, std::int32_t width, std::int32_t height,
                std::uint8_t orientation, std::uint8_t* to) {
    std::int32_t shownWidth = 0;
    std::int32_t shownHeight = 0;
    TurnedSize(width, height, orientation, &shownWidth, &shownHeight);
    const std::int32_t w = width;
    const std::int32_t h = height;
    for (std::int32_t y = 0; y < shownHeight; ++y) {
        for (std::int32_t x = 0; x < shownWidth; ++x) {
            // The stored pixel that viewers show at (x, y): the tag says
            // which side of the stored picture is the shown top and left.
            std::int32_t sx = x;
            std::int32_t sy = y;
            switch (orientation) {
            case 2: // mirrored left to right
                sx = w - 1 - x;
                break;
            case 3: // upside down
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case 4: // mirrored top to bottom
                sy = h - 1 - y;
                break;
            case 5: // mirrored across the diagonal from the top left
                sx = y;
                sy = x;
                break;
            case 6: // shown a quarter turn clockwise
                sx = y;
                sy = h - 1 - x;
                break;
            case 7: // mirrored across the diagonal from the top right
                sx = w - 1 - y;
                sy = h - 1 - x;
                break;
            case 8: // shown a quarter turn anticlockwise
                sx = w - 1 - y;
                sy = x;
                break;
            default:
                break;
            }
            std::memcpy(to + (static_cast<std::size_t>(y) * shownWidth + x) * 4u,
                        from + (static_cast<std::size_t>(sy) * w + sx) * 4u, 4);
        }
    }
}

PictureFailure PlaceGifFrame(const std::uint8_t* indices, std::int32_t frameWidth,
                             std::int32_t frameHeight, const GifFrameLayout& layout,
                             const std::uint8_t* fileBytes, std::int32_t shownWidth,
                             std::int32_t shownHeight, std::uint8_t* shown) {
    // The screen around the frame shows nothing.
    std::memset(shown, 0,
                static_cast<std::size_t>(shownWidth) * static_cast<std::size_t>(shownHeight) * 4u);
    const std::uint8_t* palette = fileBytes + layout.paletteOffset;
    for (std::int32_t y = 0; y < frameHeight; ++y) {
        const std::uint8_t* row = indices + static_cast<std::size_t>(y) * frameWidth;
        std::uint8_t* out =
            shown + (static_cast<std::size_t>(layout.top + y) * shownWidth + layout.left) * 4u;
        for (std::int32_t x = 0; x < frameWidth; ++x, out += 4) {
            const std::uint32_t index = row[x];
            if (static_cast<std::int32_t>(index) == layout.transparentIndex) {
                continue;
            }
            if (index >= layout.paletteEntries) {
                return Refuse(PictureFailure::Damaged,
                              "its pixel %d of row %d of its first frame is colour %u of a table "
                              "of %u",
                              x, y, index, layout.paletteEntries);
            }
            const std::uint8_t* color = palette + index * 3u;
            out[0] = color[2];
            out[1] = color[1];
            out[2] = color[0];
            out[3] = kPixelShown;
        }
    }
    return PictureFailure::None;
}
