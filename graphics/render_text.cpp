// Text drawn into a scratch bitmap and merged into a surface's RGBA pixels.
#include <cstring>

#include "graphics/image_surface.h"
#include "graphics/text_block.h"
#include "platform/canvas.h"

void ImageSurface::RenderText(const TextBlock& block) {
    if (memoryDC == nullptr || pixels == nullptr || width <= 0 || height <= 0) {
        return;
    }
    CanvasSelectFont(memoryDC, font);
    if (textScratch == nullptr) {
        textScratch = CanvasCreateBitmap32(memoryDC, width, height, &textScratchBits);
        if (textScratch == nullptr) {
            return; // the surface stays as it was
        }
    } else {
        // As a fresh bitmap would be: every byte zero.
        std::memset(textScratchBits, 0,
                    static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    }
    std::uint8_t* scratch = textScratchBits;
    CanvasBitmap* previous = CanvasSelectBitmap(memoryDC, textScratch);
    block.DrawWrapped(memoryDC, TextRect{0, 0, width - 1, height - 1});

    // White is the cells' background and black was never drawn; everything
    // else is text, copied in the scratch's own byte order.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* from = scratch + i * 4;
        const bool white = from[0] == 255 && from[1] == 255 && from[2] == 255;
        const bool black = from[0] == 0 && from[1] == 0 && from[2] == 0;
        if (white || black) {
            continue;
        }
        std::uint8_t* to = pixels + i * 4;
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = 255;
    }

    CanvasSelectBitmap(memoryDC, previous);
}
