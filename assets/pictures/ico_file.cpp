#include "assets/pictures/ico_file.h"

#include "assets/pictures/png_file.h"

namespace {

constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::uint32_t kBitmapHeaderBytes = 40;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFFu));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

// The bitmap an icon directory entry points at: a header whose height counts
// the colour rows and the mask rows, the colours bottom row first as blue,
// green, red, alpha, then the mask, one bit a pixel with rows padded to 32
// bits, set where the pixel is clear. Windows that ignore alpha use the mask.
std::vector<std::uint8_t> EncodeIconBitmap(const IcoImage& image) {
    const auto side = static_cast<std::uint32_t>(image.side);
    const std::uint32_t maskRowBytes = (side + 31) / 32 * 4;
    const std::uint32_t pixelBytes = side * side * 4 + maskRowBytes * side;
    std::vector<std::uint8_t> out;
    out.reserve(kBitmapHeaderBytes + pixelBytes);
    Put32(out, kBitmapHeaderBytes);
    Put32(out, side);
    Put32(out, side * 2);
    Put16(out, 1);  // planes
    Put16(out, 32); // bits per pixel
    Put32(out, 0);  // no compression
    Put32(out, pixelBytes);
    for (int i = 0; i < 4; ++i) {
        Put32(out, 0); // resolution and palette: none
    }
    for (int y = image.side - 1; y >= 0; --y) {
        const std::uint8_t* row = image.rgba + static_cast<std::size_t>(y) * side * 4;
        for (std::uint32_t x = 0; x < side; ++x) {
            const std::uint8_t* p = row + x * 4;
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            out.push_back(p[3]);
        }
    }
    for (int y = image.side - 1; y >= 0; --y) {
        const std::uint8_t* row = image.rgba + static_cast<std::size_t>(y) * side * 4;
        const std::size_t rowStart = out.size();
        out.resize(rowStart + maskRowBytes, 0);
        for (std::uint32_t x = 0; x < side; ++x) {
            if (row[x * 4 + 3] < 128) {
                out[rowStart + x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
            }
        }
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> EncodeIco(const IcoImage* images, int count) {
    if (images == nullptr || count < 1 || count > kMaxIcoImages) {
        return {};
    }
    std::vector<std::vector<std::uint8_t>> bodies;
    for (int i = 0; i < count; ++i) {
        const IcoImage& image = images[i];
        if (image.side < 1 || image.side > kMaxIcoSide || image.rgba == nullptr) {
            return {};
        }
        bodies.push_back(image.side == kMaxIcoSide
                             ? EncodePngRgba(image.side, image.side, image.rgba)
                             : EncodeIconBitmap(image));
        if (bodies.back().empty()) {
            return {};
        }
    }
    std::vector<std::uint8_t> out;
    Put16(out, 0); // reserved
    Put16(out, 1); // an icon, not a cursor
    Put16(out, static_cast<std::uint32_t>(count));
    auto offset = static_cast<std::uint32_t>(kDirectoryBytes + kEntryBytes * bodies.size());
    for (int i = 0; i < count; ++i) {
        // A side of 256 does not fit the byte and is written as 0.
        const auto side = static_cast<std::uint8_t>(images[i].side & 0xFF);
        out.push_back(side);
        out.push_back(side);
        out.push_back(0); // no palette
        out.push_back(0); // reserved
        Put16(out, 1);    // planes
        Put16(out, 32);   // bits per pixel
        const auto size = static_cast<std::uint32_t>(bodies[static_cast<std::size_t>(i)].size());
        Put32(out, size);
        Put32(out, offset);
        offset += size;
    }
    for (const std::vector<std::uint8_t>& body : bodies) {
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

bool WriteIco(const IcoImage* images, int count, const char* path) {
    return WriteWholeFile(EncodeIco(images, count), path);
}
