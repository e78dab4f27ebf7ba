// Large lettering for the three screens: text rasterised by the platform's
// font layer, then filled with a banded gradient over a dark outline and a
// drop shadow so that it reads on any part of the sea.
#pragma once

#include "assets/pictures/pixel_image.h"

struct LetterStyle {
    int cellHeight; // font cell in pixels
    int weight;     // 0 normal, 700 bold
    Rgb fillTop;    // the gradient from the top of the letters...
    Rgb fillBottom; // ...to their bottom, in four bands
    Rgb outline;
    int outlineWidth; // pixels around every glyph
    Rgb shadow;
    int shadowOffset; // down and right of the outline
};

// Width in pixels of text in the style's font; 0 when the font is missing.
int MeasureLetters(const LetterStyle& style, const char* text);
// Draws text with the top left of its first cell at (x, y). False when the
// font cannot be had or the text is too large to rasterise.
bool DrawLetters(PixelImage& image, const LetterStyle& style, const char* text, int x, int y);
// The same, centred on column centreX.
bool DrawLettersCentred(PixelImage& image, const LetterStyle& style, const char* text, int centreX,
                        int y);
