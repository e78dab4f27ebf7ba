// What every backend checks of a picture file before a decoder sees it: the
// format by its signature, the size from its header, and for the formats
// whose layout can be measured, that the data the header promises is there.
// Plain C++ over bytes in memory, so every backend, whatever its decoders,
// refuses the same files for the same reasons.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/checks/picture_rules.h"
#include "platform/picture.h"

struct PictureLimits {
    std::int32_t maxSide;   // pixels on either side
    std::int64_t maxPixels; // width times height
    std::size_t maxFileBytes;
};

// 2^26 pixels bound the memory: a valid 8192 x 8192 picture still loads and
// is cut to the largest texture as before. 16384 on a side is the largest
// texture of common drivers.
constexpr PictureLimits kPictureLimits{16384, std::int64_t{1} << 26, std::size_t{64} << 20};

enum class PictureFormat : std::uint8_t { Bmp, Png, Jpeg, Gif };

struct PictureHeader {
    PictureFormat format;
    // The raster the decoder gives: a GIF's first frame, a JPEG as stored.
    std::int32_t width;
    std::int32_t height;
    // The picture shown: a GIF's screen, a JPEG turned upright.
    std::int32_t shownWidth;
    std::int32_t shownHeight;
    std::uint8_t channelBits; // 16 for a 16-bit PNG, otherwise 8
    std::uint8_t sampleDepth; // a PNG's bit depth, otherwise 8
    PngKeyColor pngKey;       // a grey or RGB PNG's tRNS colour
    std::uint8_t orientation; // a JPEG's EXIF orientation, otherwise 1
    GifFrameLayout gifFrame;  // a GIF's first frame on its screen
};

// Reads the whole file at path for the picture checks: FileTooLarge past
// limits.maxFileBytes, NotRegularFile for anything but a regular file.
struct FileBytes;
PictureFailure ReadPictureFile(const char* path, const PictureLimits& limits, FileBytes* out);

// Tells the format from the signature and checks the header. None and
// *header filled when a decoder may be given the bytes.
PictureFailure CheckPictureBytes(const std::uint8_t* bytes, std::size_t size,
                                 const PictureLimits& limits, PictureHeader* header);

// None when a picture of that size is allowed; NoPixels, TooLarge or
// TooManyPixels otherwise. Decoders call it again for what they read
// themselves, such as a GIF frame.
PictureFailure CheckPictureSize(std::int64_t width, std::int64_t height,
                                const PictureLimits& limits);

// Little- and big-endian reads, bounds left to the caller.
inline std::uint32_t ReadLe16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}
inline std::uint32_t ReadLe32(const std::uint8_t* p) {
    return ReadLe16(p) | ReadLe16(p + 2) << 16;
}
inline std::uint32_t ReadBe16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 8 | static_cast<std::uint32_t>(p[1]);
}
inline std::uint32_t ReadBe32(const std::uint8_t* p) {
    return ReadBe16(p) << 16 | ReadBe16(p + 2);
}
