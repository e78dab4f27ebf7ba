// The eleven pictures as the game sees them: decoded by the platform's picture
// loader, measured in HIMETRIC and rendered into a 32-bit bitmap.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "assets/pictures/bmp_file.h"
#include "game/game_files.h"
#include "platform/canvas.h"
#include "platform/picture.h"
#include "tests/support/test_files.h"

// gtest prints an Rgb as its three channels.
void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

namespace {

struct ExpectedPicture {
    const char* name;
    int width;
    int height;
};

void PrintTo(const ExpectedPicture& expected, std::ostream* os) {
    *os << expected.name;
}

// Sprites stand on the colour key; screens fill their quad.
const ExpectedPicture kSprites[] = {
    {kPictureFiles[FishPicture].fileName, 64, 32},
    {kPictureFiles[BulletPicture].fileName, 64, 32},
    {kPictureFiles[EnemyBulletPicture].fileName, 64, 32},
    {kPictureFiles[CancerPicture].fileName, 128, 64},
    {kPictureFiles[CancerBulletPicture].fileName, 32, 32},
    {kPictureFiles[JellyfishPicture].fileName, 64, 128},
    {kPictureFiles[KrakenPicture].fileName, 128, 128},
    {kPictureFiles[SeastarPicture].fileName, 64, 64},
};
const ExpectedPicture kScreens[] = {
    {kPictureFiles[TitlePicture].fileName, 512, 512},
    {kPictureFiles[GameOverPicture].fileName, 512, 512},
    {kPictureFiles[CompletedPicture].fileName, 512, 512},
};

// A picture's pixels, top row first, as the game's loader renders them.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    bool IsKey(int x, int y) const { return At(x, y) == kKeyColor; }
};

// Loads, measures and renders the file the way start-up does; false with a
// message when any step fails.
::testing::AssertionResult Decode(const std::string& path, Decoded* out) {
    Picture* picture = PictureLoadPath(path.c_str());
    if (picture == nullptr) {
        return ::testing::AssertionFailure() << "the loader cannot read " << path;
    }
    const std::int32_t hmWidth = PictureWidthHimetric(picture);
    const std::int32_t hmHeight = PictureHeightHimetric(picture);
    out->width = MulDivRound(hmWidth, 96, 2540);
    out->height = MulDivRound(hmHeight, 96, 2540);
    CanvasDC* dc = CanvasCreateMemoryDC();
    std::uint8_t* bits = nullptr;
    CanvasBitmap* bitmap = dc != nullptr && out->width > 0 && out->height > 0
                               ? CanvasCreateBitmap32(dc, out->width, out->height, &bits)
                               : nullptr;
    if (bitmap == nullptr) {
        CanvasDeleteDC(dc);
        PictureRelease(picture);
        return ::testing::AssertionFailure() << "no bitmap for " << path;
    }
    CanvasBitmap* previous = CanvasSelectBitmap(dc, bitmap);
    PictureRender(picture, dc, 0, 0, out->width, out->height, 0, hmHeight, hmWidth, -hmHeight);
    out->pixels.resize(static_cast<std::size_t>(out->width * out->height));
    for (int y = 0; y < out->height; ++y) {
        // The bitmap is bottom-up: picture row y is memory row height - 1 - y.
        const std::uint8_t* row =
            bits + static_cast<std::size_t>((out->height - 1 - y) * out->width * 4);
        for (int x = 0; x < out->width; ++x) {
            const std::uint8_t* p = row + x * 4;
            out->pixels[static_cast<std::size_t>(y * out->width + x)] = Rgb{p[2], p[1], p[0]};
        }
    }
    CanvasSelectBitmap(dc, previous);
    CanvasDeleteBitmap(bitmap);
    CanvasDeleteDC(dc);
    PictureRelease(picture);
    return ::testing::AssertionSuccess();
}

std::string DataPath(const char* name) {
    return std::string(GYRE_DATA_DIR) + "/" + name;
}

int RunGenerator(const std::string& folder) {
    std::string command = std::string("\"") + GYRE_PICTURE_GENERATOR + "\" \"" + folder + "\"";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PictureFileTest : public ::testing::TestWithParam<ExpectedPicture> {};
class SpriteFileTest : public PictureFileTest {};
class ScreenFileTest : public PictureFileTest {};

TEST_P(PictureFileTest, DecodesAtItsPowerOfTwoSize) {
    const ExpectedPicture& expected = GetParam();
    Decoded picture;
    ASSERT_TRUE(Decode(DataPath(expected.name), &picture));
    EXPECT_EQ(picture.width, expected.width);
    EXPECT_EQ(picture.height, expected.height);
}

TEST_P(SpriteFileTest, LiesInsideItsBoxOnTheKey) {
    const ExpectedPicture& expected = GetParam();
    Decoded p;
    ASSERT_TRUE(Decode(DataPath(expected.name), &p));
    int keyCount = 0;
    int opaqueCount = 0;
    for (const Rgb& c : p.pixels) {
        (c == kKeyColor ? keyCount : opaqueCount) += 1;
    }
    EXPECT_GT(keyCount, 0);
    // A creature, not a speck: at least a sixth of its box.
    EXPECT_GT(opaqueCount, p.width * p.height / 6);
    // The outermost ring is all key, so nothing is cut at the quad's edge.
    for (int x = 0; x < p.width; ++x) {
        EXPECT_TRUE(p.IsKey(x, 0) && p.IsKey(x, p.height - 1)) << "column " << x;
    }
    for (int y = 0; y < p.height; ++y) {
        EXPECT_TRUE(p.IsKey(0, y) && p.IsKey(p.width - 1, y)) << "row " << y;
    }
    // Wherever the sea shows, around the creature or through a gap between
    // its tentacles, the creature's edge is its dark outline: a key pixel in
    // the middle of bright paint would be a hole punched into it.
    int brightEdges = 0;
    for (int y = 1; y + 1 < p.height; ++y) {
        for (int x = 1; x + 1 < p.width; ++x) {
            if (!p.IsKey(x, y)) {
                continue;
            }
            const Rgb around[4] = {p.At(x - 1, y), p.At(x + 1, y), p.At(x, y - 1), p.At(x, y + 1)};
            for (const Rgb& c : around) {
                bool dark = c.r <= 80 && c.g <= 80 && c.b <= 80;
                if (c != kKeyColor && !dark) {
                    ++brightEdges;
                    ADD_FAILURE() << "bright pixel (" << int(c.r) << ", " << int(c.g) << ", "
                                  << int(c.b) << ") next to the key at " << x << ", " << y;
                }
            }
            if (brightEdges > 5) {
                return;
            }
        }
    }
}

TEST_P(ScreenFileTest, KeepsItsHiddenTopRowsEmpty) {
    const ExpectedPicture& expected = GetParam();
    Decoded p;
    ASSERT_TRUE(Decode(DataPath(expected.name), &p));
    ASSERT_EQ(p.height, 512);
    // The quad is 512 rows in a 480-row playfield: the top 32 never show.
    int painted = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < p.width; ++x) {
            painted += p.IsKey(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(painted, 0);
    // The visible part is a whole picture, and its edges meet the bands beside
    // it in the game's clear colour rather than showing a seam.
    int visibleKey = 0;
    for (int y = 32; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            visibleKey += p.IsKey(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(visibleKey, 0);
    const Rgb clearColor{0, 0, 76};
    EXPECT_EQ(p.At(0, 300), clearColor);
    EXPECT_EQ(p.At(511, 300), clearColor);
}

std::string FileStem(const ::testing::TestParamInfo<ExpectedPicture>& param) {
    std::string name = param.param.name;
    return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Sprites, PictureFileTest, ::testing::ValuesIn(kSprites), FileStem);
INSTANTIATE_TEST_SUITE_P(Screens, PictureFileTest, ::testing::ValuesIn(kScreens), FileStem);
INSTANTIATE_TEST_SUITE_P(Sprites, SpriteFileTest, ::testing::ValuesIn(kSprites), FileStem);
INSTANTIATE_TEST_SUITE_P(Screens, ScreenFileTest, ::testing::ValuesIn(kScreens), FileStem);

TEST(PictureGenerator, TwoRunsWriteTheSameBytesAsTheBuild) {
    ScopedTempDirectory first("pictures");
    ScopedTempDirectory second("pictures");
    ASSERT_TRUE(first.ok() && second.ok());
    ASSERT_EQ(RunGenerator(first.path()), 0);
    ASSERT_EQ(RunGenerator(second.path()), 0);
    std::vector<ExpectedPicture> all(std::begin(kSprites), std::end(kSprites));
    all.insert(all.end(), std::begin(kScreens), std::end(kScreens));
    for (const ExpectedPicture& expected : all) {
        std::string a = ReadBytes(first.path() + "/" + expected.name);
        std::string b = ReadBytes(second.path() + "/" + expected.name);
        EXPECT_FALSE(a.empty()) << expected.name;
        EXPECT_TRUE(a == b) << expected.name << " differs between two runs";
        EXPECT_TRUE(a == ReadBytes(DataPath(expected.name)))
            << expected.name << " differs from the build's";
    }
}

TEST(PictureGenerator, FailsWhenItCannotWrite) {
    EXPECT_NE(RunGenerator("/nonexistent-folder/pictures"), 0);
}

// Rows whose byte count is not a multiple of 4 need padding, and rows go
// bottom first: a 3 x 2 picture with a different colour in every pixel
// reads back exactly.
TEST(BmpFile, OddWidthPictureReadsBackPixelForPixel) {
    static PixelImage image;
    ASSERT_TRUE(image.Reset(3, 2));
    const Rgb colours[6] = {{255, 0, 0},  {0, 255, 0},    {0, 0, 255},
                            {10, 20, 30}, {200, 100, 50}, {1, 2, 3}};
    for (int i = 0; i < 6; ++i) {
        image.Set(i % 3, i / 3, colours[i]);
    }
    ScopedTempDirectory folder("pictures");
    ASSERT_TRUE(folder.ok());
    std::string path = folder.path() + "/pixels.bmp";
    ASSERT_TRUE(WriteBmp24(image, path.c_str()));
    EXPECT_EQ(ReadBytes(path).size(), 54u + 2u * 12u);
    Decoded p;
    ASSERT_TRUE(Decode(path, &p));
    ASSERT_EQ(p.width, 3);
    ASSERT_EQ(p.height, 2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(p.At(i % 3, i / 3), colours[i]) << "pixel " << i;
    }
}

TEST(BmpFile, RefusesABufferTooSmallOrAnEmptyPicture) {
    static PixelImage image;
    static std::uint8_t bytes[64];
    ASSERT_TRUE(image.Reset(4, 4)); // needs 54 + 48 bytes
    EXPECT_EQ(EncodeBmp24(image, bytes, sizeof bytes), 0u);
    EXPECT_FALSE(image.Reset(0, 4));
    EXPECT_EQ(EncodeBmp24(image, bytes, sizeof bytes), 0u);
}

} // namespace
