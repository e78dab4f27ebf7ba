// Memory contexts and 32-bit bitmaps: plain heap records, so that the leak
// checker sees anything a caller forgets to release.
#include <cstdlib>

#include "platform/canvas.h"
#include "platform/raster/canvas_records.h"

namespace {

// Our memory contexts report what a Windows screen at 100 % scaling reports.
constexpr int kPixelsPerInch = 96;
// Keeps width * height * 4 far inside the address space and size_t.
constexpr long kMaxBitmapPixels = 1L << 28;

} // namespace

CanvasDC* CanvasCreateMemoryDC() {
    CanvasDC* dc = static_cast<CanvasDC*>(std::calloc(1, sizeof(CanvasDC)));
    if (dc == nullptr) {
        return nullptr;
    }
    dc->textColor = 0x000000;
    dc->backColor = 0xFFFFFF;
    return dc;
}

void CanvasDeleteDC(CanvasDC* dc) {
    if (dc == nullptr) {
        return;
    }
    // The selected bitmap outlives the context; it is merely no longer selected.
    if (dc->bitmap != nullptr) {
        dc->bitmap->selectedInto = nullptr;
    }
    if (dc->font != nullptr) {
        CanvasFontRemoveSelection(dc->font);
    }
    std::free(dc);
}

int CanvasPixelsPerInchX(const CanvasDC*) {
    return kPixelsPerInch;
}
int CanvasPixelsPerInchY(const CanvasDC*) {
    return kPixelsPerInch;
}

CanvasBitmap* CanvasCreateBitmap32(CanvasDC* dc, int width, int height, std::uint8_t** bits) {
    if (bits != nullptr) {
        *bits = nullptr;
    }
    if (dc == nullptr || width <= 0 || height <= 0 ||
        static_cast<long>(width) * height > kMaxBitmapPixels) {
        return nullptr;
    }
    CanvasBitmap* bitmap = static_cast<CanvasBitmap*>(std::calloc(1, sizeof(CanvasBitmap)));
    if (bitmap == nullptr) {
        return nullptr;
    }
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    bitmap->bits = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    if (bitmap->bits == nullptr) {
        std::free(bitmap);
        return nullptr;
    }
    bitmap->width = width;
    bitmap->height = height;
    if (bits != nullptr) {
        *bits = bitmap->bits;
    }
    return bitmap;
}

void CanvasDeleteBitmap(CanvasBitmap* bitmap) {
    // Deleting a selected bitmap would leave its context drawing into freed
    // memory; refuse, as the platform we stand in for does.
    if (bitmap == nullptr || bitmap->selectedInto != nullptr) {
        return;
    }
    std::free(bitmap->bits);
    std::free(bitmap);
}

CanvasBitmap* CanvasSelectBitmap(CanvasDC* dc, CanvasBitmap* bitmap) {
    if (dc == nullptr) {
        return nullptr;
    }
    // A bitmap lives in one context at a time.
    if (bitmap != nullptr && bitmap->selectedInto != nullptr && bitmap->selectedInto != dc) {
        return nullptr;
    }
    CanvasBitmap* previous = dc->bitmap;
    if (previous != nullptr) {
        previous->selectedInto = nullptr;
    }
    dc->bitmap = bitmap;
    if (bitmap != nullptr) {
        bitmap->selectedInto = dc;
    }
    return previous;
}

// The font itself is the backend's; the context only counts on it.
CanvasFont* CanvasSelectFont(CanvasDC* dc, CanvasFont* font) {
    if (dc == nullptr) {
        return nullptr;
    }
    CanvasFont* previous = dc->font;
    if (previous != nullptr) {
        CanvasFontRemoveSelection(previous);
    }
    dc->font = font;
    if (font != nullptr) {
        CanvasFontAddSelection(font);
    }
    return previous;
}

void CanvasSetTextColor(CanvasDC* dc, std::uint32_t colorRef) {
    if (dc != nullptr) {
        dc->textColor = colorRef & 0xFFFFFFu;
    }
}

std::int32_t MulDivRound(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (c == 0) {
        return -1;
    }
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const std::uint64_t magnitude =
        product < 0 ? static_cast<std::uint64_t>(-product) : static_cast<std::uint64_t>(product);
    const std::uint64_t divisor = c < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(c))
                                        : static_cast<std::uint64_t>(c);
    // Halves round away from zero.
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (quotient > (negative ? 2147483648u : 2147483647u)) {
        return -1;
    }
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(quotient))
                    : static_cast<std::int32_t>(quotient);
}
