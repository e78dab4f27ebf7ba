// Fonts resolved by fontconfig and drawn with FreeType: the cell metrics,
// advance widths and opaque text output of a Windows memory context.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

#include "platform/canvas.h"
#include "platform/raster/canvas_records.h"

// A glyph's coverage as FreeType rendered it once: 0 to 255 per pixel,
// rows top first, placed against the pen and the baseline.
struct GlyphImage {
    int left;
    int top;
    int width;
    int rows;
    std::uint8_t* coverage; // width * rows bytes; null for an empty glyph
};

struct CanvasFont {
    FT_Face face;
    int cellHeight; // ascent + descent in pixels
    int ascent;
    int selections;
    int advance[256];
    std::uint8_t advanceKnown[256];
    GlyphImage glyphs[256];
    std::uint8_t glyphKnown[256];
};

namespace {

FT_Library freeType;
bool freeTypeTried;

// A height of 0 asks for the system's default size.
constexpr int kDefaultCellHeight = 16;

bool EnsureFreeType() {
    if (!freeTypeTried) {
        freeTypeTried = true;
        if (FT_Init_FreeType(&freeType) != 0) {
            freeType = nullptr;
        }
    }
    return freeType != nullptr;
}

// Characters are single bytes of the Western Windows code page; 0x80 to 0x9F
// differ from Latin-1, the rest map to the same code point.
std::uint32_t CodePointOf(unsigned char c) {
    static const std::uint16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (c >= 0x80 && c <= 0x9F) {
        return kHigh[c - 0x80];
    }
    return c;
}

// Loads the glyph of c into the face's slot; render asks for its coverage.
bool LoadGlyph(CanvasFont* font, unsigned char c, bool render) {
    const FT_UInt index = FT_Get_Char_Index(font->face, CodePointOf(c));
    FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;
    if (render) {
        flags |= FT_LOAD_RENDER;
    }
    return FT_Load_Glyph(font->face, index, flags) == 0;
}

int AdvanceOf(CanvasFont* font, unsigned char c) {
    if (!font->advanceKnown[c]) {
        int advance = 0;
        if (LoadGlyph(font, c, false)) {
            advance = static_cast<int>((font->face->glyph->advance.x + 32) >> 6);
        }
        font->advance[c] = advance;
        font->advanceKnown[c] = 1;
    }
    return font->advance[c];
}

// Opens the face when FreeType can scale it: a bitmap-only face cannot take
// the cell height the caller asks for.
bool OpenScalable(const char* file, int index, FT_Face* face) {
    if (FT_New_Face(freeType, file, index, face) != 0) {
        return false;
    }
    if (!FT_IS_SCALABLE(*face)) {
        FT_Done_Face(*face);
        return false;
    }
    return true;
}

bool IsFontFile(const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* suffix : {".ttf", ".otf", ".TTF", ".OTF"}) {
        if (length > 4 && std::strcmp(name + length - 4, suffix) == 0) {
            return true;
        }
    }
    return false;
}

// A plain sans face before a styled one, and any of those before the rest.
int FontFileRank(const char* name) {
    int rank = std::strstr(name, "Sans") != nullptr ? 2 : 0;
    bool styled = false;
    for (const char* style : {"Bold", "Italic", "Oblique", "Mono", "Condensed", "Light"}) {
        styled = styled || std::strstr(name, style) != nullptr;
    }
    return rank + (styled ? 0 : 1);
}

// The best-ranked font file under folder, the first by path among equals,
// so that the choice does not depend on the order the folder lists them.
void FindFontFile(const std::string& folder, int depth, std::string* best, int* bestRank) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        const std::string path = folder + "/" + entry->d_name;
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode) && depth < 4) {
            FindFontFile(path, depth + 1, best, bestRank);
        } else if (S_ISREG(info.st_mode) && IsFontFile(entry->d_name)) {
            const int rank = FontFileRank(entry->d_name);
            if (best->empty() || rank > *bestRank || (rank == *bestRank && path < *best)) {
                *best = path;
                *bestRank = rank;
            }
        }
    }
    closedir(dir);
}

// When font matching finds nothing scalable (no configuration, or only
// bitmap fonts in it), any scalable font the system has will do: a label
// in another face beats an empty box.
bool AnyScalableFace(FT_Face* face) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern != nullptr) {
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcObjectSet* fields = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
        FcFontSet* fonts = fields != nullptr ? FcFontList(nullptr, pattern, fields) : nullptr;
        bool opened = false;
        for (int i = 0; fonts != nullptr && i < fonts->nfont && !opened; ++i) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
                opened = OpenScalable(reinterpret_cast<const char*>(file), index, face);
            }
        }
        if (fonts != nullptr) {
            FcFontSetDestroy(fonts);
        }
        if (fields != nullptr) {
            FcObjectSetDestroy(fields);
        }
        FcPatternDestroy(pattern);
        if (opened) {
            return true;
        }
    }
    std::string best;
    int bestRank = -1;
    for (const char* folder : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        FindFontFile(folder, 0, &best, &bestRank);
    }
    return !best.empty() && OpenScalable(best.c_str(), 0, face);
}

// The face file fontconfig picks for the name and weight, as Windows' font
// mapper would pick a substitute for a face it does not have.
bool MatchFace(const char* faceName, int weight, FT_Face* face) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return false;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName));
    const int fcWeight = weight <= 0 ? FC_WEIGHT_REGULAR : FcWeightFromOpenType(weight);
    FcPatternAddInteger(pattern, FC_WEIGHT, fcWeight);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    bool opened = false;
    if (match != nullptr) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            opened = OpenScalable(reinterpret_cast<const char*>(file), index, face);
        }
        FcPatternDestroy(match);
    }
    return opened || AnyScalableFace(face);
}

// Windows measures a cell from the OS/2 table's usWinAscent and usWinDescent;
// faces without it fall back on the horizontal header.
void WinMetrics(FT_Face face, long* ascent, long* descent) {
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        *ascent = os2->usWinAscent;
        *descent = os2->usWinDescent;
        return;
    }
    *ascent = face->ascender;
    *descent = -face->descender;
    if (*ascent + *descent <= 0) {
        *ascent = face->units_per_EM;
        *descent = 0;
    }
}

void PaintPixel(std::uint8_t* pixel, std::uint32_t colorRef, unsigned coverage) {
    const unsigned r = colorRef & 0xFFu;
    const unsigned g = (colorRef >> 8) & 0xFFu;
    const unsigned b = (colorRef >> 16) & 0xFFu;
    const unsigned keep = 255u - coverage;
    pixel[0] = static_cast<std::uint8_t>((pixel[0] * keep + b * coverage + 127u) / 255u);
    pixel[1] = static_cast<std::uint8_t>((pixel[1] * keep + g * coverage + 127u) / 255u);
    pixel[2] = static_cast<std::uint8_t>((pixel[2] * keep + r * coverage + 127u) / 255u);
}

// Fills [left, right) x [top, bottom) of the bitmap, clipped to it.
void FillRect(CanvasBitmap* bitmap, long left, long top, long right, long bottom,
              std::uint32_t colorRef) {
    if (left < 0) {
        left = 0;
    }
    if (top < 0) {
        top = 0;
    }
    if (right > bitmap->width) {
        right = bitmap->width;
    }
    if (bottom > bitmap->height) {
        bottom = bitmap->height;
    }
    for (long y = top; y < bottom; ++y) {
        for (long x = left; x < right; ++x) {
            std::uint8_t* pixel = CanvasPixelAt(bitmap, static_cast<int>(x), static_cast<int>(y));
            pixel[0] = static_cast<std::uint8_t>((colorRef >> 16) & 0xFFu);
            pixel[1] = static_cast<std::uint8_t>((colorRef >> 8) & 0xFFu);
            pixel[2] = static_cast<std::uint8_t>(colorRef & 0xFFu);
        }
    }
}

// Renders c once and keeps its coverage, so that later text output of it
// allocates nothing; false when the face cannot render it.
bool CacheGlyph(CanvasFont* font, unsigned char c) {
    if (font->glyphKnown[c]) {
        return true;
    }
    if (!LoadGlyph(font, c, true)) {
        return false;
    }
    const FT_GlyphSlot slot = font->face->glyph;
    const FT_Bitmap& glyph = slot->bitmap;
    GlyphImage image{slot->bitmap_left, slot->bitmap_top, static_cast<int>(glyph.width),
                     static_cast<int>(glyph.rows), nullptr};
    if (image.width > 0 && image.rows > 0) {
        image.coverage = static_cast<std::uint8_t*>(std::malloc(
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.rows)));
        if (image.coverage == nullptr) {
            return false;
        }
        for (int row = 0; row < image.rows; ++row) {
            const unsigned char* source = glyph.buffer + static_cast<long>(row) * glyph.pitch;
            std::uint8_t* target = image.coverage + static_cast<long>(row) * image.width;
            for (int column = 0; column < image.width; ++column) {
                unsigned coverage = 0;
                if (glyph.pixel_mode == FT_PIXEL_MODE_MONO) {
                    coverage = (source[column >> 3] & (0x80u >> (column & 7))) ? 255u : 0u;
                } else if (glyph.pixel_mode == FT_PIXEL_MODE_GRAY) {
                    coverage = source[column];
                }
                target[column] = static_cast<std::uint8_t>(coverage);
            }
        }
    }
    font->glyphs[c] = image;
    font->glyphKnown[c] = 1;
    return true;
}

// Blends the kept glyph with its origin at (penX, baseline).
void DrawGlyph(CanvasBitmap* bitmap, const GlyphImage& glyph, long penX, long baseline,
               std::uint32_t colorRef) {
    const long left = penX + glyph.left;
    const long top = baseline - glyph.top;
    for (int row = 0; row < glyph.rows; ++row) {
        const long y = top + row;
        if (y < 0 || y >= bitmap->height) {
            continue;
        }
        const std::uint8_t* source = glyph.coverage + static_cast<long>(row) * glyph.width;
        for (int column = 0; column < glyph.width; ++column) {
            const long x = left + column;
            if (x < 0 || x >= bitmap->width) {
                continue;
            }
            const unsigned coverage = source[column];
            if (coverage != 0) {
                PaintPixel(CanvasPixelAt(bitmap, static_cast<int>(x), static_cast<int>(y)),
                           colorRef, coverage);
            }
        }
    }
}

} // namespace

CanvasFont* CanvasCreateFont(int height, int weight, const char* faceName) {
    if (faceName == nullptr || !EnsureFreeType()) {
        return nullptr;
    }
    CanvasFont* font = static_cast<CanvasFont*>(std::calloc(1, sizeof(CanvasFont)));
    if (font == nullptr) {
        return nullptr;
    }
    if (!MatchFace(faceName, weight, &font->face)) {
        std::free(font);
        return nullptr;
    }
    long winAscent = 0;
    long winDescent = 0;
    WinMetrics(font->face, &winAscent, &winDescent);
    const long unitsPerEm = font->face->units_per_EM > 0 ? font->face->units_per_EM : 2048;
    const long cellUnits = winAscent + winDescent;
    // A positive height is the cell, a negative one the em square.
    long ppem64 = 0;
    long cell = 0;
    if (height >= 0) {
        cell = height > 0 ? height : kDefaultCellHeight;
        ppem64 = (cell * unitsPerEm * 64 + cellUnits / 2) / cellUnits;
    } else {
        const long em = -static_cast<long>(height);
        ppem64 = em * 64;
        cell = (cellUnits * em + unitsPerEm / 2) / unitsPerEm;
    }
    if (ppem64 <= 0 || FT_Set_Char_Size(font->face, 0, ppem64, 72, 72) != 0) {
        FT_Done_Face(font->face);
        std::free(font);
        return nullptr;
    }
    font->cellHeight = static_cast<int>(cell);
    font->ascent = static_cast<int>((winAscent * cell + cellUnits / 2) / cellUnits);
    // Printable ASCII up front: the game's own texts then draw without
    // allocating, the lives label in a playing frame among them.
    for (int c = 0x20; c < 0x7F; ++c) {
        CacheGlyph(font, static_cast<unsigned char>(c));
        AdvanceOf(font, static_cast<unsigned char>(c));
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
    // A font still selected somewhere stays alive, as on the platform we
    // stand in for.
    if (font == nullptr || font->selections > 0) {
        return;
    }
    for (GlyphImage& glyph : font->glyphs) {
        std::free(glyph.coverage);
    }
    FT_Done_Face(font->face);
    std::free(font);
}

bool CanvasTextExtent(CanvasDC* dc, const char* text, int count, int* width, int* height) {
    if (dc == nullptr || dc->font == nullptr || count < 0 || (text == nullptr && count > 0)) {
        return false;
    }
    long sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += AdvanceOf(dc->font, static_cast<unsigned char>(text[i]));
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
    CanvasFont* font = dc->font;
    // The cells first, so that no cell covers the overhang of its neighbour.
    long pen = x;
    for (int i = 0; i < count; ++i) {
        pen += AdvanceOf(font, static_cast<unsigned char>(text[i]));
    }
    FillRect(bitmap, x, y, pen, static_cast<long>(y) + font->cellHeight, dc->backColor);
    const long baseline = static_cast<long>(y) + font->ascent;
    pen = x;
    for (int i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (CacheGlyph(font, c)) {
            DrawGlyph(bitmap, font->glyphs[c], pen, baseline, dc->textColor);
        }
        pen += AdvanceOf(font, c);
    }
    return true;
}

void CanvasResetJustification(CanvasDC*) {
    // Our text output never adds space between words, so there is nothing
    // to reset.
}
