// Line breaking measured through a stand-in drawing context whose font has
// fixed advance widths, so that every break is known exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/text_block.h"
#include "platform/canvas.h"

// Completes the type here so that the test can create one on the stack. The canvas functions below
// ignore the pointer they are given, so the member is never read.
struct CanvasDC {
    int unused;
};

namespace {

// Every character is 10 wide, a space 5; the cell height is set per case.
int cellHeight = 10;

// One call of CanvasTextOut, kept with its exact position and text so that a row fails on a wrong
// place as well as on a wrong break.
struct DrawnLine {
    int x;
    int y;
    std::string text;
    bool operator==(const DrawnLine& o) const { return x == o.x && y == o.y && text == o.text; }
};

// Lets a failed comparison print readable lines; the quotes make trailing spaces visible, as in
// "ab  ".
std::ostream& operator<<(std::ostream& os, const DrawnLine& l) {
    return os << "(" << l.x << ", " << l.y << ", \"" << l.text << "\")";
}

// Filled by CanvasTextOut in call order, so comparing it with a row's lines checks the drawing
// order too.
std::vector<DrawnLine> drawn;

} // namespace

// Outside the unnamed namespace, so that calls from other translation units can link to it. "aa bb
// " with its last space measures 4 * 10 + 2 * 5 = 50.
bool CanvasTextExtent(CanvasDC*, const char* text, int count, int* width, int* height) {
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += text[i] == ' ' ? 5 : 10;
    }
    *width = sum;
    *height = cellHeight;
    return true;
}

// Copies exactly count characters, since a line may be a stretch in the middle of a longer text.
bool CanvasTextOut(CanvasDC*, int x, int y, const char* text, int count) {
    drawn.push_back(DrawnLine{x, y, std::string(text, static_cast<std::size_t>(count))});
    return true;
}

void CanvasResetJustification(CanvasDC*) {}

namespace {

struct WrapCase {
    const char* name;
    const char* text;
    TextRect rect;
    int height;
    std::vector<DrawnLine> lines;
};

// A stretch must be narrower than the line, and it counts the space before the next word. "aa bb "
// is 50, so it breaks after "aa" at width 50 but fits at 51. For the bottom test, with height 10
// and bottom 35, a line at y = 20 ends at 30 and is drawn, while one at 30 would end at 40 and is
// not.
const WrapCase kCases[] = {
    {"empty text", "", {0, 0, 100, 100}, 10, {}},
    {"spaces only", "    ", {0, 0, 100, 100}, 10, {}},
    {"fits on one line", "ab cd", {0, 0, 100, 100}, 10, {{0, 0, "ab cd"}}},
    {"breaks at the last space that fits",
     "aaa bbb ccc",
     {0, 0, 75, 100},
     10,
     {{0, 0, "aaa bbb"}, {0, 10, "ccc"}}},
    {"a stretch as wide as the line is too wide",
     "aa bb cc",
     {0, 0, 50, 100},
     10,
     {{0, 0, "aa"}, {0, 10, "bb cc"}}},
    {"one pixel more and it fits",
     "aa bb cc",
     {0, 0, 51, 100},
     10,
     {{0, 0, "aa bb"}, {0, 10, "cc"}}},
    // The rest is one line when it fits without its last character, which
    // then reaches past the right edge.
    {"end of text: all but the last character fits", "abcd", {0, 0, 31, 100}, 10, {{0, 0, "abcd"}}},
    {"end of text: a single word too wide is broken",
     "abcd",
     {0, 0, 30, 100},
     10,
     {{0, 0, "ab"}, {0, 10, "cd"}}},
    {"a word after a space wider than the line is split",
     "a bbbbbbb c",
     {0, 0, 40, 100},
     10,
     {{0, 0, "a"}, {0, 10, "bbb"}, {0, 20, "bbb"}, {0, 30, "b c"}}},
    {"the first word of the text is split too",
     "abcdefgh",
     {0, 0, 35, 100},
     10,
     {{0, 0, "abc"}, {0, 10, "def"}, {0, 20, "gh"}}},
    {"tab and line feed are part of a word",
     "ab\tcd\nef gh",
     {0, 0, 1000, 100},
     10,
     {{0, 0, "ab\tcd\nef gh"}}},
    {"leading spaces skipped, trailing ones drawn with the rest",
     "  ab  ",
     {0, 0, 100, 100},
     10,
     {{0, 0, "ab  "}}},
    {"spaces before a break are not drawn",
     "aa   bb",
     {0, 0, 40, 100},
     10,
     {{0, 0, "aa"}, {0, 10, "bb"}}},
    {"a line is drawn only if it starts a line height above the bottom",
     "aa bb cc dd",
     {0, 0, 30, 35},
     10,
     {{0, 0, "aa"}, {0, 10, "bb"}, {0, 20, "cc"}}},
    {"the first line is drawn whatever the height", "aa bb", {0, 0, 30, 0}, 10, {{0, 0, "aa"}}},
    {"lines start at the rectangle's left and top",
     "aa bb",
     {7, 3, 37, 100},
     10,
     {{7, 3, "aa"}, {7, 13, "bb"}}},
    {"a character wider than the line draws nothing and ends", "abc", {0, 0, 5, 100}, 10, {}},
    // With a font height of 0 the bottom test never ends the drawing.
    {"zero font height still ends at the end of the text",
     "aa bb cc",
     {0, 0, 30, 15},
     0,
     {{0, 0, "aa"}, {0, 0, "bb"}, {0, 0, "cc"}}},
    {"zero font height with a character wider than the line", "abc", {0, 0, 5, 15}, 0, {}},
};

TEST(DrawWrappedTest, LaysOutLinesAsTheRulesSay) {
    for (const WrapCase& c : kCases) {
        // The recorded lines and the cell height are shared by all rows, so both are set anew
        // before drawing.
        drawn.clear();
        cellHeight = c.height;
        CanvasDC dc{};
        TextBlock{c.text}.DrawWrapped(&dc, c.rect);
        EXPECT_EQ(drawn, c.lines) << c.name;
    }
}

} // namespace
