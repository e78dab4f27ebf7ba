// Small BMP fixtures written by the tests themselves.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Builds a complete BMP in memory, header first and then pixels, and writes it to disk in one
// call. The solid-colour overload wraps its colour in a callback and hands over to the general
// one, so both share the same layout code.
struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// A 24-bit bottom-up BMP; colorAt(x, y) with y counted from the top row.
inline bool WriteBmp(const std::string& path, int width, int height,
                     const std::function<Rgb(int x, int y)>& colorAt) {
    // BMP rows are padded to a multiple of four bytes: width 5 needs 15, and (15 + 3) & ~3 gives
    // 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    const std::uint32_t imageBytes = static_cast<std::uint32_t>(rowBytes * height);
    // 14 bytes of file header plus 40 of info header; the zero fill also covers row padding and
    // unset fields, such as compression (0 is none).
    std::vector<std::uint8_t> file(54 + imageBytes, 0);
    auto put16 = [&](std::size_t at, std::uint32_t v) {
        file[at] = static_cast<std::uint8_t>(v);
        file[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, v & 0xFFFFu);
        put16(at + 2, v >> 16);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    // A positive height marks the rows as bottom-up.
    put32(22, static_cast<std::uint32_t>(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, imageBytes);
    put32(38, 3780); // 96 pixels per inch
    put32(42, 3780);
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row; // the first row in the file is the bottom one
        for (int x = 0; x < width; ++x) {
            const Rgb c = colorAt(x, y);
            std::uint8_t* p = &file[54 + static_cast<std::size_t>(row) * rowBytes + x * 3];
            p[0] = c.blue;
            p[1] = c.green;
            p[2] = c.red;
        }
    }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose runs first, so the file is closed even after a short write, and a failed final flush
    // also returns false.
    return std::fclose(out) == 0 && written;
}

inline bool WriteBmp(const std::string& path, int width, int height, Rgb color) {
    return WriteBmp(path, width, height, [color](int, int) { return color; });
}
