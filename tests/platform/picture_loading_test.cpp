// The picture path below the game: the checks on bytes, each decoder against
// pictures whose every pixel is known, the render's arithmetic at the sizes
// the checks allow, and the reason of a refusal as LoadFromFile passes it up.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "graphics/image_surface.h"
#include "platform/canvas.h"
#include "platform/checks/picture_checks.h"
#include "platform/checks/picture_rules.h"
#include "platform/gl.h"
#include "platform/picture.h"
#include "platform/testing/gl_offscreen.h"
#include "tests/platform/picture_samples.h"
#include "tests/support/missing_tool.h"
#include "tests/support/test_files.h"

namespace {

// A picture's pixels, top row first, rendered 1:1 as the game's loader does.
struct Rendered {
    // Both sizes stay 0 when no bitmap could be made, so a test that asserts the size stops before
    // it reads a pixel.
    int width = 0;
    int height = 0;
    std::vector<SampleRgb> pixels;
    std::vector<std::uint8_t> fourth; // 255 shown, 0 transparent
    // Rows follow one another without padding, so pixel (x, y) is element y * width + x. Nothing
    // checks the range: the caller must know the picture is large enough, as the size assertions
    // in the tests make sure.
    SampleRgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Renders into a bitmap of width x height from the given source rectangle.
Rendered RenderPicture(Picture* picture, int width, int height, std::int32_t xSrc,
                       std::int32_t ySrc, std::int32_t cxSrc, std::int32_t cySrc) {
    Rendered out;
    CanvasDC* dc = CanvasCreateMemoryDC();
    std::uint8_t* bits = nullptr;
    CanvasBitmap* bitmap = CanvasCreateBitmap32(dc, width, height, &bits);
    // The device context already exists here, so it has to be given back on this way out too.
    if (bitmap == nullptr) {
        CanvasDeleteDC(dc);
        return out;
    }
    CanvasSelectBitmap(dc, bitmap);
    PictureRender(picture, dc, 0, 0, width, height, xSrc, ySrc, cxSrc, cySrc);
    out.width = width;
    out.height = height;
    for (int y = 0; y < height; ++y) {
        // The bitmap keeps its bottom row first in memory, while the result is top row first. With
        // a height of 3, y = 0 reads memory row 2. A row is exactly width * 4 bytes, so there is
        // no padding to skip.
        const std::uint8_t* row = bits + static_cast<std::size_t>(height - 1 - y) * width * 4u;
        for (int x = 0; x < width; ++x) {
            // The bytes of a pixel lie blue, green, red, fourth, the reverse of the order
            // SampleRgb is filled in.
            out.pixels.push_back({row[x * 4 + 2], row[x * 4 + 1], row[x * 4]});
            out.fourth.push_back(row[x * 4 + 3]);
        }
    }
    // Everything needed from the bitmap has been copied into the result by now. The bitmap leaves
    // the device context before it is deleted, and the context goes last.
    CanvasSelectBitmap(dc, nullptr);
    CanvasDeleteBitmap(bitmap);
    CanvasDeleteDC(dc);
    return out;
}

// The picture gives its size in hundredths of a millimetre, 2540 to the inch, and the render here
// is at 96 pixels to the inch. A width of 13 pixels is 343.96 units, or 344 when rounded, and 344
// * 96 / 2540 is 13.002, which rounds back to 13. The vertical source axis points up: the
// rectangle starts at the full height, the top edge, and its negative extent runs down to 0.
Rendered RenderUpright(Picture* picture) {
    const std::int32_t hmWidth = PictureWidthHimetric(picture);
    const std::int32_t hmHeight = PictureHeightHimetric(picture);
    return RenderPicture(picture, MulDivRound(hmWidth, 96, 2540), MulDivRound(hmHeight, 96, 2540),
                         0, hmHeight, hmWidth, -hmHeight);
}

// The largest difference of the three channels, not their sum, so a tolerance bounds each channel
// by itself: (200, 100, 50) against (203, 98, 50) gives 3.
int ChannelDistance(SampleRgb a, SampleRgb b) {
    const int d[3] = {std::abs(a.red - b.red), std::abs(a.green - b.green),
                      std::abs(a.blue - b.blue)};
    return std::max(d[0], std::max(d[1], d[2]));
}

// The cases sit on both sides of two limits: 16384 for a side and 2^26, or 67108864, for the pixel
// count. 8193 x 8192 is only 8192 pixels over the count. 65535 x 65535 breaks both limits and must
// be reported as TooLarge, so the sides are judged before the product. Zero and negative sides
// come back as NoPixels, whatever the other side is.
TEST(PictureSize, BoundsEachSideAndThePixelCount) {
    struct Case {
        std::int64_t width;
        std::int64_t height;
        PictureFailure expected;
    };
    const Case cases[] = {
        {1, 1, PictureFailure::None},
        {8192, 8192, PictureFailure::None},
        {16384, 4096, PictureFailure::None}, // exactly 2^26
        {4096, 16384, PictureFailure::None},
        {16384, 4097, PictureFailure::TooManyPixels},
        {8193, 8192, PictureFailure::TooManyPixels},
        {16385, 1, PictureFailure::TooLarge},
        {1, 16385, PictureFailure::TooLarge},
        {65535, 65535, PictureFailure::TooLarge},
        {0, 5, PictureFailure::NoPixels},
        {5, 0, PictureFailure::NoPixels},
        {-5, 5, PictureFailure::NoPixels},
        {5, -2147483648LL, PictureFailure::NoPixels},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckPictureSize(c.width, c.height, kPictureLimits), c.expected)
            << c.width << " x " << c.height;
    }
}

TEST(PictureFailureText, EveryReasonHasItsOwnPhrase) {
    std::vector<std::string> seen;
    // The loop takes the reasons as consecutive numbers from 0 and BmpPlanes as the last of them.
    // A reason added behind BmpPlanes is not tested until this bound moves.
    for (int i = 0; i <= static_cast<int>(PictureFailure::BmpPlanes); ++i) {
        const std::string text = PictureFailureText(static_cast<PictureFailure>(i));
        EXPECT_FALSE(text.empty()) << i;
        EXPECT_EQ(std::find(seen.begin(), seen.end(), text), seen.end()) << text;
        seen.push_back(text);
    }
    EXPECT_STREQ(PictureFailureText(PictureFailure::UnknownFormat),
                 "not a BMP, PNG, JPEG or GIF file");
    EXPECT_STREQ(PictureFailureText(PictureFailure::NotRegularFile), "not a regular file");
    EXPECT_STREQ(PictureFailureText(PictureFailure::FileTooLarge), "more than 64 MB");
    EXPECT_STREQ(PictureFailureText(PictureFailure::Damaged), "damaged or truncated");
}

// Each case alters one byte of a good payload or cuts it short. Whatever does not hold up must
// read as 1, the orientation that leaves the picture as stored, and not as an error.
TEST(ExifOrientation, ReadOnlyFromAWellFormedTagInsideTheSegment) {
    // The APP1 payload WithExifOrientation writes, big-endian: "Exif", 0, 0,
    // then the TIFF header and a directory whose second entry is the tag.
    const Bytes jpeg = WithExifOrientation(EncodeBlockJpeg(8, 8, 1,
                                                           [](int, int) {
                                                               return JpegBlockValue{{90, 0, 0}};
                                                           }),
                                           6, true);
    // Bytes 0 and 1 are the start marker, 2 and 3 the APP1 marker, 4 and 5 the segment length,
    // high byte first. That length counts its own two bytes but not the marker, hence the 2 taken
    // off: a length of 46 gives a payload of 44 bytes, starting at byte 6.
    const Bytes payload(jpeg.begin() + 6, jpeg.begin() + 6 + (jpeg[4] << 8 | jpeg[5]) - 2);
    // This is byte 28: 6 for the "Exif" mark, 8 for the TIFF header, 2 for the entry count and 12
    // for the first entry. Inside the entry the low byte of the type is at + 3, of the count at +
    // 7 and of the value at + 9.
    constexpr std::size_t kTag = 6 + 8 + 2 + 12; // the orientation entry
    struct Case {
        const char* what;
        // The first case writes 'E' over the 'E' that is there already, so it reads the payload
        // unchanged and shows that the other cases fail by their own change alone.
        std::size_t at; // byte changed, or the length the payload is cut to
        int value;      // -1: cut instead
        std::uint8_t expected;
    };
    const Case cases[] = {
        {"as written", 0, 'E', 6},
        {"not EXIF", 0, 'X', 1},
        {"no byte order", 6, 'Q', 1},
        {"not 42", 9, 43, 1},
        {"directory past the end", 13, 200, 1},
        {"tag of another type", kTag + 3, 4, 1},
        {"count of two", kTag + 7, 2, 1},
        {"value 0", kTag + 9, 0, 1},
        {"value 9", kTag + 9, 9, 1},
        {"value 8", kTag + 9, 8, 8},
        {"cut inside the entry", kTag + 6, -1, 1},
        {"cut before the directory", 12, -1, 1},
    };
    for (const Case& c : cases) {
        Bytes changed = payload;
        if (c.value < 0) {
            changed.resize(c.at);
        } else {
            changed[c.at] = static_cast<std::uint8_t>(c.value);
        }
        EXPECT_EQ(ReadExifOrientation(changed.data(), changed.size()), c.expected) << c.what;
    }
}

// Googletest builds a new fixture for each test, so each gets its own temporary directory and file
// names may repeat between tests. When the directory cannot be made, the fatal assertion in SetUp
// keeps the test body from running.
class PictureFiles : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.ok()); }
    std::string PathOf(const std::string& name) const { return dir.path() + "/" + name; }
    ScopedTempDirectory dir;
};

TEST_F(PictureFiles, EverySampleDecodesToItsPixels) {
    const std::vector<PictureSample> samples = PictureSamples();
    // Keeps the test from passing on a table that has come out empty or much shorter.
    ASSERT_GT(samples.size(), 40u);
    for (const PictureSample& sample : samples) {
        SCOPED_TRACE(sample.name);
        ASSERT_TRUE(WriteByteFile(PathOf(sample.name), sample.bytes));
        // Starts at a wrong value on purpose: the check for None below then proves that the loader
        // wrote the reason on success.
        PictureFailure failure = PictureFailure::Damaged;
        Picture* picture = PictureLoadPath(PathOf(sample.name).c_str(), &failure);
        ASSERT_NE(picture, nullptr) << PictureFailureText(failure);
        EXPECT_EQ(failure, PictureFailure::None);
        // The picture is rendered and released before the size assertions, because a failed ASSERT
        // returns from the test at once.
        const Rendered got = RenderUpright(picture);
        PictureRelease(picture);
        ASSERT_EQ(got.width, sample.expected.width);
        ASSERT_EQ(got.height, sample.expected.height);
        // Stops the comparison once three faults are counted, so a wholly wrong picture does not
        // print a line for each pixel.
        int wrong = 0;
        for (int y = 0; y < got.height && wrong < 3; ++y) {
            for (int x = 0; x < got.width && wrong < 3; ++x) {
                const SampleRgb want = sample.expected.At(x, y);
                const SampleRgb have = got.At(x, y);
                const std::size_t i = static_cast<std::size_t>(y * got.width + x);
                // An empty list of hidden flags means that the whole picture is shown.
                const bool hidden = !sample.hidden.empty() && sample.hidden[i];
                if (got.fourth[i] != (hidden ? 0 : 255)) {
                    ++wrong;
                    ADD_FAILURE() << "pixel " << x << ", " << y << " is "
                                  << (hidden ? "shown" : "transparent");
                }
                // Hidden pixels are compared as well: their expected colour is 0, 0, 0, so a
                // decoder that clears only the fourth byte fails here.
                if (ChannelDistance(want, have) > sample.tolerance) {
                    ++wrong;
                    ADD_FAILURE() << "pixel " << x << ", " << y << ": (" << int(have.red) << ", "
                                  << int(have.green) << ", " << int(have.blue) << ") instead of ("
                                  << int(want.red) << ", " << int(want.green) << ", "
                                  << int(want.blue) << ")";
                }
            }
        }
    }
}

// The extension contradicts the content or is absent. The pixel looked at is (3, 2), the corner
// farthest from the origin, with the colour (180, 160, 9); a flipped or shifted picture would show
// another.
TEST_F(PictureFiles, TheSignatureDecidesNotTheName) {
    const SampleImage image = MakeImage(4, 3, [](int x, int y) {
        return SampleRgb{static_cast<std::uint8_t>(x * 60), static_cast<std::uint8_t>(y * 80), 9};
    });
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"png_named.bmp", EncodePng(image, {2, 8})},
        {"bmp_named.png", EncodeBmp(image, {})},
        {"gif_named.jpg", EncodeGif(image, {})},
        {"no_extension", EncodeBmp(image, {})},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteByteFile(PathOf(c.name), c.bytes));
        Picture* picture = PictureLoadPath(PathOf(c.name).c_str());
        ASSERT_NE(picture, nullptr) << c.name;
        EXPECT_EQ(RenderUpright(picture).At(3, 2), image.At(3, 2)) << c.name;
        PictureRelease(picture);
    }
}

TEST_F(PictureFiles, ImageMagickPicturesOfEveryJpegKind) {
    // Progressive, CMYK and arithmetic-coded JPEGs need an encoder the tests
    // do not have of their own.
    if (std::system("command -v convert >/dev/null 2>&1") != 0) {
        GYRE_MISSING_TOOL("ImageMagick's convert is not installed");
    }
    // One flat colour over the whole picture leaves no detail for lossy coding or reduced colour
    // resolution to blur, so a small tolerance is enough.
    const SampleRgb flat{200, 100, 50};
    const SampleImage image = MakeImage(24, 16, [&](int, int) { return flat; });
    ASSERT_TRUE(WriteByteFile(PathOf("flat.bmp"), EncodeBmp(image, {})));
    const std::string in = PathOf("flat.bmp");
    struct Case {
        const char* name;
        const char* options;
    };
    const Case cases[] = {
        {"baseline.jpg", "-quality 100"},
        {"progressive.jpg", "-quality 100 -interlace Plane"},
        {"cmyk.jpg", "-quality 100 -colorspace CMYK"},
        {"grey.jpg", "-quality 100 -colorspace Gray"},
        {"arithmetic.jpg", "-quality 100 -define jpeg:arithmetic-coding=true"},
    };
    for (const Case& c : cases) {
        const std::string out = PathOf(c.name);
        const std::string command =
            "convert '" + in + "' " + c.options + " '" + out + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) {
            continue; // a build of ImageMagick without that option
        }
        PictureFailure failure = PictureFailure::None;
        Picture* picture = PictureLoadPath(out.c_str(), &failure);
        ASSERT_NE(picture, nullptr) << c.name << ": " << PictureFailureText(failure);
        const SampleRgb centre = RenderUpright(picture).At(12, 8);
        PictureRelease(picture);
        if (std::string(c.name) == "grey.jpg") {
            // ImageMagick's grey of the colour: one value in all three channels.
            EXPECT_EQ(centre.red, centre.green) << c.name;
            EXPECT_EQ(centre.green, centre.blue) << c.name;
        } else {
            // The coding is lossy and the CMYK file goes through two colour conversions, so the
            // channels may be off by up to 6.
            EXPECT_LE(ChannelDistance(centre, flat), 6)
                << c.name << ": " << int(centre.red) << ", " << int(centre.green) << ", "
                << int(centre.blue);
        }
    }
}

TEST_F(PictureFiles, TallestPictureRendersEveryRowInPlace) {
    // The most rows a picture may have, at 1:1: the source row of each
    // destination row is exact at sizes far beyond what the screens use.
    const int height = 16384;
    // Red and blue together number the rows: row 1000 is 3 * 251 + 247, so red is 247 and blue 3.
    // No two of the 16384 rows are alike, and a render that is one row off shows at once. Green
    // holds the column.
    const SampleImage image = MakeImage(3, height, [](int x, int y) {
        const int i = y % 251;
        return SampleRgb{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(x),
                         static_cast<std::uint8_t>(y / 251)};
    });
    ASSERT_TRUE(WriteByteFile(PathOf("tall.bmp"), EncodeBmp(image, {24})));
    Picture* picture = PictureLoadPath(PathOf("tall.bmp").c_str());
    ASSERT_NE(picture, nullptr);
    const Rendered got = RenderUpright(picture);
    PictureRelease(picture);
    ASSERT_EQ(got.height, height);
    for (int y = 0; y < height; ++y) {
        // ASSERT, not EXPECT: one wrong row usually means thousands more.
        ASSERT_EQ(got.At(1, y), image.At(1, y)) << "row " << y;
    }
}

TEST_F(PictureFiles, RenderTakesAnySourceRectangleWithoutOverflow) {
    // Columns and rows of their own colour; a source rectangle anywhere, of
    // any size, maps into the picture or clamps to its edge.
    const SampleImage image = MakeImage(4, 2, [](int x, int y) {
        // The columns have red 50, 100, 150 and 200, the rows green 0 and 100, so one pixel's
        // colour tells which source pixel it came from.
        return SampleRgb{static_cast<std::uint8_t>(50 + x * 50), static_cast<std::uint8_t>(100 * y),
                         7};
    });
    ASSERT_TRUE(WriteByteFile(PathOf("small.bmp"), EncodeBmp(image, {})));
    Picture* picture = PictureLoadPath(PathOf("small.bmp").c_str());
    ASSERT_NE(picture, nullptr);
    const std::int32_t hmWidth = PictureWidthHimetric(picture);
    const std::int32_t hmHeight = PictureHeightHimetric(picture);
    struct Case {
        const char* what;
        // In the picture's own units, with y counted upwards from the bottom edge: hmHeight with
        // an extent of -1 lies in the top row, 0 with an extent of 1 in the bottom row.
        std::int32_t xSrc, ySrc, cxSrc, cySrc;
        int column; // every destination pixel shows this source column
        int row;    // and this source row (from the top)
    };
    const Case cases[] = {
        {"far left", INT32_MIN, hmHeight, 1, -1, 0, 0},
        {"far right", INT32_MAX, hmHeight, 1, -1, 3, 0},
        {"far below", 0, INT32_MIN, 1, 1, 0, 1},
        {"far above", 0, INT32_MAX, 1, 1, 0, 0},
        {"widest extent from the far left", INT32_MIN, 0, INT32_MAX, 1, 0, 1},
        {"most negative extent from the far right", INT32_MAX, 0, INT32_MIN, 1, 3, 1},
    };
    for (const Case& c : cases) {
        // The sums must be made in more than 32 bits. From INT32_MIN an extent of INT32_MAX ends
        // at -1, still left of the picture, so all five columns clamp to column 0. From INT32_MAX
        // an extent of INT32_MIN has covered four fifths at the last destination column, which is
        // still about 429 million units to the right, so column 3 shows.
        const Rendered got = RenderPicture(picture, 5, 3, c.xSrc, c.ySrc, c.cxSrc, c.cySrc);
        ASSERT_EQ(got.width, 5) << c.what;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                ASSERT_EQ(got.At(x, y), image.At(c.column, c.row))
                    << c.what << " at " << x << ", " << y;
            }
        }
    }
    // A destination of many pixels over the whole source: each quarter shows
    // its column.
    const Rendered wide = RenderPicture(picture, 4000, 1, 0, hmHeight, hmWidth, -hmHeight);
    // Each source column covers 1000 destination pixels. Steps of 37 land on 999, 1998 and 2997,
    // close before the three borders, where a rounding error would show first.
    for (int x = 0; x < 4000; x += 37) {
        ASSERT_EQ(wide.At(x, 0), image.At(x / 1000, 0)) << x;
    }
    PictureRelease(picture);
}

// Adds an OpenGL context to the temporary directory. The context is opened once for the whole
// suite and shared by its tests, while the surface belongs to one test.
class PictureSurface : public PictureFiles {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(OpenOffscreenGlContext(64, 64)); }
    static void TearDownTestSuite() { CloseOffscreenGlContext(); }
    // Runs after a failed assertion too, and before the suite closes the context, so the surface
    // is released while the context still exists.
    void TearDown() override { surface.Release(); }
    ImageSurface surface{};
};

// One surface is used for all the loads, so a refusal is also tried on a surface that has loaded a
// picture before. A null name is answered like a missing file, with NotFound.
TEST_F(PictureSurface, LoadFromFileTellsWhyAndNoneOnSuccess) {
    ASSERT_TRUE(WriteByteFile("good.bmp", EncodeBmp(MakeImage(2, 2,
                                                              [](int, int) {
                                                                  return SampleRgb{1, 2, 3};
                                                              }),
                                                    {})));
    ASSERT_TRUE(WriteByteFile("xpm.bmp", {'/', '*', ' ', 'X', 'P', 'M', ' ', '*', '/', '\n'}));
    PictureFailure failure = PictureFailure::Damaged;
    EXPECT_TRUE(surface.LoadFromFile("good.bmp", ColorKey{0, 0, 0}, &failure));
    EXPECT_EQ(failure, PictureFailure::None);
    EXPECT_FALSE(surface.LoadFromFile("xpm.bmp", ColorKey{0, 0, 0}, &failure));
    EXPECT_EQ(failure, PictureFailure::UnknownFormat);
    // The phrase has to read on after a colon and must not bring its own full stop, or this
    // sentence would come out wrong.
    EXPECT_EQ(std::string("Cannot load the picture \"xpm.bmp\": ") + PictureFailureText(failure) +
                  ".",
              "Cannot load the picture \"xpm.bmp\": not a BMP, PNG, JPEG or GIF file.");
    EXPECT_FALSE(surface.LoadFromFile("missing.bmp", ColorKey{0, 0, 0}, &failure));
    EXPECT_EQ(failure, PictureFailure::NotFound);
    EXPECT_FALSE(surface.LoadFromFile(nullptr, ColorKey{0, 0, 0}, &failure));
    EXPECT_EQ(failure, PictureFailure::NotFound);
    // Without a place for the reason it still loads and fails the same.
    EXPECT_TRUE(surface.LoadFromFile("good.bmp", ColorKey{0, 0, 0}));
    EXPECT_FALSE(surface.LoadFromFile("xpm.bmp", ColorKey{0, 0, 0}));
    // After the refusal just above, the surface holds no picture.
    EXPECT_EQ(surface.picture, nullptr);
}

TEST_F(PictureSurface, ValidPictureOf8192By8192StillLoads) {
    // One bit a pixel keeps the file at 8 MB; the size is what the check sees.
    const int side = 8192;
    Bytes bmp =
        EncodeBmp(MakeImage(8, 8,
                            [](int x, int y) {
                                // The first pixel is black, so black becomes palette entry 0 and
                                // white entry 1, which the fill byte below relies on.
                                return (x + y) % 2 ? SampleRgb{255, 255, 255} : SampleRgb{0, 0, 0};
                            }),
                  {1});
    // Stretch the 8 x 8 header to 8192 x 8192 and give it its rows.
    const std::uint32_t rowBytes = side / 8;
    for (int i = 0; i < 4; ++i) {
        // Width and height are at bytes 18 and 22 of the file, low byte first: 8192 is 00 20 00
        // 00. The size fields elsewhere in the header keep the values of the small picture.
        bmp[18 + i] = static_cast<std::uint8_t>((side >> (8 * i)) & 0xFF);
        bmp[22 + i] = static_cast<std::uint8_t>((side >> (8 * i)) & 0xFF);
    }
    const std::uint32_t offset = bmp[10] | bmp[11] << 8;
    // The old rows are cut off first, because resize fills only the bytes it adds. The offset is
    // 62: 14 and 40 header bytes and two palette entries of 4.
    bmp.resize(offset);
    bmp.resize(offset + static_cast<std::size_t>(rowBytes) * side, 0x0F); // 4 black, 4 white
    ASSERT_TRUE(WriteByteFile("big.bmp", bmp));
    PictureFailure failure = PictureFailure::Damaged;
    ASSERT_TRUE(surface.LoadFromFile("big.bmp", ColorKey{0, 0, 0}, &failure))
        << PictureFailureText(failure);
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    EXPECT_EQ(surface.imageWidth, side);
    EXPECT_EQ(surface.imageHeight, side);
    // The size of the picture and the size of the surface are separate: the second depends on the
    // largest texture this OpenGL driver takes, so the test asks for that limit instead of
    // assuming one.
    EXPECT_EQ(surface.width, FitTextureSide(side, max));
    EXPECT_EQ(surface.height, FitTextureSide(side, max));
    // Bytes of 0x0F: four pixels of palette entry 0 (black, keyed), four of 1.
    EXPECT_EQ(surface.pixels[3], 0);
    // At four bytes a pixel, pixel 4 begins at byte 16 and has its fourth byte at 19. It is the
    // first white one and must stay visible.
    EXPECT_EQ(surface.pixels[4 * 4], 255);
    EXPECT_EQ(surface.pixels[4 * 4 + 3], 255);
}

} // namespace
