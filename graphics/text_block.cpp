// Word-wrapped text: lines break at spaces, and a word too wide for a line
// is broken between characters.
#include "graphics/text_block.h"

#include <climits>
#include <cstring>

#include "platform/canvas.h"

namespace {

struct Measure {
    int width;
    int height;
};

Measure MeasureText(CanvasDC* dc, const char* text, long count) {
    Measure m{0, 0};
    const int n = count > INT_MAX ? INT_MAX : static_cast<int>(count);
    if (!CanvasTextExtent(dc, text, n, &m.width, &m.height)) {
        m = Measure{0, 0};
    }
    return m;
}

// The longest beginning of the text at start that is narrower than the line:
// one character fewer than the first count that reaches the line width.
long CharacterBreak(CanvasDC* dc, const char* start, long available, int lineWidth) {
    for (long n = 1; n <= available; ++n) {
        if (MeasureText(dc, start, n).width >= lineWidth) {
            return n - 1;
        }
    }
    return available;
}

} // namespace

void TextBlock::DrawWrapped(CanvasDC* dc, TextRect rect) const {
    if (text == nullptr) {
        return;
    }
    const long textLength = static_cast<long>(std::strlen(text));
    const std::int64_t widthOfLine = static_cast<std::int64_t>(rect.right) - rect.left;
    const int lineWidth = widthOfLine > INT_MAX   ? INT_MAX
                          : widthOfLine < INT_MIN ? INT_MIN
                                                  : static_cast<int>(widthOfLine);
    std::int64_t y = rect.top;
    long position = 0;
    for (;;) {
        while (text[position] == ' ') {
            ++position;
        }
        const long lineStart = position;
        if (lineStart == textLength) {
            return;
        }

        // Word by word until the line is full or the text ends.
        long scan = lineStart;
        long wordStart = lineStart;
        int steps = 0;
        bool textEnded = false;
        for (;;) {
            ++steps;
            wordStart = scan;
            while (text[scan] != '\0' && text[scan] != ' ') {
                ++scan;
            }
            if (text[scan] == '\0') {
                textEnded = true;
                break;
            }
            ++scan;
            const int width = MeasureText(dc, text + lineStart, scan - lineStart).width;
            if (text[scan] == '\0') {
                textEnded = true;
                break;
            }
            if (width >= lineWidth) {
                break;
            }
        }

        long lineEnd = wordStart;
        while (lineEnd > lineStart && text[lineEnd - 1] == ' ') {
            --lineEnd;
        }
        bool breakWord = false;
        if (textEnded) {
            // The rest is one line if it fits but for its last character,
            // which may then reach past the right edge.
            const long rest = textLength - lineStart;
            const long withoutLast = rest > 0 ? rest - 1 : 0;
            if (MeasureText(dc, text + lineStart, withoutLast).width < lineWidth) {
                lineEnd = textLength;
            } else if (steps == 1) {
                breakWord = true;
            }
        } else if (steps == 1) {
            // Even a word that does not follow a space is broken, so that no
            // word waits on empty lines for ever.
            breakWord = true;
        }
        if (breakWord) {
            lineEnd =
                lineStart + CharacterBreak(dc, text + lineStart, textLength - lineStart, lineWidth);
        }

        const long count = lineEnd - lineStart;
        const int lineHeight = MeasureText(dc, text + lineStart, count).height;
        if (count > 0) {
            const std::int64_t top = y < INT_MIN ? INT_MIN : y > INT_MAX ? INT_MAX : y;
            CanvasTextOut(dc, rect.left, static_cast<int>(top), text + lineStart,
                          count > INT_MAX ? INT_MAX : static_cast<int>(count));
        }
        CanvasResetJustification(dc);

        y += lineHeight;
        position = lineEnd;
        // A line that takes no character would be tried again unchanged on
        // every following line (and for ever with a font of height 0).
        if (lineEnd == textLength || y >= static_cast<std::int64_t>(rect.bottom) - lineHeight ||
            lineEnd == lineStart) {
            return;
        }
    }
}
