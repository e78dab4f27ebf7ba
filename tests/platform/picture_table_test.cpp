// The table of formats on Linux: every row shows the size and the pixels
// (by digest) it showed when the table was made. The Windows build's tests
// run the same files under Wine against what this build shows
// (platform/win32/tests/picture_table_win32_test.cpp).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

#include "tests/platform/picture_table.h"
#include "tests/platform/shown_pixels.h"
#include "tests/support/missing_tool.h"
#include "tests/support/test_files.h"

namespace {

// One known result, tied to a row by name alone, so renaming a sample means renaming it here too.
// Rows that carry the same picture share a digest across formats: bmp24.bmp and png_rgb8.png both
// have 0x2f18acc060cbc044, and im_jpeg_progressive.jpg has that of im_jpeg_444.jpg.
struct Expected {
    const char* name;
    // The size as shown, after any EXIF turn: jpeg_exif_1.jpg to jpeg_exif_4.jpg are 24 x 16,
    // while jpeg_exif_5.jpg to jpeg_exif_8.jpg lie on their side in the file and show as 16 x 24.
    int width;
    int height;
    // What DigestOf makes of the shown picture, not of the file's bytes, so a file may be encoded
    // differently and still match as long as it shows the same.
    std::uint64_t digest;
};

// clang-format off
const Expected kExpected[] = {
    {"bmp24.bmp", 13, 7, 0x2f18acc060cbc044ull},
    {"bmp24_top_down.bmp", 13, 7, 0x2f18acc060cbc044ull},
    {"bmp32.bmp", 13, 7, 0x2f18acc060cbc044ull},
    {"bmp32_bit_fields.bmp", 13, 7, 0x2f18acc060cbc044ull},
    {"bmp32_v5_bit_fields.bmp", 13, 7, 0x2f18acc060cbc044ull},
    {"bmp16_555.bmp", 7, 3, 0x3d4e086cb7052010ull},
    {"bmp16_565_bit_fields.bmp", 7, 3, 0xeb74c37bd18a5620ull},
    {"bmp8.bmp", 11, 6, 0xd1ef93339b2e9635ull},
    {"bmp8_short_palette.bmp", 11, 6, 0x5275ad7c6705c193ull},
    {"bmp8_palette_of_300.bmp", 11, 6, 0xd1ef93339b2e9635ull},
    {"bmp8_top_down.bmp", 11, 6, 0x2b67f3d41221ae49ull},
    {"bmp4.bmp", 11, 6, 0x77bf49ec214b79c5ull},
    {"bmp1.bmp", 11, 6, 0x4b6c19dd0d98daedull},
    {"bmp8_core_header.bmp", 11, 6, 0x44810e1d4cc54fedull},
    {"bmp24_core_header.bmp", 13, 7, 0x2f18acc060cbc044ull},
    {"bmp_rle8.bmp", 23, 5, 0x181a2c91c7af7eaeull},
    {"bmp_rle4.bmp", 23, 5, 0x181a2c91c7af7eaeull},
    {"png_rgb8.png", 13, 7, 0x2f18acc060cbc044ull},
    {"png_rgb16.png", 13, 7, 0x2f18acc060cbc044ull},
    {"png_rgb8_interlaced.png", 13, 7, 0x2f18acc060cbc044ull},
    {"png_rgb16_interlaced.png", 13, 7, 0x2f18acc060cbc044ull},
    {"png_palette8.png", 11, 6, 0xd1ef93339b2e9635ull},
    {"png_palette4.png", 11, 6, 0x77bf49ec214b79c5ull},
    {"png_palette1_interlaced.png", 11, 6, 0x4b6c19dd0d98daedull},
    {"png_grey8.png", 9, 5, 0x757106a1dee17f88ull},
    {"png_grey1.png", 10, 4, 0x0c56b8a218a13f7bull},
    {"png_grey2.png", 10, 4, 0x41f6e124328ec943ull},
    {"png_grey4_interlaced.png", 10, 4, 0xa430aa135b8dec9full},
    {"png_grey16.png", 9, 5, 0x757106a1dee17f88ull},
    {"png_rgba8.png", 13, 7, 0x2f18acc060cbc044ull},
    {"png_grey_alpha8.png", 9, 5, 0x757106a1dee17f88ull},
    {"png_rgba16.png", 13, 7, 0x2f18acc060cbc044ull},
    {"png_rgba8_alpha_steps.png", 13, 7, 0x35f968f846082d11ull},
    {"png_rgba16_alpha_steps.png", 13, 7, 0x35f968f846082d11ull},
    {"png_grey_alpha8_steps.png", 9, 5, 0x1797c510336575d9ull},
    {"png_rgba16_alpha_at_half.png", 13, 7, 0x35f968f846082d11ull},
    {"png_grey_alpha16_alpha_at_half.png", 9, 5, 0x1797c510336575d9ull},
    {"png_rgb8_trns.png", 11, 6, 0xa4e1bfdc0aead600ull},
    {"png_rgb16_trns.png", 11, 6, 0xa4e1bfdc0aead600ull},
    {"png_rgb16_trns_one_off.png", 11, 6, 0xd248c78331c9494cull},
    {"png_grey2_trns.png", 10, 4, 0xcfc5b723bf5eee3bull},
    {"png_grey2_trns_largest.png", 10, 4, 0x0c1ee2e2cfa267cbull},
    {"png_rgb8_trns_white.png", 6, 3, 0x39a7978c7b8f8e50ull},
    {"png_grey8_trns.png", 9, 5, 0x41a397bf69390a73ull},
    {"png_palette8_trns.png", 11, 6, 0x47e4cd2964b69cd9ull},
    {"png_gamma_1_0.png", 13, 7, 0x2f18acc060cbc044ull},
    {"png_gamma_0_25_rgb16.png", 13, 7, 0x2f18acc060cbc044ull},
    {"png_srgb.png", 13, 7, 0x2f18acc060cbc044ull},
    {"gif.gif", 11, 6, 0xd1ef93339b2e9635ull},
    {"gif_interlaced.gif", 11, 6, 0xcd2497a35ceabcc1ull},
    {"gif_local_table.gif", 11, 6, 0xd248c78331c9494cull},
    {"gif_transparent.gif", 11, 6, 0x5e7b2094926a4f6dull},
    {"gif_two_colours.gif", 11, 6, 0x4b6c19dd0d98daedull},
    {"gif_wide_codes.gif", 11, 6, 0x83b0dfce6e713088ull},
    {"gif_animated.gif", 11, 6, 0x2b03fd168bd3eef1ull},
    {"gif_smaller_first_frame.gif", 48, 32, 0xd4c0af1358aea26aull},
    {"gif_frame_past_screen.gif", 11, 6, 0x5275ad7c6705c193ull},
    {"gif_smaller_frame_transparent.gif", 48, 32, 0x3984859aa6e636f1ull},
    {"gif_interlaced_tall.gif", 3, 19, 0x73eb1796a2e3665cull},
    {"jpeg_grey.jpg", 24, 16, 0x7eeb9e333a8bfdedull},
    {"jpeg_colour.jpg", 32, 24, 0x3adf052cb5c3a69dull},
    {"jpeg_odd_size.jpg", 21, 13, 0x98a1ce9883d95957ull},
    {"jpeg_restarts.jpg", 40, 16, 0xfdf58fcbe773981dull},
    {"jpeg_exif_1.jpg", 24, 16, 0xe0594db2d7eb5cedull},
    {"jpeg_exif_2.jpg", 24, 16, 0xfcf054e7036f52edull},
    {"jpeg_exif_3.jpg", 24, 16, 0x1f9af4e6d2a352edull},
    {"jpeg_exif_4.jpg", 24, 16, 0x9eed1825d8a75cedull},
    {"jpeg_exif_5.jpg", 16, 24, 0xbe98a4ab0377ea6dull},
    {"jpeg_exif_6.jpg", 16, 24, 0x3df6e51471af2e6dull},
    {"jpeg_exif_7.jpg", 16, 24, 0xba009e88d581186dull},
    {"jpeg_exif_8.jpg", 16, 24, 0x6ad8d4024d4e5c6dull},
    {"im_png_rgb.png", 40, 28, 0x32a1ddae59421061ull},
    {"im_png_rgb16_interlaced.png", 40, 28, 0x32a1ddae59421061ull},
    {"im_png_grey.png", 40, 28, 0x90696b4feb9753adull},
    {"im_png_palette.png", 36, 20, 0x39b012b9b946eed5ull},
    {"im_png_alpha_ramp.png", 40, 28, 0x1c8c9403ededde15ull},
    {"im_bmp_rle8.bmp", 36, 20, 0x39b012b9b946eed5ull},
    {"im_bmp32_clear_alpha.bmp", 40, 28, 0x32a1ddae59421061ull},
    {"im_gif.gif", 36, 20, 0x39b012b9b946eed5ull},
    {"im_gif_interlaced.gif", 36, 20, 0x39b012b9b946eed5ull},
    {"im_gif_transparent.gif", 36, 20, 0x88b1e1955a943895ull},
    {"im_gif_animated.gif", 36, 20, 0x39b012b9b946eed5ull},
    {"im_jpeg_444.jpg", 40, 28, 0x15852f5c8bf6c5caull},
    {"im_jpeg_422.jpg", 40, 28, 0xd27b0a376c15d0b8ull},
    {"im_jpeg_420.jpg", 40, 28, 0xe4b7c28cb4712d47ull},
    {"im_jpeg_411.jpg", 40, 28, 0x6afb2f0ee9321811ull},
    {"im_jpeg_410.jpg", 40, 28, 0x17af24addc84bafdull},
    {"im_jpeg_420_progressive.jpg", 40, 28, 0xe4b7c28cb4712d47ull},
    {"im_jpeg_progressive.jpg", 40, 28, 0x15852f5c8bf6c5caull},
    {"im_jpeg_grey.jpg", 40, 28, 0x112da62f2558a144ull},
    {"im_jpeg_cmyk.jpg", 40, 28, 0x5d4f487b65fcf013ull},
    {"im_jpeg_restarts.jpg", 40, 28, 0x15852f5c8bf6c5caull},
    {"im_jpeg_420_exif_6.jpg", 28, 40, 0xabb26b9be127d383ull},
    {"im_jpeg_progressive_exif_8.jpg", 28, 40, 0xee422192c0bee366ull},
};
// clang-format on

const Expected* Find(const std::string& name) {
    // The comparison is by content, since one side is a std::string. The first match wins, so a
    // name entered twice would leave the second entry unused.
    for (const Expected& e : kExpected) {
        if (name == e.name) {
            return &e;
        }
    }
    return nullptr;
}

// Checks the table both ways: each row made must have an expected entry, and each entry must have
// had a row, except for ImageMagick's when it could not deliver. Size and digest are checked with
// EXPECT, so one run lists every row that changed instead of stopping at the first.
TEST(PictureTable, EveryRowShowsItsSizeAndPixels) {
    ScopedTempDirectory dir;
    ASSERT_TRUE(dir.ok());
    std::string why;
    // The same folder serves as ImageMagick's scratch and as the place the rows are loaded from.
    // The rows hold their bytes in memory by the time this returns, so writing over its files
    // below loses nothing.
    const std::vector<PictureTableRow> rows = PictureTableRows(dir.path(), &why);
    std::vector<std::string> seen;
    for (const PictureTableRow& row : rows) {
        const std::string path = dir.path() + "/" + row.name;
        // The loader takes a path, so the bytes go to disk under the row's own name, extension
        // included. Without the file nothing can be loaded, hence an ASSERT here.
        ASSERT_TRUE(WriteByteFile(path, row.bytes)) << path;
        const ShownPixels shown = LoadShownPixels(path);
        EXPECT_EQ(shown.failure, PictureFailure::None) << row.name;
        char line[160];
        // Laid out as a line of kExpected, ready to be pasted in when a change of pixels is
        // intended. The 016 keeps leading zeros, so png_grey1.png prints as 0x0c56b8a218a13f7b
        // with all its 16 digits.
        std::snprintf(line, sizeof line, "    {\"%s\", %d, %d, 0x%016" PRIx64 "ull},",
                      row.name.c_str(), shown.width, shown.height, DigestOf(shown));
        const Expected* expected = Find(row.name);
        // A new sample has nothing to be compared with, so it fails with the line to add, and the
        // loop goes on to the other rows.
        if (expected == nullptr) {
            ADD_FAILURE() << "a row the table does not know:\n" << line;
            continue;
        }
        // Noted before the comparisons, so a row that shows wrong pixels is not reported a second
        // time as missing.
        seen.push_back(row.name);
        EXPECT_EQ(shown.width, expected->width) << row.name;
        EXPECT_EQ(shown.height, expected->height) << row.name;
        // The digest covers the size too, so a wrong size fails here as well as above.
        EXPECT_EQ(DigestOf(shown), expected->digest) << row.name << " now shows\n" << line;
    }
    for (const Expected& e : kExpected) {
        const std::string name = e.name;
        // With a start position of 0, rfind can match only at the beginning, which makes this a
        // test for the prefix.
        const bool magick = name.rfind("im_", 0) == 0;
        // A missing row is excused only if it is ImageMagick's and why gives a reason. If convert
        // fails on im_gif.gif, that entry and the im_ entries after it are let off, while a
        // missing gif.gif still fails.
        if (std::find(seen.begin(), seen.end(), name) == seen.end() && !(magick && !why.empty())) {
            ADD_FAILURE() << "no row made for " << name;
        }
    }
    if (!why.empty()) {
        // Comes last, so the rows that could be made have been compared before the missing tool is
        // reported.
        GYRE_MISSING_TOOL(why << ": ImageMagick's rows were not checked");
    }
}

} // namespace
