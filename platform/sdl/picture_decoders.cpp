// Picture files read whole, checked by platform/checks/ and decoded from
// memory by the reference library of each format, each through its own safe
// interface: libpng reading through our own byte source, libjpeg-turbo with an error
// manager that jumps back here, giflib with a memory reader, and our own BMP
// reader. No decoder guesses the format and none can read past the bytes it
// was given; platform/checks/ makes the decoded raster the picture shown.
#include <cstdio> // jpeglib.h needs FILE and size_t first

#include <csetjmp>
#include <cstring>
#include <gif_lib.h>
#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include "platform/checks/outside_file.h"
#include "platform/checks/picture_checks.h"
#include "platform/checks/refusal.h"
#include "platform/picture.h"
#include "platform/raster/picture_memory.h"

namespace {

// --- PNG ---------------------------------------------------------------

struct PngSource {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t at;
};

// A failing read or a damaged chunk comes back to the setjmp of DecodePng,
// with libpng's own words for what it found.
[[noreturn]] void PngFail(png_structp png, png_const_charp message) {
    Refuse(PictureFailure::Damaged, "its PNG data does not decode (libpng: %s)", message);
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void ReadPngBytes(png_structp png, png_bytep to, png_size_t wanted) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (wanted > source->size - source->at) {
        png_error(png, "truncated");
    }
    std::memcpy(to, source->bytes + source->at, wanted);
    source->at += wanted;
}

bool LittleEndian() {
    const std::uint16_t one = 1;
    std::uint8_t first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

// The samples as stored, every kind widened to four channels: 8-bit files
// as blue, green, red, alpha; 16-bit ones as red, green, blue, alpha in the
// machine's order. No gamma: a file's gAMA, sRGB or iCCP changes nothing,
// as in game engines and the Windows decoder. Only plain records and the
// libpng handles, which the jump does not skip, live in this frame.
PictureFailure DecodePng(const std::uint8_t* bytes, std::size_t size, const PictureHeader& header,
                         std::uint8_t* raster) {
    PngSource source{bytes, size, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarning);
    if (png == nullptr) {
        return PictureFailure::OutOfMemory;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return PictureFailure::OutOfMemory;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PictureFailure::Damaged;
    }
    png_set_read_fn(png, &source, ReadPngBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (width != static_cast<png_uint_32>(header.width) ||
        height != static_cast<png_uint_32>(header.height)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Refuse(PictureFailure::Damaged, "its PNG decoder reads %u x %u pixels, not %d x %d",
                      static_cast<unsigned>(width), static_cast<unsigned>(height), header.width,
                      header.height);
    }
    const bool wide = depth == 16;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
        // A palette's alphas; a grey or RGB file's tRNS colour is keyed by
        // the picture rules.
        if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
            png_set_tRNS_to_alpha(png);
        }
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    const bool hasAlpha =
        (colorType & PNG_COLOR_MASK_ALPHA) != 0 ||
        (colorType == PNG_COLOR_TYPE_PALETTE && png_get_valid(png, info, PNG_INFO_tRNS) != 0);
    if (!hasAlpha) {
        png_set_add_alpha(png, wide ? 0xFFFF : 0xFF, PNG_FILLER_AFTER);
    }
    if (wide) {
        if (LittleEndian()) {
            png_set_swap(png);
        }
    } else {
        png_set_bgr(png);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * (wide ? 8u : 4u);
    if (png_get_rowbytes(png, info) != rowBytes) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Refuse(PictureFailure::Damaged, "its PNG rows decode to %u bytes, not %u",
                      static_cast<unsigned>(png_get_rowbytes(png, info)),
                      static_cast<unsigned>(rowBytes));
    }
    // Each pass of an interlaced file fills in more pixels of the same rows.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, raster + static_cast<std::size_t>(y) * rowBytes, nullptr);
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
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

// libjpeg's own words for what it found.
void RefuseJpeg(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    Refuse(PictureFailure::Damaged, "its JPEG data does not decode (libjpeg: %s)", message);
}

[[noreturn]] void JpegFail(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    errors->failure = cinfo->err->msg_code == JERR_OUT_OF_MEMORY ? PictureFailure::OutOfMemory
                                                                 : PictureFailure::Damaged;
    if (errors->failure == PictureFailure::Damaged) {
        RefuseJpeg(cinfo);
    }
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
        RefuseJpeg(cinfo);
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
        errors->failure =
            Refuse(PictureFailure::Damaged, "its JPEG has more than %d scans", kMaxJpegScans);
        std::longjmp(errors->jump, 1);
    }
}

// Only plain records live in this frame: a longjmp from the library comes
// back to the setjmp below and skips nothing that needs destroying.
PictureFailure DecodeJpeg(const std::uint8_t* bytes, std::size_t size, const PictureHeader& header,
                          std::uint8_t* bgra, bool* cmykOut, bool* invertedInk) {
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
        const unsigned width = cinfo.image_width;
        const unsigned height = cinfo.image_height;
        jpeg_destroy_decompress(&cinfo);
        return Refuse(PictureFailure::Damaged, "its JPEG decoder reads %u x %u pixels, not %d x %d",
                      width, height, header.width, header.height);
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height ||
        cinfo.output_components != 4) {
        jpeg_destroy_decompress(&cinfo);
        return Refuse(PictureFailure::Damaged,
                      "its JPEG decoder gives another size or number of channels than asked");
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row =
            bgra + static_cast<std::size_t>(cinfo.output_scanline) * RowBytes(header.width);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            const unsigned at = cinfo.output_scanline;
            jpeg_destroy_decompress(&cinfo);
            return Refuse(PictureFailure::Damaged, "its JPEG data stops at row %u", at);
        }
    }
    // Adobe's files hold the inks inverted, and libjpeg hands them over so.
    *cmykOut = cmyk;
    *invertedInk = cmyk && cinfo.saw_Adobe_marker != 0;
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

// giflib's own words for what it found.
PictureFailure RefuseGif(int error) {
    const char* words = GifErrorString(error);
    return Refuse(PictureFailure::Damaged, "its GIF data does not decode (giflib: %s)",
                  words != nullptr ? words : "no reason given");
}

// The first frame's indices, at its own size, rows in order.
PictureFailure ReadFirstFrame(GifFileType* gif, const PictureHeader& header,
                              std::uint8_t* indices) {
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            return RefuseGif(gif->Error);
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
                return RefuseGif(gif->Error);
            }
            while (block != nullptr) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
                    return RefuseGif(gif->Error);
                }
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) {
            return Refuse(PictureFailure::Damaged, "its GIF decoder finds no frame in it");
        }
        if (DGifGetImageDesc(gif) == GIF_ERROR) {
            return RefuseGif(gif->Error);
        }
        const int width = gif->Image.Width;
        const int height = gif->Image.Height;
        if (width != header.width || height != header.height) {
            return Refuse(PictureFailure::Damaged,
                          "its GIF decoder reads a frame of %d x %d pixels, not %d x %d", width,
                          height, header.width, header.height);
        }
        // Interlaced rows come in four passes: every 8th from 0, every 8th
        // from 4, every 4th from 2, every 2nd from 1.
        const int starts[4] = {0, 4, 2, 1};
        const int steps[4] = {8, 8, 4, 2};
        const int passes = gif->Image.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int start = passes == 1 ? 0 : starts[pass];
            const int step = passes == 1 ? 1 : steps[pass];
            for (int y = start; y < height; y += step) {
                if (DGifGetLine(gif, indices + static_cast<std::size_t>(y) * width, width) ==
                    GIF_ERROR) {
                    return RefuseGif(gif->Error);
                }
            }
        }
        return PictureFailure::None;
    }
}

PictureFailure DecodeGifFrame(const std::uint8_t* bytes, std::size_t size,
                              const PictureHeader& header, std::uint8_t* indices) {
    GifSource source{bytes, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, ReadGifBytes, &error);
    if (gif == nullptr) {
        return error == D_GIF_ERR_NOT_ENOUGH_MEM ? PictureFailure::OutOfMemory : RefuseGif(error);
    }
    const PictureFailure failure = ReadFirstFrame(gif, header, indices);
    DGifCloseFile(gif, &error);
    return failure;
}

constexpr PictureDecoders kDecoders{DecodePng, DecodeJpeg, DecodeGifFrame};

} // namespace

Picture* PictureLoadPath(const char* path, PictureFailure* failure) {
    return LoadPictureFile(path, kDecoders, failure);
}
