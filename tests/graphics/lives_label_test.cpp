#include <gtest/gtest.h>

#include "platform/gl.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "game/game_world.h"
#include "graphics/frame_art.h"
#include "graphics/lives_label.h"
#include "graphics/text_block.h"
#include "platform/testing/gl_offscreen.h"
#include "tests/support/alloc_counter.h"

namespace {

std::vector<std::uint8_t> TextureTexels(std::uint32_t name) {
    std::vector<std::uint8_t> texels(64 * 16 * 4, 0);
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

class LivesLabelTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(OpenOffscreenGlContext(64, 64)); }
    static void TearDownTestSuite() { CloseOffscreenGlContext(); }
    void SetUp() override { ASSERT_TRUE(frameArt.livesSurface.CreateBlank()); }
    void TearDown() override {
        frameArt.livesSurface.Release();
        GLuint name = frameArt.livesTexture;
        glDeleteTextures(1, &name);
        frameArt.livesTexture = 0;
        frameArt.titleTexture = 0;
    }

    // Every pixel is the opaque dark blue or opaque text; counts the yellow.
    static int CheckLabelPixels(int* rightmostText) {
        const ImageSurface& s = frameArt.livesSurface;
        int yellow = 0;
        *rightmostText = -1;
        for (int i = 0; i < s.width * s.height; ++i) {
            const std::uint8_t* p = s.pixels + i * 4;
            EXPECT_EQ(p[3], 255) << "pixel " << i;
            const bool background = p[0] == 0 && p[1] == 0 && p[2] == 64;
            if (!background && i % 64 > *rightmostText) {
                *rightmostText = i % 64;
            }
            yellow += p[0] == 255 && p[1] == 255 && p[2] == 0;
        }
        return yellow;
    }
};

TEST_F(LivesLabelTest, FiveAndThenThreeHundredLivesIntoOneTexture) {
    gameWorld.lives = 5;
    DrawLivesLabel(true);
    const std::uint32_t name = frameArt.livesTexture;
    ASSERT_NE(name, 0u);
    int rightmost = 0;
    EXPECT_GT(CheckLabelPixels(&rightmost), 0);
    // "Lives: 5" is about 49 pixels wide: the columns after it are background.
    EXPECT_GT(rightmost, 40);
    EXPECT_LT(rightmost, 56);
    const std::vector<std::uint8_t> five(frameArt.livesSurface.pixels,
                                         frameArt.livesSurface.pixels + 64 * 16 * 4);
    EXPECT_EQ(TextureTexels(name), five);

    gameWorld.lives = 300;
    DrawLivesLabel(false);
    EXPECT_EQ(frameArt.livesTexture, name);
    EXPECT_GT(CheckLabelPixels(&rightmost), 0);
    EXPECT_EQ(rightmost, 63) << "the last digit reaches the right edge";
    const std::vector<std::uint8_t> threeHundred(frameArt.livesSurface.pixels,
                                                 frameArt.livesSurface.pixels + 64 * 16 * 4);
    EXPECT_NE(threeHundred, five);
    EXPECT_EQ(TextureTexels(name), threeHundred);
}

TEST_F(LivesLabelTest, NewGameDeletesTheOldLabelTextureButNoPictureOfTheWorld) {
    gameWorld.lives = 5;
    DrawLivesLabel(true);
    const GLuint first = frameArt.livesTexture;
    // A texture between the two, so the new label cannot get the old name back.
    GLuint spacer = 0;
    glGenTextures(1, &spacer);
    glBindTexture(GL_TEXTURE_2D, spacer);
    DrawLivesLabel(true);
    const GLuint second = frameArt.livesTexture;
    EXPECT_TRUE(glIsTexture(second));
    EXPECT_TRUE(second == first || !glIsTexture(first));
    EXPECT_TRUE(glIsTexture(spacer));

    // A label name left from an old context that now names the title
    // picture is not deleted.
    frameArt.titleTexture = spacer;
    frameArt.livesTexture = spacer;
    DrawLivesLabel(true);
    EXPECT_TRUE(glIsTexture(spacer));
    EXPECT_NE(frameArt.livesTexture, spacer);
    glDeleteTextures(1, &spacer);
}

TEST_F(LivesLabelTest, ReplacedFontsAreGivenBack) {
    // Each call makes a font; the leak checker of the test run sees any the
    // label does not give back once replaced.
    gameWorld.lives = 3;
    DrawLivesLabel(true);
    CanvasFont* firstFont = frameArt.livesSurface.font;
    ASSERT_NE(firstFont, nullptr);
    for (int lives = 2; lives >= 1; --lives) {
        gameWorld.lives = lives;
        DrawLivesLabel(false);
        ASSERT_NE(frameArt.livesSurface.font, nullptr);
    }
    int rightmost = 0;
    EXPECT_GT(CheckLabelPixels(&rightmost), 0);
}

// A lost life redraws the label inside a playing frame, which must not
// allocate: the font and the text's scratch bitmap stay, and the texture is
// refilled in place. Only the GL driver may take memory for itself inside
// the upload.
TEST_F(LivesLabelTest, ALostLifeRedrawsWithoutAllocating) {
    gameWorld.lives = 300;
    DrawLivesLabel(true);
    const CanvasFont* font = frameArt.livesSurface.font;

    constexpr int kRedraws = 299;
    StartCountingAllocations();
    for (int lives = kRedraws; lives >= 1; --lives) {
        char text[16];
        std::snprintf(text, sizeof text, "Lives: %d", lives);
        frameArt.livesSurface.Fill(RgbaColor{0, 0, 64, 255});
        frameArt.livesSurface.RenderText(TextBlock{text});
    }
    const std::size_t byText = StopCountingAllocations();
    EXPECT_EQ(byText, 0u) << "the label's text";

    StartCountingAllocations(AllocationScope::OutsideGlDriver);
    for (int lives = kRedraws; lives >= 1; --lives) {
        gameWorld.lives = lives;
        DrawLivesLabel(false);
    }
    const std::size_t byRedraw = StopCountingAllocations();
    EXPECT_EQ(byRedraw, 0u) << "the whole redraw, outside the GL driver";
    EXPECT_EQ(frameArt.livesSurface.font, font);
    int rightmost = 0;
    EXPECT_GT(CheckLabelPixels(&rightmost), 0);
    EXPECT_LT(rightmost, 49) << "\"Lives: 1\" is narrower than \"Lives: 300\"";
}

TEST(ClearColourTest, IsDarkBlue) {
    ASSERT_TRUE(OpenOffscreenGlContext(64, 64));
    glClearColor(1, 1, 1, 0);
    SetGlClearColor();
    GLfloat color[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, color);
    EXPECT_EQ(color[0], 0.0f);
    EXPECT_EQ(color[1], 0.0f);
    EXPECT_EQ(color[2], 0.3f);
    EXPECT_EQ(color[3], 1.0f);
    CloseOffscreenGlContext();
}

} // namespace
