// The drawing layer on GDI: a memory DC, 32-bit DIB sections and fonts of
// the system's font mapper. Our handles are GDI's; the one thing GDI does
// differently is that a fresh DC holds stock objects rather than none, so
// those read as null here, and selecting null puts them back.
#include "platform/win32/windows_api_win32.h"

#include <cstring>

#include "platform/canvas.h"

namespace {

// What a fresh memory DC holds: the same stock objects in every DC.
struct StockObjects {
    HGDIOBJ bitmap;
    HGDIOBJ font;
    std::uint8_t known;
};

StockObjects stock;

HDC ToHdc(CanvasDC* dc) {
    return reinterpret_cast<HDC>(dc);
}
HDC ToHdc(const CanvasDC* dc) {
    return reinterpret_cast<HDC>(const_cast<CanvasDC*>(dc));
}

void LearnStockObjects(HDC fresh) {
    if (!stock.known) {
        stock.bitmap = GetCurrentObject(fresh, OBJ_BITMAP);
        stock.font = GetCurrentObject(fresh, OBJ_FONT);
        stock.known = 1;
    }
}

// Text needs a font of ours: the stock one is not what anyone asked for.
bool HasOwnFont(HDC hdc) {
    return GetCurrentObject(hdc, OBJ_FONT) != stock.font;
}

} // namespace

CanvasDC* CanvasCreateMemoryDC() {
    HDC hdc = CreateCompatibleDC(nullptr);
    if (hdc == nullptr) {
        return nullptr;
    }
    LearnStockObjects(hdc);
    return reinterpret_cast<CanvasDC*>(hdc);
}

void CanvasDeleteDC(CanvasDC* dc) {
    if (dc == nullptr) {
        return;
    }
    // Whatever is selected outlives the DC; handing the stock objects back
    // first makes sure GDI sees ours as free again.
    HDC hdc = ToHdc(dc);
    SelectObject(hdc, stock.bitmap);
    SelectObject(hdc, stock.font);
    DeleteDC(hdc);
}

int CanvasPixelsPerInchX(const CanvasDC* dc) {
    return GetDeviceCaps(ToHdc(dc), LOGPIXELSX);
}

int CanvasPixelsPerInchY(const CanvasDC* dc) {
    return GetDeviceCaps(ToHdc(dc), LOGPIXELSY);
}

CanvasBitmap* CanvasCreateBitmap32(CanvasDC* dc, int width, int height, std::uint8_t** bits) {
    if (bits != nullptr) {
        *bits = nullptr;
    }
    if (dc == nullptr || width <= 0 || height <= 0) {
        return nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // positive: bottom row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    HBITMAP bitmap = CreateDIBSection(ToHdc(dc), &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    if (bitmap == nullptr || memory == nullptr) {
        if (bitmap != nullptr) {
            DeleteObject(bitmap);
        }
        return nullptr;
    }
    std::memset(memory, 0, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    if (bits != nullptr) {
        *bits = static_cast<std::uint8_t*>(memory);
    }
    return reinterpret_cast<CanvasBitmap*>(bitmap);
}

void CanvasDeleteBitmap(CanvasBitmap* bitmap) {
    // GDI itself refuses to delete a bitmap that is still selected.
    if (bitmap != nullptr) {
        DeleteObject(reinterpret_cast<HBITMAP>(bitmap));
    }
}

CanvasBitmap* CanvasSelectBitmap(CanvasDC* dc, CanvasBitmap* bitmap) {
    if (dc == nullptr) {
        return nullptr;
    }
    HGDIOBJ wanted = bitmap != nullptr ? reinterpret_cast<HGDIOBJ>(bitmap) : stock.bitmap;
    HGDIOBJ previous = SelectObject(ToHdc(dc), wanted);
    if (previous == nullptr || previous == HGDI_ERROR || previous == stock.bitmap) {
        return nullptr;
    }
    return reinterpret_cast<CanvasBitmap*>(previous);
}

CanvasFont* CanvasCreateFont(int height, int weight, const char* faceName) {
    if (faceName == nullptr) {
        return nullptr;
    }
    HFONT font = CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, faceName);
    return reinterpret_cast<CanvasFont*>(font);
}

CanvasFont* CanvasSelectFont(CanvasDC* dc, CanvasFont* font) {
    if (dc == nullptr) {
        return nullptr;
    }
    HGDIOBJ wanted = font != nullptr ? reinterpret_cast<HGDIOBJ>(font) : stock.font;
    HGDIOBJ previous = SelectObject(ToHdc(dc), wanted);
    if (previous == nullptr || previous == HGDI_ERROR || previous == stock.font) {
        return nullptr;
    }
    return reinterpret_cast<CanvasFont*>(previous);
}

void CanvasDeleteFont(CanvasFont* font) {
    if (font != nullptr) {
        DeleteObject(reinterpret_cast<HFONT>(font));
    }
}

void CanvasSetTextColor(CanvasDC* dc, std::uint32_t colorRef) {
    if (dc != nullptr) {
        SetTextColor(ToHdc(dc), static_cast<COLORREF>(colorRef & 0xFFFFFFu));
    }
}

bool CanvasTextExtent(CanvasDC* dc, const char* text, int count, int* width, int* height) {
    if (dc == nullptr || count < 0 || (text == nullptr && count > 0) || !HasOwnFont(ToHdc(dc))) {
        return false;
    }
    SIZE size{};
    TEXTMETRICA metrics{};
    // The cell from the font's metrics: an empty string's extent has none.
    if (!GetTextExtentPoint32A(ToHdc(dc), count > 0 ? text : "", count, &size) ||
        !GetTextMetricsA(ToHdc(dc), &metrics)) {
        return false;
    }
    if (width != nullptr) {
        *width = static_cast<int>(size.cx);
    }
    if (height != nullptr) {
        *height = static_cast<int>(metrics.tmHeight);
    }
    return true;
}

bool CanvasTextOut(CanvasDC* dc, int x, int y, const char* text, int count) {
    if (dc == nullptr || count < 0 || (text == nullptr && count > 0) || !HasOwnFont(ToHdc(dc))) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    const bool drawn = TextOutA(ToHdc(dc), x, y, text, count) != FALSE;
    // The caller reads the DIB's memory next; GDI may still be batching.
    GdiFlush();
    return drawn;
}

void CanvasResetJustification(CanvasDC* dc) {
    if (dc != nullptr) {
        SetTextJustification(ToHdc(dc), 0, 0);
    }
}

std::int32_t MulDivRound(std::int32_t a, std::int32_t b, std::int32_t c) {
    // Halves away from zero, -1 on overflow or division by zero.
    return MulDiv(a, b, c);
}
