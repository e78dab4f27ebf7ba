// Fonts and text in a web page: the page's 2D canvas finds the face,
// measures and draws (canvas_font_web.js); the memory contexts and bitmaps
// are the plain ones of platform/raster/.
#include <cstdlib>

#include "platform/canvas.h"
#include "platform/raster/canvas_records.h"

extern "C" {
int web_font_create(int height, int weight, const char* face, int* metrics);
void web_font_delete(int id);
int web_font_advance(int id, int c);
void web_font_draw(int id, const char* text, int count, int x, int y, int cellHeight,
                   std::uint8_t* bits, int width, int height, std::uint32_t textColor,
                   std::uint32_t backColor);
}

struct CanvasFont {
    int id; // the page's record of the face and its advances
    int cellHeight;
    int ascent;
    int selections;
    int advance[256];
};

namespace {

// A height of 0 asks for the system's default size.
constexpr int kDefaultCellHeight = 16;

} // namespace

CanvasFont* CanvasCreateFont(int height, int weight, const char* faceName) {
    if (faceName == nullptr) {
        return nullptr;
    }
    CanvasFont* font = static_cast<CanvasFont*>(std::calloc(1, sizeof(CanvasFont)));
    if (font == nullptr) {
        return nullptr;
    }
    int metrics[2] = {0, 0};
    font->id =
        web_font_create(height == 0 ? kDefaultCellHeight : height, weight, faceName, metrics);
    if (font->id == 0) {
        std::free(font);
        return nullptr;
    }
    font->ascent = metrics[0];
    font->cellHeight = metrics[1];
    // Every advance now, so that text output later asks the page nothing
    // but the drawing.
    for (int c = 0; c < 256; ++c) {
        font->advance[c] = web_font_advance(font->id, c);
    }
    return font;
}

void CanvasFontAddSelection(CanvasFont* font) {
    ++font->selections;
}

void CanvasFontRemoveSelection(CanvasFont* font) {
    --font->selections;
}

void CanvasDeleteFont(CanvasFont* font) {
    // A font still selected somewhere stays alive.
    if (font == nullptr || font->selections > 0) {
        return;
    }
    web_font_delete(font->id);
    std::free(font);
}

bool CanvasTextExtent(CanvasDC* dc, const char* text, int count, int* width, int* height) {
    if (dc == nullptr || dc->font == nullptr || count < 0 || (text == nullptr && count > 0)) {
        return false;
    }
    long sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += dc->font->advance[static_cast<unsigned char>(text[i])];
    }
    if (width != nullptr) {
        *width = sum > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(sum);
    }
    if (height != nullptr) {
        *height = dc->font->cellHeight;
    }
    return true;
}

bool CanvasTextOut(CanvasDC* dc, int x, int y, const char* text, int count) {
    if (dc == nullptr || dc->font == nullptr || count < 0 || (text == nullptr && count > 0)) {
        return false;
    }
    CanvasBitmap* bitmap = dc->bitmap;
    if (bitmap == nullptr || count == 0) {
        return true;
    }
    web_font_draw(dc->font->id, text, count, x, y, dc->font->cellHeight, bitmap->bits,
                  bitmap->width, bitmap->height, dc->textColor, dc->backColor);
    return true;
}

// Text output never adds space between words: nothing to reset.
void CanvasResetJustification(CanvasDC*) {}
