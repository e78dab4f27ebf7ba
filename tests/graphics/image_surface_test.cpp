#include <gtest/gtest.h>

#include "platform/gl.h"
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "graphics/image_surface.h"
#include "platform/picture.h"
#include "platform/testing/gl_offscreen.h"
#include "tests/support/test_files.h"

namespace {

// mkdir(name) returning 0 on success, on every system.
int MakeDirectory(const char* name) {
    std::error_code error;
    return std::filesystem::create_directory(name, error) && !error ? 0 : -1;
}

} // namespace

namespace {

struct Pixel {
    int r, g, b, a;
    bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// Row 0 is the bottom row of the texture.
Pixel TexelAt(const ImageSurface& s, int column, int row) {
    const std::uint8_t* p = s.pixels + (static_cast<std::size_t>(row) * s.width + column) * 4;
    return Pixel{p[0], p[1], p[2], p[3]};
}

constexpr ColorKey kBlackKey{0, 0, 0};

TEST(FitTextureSideTest, PowersOfTwoUpToTheMaximum) {
    struct Case {
        std::int32_t size;
        std::int32_t expected;
    };
    const std::int32_t max = 2048;
    const Case cases[] = {{0, 0},       {1, 1},       {2, 2},       {3, 4},
                          {64, 64},     {65, 128},    {100, 128},   {640, 1024},
                          {1025, 2048}, {2048, 2048}, {2049, 2048}, {0x7FFFFFFF, 2048}};
    for (const Case& c : cases) {
        EXPECT_EQ(FitTextureSide(c.size, max), c.expected) << "size " << c.size;
    }
    // A maximum that is no power of two still bounds the result.
    EXPECT_EQ(FitTextureSide(700, 1000), 1000);
    EXPECT_EQ(FitTextureSide(1001, 1000), 1000);
}

class SurfaceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(OpenOffscreenGlContext(64, 64)); }
    static void TearDownTestSuite() { CloseOffscreenGlContext(); }

    void SetUp() override { ASSERT_TRUE(dir.ok()); }
    void TearDown() override { surface.Release(); }

    ScopedTempDirectory dir;
    ImageSurface surface{};
};

TEST_F(SurfaceTest, FitTextureSizeUsesTheContextMaximum) {
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    ASSERT_GE(max, 1024);
    surface.width = 640;
    surface.height = max + 1;
    surface.FitTextureSize();
    EXPECT_EQ(surface.width, 1024);
    EXPECT_EQ(surface.height, max);
}

TEST_F(SurfaceTest, BlankIsSixtyFourBySixteenOfZeroes) {
    ASSERT_TRUE(surface.CreateBlank());
    EXPECT_EQ(surface.width, 64);
    EXPECT_EQ(surface.height, 16);
    EXPECT_EQ(surface.imageWidth, 64);
    EXPECT_EQ(surface.imageHeight, 16);
    ASSERT_NE(surface.pixels, nullptr);
    for (int i = 0; i < 64 * 16 * 4; ++i) {
        ASSERT_EQ(surface.pixels[i], 0) << "byte " << i;
    }
}

TEST_F(SurfaceTest, FillWritesRedGreenBlueAlphaBytes) {
    ASSERT_TRUE(surface.CreateBlank());
    surface.Fill(RgbaColor{0, 0, 64, 255});
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 64; ++column) {
            ASSERT_EQ(TexelAt(surface, column, row), (Pixel{0, 0, 64, 255}));
        }
    }
    surface.Fill(RgbaColor{1, 2, 3, 4});
    EXPECT_EQ(TexelAt(surface, 63, 15), (Pixel{1, 2, 3, 4}));
}

TEST_F(SurfaceTest, FillOfAnEmptySurfaceChangesNothing) {
    surface.Fill(RgbaColor{1, 2, 3, 4}); // no buffer at all: must not write
    EXPECT_EQ(surface.pixels, nullptr);
}

TEST_F(SurfaceTest, PictureOfTextureSizeFillsItUpright) {
    // Each pixel tells its own place, so a flip or a shift shows.
    ASSERT_TRUE(WriteBmp("sprite.bmp", 64, 32, [](int x, int y) {
        return PixelRgb{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 8), 200};
    }));
    ASSERT_TRUE(surface.LoadFromFile("sprite.bmp", kBlackKey));
    EXPECT_EQ(surface.width, 64);
    EXPECT_EQ(surface.height, 32);
    EXPECT_EQ(surface.imageWidth, 64);
    EXPECT_EQ(surface.imageHeight, 32);
    for (int row = 0; row < 32; ++row) {
        const int yFromTop = 31 - row;
        for (int column = 0; column < 64; ++column) {
            ASSERT_EQ(TexelAt(surface, column, row), (Pixel{column * 4, yFromTop * 8, 200, 255}))
                << "column " << column << " row " << row;
        }
    }
}

TEST_F(SurfaceTest, OddSizedPictureLiesInTheLowerLeftOfItsTexture) {
    ASSERT_TRUE(WriteBmp("odd.bmp", 100, 50, [](int x, int y) {
        return PixelRgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7};
    }));
    ASSERT_TRUE(surface.LoadFromFile("odd.bmp", kBlackKey));
    EXPECT_EQ(surface.width, 128);
    EXPECT_EQ(surface.height, 64);
    EXPECT_EQ(surface.imageWidth, 100);
    EXPECT_EQ(surface.imageHeight, 50);
    for (int row = 0; row < 64; ++row) {
        for (int column = 0; column < 128; ++column) {
            const Pixel expected =
                row < 50 && column < 100 ? Pixel{column, 49 - row, 7, 255} : Pixel{0, 0, 0, 0};
            ASSERT_EQ(TexelAt(surface, column, row), expected)
                << "column " << column << " row " << row;
        }
    }
}

TEST_F(SurfaceTest, ColorKeyMatchesTheTrueColourExactly) {
    // Left to right: black, (0, 0, 1), pure red, blue.
    const PixelRgb colors[] = {{0, 0, 0}, {0, 0, 1}, {255, 0, 0}, {0, 0, 255}};
    ASSERT_TRUE(WriteBmp("keys.bmp", 4, 1, [&](int x, int) { return colors[x]; }));
    struct Case {
        const char* name;
        ColorKey key;
        int alphas[4];
    };
    const Case cases[] = {
        {"black", {0, 0, 0}, {0, 255, 255, 255}},
        {"red", {255, 0, 0}, {255, 255, 0, 255}},
        {"red with channels exchanged", {0, 0, 255}, {255, 255, 255, 0}},
        {"out of range never matches", {256, 0, 0}, {255, 255, 255, 255}},
        {"negative never matches", {-1, 0, 0}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        ImageSurface keyed{};
        ASSERT_TRUE(keyed.LoadFromFile("keys.bmp", c.key)) << c.name;
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(TexelAt(keyed, x, 0),
                      (Pixel{colors[x].red, colors[x].green, colors[x].blue, c.alphas[x]}))
                << c.name << ", pixel " << x;
        }
        keyed.Release();
    }
}

// A Windows test cannot start ImageMagick; under Wine the table of formats
// (platform/win32/tests/picture_table_win32_test.cpp) compares the same
// formats, written by ImageMagick on the host, with what Linux shows.
#ifndef _WIN32
TEST_F(SurfaceTest, OtherFormatsGiveTheSamePixels) {
    // The decoder hands PNG, GIF and JPEG over in layouts of their own; each
    // must come out in the texture's byte order like a BMP. The test job
    // installs ImageMagick: a machine without it fails here, never skips.
    ASSERT_EQ(std::system("command -v convert >/dev/null 2>&1"), 0)
        << "ImageMagick's convert is not installed (scripts/deps.sh test installs it)";
    const PixelRgb colors[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}, {200, 100, 50}};
    ASSERT_TRUE(WriteBmp("source.bmp", 5, 3, [&](int x, int) { return colors[x]; }));
    ASSERT_EQ(std::system("convert source.bmp source.png && convert source.bmp source.gif && "
                          "convert source.bmp -alpha set -channel A -evaluate set 50% "
                          "+channel source_alpha.png"),
              0);
    for (const char* name : {"source.png", "source.gif", "source_alpha.png"}) {
        ImageSurface other{};
        ASSERT_TRUE(other.LoadFromFile(name, kBlackKey)) << name;
        EXPECT_EQ(other.imageWidth, 5) << name;
        EXPECT_EQ(other.imageHeight, 3) << name;
        for (int row = 0; row < 3; ++row) {
            for (int x = 0; x < 5; ++x) {
                const int alpha = x == 3 ? 0 : 255;
                EXPECT_EQ(TexelAt(other, x, row),
                          (Pixel{colors[x].red, colors[x].green, colors[x].blue, alpha}))
                    << name << " column " << x << " row " << row;
            }
        }
        other.Release();
    }
    // JPEG is lossy: a flat colour comes back within a few steps.
    ASSERT_TRUE(WriteBmp("flat.bmp", 16, 16, PixelRgb{200, 100, 50}));
    ASSERT_EQ(std::system("convert flat.bmp -quality 100 flat.jpg"), 0);
    ASSERT_TRUE(surface.LoadFromFile("flat.jpg", kBlackKey));
    const Pixel p = TexelAt(surface, 8, 8);
    EXPECT_NEAR(p.r, 200, 4);
    EXPECT_NEAR(p.g, 100, 4);
    EXPECT_NEAR(p.b, 50, 4);
    EXPECT_EQ(p.a, 255);
}
#endif

TEST_F(SurfaceTest, MissingOrUnreadableFilesFailAndLeaveTheSurfaceEmpty) {
    ASSERT_TRUE(WriteBmp("whole.bmp", 16, 16, PixelRgb{1, 2, 3}));
    // The same picture cut short inside its pixels, and one cut inside its header.
    std::string whole;
    {
        std::FILE* in = std::fopen("whole.bmp", "rb");
        ASSERT_NE(in, nullptr);
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
            whole.append(buffer, n);
        }
        std::fclose(in);
    }
    auto writeFile = [](const char* name, const std::string& bytes) {
        std::FILE* out = std::fopen(name, "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    };
    writeFile("short_pixels.bmp", whole.substr(0, 54 + 100));
    writeFile("short_header.bmp", whole.substr(0, 20));
    writeFile("garbage.bmp", std::string(300, '\x5a'));
    writeFile("empty.bmp", "");
    MakeDirectory("folder.bmp");

    const char* names[] = {
        "no_such_file.bmp",
        "garbage.bmp",
        "empty.bmp",
        "folder.bmp",
        "http://localhost/whole.bmp",
#ifndef _WIN32
        // OLE's decoder takes some truncated files; on Windows these wait for
        // the header checks that run before it.
        "short_pixels.bmp",
        "short_header.bmp",
#endif
    };
    for (const char* name : names) {
        ImageSurface failed{};
        EXPECT_FALSE(failed.LoadFromFile(name, kBlackKey)) << name;
        EXPECT_EQ(failed.memoryDC, nullptr) << name;
        EXPECT_EQ(failed.bitmap, nullptr) << name;
        EXPECT_EQ(failed.picture, nullptr) << name;
        EXPECT_EQ(failed.pixels, nullptr) << name;
    }
}

TEST_F(SurfaceTest, NameIsTakenRelativeToTheCurrentDirectory) {
    ASSERT_TRUE(WriteBmp("here.bmp", 2, 2, PixelRgb{9, 9, 9}));
    // An absolute name is still appended to the current directory, so it is
    // not found there.
    const std::string absolute = dir.path() + "/here.bmp";
    EXPECT_FALSE(surface.LoadFromFile(absolute.c_str(), kBlackKey));
    MakeDirectory("sub");
    ASSERT_TRUE(WriteBmp("sub/there.bmp", 2, 2, PixelRgb{9, 9, 9}));
    EXPECT_TRUE(surface.LoadFromFile("sub/there.bmp", kBlackKey));
}

TEST_F(SurfaceTest, NameWithHttpAnywhereGoesToTheLoaderUnchanged) {
    // Unchanged means not put after the current directory, so an absolute
    // name with "http://" in its middle opens where it points; the loader
    // reads it as a plain file path.
    MakeDirectory("http:");
    MakeDirectory("http:/h");
    ASSERT_TRUE(WriteBmp("http:/h/p.bmp", 2, 2, PixelRgb{5, 5, 5}));
    const std::string absolute = dir.path() + "/http://h/p.bmp";
    EXPECT_TRUE(surface.LoadFromFile(absolute.c_str(), kBlackKey));
    EXPECT_EQ(surface.imageWidth, 2);
    // The comparison is exact: "HTTP://" is an ordinary name, put after the
    // current directory, where this absolute path does not exist.
    MakeDirectory("HTTP:");
    MakeDirectory("HTTP:/h");
    ASSERT_TRUE(WriteBmp("HTTP:/h/p.bmp", 2, 2, PixelRgb{5, 5, 5}));
    const std::string upper = dir.path() + "/HTTP://h/p.bmp";
    EXPECT_FALSE(surface.LoadFromFile(upper.c_str(), kBlackKey));
}

TEST_F(SurfaceTest, LongCurrentDirectoryStillLoads) {
#ifdef _WIN32
    GTEST_SKIP() << "a Windows current directory cannot pass MAX_PATH characters";
#endif
    // Far beyond 260 characters, built one short step at a time.
    std::string deep;
    for (int i = 0; i < 40; ++i) {
        const std::string step = "directory_of_some_length_" + std::to_string(i);
        ASSERT_EQ(MakeDirectory(step.c_str()), 0);
        ASSERT_EQ(chdir(step.c_str()), 0);
        deep += "/" + step;
    }
    ASSERT_GT(dir.path().size() + deep.size(), 1000u);
    ASSERT_TRUE(WriteBmp("deep.bmp", 3, 3, PixelRgb{1, 1, 1}));
    ASSERT_TRUE(surface.LoadFromFile("deep.bmp", kBlackKey));
    EXPECT_EQ(surface.imageWidth, 3);
    EXPECT_EQ(surface.width, 4);
}

// A picture wider than the driver's largest texture keeps its bottom-left
// part. Pictures are at most 16384 pixels on a side, so on a driver whose
// textures reach that far every picture fits whole, and one pixel more is
// refused before any pixel memory is taken.
TEST_F(SurfaceTest, PictureWiderThanTheMaximumKeepsItsBottomLeftPart) {
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    ASSERT_GT(max, 0);
    constexpr int kWidest = 16384;
    if (max >= kWidest) {
        ASSERT_TRUE(WriteBmp("widest.bmp", kWidest, 2, [](int x, int) {
            return PixelRgb{static_cast<std::uint8_t>(1 + x % 200), 0, 0};
        }));
        ASSERT_TRUE(surface.LoadFromFile("widest.bmp", kBlackKey));
        EXPECT_EQ(surface.width, kWidest);
        EXPECT_EQ(TexelAt(surface, kWidest - 1, 0), (Pixel{1 + (kWidest - 1) % 200, 0, 0, 255}));
        ASSERT_TRUE(WriteBmp("wider.bmp", kWidest + 1, 2, PixelRgb{9, 0, 0}));
        PictureFailure failure = PictureFailure::None;
        EXPECT_FALSE(surface.LoadFromFile("wider.bmp", kBlackKey, &failure));
        EXPECT_EQ(failure, PictureFailure::TooLarge);
        return;
    }
    const int wide = max + 3;
    // The last columns and the top row carry a mark that must not appear.
    ASSERT_TRUE(WriteBmp("wide.bmp", wide, 2, [&](int x, int y) {
        return x >= max ? PixelRgb{250, 0, 0} : PixelRgb{static_cast<std::uint8_t>(1 + y), 0, 0};
    }));
    ASSERT_TRUE(surface.LoadFromFile("wide.bmp", kBlackKey));
    EXPECT_EQ(surface.imageWidth, wide);
    EXPECT_EQ(surface.width, max);
    EXPECT_EQ(surface.height, 2);
    EXPECT_EQ(TexelAt(surface, 0, 0), (Pixel{2, 0, 0, 255}));       // bottom row
    EXPECT_EQ(TexelAt(surface, max - 1, 1), (Pixel{1, 0, 0, 255})); // top row, last column kept
}

TEST_F(SurfaceTest, LoadingAgainGivesBackTheOldPicture) {
    // The leak checker of the test run sees the first picture's objects if
    // they are not given back.
    ASSERT_TRUE(WriteBmp("a.bmp", 8, 8, PixelRgb{1, 1, 1}));
    ASSERT_TRUE(WriteBmp("b.bmp", 4, 2, PixelRgb{2, 2, 2}));
    ASSERT_TRUE(surface.LoadFromFile("a.bmp", kBlackKey));
    ASSERT_TRUE(surface.LoadFromFile("b.bmp", kBlackKey));
    EXPECT_EQ(surface.width, 4);
    EXPECT_EQ(TexelAt(surface, 3, 1), (Pixel{2, 2, 2, 255}));
    ASSERT_TRUE(surface.CreateBlank());
    EXPECT_EQ(surface.picture, nullptr);
}

TEST_F(SurfaceTest, TextureHoldsTheSurfacePixels) {
    ASSERT_TRUE(WriteBmp("t.bmp", 100, 50, [](int x, int y) {
        return x < 50 ? PixelRgb{10, 20, 30} : (y < 25 ? PixelRgb{0, 0, 0} : PixelRgb{40, 50, 60});
    }));
    ASSERT_TRUE(surface.LoadFromFile("t.bmp", kBlackKey));
    std::uint32_t name = 0;
    surface.CreateTexture(&name);
    ASSERT_NE(name, 0u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<std::uint32_t>(bound), name);
    GLint width = 0, height = 0, minFilter = 0, magFilter = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 64);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    std::string texels(128 * 64 * 4, '\0');
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, &texels[0]);
    EXPECT_EQ(std::memcmp(texels.data(), surface.pixels, texels.size()), 0);
    GLuint texture = name;
    glDeleteTextures(1, &texture);
}

} // namespace
