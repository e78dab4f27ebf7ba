// Writes 8-bit RGBA pictures as PNG files, the format the desktop's icon
// themes want. One IDAT chunk, every row with filter type 0, compressed by
// zlib.
#pragma once

#include <cstdint>
#include <vector>

// The file's bytes for width x height pixels of four bytes each (red, green,
// blue, alpha), top row first. Empty when a side is not positive or zlib
// fails.
std::vector<std::uint8_t> EncodePngRgba(int width, int height, const std::uint8_t* rgba);
// False when the picture cannot be encoded or the file written whole.
bool WritePngRgba(int width, int height, const std::uint8_t* rgba, const char* path);
// Writes bytes as the whole of the file at path; false when there are none
// or the file cannot be written whole.
bool WriteWholeFile(const std::vector<std::uint8_t>& bytes, const char* path);
