/*
 * Loads a picture file, draws it into a 32-bit memory bitmap and copies the pixels out, so that
 * tests can compare them or their digest. A failed load returns early with the failure set, a size
 * of 0 x 0 and no pixels.
 */
#include "tests/platform/shown_pixels.h"

#include <cstring>

#include "platform/canvas.h"

ShownPixels LoadShownPixels(const std::string& path) {
    ShownPixels shown;
    Picture* picture = PictureLoadPath(path.c_str(), &shown.failure);
    if (picture == nullptr) {
        return shown;
    }
    const std::int32_t hmWidth = PictureWidthHimetric(picture);
    const std::int32_t hmHeight = PictureHeightHimetric(picture);
    // HIMETRIC counts 2540 units to the inch, taken here at 96 pixels: 344 units give 13.002,
    // rounded to 13.
    const int width = MulDivRound(hmWidth, 96, 2540);
    const int height = MulDivRound(hmHeight, 96, 2540);
    CanvasDC* dc = CanvasCreateMemoryDC();
    std::uint8_t* bits = nullptr;
    CanvasBitmap* bitmap = dc != nullptr ? CanvasCreateBitmap32(dc, width, height, &bits) : nullptr;
    if (bitmap != nullptr) {
        CanvasSelectBitmap(dc, bitmap);
        // The source starts at hmHeight and runs by -hmHeight because a picture's HIMETRIC y axis
        // points up; this draws it upright.
        PictureRender(picture, dc, 0, 0, width, height, 0, hmHeight, hmWidth, -hmHeight);
        shown.width = width;
        shown.height = height;
        const std::size_t pitch = static_cast<std::size_t>(width) * 4u;
        shown.bgra.resize(pitch * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            // The bitmap keeps its bottom row first, so row 0 of the result comes from row height
            // - 1.
            std::memcpy(shown.bgra.data() + static_cast<std::size_t>(y) * pitch,
                        bits + static_cast<std::size_t>(height - 1 - y) * pitch, pitch);
        }
        CanvasSelectBitmap(dc, nullptr);
        CanvasDeleteBitmap(bitmap);
    } else {
        shown.failure = PictureFailure::OutOfMemory;
    }
    CanvasDeleteDC(dc);
    PictureRelease(picture);
    return shown;
}

std::uint64_t DigestOf(const ShownPixels& shown) {
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    // The size goes in first, low byte first, so the same bytes shaped 2 x 3 and 3 x 2 are hashed
    // differently.
    for (int v : {shown.width, shown.height}) {
        for (int i = 0; i < 4; ++i) {
            mix(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        }
    }
    for (std::uint8_t byte : shown.bgra) {
        mix(byte);
    }
    return hash;
}
