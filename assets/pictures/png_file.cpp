/*
 * Builds a complete PNG in memory, then writes it to disk in one go. EncodePngRgba puts a filter
 * byte before each row, compresses all rows together and wraps header, data and end mark with
 * PutChunk. An empty vector stands for failure: WriteWholeFile refuses it before opening the path,
 * so a failed encode leaves an existing file untouched.
 */
#include "assets/pictures/png_file.h"

#include <cstdio>
#include <zlib.h>

namespace {

// PNG stores numbers with the high byte first: 64 becomes 0, 0, 0, 64.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>((v >> 16) & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFFu));
    out.push_back(static_cast<std::uint8_t>(v & 0xFFu));
}

// Length, type, data, then the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
              std::size_t size) {
    // The length counts the data alone, without the type or the CRC.
    Put32(out, static_cast<std::uint32_t>(size));
    // An offset, not a pointer, because the inserts below may move the buffer.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) {
        out.insert(out.end(), data, data + size);
    }
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), out.data() + typeAt, static_cast<uInt>(size + 4));
    Put32(out, static_cast<std::uint32_t>(crc));
}

} // namespace

std::vector<std::uint8_t> EncodePngRgba(int width, int height, const std::uint8_t* rgba) {
    if (width < 1 || height < 1 || rgba == nullptr) {
        return {};
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // Each row is led by its filter type byte, 0: the bytes as they are.
    std::vector<std::uint8_t> raw;
    // One extra byte per row: a 2 x 2 picture takes (8 + 1) * 2 = 18.
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = rgba + rowBytes * static_cast<std::size_t>(y);
        raw.insert(raw.end(), row, row + rowBytes);
    }
    // The worst case for the buffer. compress2 replaces packedSize with the real length while
    // packed keeps its size, so the IDAT chunk must use packedSize.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return {};
    }

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header.push_back(8); // bits per channel
    header.push_back(6); // colour type: RGB with alpha
    header.push_back(0); // deflate
    header.push_back(0); // adaptive filtering, type 0 on every row
    header.push_back(0); // not interlaced
    PutChunk(out, "IHDR", header.data(), header.size());
    PutChunk(out, "IDAT", packed.data(), packedSize);
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

bool WritePngRgba(int width, int height, const std::uint8_t* rgba, const char* path) {
    return WriteWholeFile(EncodePngRgba(width, height, rgba), path);
}

bool WriteWholeFile(const std::vector<std::uint8_t>& bytes, const char* path) {
    if (bytes.empty()) {
        return false;
    }
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and the result counts because buffered bytes
    // may only fail to reach the disk here.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}
