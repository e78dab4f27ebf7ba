/*
 * Turns a picture into bitmap bytes in memory and then writes them out in one go. WriteBmp24 has
 * EncodeBmp24 fill a single static buffer and passes the returned count to fwrite. That buffer is
 * shared by every call, so two calls must not run at the same time. Put16 and Put32 store numbers
 * low byte first, whatever the machine's own byte order.
 */
#include "assets/pictures/bmp_file.h"

#include <cstdio>

namespace {

std::uint8_t fileBytes[kMaxBmpBytes];

void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFFu);
    p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFFu);
}

void Put32(std::uint8_t* p, std::uint32_t v) {
    Put16(p, v & 0xFFFFu);
    Put16(p + 2, v >> 16);
}

} // namespace

std::size_t EncodeBmp24(const PixelImage& image, std::uint8_t* out, std::size_t capacity) {
    if (image.width < 1 || image.height < 1) {
        return 0;
    }
    // Rounds up to a multiple of 4: a width of 5 gives 15 bytes, and (15 + 3) / 4 * 4 = 16.
    const std::size_t rowBytes = (static_cast<std::size_t>(image.width) * 3 + 3) / 4 * 4;
    const std::size_t pixelBytes = rowBytes * static_cast<std::size_t>(image.height);
    const std::size_t total = 54 + pixelBytes;
    if (total > capacity) {
        return 0;
    }
    // Clears the row padding and the header fields not set below; a reused buffer still holds the
    // last picture.
    for (std::size_t i = 0; i < total; ++i) {
        out[i] = 0;
    }
    out[0] = 'B';
    out[1] = 'M';
    Put32(out + 2, static_cast<std::uint32_t>(total));
    Put32(out + 10, 54); // pixels follow the two headers
    Put32(out + 14, 40);
    Put32(out + 18, static_cast<std::uint32_t>(image.width));
    Put32(out + 22, static_cast<std::uint32_t>(image.height)); // positive: bottom-up
    Put16(out + 26, 1);
    Put16(out + 28, 24);
    Put32(out + 34, static_cast<std::uint32_t>(pixelBytes));
    Put32(out + 38, 3780); // 96 pixels per inch
    Put32(out + 42, 3780);
    for (int row = 0; row < image.height; ++row) {
        std::uint8_t* p = out + 54 + rowBytes * static_cast<std::size_t>(row);
        int y = image.height - 1 - row;
        for (int x = 0; x < image.width; ++x) {
            Rgb c = image.Get(x, y);
            p[x * 3 + 0] = c.b;
            p[x * 3 + 1] = c.g;
            p[x * 3 + 2] = c.r;
        }
    }
    return total;
}

bool WriteBmp24(const PixelImage& image, const char* path) {
    std::size_t count = EncodeBmp24(image, fileBytes, sizeof fileBytes);
    if (count == 0) {
        return false;
    }
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    bool written = std::fwrite(fileBytes, 1, count, file) == count;
    // Closing flushes buffered bytes, so a full disk may show only here.
    bool closed = std::fclose(file) == 0;
    return written && closed;
}
