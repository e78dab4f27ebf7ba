// With font matching that finds nothing (a configuration naming no font
// folder), the label still gets a scalable face of the system's. Its own
// program: font matching reads its configuration once per process.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "platform/canvas.h"
#include "tests/support/test_files.h"

namespace {

std::string emptyConfig;

TEST(FontFallback, NoMatchingFontStillDrawsTheLabelText) {
    CanvasFont* font = CanvasCreateFont(16, 0, "Arial");
    ASSERT_NE(font, nullptr) << "no scalable font found outside font matching";
    CanvasDC* dc = CanvasCreateMemoryDC();
    ASSERT_NE(dc, nullptr);
    std::uint8_t* bits = nullptr;
    CanvasBitmap* bitmap = CanvasCreateBitmap32(dc, 64, 16, &bits);
    ASSERT_NE(bitmap, nullptr);
    CanvasSelectBitmap(dc, bitmap);
    CanvasSelectFont(dc, font);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(CanvasTextExtent(dc, "Lives: 5", 8, &width, &height));
    EXPECT_GT(width, 20);
    EXPECT_EQ(height, 16);
    CanvasSetTextColor(dc, 0x00FFFF);
    ASSERT_TRUE(CanvasTextOut(dc, 0, 0, "Lives: 5", 8));
    int inked = 0;
    for (int i = 0; i < 64 * 16; ++i) {
        const std::uint8_t* p = bits + i * 4;
        inked += p[0] != 255 || p[1] != 255 || p[2] != 255; // not the white cell
    }
    EXPECT_GT(inked, 20) << "glyphs drawn";
    CanvasSelectFont(dc, nullptr);
    CanvasSelectBitmap(dc, nullptr);
    CanvasDeleteFont(font);
    CanvasDeleteBitmap(bitmap);
    CanvasDeleteDC(dc);
}

} // namespace

int main(int argc, char** argv) {
    // Before anything asks fontconfig: a valid configuration with no fonts.
    const std::string dir = MakeTempDir("fonts");
    emptyConfig = dir + "/fonts.conf";
    WriteBytes(emptyConfig, "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + dir +
                                "/cache</cachedir></fontconfig>\n");
    setenv("FONTCONFIG_FILE", emptyConfig.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    RemoveDir(dir);
    return result;
}
