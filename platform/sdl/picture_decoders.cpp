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

#include "platform/checks/outside_file.h"
#include "platform/checks/picture_checks.h"
#include "platform/picture.h"
#include "platform/raster/picture_memory.h"

namespace {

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

PictureFailure DecodeCompressed(const std::uint8_t* bytes, std::size_t size,
                                const PictureHeader& header, std::uint8_t* bgra) {
    switch (header.format) {
    case PictureFormat::Png:
        return DecodePng(bytes, size, header, bgra);
    case PictureFormat::Jpeg:
        return DecodeJpeg(bytes, size, header, bgra);
    case PictureFormat::Gif:
        return DecodeGif(bytes, size, header, bgra);
    case PictureFormat::Bmp:
        break;
    }
    return PictureFailure::UnknownFormat;
}

} // namespace

Picture* PictureLoadPath(const char* path, PictureFailure* failure) {
    return LoadPictureFile(path, DecodeCompressed, failure);
}
