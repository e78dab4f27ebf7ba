/*
 * Draws outlined, shadowed lettering into a picture by way of the platform's text output.
 * Rasterise has the text drawn into a temporary bitmap and reduces it to one coverage byte per
 * pixel; DrawLetters grows an outline mask from that, then paints the shadow and the letters over
 * it. Coverage and mask are static buffers overwritten by each call, measuring included, so
 * nothing in them may be kept from one call to the next.
 */
#include "assets/pictures/text_art.h"

#include <cstring>

#include "platform/canvas.h"

namespace {

constexpr const char* kFaceName = "DejaVu Sans";
// Limits for the padded text, not the bare text; they size both static buffers.
constexpr int kMaxTextWidth = 1024;
constexpr int kMaxTextHeight = 256;

// Glyph coverage 0 to 255 of the last rasterised text, top row first.
std::uint8_t coverage[kMaxTextWidth * kMaxTextHeight];
std::uint8_t outlineMask[kMaxTextWidth * kMaxTextHeight];

// Size of the padded raster. Rows in the buffers are packed at this width, so pixel (x, y) is at y
// * width + x.
struct Rasterised {
    int width;
    int height;
    int pad; // empty pixels on every side of the text cells
};

// Rasterises text in black on white and turns it into coverage.
bool Rasterise(const LetterStyle& style, const char* text, Rasterised* out) {
    CanvasDC* dc = CanvasCreateMemoryDC();
    if (dc == nullptr) {
        return false;
    }
    CanvasFont* font = CanvasCreateFont(style.cellHeight, style.weight, kFaceName);
    if (font == nullptr) {
        CanvasDeleteDC(dc);
        return false;
    }
    CanvasFont* oldFont = CanvasSelectFont(dc, font);
    int count = static_cast<int>(std::strlen(text));
    int textWidth = 0;
    int textHeight = 0;
    bool ok = CanvasTextExtent(dc, text, count, &textWidth, &textHeight);
    // Room for glyphs that overhang their cells, the outline and the shadow.
    int pad = style.outlineWidth + style.shadowOffset + style.cellHeight / 8 + 2;
    // Padding counts on both sides. Cell height 48, outline 3 and shadow 4 give a pad of 3 + 4 + 6
    // + 2 = 15, so text 200 wide needs 230 columns.
    int width = textWidth + 2 * pad;
    int height = textHeight + 2 * pad;
    // Must come before the bitmap is made and read, since the loops below write width * height
    // bytes into coverage without a further check.
    ok = ok && width <= kMaxTextWidth && height <= kMaxTextHeight;
    std::uint8_t* bits = nullptr;
    CanvasBitmap* bitmap = ok ? CanvasCreateBitmap32(dc, width, height, &bits) : nullptr;
    if (bitmap != nullptr) {
        CanvasBitmap* oldBitmap = CanvasSelectBitmap(dc, bitmap);
        // White everywhere, so that overhangs outside the cells read as ink too.
        std::memset(bits, 0xFF,
                    static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        CanvasSetTextColor(dc, 0x00000000u);
        ok = CanvasTextOut(dc, pad, pad, text, count);
        for (int y = 0; ok && y < height; ++y) {
            // Bottom-up bitmap: picture row y is memory row height - 1 - y.
            const std::uint8_t* row = bits + static_cast<std::size_t>(height - 1 - y) * width * 4;
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = row + x * 4;
                // The darkest of the three colour bytes counts as the ink, so a pixel whose
                // channels were smoothed differently takes its strongest one. Black gives coverage
                // 255, white 0. The fourth byte is ignored.
                std::uint8_t darkest = p[0] < p[1] ? p[0] : p[1];
                darkest = darkest < p[2] ? darkest : p[2];
                coverage[y * width + x] = static_cast<std::uint8_t>(255 - darkest);
            }
        }
        // The previous bitmap, and below it the previous font, goes back into the context first,
        // so that neither of ours is deleted while selected.
        CanvasSelectBitmap(dc, oldBitmap);
        CanvasDeleteBitmap(bitmap);
    } else {
        ok = false;
    }
    CanvasSelectFont(dc, oldFont);
    CanvasDeleteFont(font);
    CanvasDeleteDC(dc);
    out->width = width;
    out->height = height;
    out->pad = pad;
    return ok;
}

} // namespace

int MeasureLetters(const LetterStyle& style, const char* text) {
    Rasterised r{};
    if (!Rasterise(style, text, &r)) {
        return 0;
    }
    // Taking the padding off leaves the text extent, so text without any width also yields 0.
    return r.width - 2 * r.pad;
}

bool DrawLetters(PixelImage& image, const LetterStyle& style, const char* text, int x, int y) {
    Rasterised r{};
    if (!Rasterise(style, text, &r)) {
        return false;
    }
    const int w = r.width;
    const int h = r.height;
    // The ink's rows, for the gradient.
    int inkTop = h;
    int inkBottom = 0;
    for (int i = 0; i < w * h; ++i) {
        // Only pixels at least half covered count, so faint smoothing above or below the letters
        // does not stretch the gradient.
        if (coverage[i] >= 128) {
            int row = i / w;
            inkTop = row < inkTop ? row : inkTop;
            inkBottom = row > inkBottom ? row : inkBottom;
        }
    }
    // Outline: every pixel within outlineWidth of a half-covered one.
    const int ow = style.outlineWidth;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            std::uint8_t hit = 0;
            // Searches a disc around the pixel and stops at the first hit. The extra ow in the
            // limit rounds the disc out: for width 2 the limit is 6, so offset (2, 1) with 5 is in
            // and (2, 2) with 8 is out. Width 0 tests just the pixel itself.
            for (int dy = -ow; dy <= ow && !hit; ++dy) {
                for (int dx = -ow; dx <= ow && !hit; ++dx) {
                    int qx = px + dx;
                    int qy = py + dy;
                    if (dx * dx + dy * dy > ow * ow + ow || qx < 0 || qy < 0 || qx >= w ||
                        qy >= h) {
                        continue;
                    }
                    hit = coverage[qy * w + qx] >= 96 ? 1 : 0;
                }
            }
            outlineMask[py * w + px] = hit;
        }
    }
    // The raster starts pad pixels before the first cell, so stepping back by pad puts that cell
    // at (x, y).
    const int left = x - r.pad;
    const int top = y - r.pad;
    const int so = style.shadowOffset;
    // The shadow is the whole outlined shape, moved. It is finished before the letters are
    // painted, so they cover it where the two overlap.
    if (so > 0) {
        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) {
                if (outlineMask[py * w + px]) {
                    image.Set(left + px + so, top + py + so, style.shadow);
                }
            }
        }
    }
    // A single ink row would give a span of 0, and no ink at all a negative one; 1 keeps the
    // division below valid.
    const float span = inkBottom > inkTop ? static_cast<float>(inkBottom - inkTop) : 1.0f;
    for (int py = 0; py < h; ++py) {
        // Four flat bands from top to bottom, as a pixel-art gradient.
        float t = static_cast<float>(py - inkTop) / span;
        t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
        // 3.999 rather than 4 keeps the bottom row, t = 1, in band 3. With ink from row 10 to 50,
        // row 30 has t 0.5 and falls in band 1. The bands mix with weights 0, 1/3, 2/3 and 1.
        int band = static_cast<int>(t * 3.999f);
        Rgb fill = MixRgb(style.fillTop, style.fillBottom, static_cast<float>(band) / 3.0f);
        for (int px = 0; px < w; ++px) {
            int i = py * w + px;
            if (!outlineMask[i] && coverage[i] == 0) {
                continue;
            }
            // Partly covered pixels blend between outline and fill, not with the picture behind,
            // so glyph edges melt into the outline. Zero coverage inside the mask gives the plain
            // outline colour.
            float ink = static_cast<float>(coverage[i]) / 255.0f;
            image.Set(left + px, top + py, MixRgb(style.outline, fill, ink));
        }
    }
    return true;
}

bool DrawLettersCentred(PixelImage& image, const LetterStyle& style, const char* text, int centreX,
                        int y) {
    // Rasterises once to measure; DrawLetters then does it all again.
    int width = MeasureLetters(style, text);
    if (width == 0) {
        return false;
    }
    return DrawLetters(image, style, text, centreX - width / 2, y);
}
