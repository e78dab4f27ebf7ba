// Bytes through the game's own picture path: written to an in-memory file
// and opened by name like any picture in the game's folder, checked,
// decoded, rendered upright into a canvas bitmap and copied to a texture-
// sized buffer with the colour key, as ImageSurface::LoadFromFile does
// without GL. A crash, a sanitizer report, a leak, a timeout or an
// allocation over the fuzzer's bound is a finding.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/image_surface.h"
#include "platform/canvas.h"
#include "platform/checks/picture_checks.h"
#include "platform/picture.h"

namespace {

// The game's path keeps three 4-byte copies of every pixel (the picture, its
// canvas, the texture buffer); past a million pixels that would outgrow the
// fuzzer's 256 MB bound by itself. Bigger claims are still checked, with the
// game's limits, but not decoded: their decoders run the same code.
constexpr PictureLimits kFuzzLimits{kPictureLimits.maxSide, std::int64_t{1} << 20,
                                    kPictureLimits.maxFileBytes};
// llvmpipe's largest texture, as in the tests.
constexpr std::int32_t kMaxTextureSize = 16384;
constexpr ColorKey kKey{0, 0, 0};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "picture fuzzer: %s\n", what);
    std::abort();
}

void RenderLikeLoadFromFile(Picture* picture) {
    const std::int32_t hmWidth = PictureWidthHimetric(picture);
    const std::int32_t hmHeight = PictureHeightHimetric(picture);
    CanvasDC* dc = CanvasCreateMemoryDC();
    if (dc == nullptr) {
        return;
    }
    const std::int32_t imageWidth = MulDivRound(hmWidth, CanvasPixelsPerInchX(dc), 2540);
    const std::int32_t imageHeight = MulDivRound(hmHeight, CanvasPixelsPerInchY(dc), 2540);
    if (imageWidth <= 0 || imageHeight <= 0) {
        Fail("a loaded picture measures no pixels");
    }
    const std::int32_t width = FitTextureSide(imageWidth, kMaxTextureSize);
    const std::int32_t height = FitTextureSide(imageHeight, kMaxTextureSize);
    std::uint8_t* bits = nullptr;
    CanvasBitmap* canvas = CanvasCreateBitmap32(dc, imageWidth, imageHeight, &bits);
    std::uint8_t* texture =
        static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(width) * height, 4));
    if (canvas != nullptr && texture != nullptr) {
        CanvasSelectBitmap(dc, canvas);
        PictureRender(picture, dc, 0, 0, imageWidth, imageHeight, 0, hmHeight, hmWidth, -hmHeight);
        // A render scaled and shifted every way, as PictureRender allows.
        PictureRender(picture, dc, -7, 3, imageWidth / 3 + 1, imageHeight * 2, hmWidth / 5, 0,
                      -hmWidth, hmHeight / 2 + 1);
        const std::int32_t rows = imageHeight < height ? imageHeight : height;
        const std::int32_t columns = imageWidth < width ? imageWidth : width;
        for (std::int32_t r = 0; r < rows; ++r) {
            const std::uint8_t* from = bits + static_cast<std::size_t>(r) * imageWidth * 4u;
            std::uint8_t* to = texture + static_cast<std::size_t>(r) * width * 4u;
            for (std::int32_t c = 0; c < columns; ++c, from += 4, to += 4) {
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
                to[3] = to[0] == kKey.red && to[1] == kKey.green && to[2] == kKey.blue ? 0 : 255;
            }
        }
        CanvasSelectBitmap(dc, nullptr);
    }
    std::free(texture);
    CanvasDeleteBitmap(canvas);
    CanvasDeleteDC(dc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int file = -1;
    static char path[64];
    if (file < 0) {
        file = memfd_create("picture", MFD_CLOEXEC);
        if (file < 0) {
            Fail("no in-memory file");
        }
        std::snprintf(path, sizeof path, "/proc/self/fd/%d", file);
    }
    PictureHeader header{};
    if (CheckPictureBytes(data, size, kFuzzLimits, &header) == PictureFailure::TooManyPixels) {
        CheckPictureBytes(data, size, kPictureLimits, &header);
        return 0;
    }
    if (ftruncate(file, 0) != 0 ||
        (size > 0 && pwrite(file, data, size, 0) != static_cast<ssize_t>(size))) {
        Fail("cannot write the in-memory file");
    }
    PictureFailure failure = PictureFailure::None;
    Picture* picture = PictureLoadPath(path, &failure);
    if ((picture == nullptr) == (failure == PictureFailure::None)) {
        Fail("a load and its reason disagree");
    }
    if (picture == nullptr) {
        if (PictureFailureText(failure) == nullptr) {
            Fail("a reason without a text");
        }
        return 0;
    }
    RenderLikeLoadFromFile(picture);
    PictureRelease(picture);
    return 0;
}
