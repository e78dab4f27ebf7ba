// Memory drawing contexts, 32-bit bitmaps and fonts: what the picture and
// text code needs of a 2D drawing layer, and nothing more. The callers are
// graphics/: ImageSurface (graphics/image_surface.cpp) makes a context and
// bitmaps for each picture and the label at start-up and releases them;
// the lives label (graphics/lives_label.cpp) makes its font once for its
// surface's life and, each time the lives change, sets the colour and draws through RenderText and
// the text block (graphics/render_text.cpp, text_block.cpp), which measure,
// select and draw. Never called during play otherwise; one thread.
#pragma once

#include <cstdint>

struct CanvasDC;     // a memory device context
struct CanvasBitmap; // a 32-bit bottom-up bitmap whose memory the caller reads and writes
struct CanvasFont;   // a font, resolved by face name

// A memory context as the screen would make it: 96 pixels per inch, a text
// colour of black and an opaque white background. Null when it cannot be made.
CanvasDC* CanvasCreateMemoryDC();
// Releases the context; whatever is selected into it stays alive.
void CanvasDeleteDC(CanvasDC* dc);
int CanvasPixelsPerInchX(const CanvasDC* dc);
int CanvasPixelsPerInchY(const CanvasDC* dc);

// A width x height bitmap of 4-byte pixels (blue, green, red, unused), bottom
// row first, every byte zero. *bits receives its memory. Null (and *bits null)
// when it cannot be made.
CanvasBitmap* CanvasCreateBitmap32(CanvasDC* dc, int width, int height, std::uint8_t** bits);
// A bitmap still selected into a context is not deleted.
void CanvasDeleteBitmap(CanvasBitmap* bitmap);
// Makes bitmap the one drawn into and returns the one it replaces (null for
// the context's empty default). A bitmap is selected into one context at a
// time; selecting it into a second one fails and returns null.
CanvasBitmap* CanvasSelectBitmap(CanvasDC* dc, CanvasBitmap* bitmap);

// A font of the face (resolved through the system's font matching); a
// positive height is the character cell (ascent plus descent) in pixels.
// weight 0 is the face's normal weight, 700 bold. Null when no face is found.
CanvasFont* CanvasCreateFont(int height, int weight, const char* faceName);
// Makes font the one text is drawn with and returns the one it replaces.
CanvasFont* CanvasSelectFont(CanvasDC* dc, CanvasFont* font);
// A font still selected into a context is not deleted.
void CanvasDeleteFont(CanvasFont* font);

// colorRef is 0x00BBGGRR.
void CanvasSetTextColor(CanvasDC* dc, std::uint32_t colorRef);
// Width (sum of advances) and height (character cell) of the first count
// characters of text in the selected font.
bool CanvasTextExtent(CanvasDC* dc, const char* text, int count, int* width, int* height);
// Draws count characters with the top left of the first cell at (x, y), y
// growing downwards: each cell in the background colour, the glyphs in the
// text colour. Clipped to the selected bitmap.
bool CanvasTextOut(CanvasDC* dc, int x, int y, const char* text, int count);
// No extra space between words for later text output.
void CanvasResetJustification(CanvasDC* dc);

// a * b / c rounded to the nearest integer, without overflow of the product;
// -1 when c is 0.
std::int32_t MulDivRound(std::int32_t a, std::int32_t b, std::int32_t c);
