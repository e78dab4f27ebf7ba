// The PNG and ICO writers read back by libpng and icoutils, and the icons the
// build draws: the fish at every size the hicolor theme gets, and in the
// Windows program's .ico.
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "assets/pictures/ico_file.h"
#include "assets/pictures/icon_art.h"
#include "assets/pictures/png_file.h"
#include "tests/install/command.h"
#include "tests/support/row_names.h"
#include "tests/support/test_files.h"

namespace {

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

void PrintTo(const Rgba& c, std::ostream* os) {
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
    Rgba At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A PNG as red, green, blue and alpha, read by libpng's own simple reader;
// false when it cannot be read.
bool DecodePng(const std::string& path, Decoded* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->pixels.clear();
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        out->pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]});
    }
    return true;
}

// A 24-bit BMP of the game's, key black as clear.
bool DecodeBmp(const std::string& path, Decoded* out) {
    std::vector<PixelRgb> pixels;
    if (!ReadBmp24(path, &out->width, &out->height, &pixels)) {
        return false;
    }
    out->pixels.clear();
    for (const PixelRgb& p : pixels) {
        const bool key = p.red == 0 && p.green == 0 && p.blue == 0;
        out->pixels.push_back({p.red, p.green, p.blue, static_cast<std::uint8_t>(key ? 0 : 255)});
    }
    return true;
}

std::string TempPath(const char* name) {
    return "/tmp/gyre_icon_test_" + std::to_string(getpid()) + "_" + name;
}

struct PngCase {
    const char* name;
    int width;
    int height;
};

void PrintTo(const PngCase& c, std::ostream* os) {
    *os << c.name;
}

class PngFile : public ::testing::TestWithParam<PngCase> {};

// Every pixel its own colour and opacity, the clear and the half-clear too;
// rows of several zlib blocks and rows of one pixel.
TEST_P(PngFile, ReadsBackPixelForPixel) {
    const PngCase& c = GetParam();
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < c.width * c.height; ++i) {
        rgba.push_back(static_cast<std::uint8_t>(i * 7));
        rgba.push_back(static_cast<std::uint8_t>(255 - i));
        rgba.push_back(static_cast<std::uint8_t>(i * 13 + 5));
        rgba.push_back(static_cast<std::uint8_t>(i % 3 == 0 ? 0 : i % 3 == 1 ? 128 : 255));
    }
    const std::string path = TempPath("roundtrip.png");
    ASSERT_TRUE(WritePngRgba(c.width, c.height, rgba.data(), path.c_str()));
    Decoded back;
    const bool decoded = DecodePng(path, &back);
    std::remove(path.c_str());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(back.width, c.width);
    ASSERT_EQ(back.height, c.height);
    for (int i = 0; i < c.width * c.height; ++i) {
        const std::uint8_t* p = &rgba[static_cast<std::size_t>(i) * 4];
        ASSERT_EQ(back.pixels[static_cast<std::size_t>(i)], (Rgba{p[0], p[1], p[2], p[3]}))
            << "pixel " << i;
    }
}

const PngCase kPngCases[] = {
    {"OnePixel", 1, 1},
    {"OddSides", 3, 2},
    {"OneTallColumn", 1, 300},
    {"WideRows", 700, 40},
};

INSTANTIATE_TEST_SUITE_P(Pictures, PngFile, ::testing::ValuesIn(kPngCases), RowName());

TEST(PngFileRefusal, NoPictureWithoutPixelsAndNoFileWhereNoneCanBe) {
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_TRUE(EncodePngRgba(0, 1, pixel).empty());
    EXPECT_TRUE(EncodePngRgba(1, 0, pixel).empty());
    EXPECT_TRUE(EncodePngRgba(1, 1, nullptr).empty());
    EXPECT_FALSE(WritePngRgba(1, 1, pixel, "/nonexistent-folder/icon.png"));
}

class IconFile : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        side = GetParam();
        const std::string path =
            std::string(GYRE_ICON_DIR) + "/gyrelance_" + std::to_string(side) + ".png";
        ASSERT_TRUE(DecodePng(path, &icon)) << path;
    }
    int side = 0;
    Decoded icon;
};

TEST_P(IconFile, IsASquareFishFacingRightOnClear) {
    ASSERT_EQ(icon.width, side);
    ASSERT_EQ(icon.height, side);
    for (const Rgba& corner :
         {icon.At(0, 0), icon.At(side - 1, 0), icon.At(0, side - 1), icon.At(side - 1, side - 1)}) {
        EXPECT_EQ(corner.a, 0);
    }
    int left = side, top = side, right = -1, bottom = -1;
    long red = 0, green = 0, blue = 0, painted = 0;
    int darkX = 0, darkY = 0, darkest = 3 * 255 + 1;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Rgba p = icon.At(x, y);
            if (p.a < 128) {
                continue;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            red += p.r;
            green += p.g;
            blue += p.b;
            ++painted;
            if (p.r + p.g + p.b < darkest) {
                darkest = p.r + p.g + p.b;
                darkX = x;
                darkY = y;
            }
        }
    }
    ASSERT_GT(painted, 0);
    // Long and low, as wide as the icon, in the middle of its height.
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    EXPECT_GE(width, side * 8 / 10);
    EXPECT_GE(height, side * 35 / 100);
    EXPECT_LE(height, side * 65 / 100);
    EXPECT_LE(std::abs(top - (side - 1 - bottom)), std::max(1, side / 16));
    // An orange fish.
    EXPECT_GT(red, green);
    EXPECT_GT(green, blue);
    EXPECT_GT(red / painted, 120);
    // The pupil, the darkest thing on it, is at the front and above the middle.
    EXPECT_GT(darkX, left + width * 2 / 3) << "darkest at " << darkX << ", " << darkY;
    EXPECT_LT(darkY, top + height / 2) << "darkest at " << darkX << ", " << darkY;
}

std::string SideName(const ::testing::TestParamInfo<int>& row) {
    return "Side" + std::to_string(row.param);
}

INSTANTIATE_TEST_SUITE_P(Sides, IconFile, ::testing::Values(16, 32, 48, 64, 128, 256), SideName);

class SharpIcon : public IconFile {};

// Whole multiples of the 64 x 32 sprite repeat its pixels exactly: the fish
// the game shows, centred in the square, the colour key clear.
TEST_P(SharpIcon, RepeatsTheGamesFishPixels) {
    Decoded fish;
    ASSERT_TRUE(DecodeBmp(GYRE_DATA_DIR "/fish.bmp", &fish));
    ASSERT_EQ(fish.width, 64);
    ASSERT_EQ(fish.height, 32);
    const int scale = side / 64;
    int wrong = 0;
    for (int y = 0; y < side && wrong < 5; ++y) {
        for (int x = 0; x < side && wrong < 5; ++x) {
            const int fy = y / scale - 16;
            Rgba want{0, 0, 0, 0};
            if (fy >= 0 && fy < 32) {
                const Rgba f = fish.At(x / scale, fy);
                want = f.r + f.g + f.b == 0 ? Rgba{0, 0, 0, 0} : Rgba{f.r, f.g, f.b, 255};
            }
            const Rgba got = icon.At(x, y);
            // A clear pixel's colour does not show.
            const bool same = got.a == 0 ? want.a == 0 : got == want;
            if (!same) {
                ++wrong;
                ADD_FAILURE() << "pixel " << x << ", " << y << " is "
                              << ::testing::PrintToString(got) << ", the sprite's "
                              << ::testing::PrintToString(want);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, SharpIcon, ::testing::Values(64, 128, 256), SideName);

class SmallIcon : public IconFile {};

// Averaging at a quarter of the sprite would blur the fish into its
// background; a small icon is opaque or clear, pixel by pixel.
TEST_P(SmallIcon, HasNoHalfClearPixels) {
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int a = icon.At(x, y).a;
            EXPECT_TRUE(a == 0 || a == 255) << "alpha " << a << " at " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, SmallIcon, ::testing::Values(16), SideName);

// The sides icotool lists for an .ico, in file order; empty when it cannot
// read the file.
std::vector<int> ListedIcoSides(const std::string& path) {
    const CommandResult listed = RunCapture({"icotool", "-l", path});
    std::vector<int> sides;
    if (listed.status != 0) {
        ADD_FAILURE() << "icotool -l " << path << ": " << listed.err;
        return sides;
    }
    std::size_t at = 0;
    while ((at = listed.out.find("--width=", at)) != std::string::npos) {
        at += 8;
        sides.push_back(std::atoi(listed.out.c_str() + at));
    }
    return sides;
}

// Entry index (from 1) of an .ico, extracted by icotool as PNG and decoded.
bool ExtractIcoEntry(const std::string& ico, int index, Decoded* out) {
    const std::string png = ico + "." + std::to_string(index) + ".png";
    const CommandResult extracted =
        RunCapture({"icotool", "-x", "-i", std::to_string(index), "-o", png, ico});
    const bool ok = extracted.status == 0 && DecodePng(png, out);
    std::remove(png.c_str());
    return ok;
}

// The bitmap entry's opacity mask, as the Windows that ignore alpha read it:
// true where the pixel (x, y from the top) is masked out.
bool MaskedOut(const std::string& bytes, int index, int side, int x, int y) {
    const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes.at(i)); };
    const std::size_t entry = 6 + 16 * static_cast<std::size_t>(index);
    const std::size_t offset = byteAt(entry + 12) | byteAt(entry + 13) << 8 |
                               byteAt(entry + 14) << 16 |
                               static_cast<std::size_t>(byteAt(entry + 15)) << 24;
    const std::size_t rowBytes = (static_cast<std::size_t>(side) + 31) / 32 * 4;
    const std::size_t mask = offset + 40 + static_cast<std::size_t>(side * side) * 4;
    const std::size_t row = mask + rowBytes * static_cast<std::size_t>(side - 1 - y);
    return (byteAt(row + static_cast<std::size_t>(x / 8)) & (0x80 >> (x % 8))) != 0;
}

struct IcoCase {
    const char* name;
    std::vector<int> sides;
};

void PrintTo(const IcoCase& c, std::ostream* os) {
    *os << c.name;
}

class IcoFile : public ::testing::TestWithParam<IcoCase> {};

// Every pixel its own colour and opacity, in mask rows that end inside a
// byte, fill one exactly or spill into padding, and in the PNG entry.
TEST_P(IcoFile, ReadsBackPixelForPixelWithItsMask) {
    const IcoCase& c = GetParam();
    std::vector<std::vector<std::uint8_t>> pictures;
    std::vector<IcoImage> images;
    for (const int side : c.sides) {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < side * side; ++i) {
            rgba.push_back(static_cast<std::uint8_t>(i * 7 + side));
            rgba.push_back(static_cast<std::uint8_t>(255 - i));
            rgba.push_back(static_cast<std::uint8_t>(i * 13 + 5));
            rgba.push_back(static_cast<std::uint8_t>(i % 5 == 0 ? 0 : i % 5 == 1 ? 100 : 255));
        }
        pictures.push_back(rgba);
    }
    for (std::size_t i = 0; i < c.sides.size(); ++i) {
        images.push_back(IcoImage{c.sides[i], pictures[i].data()});
    }
    const std::string path = TempPath("roundtrip.ico");
    ASSERT_TRUE(WriteIco(images.data(), static_cast<int>(images.size()), path.c_str()));
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(ListedIcoSides(path), c.sides);
    for (std::size_t i = 0; i < c.sides.size(); ++i) {
        const int side = c.sides[i];
        Decoded back;
        ASSERT_TRUE(ExtractIcoEntry(path, static_cast<int>(i + 1), &back)) << "entry " << i;
        ASSERT_EQ(back.width, side);
        ASSERT_EQ(back.height, side);
        int wrong = 0;
        for (int p = 0; p < side * side && wrong < 5; ++p) {
            const std::uint8_t* want = &pictures[i][static_cast<std::size_t>(p) * 4];
            const Rgba got = back.pixels[static_cast<std::size_t>(p)];
            if (!(got == Rgba{want[0], want[1], want[2], want[3]})) {
                ++wrong;
                ADD_FAILURE() << "side " << side << " pixel " << p << " is "
                              << ::testing::PrintToString(got);
            }
            if (side < kMaxIcoSide && MaskedOut(bytes, static_cast<int>(i), side, p % side,
                                                p / side) != (want[3] < 128)) {
                ++wrong;
                ADD_FAILURE() << "side " << side << " pixel " << p << ": mask is wrong";
            }
        }
    }
    std::remove(path.c_str());
}

const IcoCase kIcoCases[] = {
    {"OnePixel", {1}},
    {"MaskRowsInsideAByteAndPadded", {3, 33}},
    {"MaskRowOfOneWholeWord", {32}},
    {"LargestAsPngAfterBitmaps", {16, 48, 256}},
};

INSTANTIATE_TEST_SUITE_P(Pictures, IcoFile, ::testing::ValuesIn(kIcoCases), RowName());

TEST(IcoFileRefusal, NoIconWithoutPicturesOrBeyondItsSides) {
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    std::vector<std::uint8_t> big(257 * 257 * 4, 9);
    const IcoImage one{1, pixel};
    const IcoImage none[] = {{0, pixel}};
    const IcoImage tooLarge[] = {{257, big.data()}};
    const IcoImage noPixels[] = {{1, nullptr}};
    const std::vector<IcoImage> tooMany(kMaxIcoImages + 1, one);
    EXPECT_TRUE(EncodeIco(&one, 0).empty());
    EXPECT_TRUE(EncodeIco(nullptr, 1).empty());
    EXPECT_TRUE(EncodeIco(none, 1).empty());
    EXPECT_TRUE(EncodeIco(tooLarge, 1).empty());
    EXPECT_TRUE(EncodeIco(noPixels, 1).empty());
    EXPECT_TRUE(EncodeIco(tooMany.data(), kMaxIcoImages + 1).empty());
    EXPECT_FALSE(EncodeIco(tooMany.data(), kMaxIcoImages).empty());
    EXPECT_FALSE(WriteIco(&one, 1, "/nonexistent-folder/icon.ico"));
}

// The Windows program's icon holds the fish at every side Windows asks for,
// each exactly as the icon art draws it.
TEST(WindowsIcon, HoldsTheFishAtEverySideWindowsAsksFor) {
    const std::string path = GYRE_ICON_DIR "/gyrelance.ico";
    const std::vector<int> sides = ListedIcoSides(path);
    ASSERT_EQ(sides, (std::vector<int>{16, 24, 32, 48, 64, 256}));
    for (std::size_t i = 0; i < sides.size(); ++i) {
        Decoded back;
        ASSERT_TRUE(ExtractIcoEntry(path, static_cast<int>(i + 1), &back)) << sides[i];
        const std::vector<std::uint8_t> drawn = DrawFishIcon(sides[i]);
        ASSERT_EQ(back.pixels.size() * 4, drawn.size()) << sides[i];
        int wrong = 0;
        for (std::size_t p = 0; p < back.pixels.size(); ++p) {
            const std::uint8_t* want = &drawn[p * 4];
            wrong += back.pixels[p] == Rgba{want[0], want[1], want[2], want[3]} ? 0 : 1;
        }
        EXPECT_EQ(wrong, 0) << "side " << sides[i];
    }
}

} // namespace
