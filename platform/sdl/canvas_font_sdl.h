// What the memory contexts need to know of a font: the count of contexts it
// is selected into, so that it is never deleted while one still draws with it.
#pragma once

struct CanvasFont;

void CanvasFontAddSelection(CanvasFont* font);
void CanvasFontRemoveSelection(CanvasFont* font);
