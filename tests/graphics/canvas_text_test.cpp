// The drawing layer's fonts and text output, and text merged into surfaces,
// with the real fonts of the system.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/image_surface.h"
#include "graphics/text_block.h"
#include "platform/canvas.h"
#include "platform/testing/gl_offscreen.h"

namespace {

// A context with its own bitmap of a given size and one font.
struct Board {
    CanvasDC* dc = nullptr;
    CanvasBitmap* bitmap = nullptr;
    CanvasFont* font = nullptr;
    std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;

    Board(int w, int h, int fontHeight, int weight = 0, const char* face = "Liberation Sans")
        : width(w), height(h) {
        dc = CanvasCreateMemoryDC();
        bitmap = CanvasCreateBitmap32(dc, w, h, &bits);
        font = CanvasCreateFont(fontHeight, weight, face);
        CanvasSelectBitmap(dc, bitmap);
        CanvasSelectFont(dc, font);
    }
    ~Board() {
        CanvasSelectFont(dc, nullptr);
        CanvasSelectBitmap(dc, nullptr);
        CanvasDeleteFont(font);
        CanvasDeleteBitmap(bitmap);
        CanvasDeleteDC(dc);
    }
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    bool ok() const { return dc != nullptr && bitmap != nullptr && font != nullptr; }
    // Blue, green, red of (x, y), y from the top.
    const std::uint8_t* At(int x, int y) const {
        return bits + (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    }
    bool Black(int x, int y) const {
        const std::uint8_t* p = At(x, y);
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    }
    int Extent(const char* text) {
        int w = -1, h = -1;
        return CanvasTextExtent(dc, text, static_cast<int>(std::strlen(text)), &w, &h) ? w : -1;
    }
};

TEST(CanvasTest, BitmapsAreZeroedAndSelectionsReturnWhatTheyReplace) {
    CanvasDC* dc = CanvasCreateMemoryDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(CanvasPixelsPerInchX(dc), 96);
    EXPECT_EQ(CanvasPixelsPerInchY(dc), 96);
    std::uint8_t* bits = reinterpret_cast<std::uint8_t*>(1);
    EXPECT_EQ(CanvasCreateBitmap32(dc, 0, 5, &bits), nullptr);
    EXPECT_EQ(bits, nullptr);
    EXPECT_EQ(CanvasCreateBitmap32(dc, 5, -1, &bits), nullptr);

    std::uint8_t* first = nullptr;
    std::uint8_t* second = nullptr;
    CanvasBitmap* a = CanvasCreateBitmap32(dc, 3, 2, &first);
    CanvasBitmap* b = CanvasCreateBitmap32(dc, 3, 2, &second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(first, first + 24), std::vector<std::uint8_t>(24, 0));
    EXPECT_EQ(CanvasSelectBitmap(dc, a), nullptr);
    EXPECT_EQ(CanvasSelectBitmap(dc, b), a);
    // A bitmap is in one context at a time.
    CanvasDC* other = CanvasCreateMemoryDC();
    EXPECT_EQ(CanvasSelectBitmap(other, b), nullptr);
    EXPECT_EQ(CanvasSelectBitmap(other, a), nullptr); // a is free again, other had none
    EXPECT_EQ(CanvasSelectBitmap(other, nullptr), a);
    EXPECT_EQ(CanvasSelectBitmap(dc, nullptr), b);

    CanvasFont* f = CanvasCreateFont(16, 0, "Liberation Sans");
    CanvasFont* g = CanvasCreateFont(16, 700, "Liberation Sans");
    EXPECT_EQ(CanvasSelectFont(dc, f), nullptr);
    EXPECT_EQ(CanvasSelectFont(dc, g), f);
    EXPECT_EQ(CanvasSelectFont(dc, nullptr), g);
    CanvasDeleteFont(f);
    CanvasDeleteFont(g);
    CanvasDeleteBitmap(a);
    CanvasDeleteBitmap(b);
    CanvasDeleteDC(other);
    CanvasDeleteDC(dc);
}

TEST(CanvasTest, MulDivRoundsToNearestWithoutOverflow) {
    struct Case {
        std::int32_t a, b, c, expected;
    };
    const Case cases[] = {
        {2646, 96, 2540, 100},  {5, 1, 2, 3}, {-5, 1, 2, -3}, {5, -1, 2, -3},
        {4, 1, 3, 1},           {5, 1, 3, 2}, {7, 1, 0, -1},  {2000000000, 3, 4, 1500000000},
        {2000000000, 2, 1, -1}, // does not fit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
    }
}

TEST(CanvasTest, PositiveHeightIsTheCharacterCell) {
    struct Case {
        const char* face;
        int weight;
    };
    const Case faces[] = {{"Liberation Sans", 0},
                          {"Liberation Sans", 700},
                          {"DejaVu Sans", 0},
                          {"DejaVu Sans", 700},
                          {"Arial", 0}};
    for (const Case& f : faces) {
        for (int height : {8, 16, 33, 64}) {
            // Drawn 10 rows down in a taller bitmap: the cell and every glyph
            // stay inside rows 10 to 10 + height - 1.
            Board board(200, height + 20, height, f.weight, f.face);
            ASSERT_TRUE(board.ok()) << f.face;
            int w = 0, h = 0;
            ASSERT_TRUE(CanvasTextExtent(board.dc, "Hg|", 3, &w, &h));
#ifdef _WIN32
            // Wine's font mapper rounds a few Liberation cells (8 and 33 px)
            // one pixel short; the label's 16 px is exact, as its tests show.
            EXPECT_TRUE(h == height || h == height - 1) << f.face << " " << f.weight << " " << h;
            const int cell = h;
#else
            EXPECT_EQ(h, height) << f.face << " " << f.weight;
            const int cell = height;
#endif
            CanvasSetTextColor(board.dc, 0x0000FF);
            ASSERT_TRUE(CanvasTextOut(board.dc, 0, 10, "\xC9gjQ|", 5));
            for (int y = 0; y < board.height; ++y) {
                const bool inCell = y >= 10 && y < 10 + cell;
                EXPECT_EQ(!board.Black(0, y), inCell)
                    << f.face << " " << f.weight << " height " << height << " row " << y;
            }
        }
    }
}

TEST(CanvasTest, ExtentIsTheSumOfAdvancesAndFacesResolveByName) {
    Board regular(10, 10, 16);
    Board bold(10, 10, 16, 700);
    Board arial(10, 10, 16, 0, "Arial");
    ASSERT_TRUE(regular.ok() && bold.ok() && arial.ok());
    const char* text = "Lives: 300";
    int sum = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        const char one[2] = {*c, '\0'};
        sum += regular.Extent(one);
    }
    EXPECT_EQ(regular.Extent(text), sum);
    EXPECT_GT(bold.Extent(text), regular.Extent(text));
    // Arial is matched by its metric twin.
    EXPECT_EQ(arial.Extent(text), regular.Extent(text));
    int w = -1, h = -1;
    EXPECT_TRUE(CanvasTextExtent(regular.dc, text, 0, &w, &h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 16);
    EXPECT_FALSE(CanvasTextExtent(regular.dc, text, -1, &w, &h));
}

TEST(CanvasTest, TextOutPaintsCellsWhiteAndGlyphsInTheTextColour) {
    Board board(120, 40, 32);
    ASSERT_TRUE(board.ok());
    CanvasSetTextColor(board.dc, 0x00332211); // red 0x11, green 0x22, blue 0x33
    const int width = board.Extent("Il");
    ASSERT_TRUE(CanvasTextOut(board.dc, 4, 2, "Il", 2));
    int solid = 0;
    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) {
            const bool inCell = x >= 4 && x < 4 + width && y >= 2 && y < 2 + 32;
            ASSERT_EQ(!board.Black(x, y), inCell) << x << ", " << y;
            const std::uint8_t* p = board.At(x, y);
            solid += p[0] == 0x33 && p[1] == 0x22 && p[2] == 0x11;
        }
    }
    // Stems of a 32-pixel font have solid insides in exactly the text colour.
    EXPECT_GT(solid, 20);
    EXPECT_EQ(board.At(4, 2)[0], 255); // cell corner: white background
}

TEST(CanvasTest, TextOutNeverWritesOutsideTheBitmap) {
    // Placed across every edge; the address checker of the test run sees any
    // write past the buffer.
    Board board(20, 10, 16);
    ASSERT_TRUE(board.ok());
    // Not black, so that black below means nothing was drawn there.
    CanvasSetTextColor(board.dc, 0x0000FF);
    const int places[][2] = {{-7, -5}, {12, 4}, {-100, 0}, {0, 9}, {19, -15}, {5000, 5000}};
    for (const auto& place : places) {
        EXPECT_TRUE(CanvasTextOut(board.dc, place[0], place[1], "WjgW", 4));
    }
    EXPECT_FALSE(board.Black(0, 0));
    EXPECT_FALSE(board.Black(19, 9));

    // No bitmap: nothing to draw into. No font: nothing to draw with.
    CanvasDC* bare = CanvasCreateMemoryDC();
    CanvasFont* font = CanvasCreateFont(16, 0, "Liberation Sans");
    EXPECT_FALSE(CanvasTextOut(bare, 0, 0, "a", 1));
    CanvasSelectFont(bare, font);
    EXPECT_TRUE(CanvasTextOut(bare, 0, 0, "a", 1));
    CanvasSelectFont(bare, nullptr);
    CanvasDeleteFont(font);
    CanvasDeleteDC(bare);
}

// The whole text drawn as one TextOut at (0, 0), to compare a layout with.
std::vector<std::uint8_t> OneLine(const char* text, int count) {
    Board board(64, 16, 16, 0, "Arial");
    CanvasTextOut(board.dc, 0, 0, text, count);
    return std::vector<std::uint8_t>(board.bits, board.bits + 64 * 16 * 4);
}

std::vector<std::uint8_t> Wrapped(const char* text) {
    Board board(64, 16, 16, 0, "Arial");
    TextBlock{text}.DrawWrapped(board.dc, TextRect{0, 0, 63, 15});
    return std::vector<std::uint8_t>(board.bits, board.bits + 64 * 16 * 4);
}

TEST(LabelLayoutTest, FiveLivesIsOneLineAtTheTop) {
    EXPECT_EQ(Wrapped("Lives: 5"), OneLine("Lives: 5", 8));
}

TEST(LabelLayoutTest, ThreeHundredLivesFollowsTheEndOfTextRule) {
    Board board(64, 16, 16, 0, "Arial");
    const int withoutLastDigit = board.Extent("Lives: 30");
    const int whole = board.Extent("Lives: 300");
    std::cout << "\"Lives: 30\" is " << withoutLastDigit << " px, \"Lives: 300\" " << whole
              << " px wide\n";
    if (withoutLastDigit < 63) {
        // One line; what of the last digit lies past column 63 is cut.
        EXPECT_EQ(Wrapped("Lives: 300"), OneLine("Lives: 300", 10));
    } else {
        EXPECT_EQ(Wrapped("Lives: 300"), OneLine("Lives:", 6));
    }
}

class RenderTextTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(OpenOffscreenGlContext(64, 64)); }
    static void TearDownTestSuite() { CloseOffscreenGlContext(); }
    void TearDown() override { surface.Release(); }
    ImageSurface surface{};
};

TEST_F(RenderTextTest, MergeCopiesOnlyDrawnTextPixels) {
    const std::uint32_t colors[] = {0x00332211, 0xFFFF00, 0xFFFFFF, 0x000000};
    const std::uint8_t fill[4] = {10, 20, 30, 40};
    for (std::uint32_t color : colors) {
        ASSERT_TRUE(surface.CreateBlank());
        surface.Fill(RgbaColor{fill[0], fill[1], fill[2], fill[3]});
        surface.font = CanvasCreateFont(16, 0, "Arial");
        CanvasSetTextColor(surface.memoryDC, color);
        surface.RenderText(TextBlock{"ab"}); // short: cells, glyphs and undrawn area

        // What the scratch bitmap held: the same text drawn on its own.
        Board scratch(64, 16, 16, 0, "Arial");
        CanvasSetTextColor(scratch.dc, color);
        CanvasTextOut(scratch.dc, 0, 0, "ab", 2);
        int copied = 0, white = 0, black = 0;
        for (int i = 0; i < 64 * 16; ++i) {
            const std::uint8_t* t = scratch.bits + i * 4;
            const std::uint8_t* p = surface.pixels + i * 4;
            const bool isWhite = t[0] == 255 && t[1] == 255 && t[2] == 255;
            const bool isBlack = t[0] == 0 && t[1] == 0 && t[2] == 0;
            white += isWhite;
            black += isBlack;
            const std::uint8_t expected[4] = {isWhite || isBlack ? fill[0] : t[0],
                                              isWhite || isBlack ? fill[1] : t[1],
                                              isWhite || isBlack ? fill[2] : t[2],
                                              isWhite || isBlack ? fill[3] : std::uint8_t{255}};
            copied += !(isWhite || isBlack);
            ASSERT_EQ(std::memcmp(p, expected, 4), 0)
                << "colour " << std::hex << color << " pixel " << std::dec << i;
        }
        EXPECT_GT(white, 0);
        EXPECT_GT(black, 0);
        if (color == 0xFFFFFF) {
            EXPECT_EQ(copied, 0) << "white text leaves the surface unchanged";
        } else if (color != 0x000000) {
            // Black text is copied only where the text layer smooths its
            // edges, which GDI under Wine does not do.
            EXPECT_GT(copied, 0);
        }
        surface.Release();
    }
}

TEST_F(RenderTextTest, TextLandsUprightWithItsFirstLineAtTheTop) {
    ASSERT_TRUE(surface.CreateBlank());
    surface.font = CanvasCreateFont(8, 0, "Liberation Sans");
    CanvasSetTextColor(surface.memoryDC, 0x0000FF);
    surface.RenderText(TextBlock{"Ww"});
    // The 8-pixel cell is the top half of the 16 rows: texture rows 8 to 15.
    int textRows[16] = {};
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 64; ++column) {
            textRows[row] += surface.pixels[(row * 64 + column) * 4 + 3] == 255;
        }
    }
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(textRows[row], 0) << "row " << row;
    }
    int upper = 0;
    for (int row = 8; row < 16; ++row) {
        upper += textRows[row];
    }
    EXPECT_GT(upper, 0);
}

} // namespace
