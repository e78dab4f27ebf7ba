/*
 * Builds the table's rows in two stages: the tests' own encoded samples first, then, where a
 * convert command is found, the files it makes from two pictures drawn here. Both source pictures
 * are written to the scratch folder before the first command runs, and the EXIF rows come last
 * because they read back JPEGs the commands left there. A failure on the way returns the rows
 * gathered so far, with the reason in the caller's string.
 */
#include "tests/platform/picture_table.h"

#include <cstdlib>

namespace {

// The length test keeps size() - 4 from wrapping round on a short name.
bool IsJpeg(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
}

// A photo-like picture of smooth ramps (two JPEG decoders part most where
// colour changes sharply), and a flat one
// of few colours that a GIF or a palette holds exactly.
SampleImage Photo() {
    // Each channel stays within a byte, so no ramp wraps into a hard edge: red ends at 39 * 6 =
    // 234, green at 40 + 27 * 7 = 229, and blue falls to 220 - 78 - 81 = 61.
    return MakeImage(40, 28, [](int x, int y) {
        return SampleRgb{static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(40 + y * 7),
                         static_cast<std::uint8_t>(220 - x * 2 - y * 3)};
    });
}

SampleImage Flat() {
    return MakeImage(36, 20, [](int x, int y) {
        // Cells are 6 wide and 4 high, six to a band, and the 12 colours repeat every two bands: x
        // = 30, y = 8 gives 5 + 12 = 17, which is colour 5 again.
        const int i = (x / 6 + (y / 4) * 6) % 12;
        // The im_gif_transparent.gif command names colour 5 by value, so a change to these
        // formulas must be carried over there. Its blue is 5 * 97 = 485, less 256, or 229.
        return SampleRgb{static_cast<std::uint8_t>(i * 21), static_cast<std::uint8_t>(255 - i * 17),
                         static_cast<std::uint8_t>((i * 97) % 256)};
    });
}

// The name must be the file the command writes, since it is what is read back as well as the row's
// name.
struct MagickRow {
    const char* name;
    const char* command; // run in the scratch folder on photo.bmp and flat.bmp
};

// Flat() colour 5 is (105, 170, 229).
const MagickRow kMagickRows[] = {
    {"im_png_rgb.png", "convert photo.bmp PNG24:im_png_rgb.png"},
    {"im_png_rgb16_interlaced.png",
     "convert photo.bmp -depth 16 -interlace PNG PNG48:im_png_rgb16_interlaced.png"},
    {"im_png_grey.png", "convert photo.bmp -colorspace Gray -depth 8 PNG:im_png_grey.png"},
    {"im_png_palette.png", "convert flat.bmp PNG8:im_png_palette.png"},
    {"im_png_alpha_ramp.png",
     "convert photo.bmp -alpha set -channel A -fx 'i/w' +channel PNG32:im_png_alpha_ramp.png"},
    {"im_bmp_rle8.bmp", "convert flat.bmp -type Palette -compress RLE BMP3:im_bmp_rle8.bmp"},
    {"im_bmp32_clear_alpha.bmp", "convert photo.bmp -alpha set -channel A -evaluate set 0 +channel "
                                 "BMP:im_bmp32_clear_alpha.bmp"},
    {"im_gif.gif", "convert flat.bmp im_gif.gif"},
    {"im_gif_interlaced.gif", "convert flat.bmp -interlace GIF im_gif_interlaced.gif"},
    {"im_gif_transparent.gif", "convert flat.bmp -transparent 'rgb(105,170,229)' "
                               "im_gif_transparent.gif"},
    {"im_gif_animated.gif", "convert -delay 10 flat.bmp photo.bmp im_gif_animated.gif"},
    {"im_jpeg_444.jpg", "convert photo.bmp -quality 90 -sampling-factor 1x1 im_jpeg_444.jpg"},
    {"im_jpeg_422.jpg", "convert photo.bmp -quality 90 -sampling-factor 2x1 im_jpeg_422.jpg"},
    {"im_jpeg_420.jpg", "convert photo.bmp -quality 90 -sampling-factor 2x2 im_jpeg_420.jpg"},
    {"im_jpeg_411.jpg", "convert photo.bmp -quality 90 -sampling-factor 4x1 im_jpeg_411.jpg"},
    {"im_jpeg_410.jpg", "convert photo.bmp -quality 90 -sampling-factor 4x2 im_jpeg_410.jpg"},
    {"im_jpeg_420_progressive.jpg", "convert photo.bmp -quality 90 -sampling-factor 2x2 "
                                    "-interlace Plane im_jpeg_420_progressive.jpg"},
    {"im_jpeg_progressive.jpg", "convert photo.bmp -quality 90 -interlace Plane "
                                "im_jpeg_progressive.jpg"},
    {"im_jpeg_grey.jpg", "convert photo.bmp -quality 90 -colorspace Gray im_jpeg_grey.jpg"},
    {"im_jpeg_cmyk.jpg", "convert photo.bmp -quality 90 -colorspace CMYK im_jpeg_cmyk.jpg"},
    {"im_jpeg_restarts.jpg", "convert photo.bmp -quality 90 -define jpeg:restart-interval=2 "
                             "im_jpeg_restarts.jpg"},
};

} // namespace

std::vector<PictureTableRow> PictureTableRows(const std::string& scratch, std::string* why) {
    std::vector<PictureTableRow> rows;
    for (const PictureSample& sample : PictureSamples()) {
        rows.push_back({sample.name, sample.bytes, IsJpeg(sample.name)});
    }
    why->clear();
    if (std::system("command -v convert >/dev/null 2>&1") != 0) {
        *why = "ImageMagick's convert is not installed";
        return rows;
    }
    if (!WriteByteFile(scratch + "/photo.bmp", EncodeBmp(Photo(), {})) ||
        !WriteByteFile(scratch + "/flat.bmp", EncodeBmp(Flat(), {}))) {
        *why = "cannot write ImageMagick's sources in " + scratch;
        return rows;
    }
    for (const MagickRow& row : kMagickRows) {
        // The cd holds for this one shell only, so the commands can use bare file names while the
        // test process stays in its own folder.
        const std::string command = "cd '" + scratch + "' && " + row.command + " 2>/dev/null";
        // A failed command gives empty bytes, so one check covers it and an empty file.
        const Bytes bytes =
            std::system(command.c_str()) == 0 ? ReadByteFile(scratch + "/" + row.name) : Bytes{};
        if (bytes.empty()) {
            *why = std::string("ImageMagick could not write ") + row.name;
            return rows;
        }
        rows.push_back({row.name, bytes, IsJpeg(row.name)});
    }
    // Orientation on files of a real encoder, subsampled and progressive.
    for (const auto& turned : {std::pair<const char*, int>{"im_jpeg_420.jpg", 6},
                               std::pair<const char*, int>{"im_jpeg_progressive.jpg", 8}}) {
        const Bytes bytes = ReadByteFile(scratch + "/" + turned.first);
        const std::string base(turned.first);
        // im_jpeg_420.jpg with orientation 6 becomes im_jpeg_420_exif_6.jpg, the name the table of
        // expected values looks up.
        rows.push_back(
            {base.substr(0, base.size() - 4) + "_exif_" + std::to_string(turned.second) + ".jpg",
             WithExifOrientation(bytes, turned.second, true), true});
    }
    return rows;
}
