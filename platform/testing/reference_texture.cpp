// The yardstick windows' pictures, the same on every backend: a BMP reader
// of their own and the texture made as the game makes its textures, with
// C's files and GL 1.1 alone, nothing of the platform layer.
#include "platform/gl.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/testing/reference_window.h"

namespace {

int NextPowerOfTwo(int n) {
    int p = 1;
    while (p < n) {
        p *= 2;
    }
    return p;
}

std::uint32_t Read32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Read16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

unsigned int Refuse(const char* what, const char* file) {
    std::fprintf(stderr, "%s: %s\n", file, what);
    return 0;
}

// The rows of a 24-bit uncompressed BMP, bottom row first; null when the
// file is anything else: the game's own pictures are all of this kind, and
// nothing else is guessed at.
unsigned char* ReadBmpRows(const char* file, int* imageWidth, int* imageHeight, bool* topDown,
                           std::size_t* stride) {
    std::FILE* in = std::fopen(file, "rb");
    if (in == nullptr) {
        Refuse("cannot open", file);
        return nullptr;
    }
    unsigned char header[54];
    if (std::fread(header, 1, sizeof header, in) != sizeof header || header[0] != 'B' ||
        header[1] != 'M') {
        std::fclose(in);
        Refuse("not a BMP", file);
        return nullptr;
    }
    const std::uint32_t dataOffset = Read32(header + 10);
    const auto width = static_cast<std::int32_t>(Read32(header + 18));
    const auto storedHeight = static_cast<std::int32_t>(Read32(header + 22));
    if (Read16(header + 28) != 24 || Read32(header + 30) != 0 || width <= 0 || width > 4096 ||
        storedHeight == 0 || storedHeight > 4096 || storedHeight < -4096) {
        std::fclose(in);
        Refuse("not a 24-bit uncompressed BMP of a sane size", file);
        return nullptr;
    }
    // A negative height is stored top row first.
    *topDown = storedHeight < 0;
    *imageWidth = width;
    *imageHeight = *topDown ? -storedHeight : storedHeight;
    *stride = static_cast<std::size_t>((width * 3 + 3) & ~3);
    const auto rowCount = static_cast<std::size_t>(*imageHeight);
    auto* rows = static_cast<unsigned char*>(std::malloc(*stride * rowCount));
    const bool read = rows != nullptr &&
                      std::fseek(in, static_cast<long>(dataOffset), SEEK_SET) == 0 &&
                      std::fread(rows, *stride, rowCount, in) == rowCount;
    std::fclose(in);
    if (!read) {
        std::free(rows);
        Refuse("short BMP", file);
        return nullptr;
    }
    return rows;
}

} // namespace

unsigned int LoadReferenceTexture(const char* file) {
    int imageWidth = 0;
    int imageHeight = 0;
    bool topDown = false;
    std::size_t stride = 0;
    unsigned char* rows = ReadBmpRows(file, &imageWidth, &imageHeight, &topDown, &stride);
    if (rows == nullptr) {
        return 0;
    }
    const int width = NextPowerOfTwo(imageWidth);
    const int height = NextPowerOfTwo(imageHeight);
    auto* pixels = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(width * height), 4));
    if (pixels == nullptr) {
        std::free(rows);
        return Refuse("out of memory", file);
    }
    // Texture row 0 is the picture's bottom row, which a bottom-up BMP
    // stores first.
    for (int y = 0; y < imageHeight; ++y) {
        const unsigned char* row =
            rows + stride * static_cast<size_t>(topDown ? imageHeight - 1 - y : y);
        for (int x = 0; x < imageWidth; ++x) {
            unsigned char* out = pixels + (y * width + x) * 4;
            const unsigned char* bgr = row + x * 3;
            out[0] = bgr[2];
            out[1] = bgr[1];
            out[2] = bgr[0];
            out[3] = (out[0] | out[1] | out[2]) != 0 ? 255 : 0;
        }
    }
    std::free(rows);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    std::free(pixels);
    return name;
}
