// Picture files read whole, checked by platform/checks/ and decoded from
// memory by the reference library of each format, each through its own safe
// interface: libpng's simplified png_image API, libjpeg-turbo with an error
// manager that jumps back here, giflib with a memory reader, and our own BMP
// reader. No decoder guesses the format and none can read past the bytes it
// was given. Measured and rendered the way an OLE picture is.
#include <cstdio> // jpeglib.h needs FILE and size_t first

#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <gif_lib.h>
#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include "platform/canvas.h"
#include "platform/checks/bmp_pixels.h"
#include "platform/checks/outside_file.h"
#include "platform/checks/picture_checks.h"
#include "platform/picture.h"
#include "platform/sdl/canvas_records_sdl.h"

struct Picture {
    std::uint8_t* pixels; // width * height * 4: blue, green, red, 255; top row first
    std::int32_t width;
    std::int32_t height;
    std::int32_t hmWidth;
    std::int32_t hmHeight;
};

namespace {

constexpr int kHimetricPerInch = 2540;
constexpr int kScreenPixelsPerInch = 96;

std::size_t RowBytes(std::int32_t width) {
    return static_cast<std::size_t>(width) * 4u;
}

// --- PNG ---------------------------------------------------------------

// Linear light (0 to 65535) to 8 bits as libpng's own 8-bit output encodes
// it: the power law it stands in for sRGB with, so that a file of that gamma
// comes back as stored.
std::uint8_t SrgbOfLinear(std::uint32_t linear) {
    const double v = linear / 65535.0;
    return static_cast<std::uint8_t>(std::pow(v, 0.45455) * 255.0 + 0.5);
}

std::uint8_t EightBitsOf(std::uint32_t sixteen) {
    return static_cast<std::uint8_t>((sixteen * 255u + 32767u) / 65535u);
}

// 16-bit pictures come as premultiplied linear light, 8 bytes a pixel, and
// are packed in place into 8-bit blue, green, red, alpha. libpng's own
// 16-to-8-bit path mixes up the rows of interlaced pictures; its linear
// output does not. A file that names no colour space is taken by libpng to
// hold linear values; it holds what any viewer shows as stored values, so
// those are only scaled.
void PackLinearPixels(std::uint8_t* pixels, std::size_t count, bool colorSpaceGiven) {
    static std::uint8_t encoded[65536];
    static std::uint8_t scaled[65536];
    static bool tablesMade = false;
    if (!tablesMade) {
        for (std::uint32_t v = 0; v < 65536; ++v) {
            encoded[v] = SrgbOfLinear(v);
            scaled[v] = EightBitsOf(v);
        }
        tablesMade = true;
    }
    const std::uint8_t* table = colorSpaceGiven ? encoded : scaled;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint16_t wide[4];
        std::memcpy(wide, pixels + i * 8u, sizeof wide);
        const std::uint32_t alpha = wide[3];
        std::uint8_t* out = pixels + i * 4u;
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t straight =
                alpha == 0 ? 0 : (std::uint32_t{wide[c]} * 65535u + alpha / 2) / alpha;
            out[c] = table[straight > 65535u ? 65535u : straight];
        }
        out[3] = EightBitsOf(alpha);
    }
}

// Writes width * height pixels into bgra, which holds 8 bytes a pixel for a
// 16-bit picture (see PackLinearPixels) and 4 otherwise.
PictureFailure DecodePng(const std::uint8_t* bytes, std::size_t size, const PictureHeader& header,
                         std::uint8_t* bgra) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // On failure the simplified API has already released what it took.
    if (png_image_begin_read_from_memory(&image, bytes, size) == 0) {
        return PictureFailure::Damaged;
    }
    if (image.width != static_cast<png_uint_32>(header.width) ||
        image.height != static_cast<png_uint_32>(header.height)) {
        png_image_free(&image);
        return PictureFailure::Damaged;
    }
    // Eight bits a channel in sRGB, alpha not premultiplied: the colours as
    // the file stores them. Sixteen bits: linear, then packed as above.
    const bool wide = header.channelBits == 16;
    image.format = wide ? PNG_FORMAT_BGRA | PNG_FORMAT_FLAG_LINEAR : PNG_FORMAT_BGRA;
    // In components, four to a pixel: at most 131072.
    const auto stride = static_cast<png_int_32>(RowBytes(header.width));
    if (png_image_finish_read(&image, nullptr, bgra, stride, nullptr) == 0) {
        return PictureFailure::Damaged;
    }
    if (wide) {
        PackLinearPixels(
            bgra, static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height),
            header.colorSpaceGiven);
    }
    return PictureFailure::None;
}

// --- JPEG --------------------------------------------------------------

// More scans than any encoder writes; each one walks the whole picture, so
// a file of thousands of tiny scans would otherwise take minutes.
constexpr int kMaxJpegScans = 100;
// The decoder's own buffers (a progressive picture keeps every coefficient).
constexpr long kMaxJpegMemory = 512L << 20;

struct JpegErrors {
    jpeg_error_mgr manager; // first: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    PictureFailure failure;
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    errors->failure = cinfo->err->msg_code == JERR_OUT_OF_MEMORY ? PictureFailure::OutOfMemory
                                                                 : PictureFailure::Damaged;
    std::longjmp(errors->jump, 1);
}

// Warnings about missing or corrupt data would otherwise be painted over
// with grey; they refuse the picture instead. Trace messages say nothing.
void JpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) {
        return;
    }
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL: {
        auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
        errors->failure = PictureFailure::Damaged;
        std::longjmp(errors->jump, 1);
    }
    default:
        cinfo->err->num_warnings++;
        return;
    }
}

void JpegProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) {
        return;
    }
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
        errors->failure = PictureFailure::Damaged;
        std::longjmp(errors->jump, 1);
    }
}

// CMYK as Adobe writes it (inverted) or plain, turned into blue, green, red.
void CmykToBgra(std::uint8_t* pixels, std::size_t count, bool inverted) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* p = pixels + i * 4u;
        std::uint32_t ink[4];
        for (int c = 0; c < 4; ++c) {
            ink[c] = inverted ? p[c] : 255u - p[c];
        }
        const std::uint32_t k = ink[3];
        const auto channel = [k](std::uint32_t v) {
            return static_cast<std::uint8_t>((v * k + 127u) / 255u);
        };
        const std::uint8_t red = channel(ink[0]);
        const std::uint8_t green = channel(ink[1]);
        const std::uint8_t blue = channel(ink[2]);
        p[0] = blue;
        p[1] = green;
        p[2] = red;
        p[3] = 255;
    }
}

// Only plain records live in this frame: a longjmp from the library comes
// back to the setjmp below and skips nothing that needs destroying.
PictureFailure DecodeJpeg(const std::uint8_t* bytes, std::size_t size, const PictureHeader& header,
                          std::uint8_t* bgra) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&progress, 0, sizeof progress);
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFail;
    errors.manager.emit_message = JpegMessage;
    errors.failure = PictureFailure::Damaged;
    progress.progress_monitor = JpegProgress;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        return errors.failure;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    cinfo.mem->max_memory_to_use = kMaxJpegMemory;
    jpeg_mem_src(&cinfo, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width != static_cast<JDIMENSION>(header.width) ||
        cinfo.image_height != static_cast<JDIMENSION>(header.height)) {
        jpeg_destroy_decompress(&cinfo);
        return PictureFailure::Damaged;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height ||
        cinfo.output_components != 4) {
        jpeg_destroy_decompress(&cinfo);
        return PictureFailure::Damaged;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row =
            bgra + static_cast<std::size_t>(cinfo.output_scanline) * RowBytes(header.width);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            jpeg_destroy_decompress(&cinfo);
            return PictureFailure::Damaged;
        }
    }
    if (cmyk) {
        CmykToBgra(bgra,
                   static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height),
                   cinfo.saw_Adobe_marker != 0);
    }
    jpeg_destroy_decompress(&cinfo);
    return PictureFailure::None;
}

// --- GIF ---------------------------------------------------------------

struct GifSource {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t at;
};

// Gives what is left and no more: at the end giflib gets a short read and
// fails, it never waits.
int ReadGifBytes(GifFileType* gif, GifByteType* to, int wanted) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    if (wanted <= 0) {
        return 0;
    }
    const std::size_t left = source->size - source->at;
    const std::size_t n =
        static_cast<std::size_t>(wanted) < left ? static_cast<std::size_t>(wanted) : left;
    std::memcpy(to, source->bytes + source->at, n);
    source->at += n;
    return static_cast<int>(n);
}

// The first frame, at its own size; every index checked against its palette.
PictureFailure ReadFirstFrame(GifFileType* gif, const PictureHeader& header, std::uint8_t* bgra) {
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            return PictureFailure::Damaged;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
                return PictureFailure::Damaged;
            }
            while (block != nullptr) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
                    return PictureFailure::Damaged;
                }
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) {
            return PictureFailure::Damaged;
        }
        if (DGifGetImageDesc(gif) == GIF_ERROR) {
            return PictureFailure::Damaged;
        }
        const int width = gif->Image.Width;
        const int height = gif->Image.Height;
        if (width != header.width || height != header.height) {
            return PictureFailure::Damaged;
        }
        const ColorMapObject* map =
            gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap;
        if (map == nullptr || map->Colors == nullptr || map->ColorCount <= 0) {
            return PictureFailure::Damaged;
        }
        auto* line = static_cast<GifPixelType*>(std::malloc(static_cast<std::size_t>(width)));
        if (line == nullptr) {
            return PictureFailure::OutOfMemory;
        }
        // Interlaced rows come in four passes: every 8th from 0, every 8th
        // from 4, every 4th from 2, every 2nd from 1.
        const int starts[4] = {0, 4, 2, 1};
        const int steps[4] = {8, 8, 4, 2};
        const int passes = gif->Image.Interlace ? 4 : 1;
        PictureFailure failure = PictureFailure::None;
        for (int pass = 0; pass < passes && failure == PictureFailure::None; ++pass) {
            const int start = passes == 1 ? 0 : starts[pass];
            const int step = passes == 1 ? 1 : steps[pass];
            for (int y = start; y < height && failure == PictureFailure::None; y += step) {
                if (DGifGetLine(gif, line, width) == GIF_ERROR) {
                    failure = PictureFailure::Damaged;
                    break;
                }
                std::uint8_t* out = bgra + static_cast<std::size_t>(y) * RowBytes(width);
                for (int x = 0; x < width; ++x, out += 4) {
                    if (line[x] >= map->ColorCount) {
                        failure = PictureFailure::Damaged;
                        break;
                    }
                    const GifColorType& color = map->Colors[line[x]];
                    out[0] = color.Blue;
                    out[1] = color.Green;
                    out[2] = color.Red;
                    out[3] = 255;
                }
            }
        }
        std::free(line);
        return failure;
    }
}

PictureFailure DecodeGif(const std::uint8_t* bytes, std::size_t size, const PictureHeader& header,
                         std::uint8_t* bgra) {
    GifSource source{bytes, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, ReadGifBytes, &error);
    if (gif == nullptr) {
        return error == D_GIF_ERR_NOT_ENOUGH_MEM ? PictureFailure::OutOfMemory
                                                 : PictureFailure::Damaged;
    }
    const PictureFailure failure = ReadFirstFrame(gif, header, bgra);
    DGifCloseFile(gif, &error);
    return failure;
}

// --- the picture -------------------------------------------------------

PictureFailure Decode(const std::uint8_t* bytes, std::size_t size, const PictureHeader& header,
                      std::uint8_t* bgra) {
    switch (header.format) {
    case PictureFormat::Bmp: {
        BmpLayout layout{};
        const PictureFailure parsed = ParseBmpLayout(bytes, size, kPictureLimits, &layout);
        return parsed != PictureFailure::None ? parsed : DecodeBmp(bytes, size, layout, bgra);
    }
    case PictureFormat::Png:
        return DecodePng(bytes, size, header, bgra);
    case PictureFormat::Jpeg:
        return DecodeJpeg(bytes, size, header, bgra);
    case PictureFormat::Gif:
        return DecodeGif(bytes, size, header, bgra);
    }
    return PictureFailure::UnknownFormat;
}

Picture* DecodePicture(const std::uint8_t* bytes, std::size_t size, PictureFailure* failure) {
    PictureHeader header{};
    *failure = CheckPictureBytes(bytes, size, kPictureLimits, &header);
    if (*failure != PictureFailure::None) {
        return nullptr;
    }
    // At most 2^26 pixels of 4 bytes (8 while a 16-bit PNG is decoded): far
    // inside size_t.
    const std::size_t pixelBytes = RowBytes(header.width) * static_cast<std::size_t>(header.height);
    const std::size_t decodeBytes = header.channelBits == 16 ? pixelBytes * 2 : pixelBytes;
    auto* pixels = static_cast<std::uint8_t*>(std::malloc(decodeBytes));
    auto* picture = static_cast<Picture*>(std::calloc(1, sizeof(Picture)));
    if (pixels == nullptr || picture == nullptr) {
        std::free(pixels);
        std::free(picture);
        *failure = PictureFailure::OutOfMemory;
        return nullptr;
    }
    *failure = Decode(bytes, size, header, pixels);
    if (*failure != PictureFailure::None) {
        std::free(pixels);
        std::free(picture);
        return nullptr;
    }
    if (decodeBytes != pixelBytes) {
        // Giving back the upper half cannot fail in practice; keep it if it does.
        auto* smaller = static_cast<std::uint8_t*>(std::realloc(pixels, pixelBytes));
        pixels = smaller != nullptr ? smaller : pixels;
    }
    picture->pixels = pixels;
    picture->width = header.width;
    picture->height = header.height;
    picture->hmWidth = MulDivRound(header.width, kHimetricPerInch, kScreenPixelsPerInch);
    picture->hmHeight = MulDivRound(header.height, kHimetricPerInch, kScreenPixelsPerInch);
    return picture;
}

// The source pixel of a destination index along one axis: the centre of
// destination cell i of count maps into [from, from + extent) of the
// himetric source, that is pixel floor(position * pixels / hmSize), clamped
// to the picture. Exact for any 32-bit arguments without overflow: the
// position is split into a whole himetric part and a fraction in units of
// 1 / (2 * count), and only the whole part is multiplied by pixels.
long SourceIndex(long i, long count, std::int64_t from, std::int64_t extent, std::int64_t hmSize,
                 long pixels) {
    const std::int64_t twoCount = 2 * static_cast<std::int64_t>(count);          // at most 2^32
    const std::int64_t offset = (2 * static_cast<std::int64_t>(i) + 1) * extent; // below 2^63
    std::int64_t whole = offset / twoCount;
    std::int64_t fraction = offset % twoCount;
    if (fraction < 0) {
        fraction += twoCount;
        whole -= 1;
    }
    const std::int64_t position = from + whole; // the himetric unit the centre lies in
    if (position < 0) {
        return 0;
    }
    if (position >= hmSize) {
        return pixels - 1;
    }
    // position * pixels < 2^62; fraction * pixels < 2^63. The floor of the
    // fraction's share can stand in for it: hmSize divides whole numbers.
    const std::int64_t scaled = position * pixels + (fraction * pixels) / twoCount;
    const std::int64_t index = scaled / hmSize;
    return index >= pixels ? pixels - 1 : static_cast<long>(index);
}

} // namespace

Picture* PictureLoadPath(const char* path, PictureFailure* failure) {
    PictureFailure ignored = PictureFailure::None;
    PictureFailure* reason = failure != nullptr ? failure : &ignored;
    FileBytes file{nullptr, 0};
    *reason = ReadPictureFile(path, kPictureLimits, &file);
    if (*reason != PictureFailure::None) {
        return nullptr;
    }
    Picture* picture = DecodePicture(file.data, file.size, reason);
    ReleaseFileBytes(&file);
    return picture;
}

std::int32_t PictureWidthHimetric(const Picture* picture) {
    return picture != nullptr ? picture->hmWidth : 0;
}

std::int32_t PictureHeightHimetric(const Picture* picture) {
    return picture != nullptr ? picture->hmHeight : 0;
}

void PictureRender(Picture* picture, CanvasDC* dc, int x, int y, int cx, int cy, std::int32_t xSrc,
                   std::int32_t ySrc, std::int32_t cxSrc, std::int32_t cySrc) {
    if (picture == nullptr || dc == nullptr || dc->bitmap == nullptr || cx <= 0 || cy <= 0 ||
        cxSrc == 0 || cySrc == 0 || picture->hmWidth <= 0 || picture->hmHeight <= 0) {
        return;
    }
    CanvasBitmap* target = dc->bitmap;
    const long pw = picture->width;
    const long ph = picture->height;
    const std::size_t pitch = RowBytes(picture->width);
    const bool sameColumns = cx == pw && xSrc == 0 && cxSrc == picture->hmWidth;
    for (long j = 0; j < cy; ++j) {
        const long ty = static_cast<long>(y) + j;
        if (ty < 0 || ty >= target->height) {
            continue;
        }
        // Himetric y grows upwards from the picture's lower edge, pixel rows
        // downwards from its upper one.
        const long fromBottom = SourceIndex(j, cy, ySrc, cySrc, picture->hmHeight, ph);
        const std::size_t sourceRow = static_cast<std::size_t>(ph - 1 - fromBottom);
        const std::uint8_t* sourceLine = picture->pixels + sourceRow * pitch;
        if (sameColumns && x >= 0 && static_cast<long>(x) + cx <= target->width) {
            // Column for column, a word at a time: the fourth byte cleared.
            std::uint8_t* to = CanvasPixelAt(target, x, static_cast<int>(ty));
            for (long i = 0; i < cx; ++i) {
                std::uint32_t word = 0;
                std::memcpy(&word, sourceLine + i * 4, 4);
                word &= 0x00FFFFFFu;
                std::memcpy(to + i * 4, &word, 4);
            }
            continue;
        }
        for (long i = 0; i < cx; ++i) {
            const long tx = static_cast<long>(x) + i;
            if (tx < 0 || tx >= target->width) {
                continue;
            }
            const long column =
                sameColumns ? i : SourceIndex(i, cx, xSrc, cxSrc, picture->hmWidth, pw);
            const std::uint8_t* from = sourceLine + static_cast<std::size_t>(column) * 4u;
            std::uint8_t* to = CanvasPixelAt(target, static_cast<int>(tx), static_cast<int>(ty));
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 0;
        }
    }
}

void PictureRelease(Picture* picture) {
    if (picture == nullptr) {
        return;
    }
    std::free(picture->pixels);
    std::free(picture);
}
