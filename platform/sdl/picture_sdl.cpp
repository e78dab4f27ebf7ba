// Picture files decoded by SDL2_image and converted to one 32-bit layout,
// measured and rendered the way an OLE picture is.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "platform/canvas.h"
#include "platform/picture.h"
#include "platform/sdl/canvas_records_sdl.h"

struct Picture {
    SDL_Surface* surface; // ARGB8888: bytes blue, green, red, alpha
    std::int32_t hmWidth;
    std::int32_t hmHeight;
};

namespace {

constexpr int kHimetricPerInch = 2540;
constexpr int kScreenPixelsPerInch = 96;

// The source pixel of a destination index along one axis: the centre of
// destination cell i of count maps into [from, from + extent) of the source.
long SourceIndex(long i, long count, std::int64_t from, std::int64_t extent, std::int64_t hmSize,
                 long pixels) {
    // Himetric position of the centre, times 2 * count to stay in integers.
    const std::int64_t position2n = from * 2 * count + (2 * i + 1) * extent;
    const std::int64_t scaled = position2n * pixels;
    const std::int64_t divisor = 2 * count * hmSize;
    std::int64_t index = scaled >= 0 ? scaled / divisor : -((-scaled + divisor - 1) / divisor);
    if (index < 0) {
        index = 0;
    }
    if (index >= pixels) {
        index = pixels - 1;
    }
    return static_cast<long>(index);
}

} // namespace

Picture* PictureLoadPath(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    // IMG_Load reads only local files; a name such as "http://..." is just a
    // file that does not exist.
    SDL_Surface* decoded = IMG_Load(path);
    if (decoded == nullptr) {
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (converted == nullptr) {
        return nullptr;
    }
    Picture* picture = static_cast<Picture*>(std::calloc(1, sizeof(Picture)));
    if (picture == nullptr) {
        SDL_FreeSurface(converted);
        return nullptr;
    }
    picture->surface = converted;
    picture->hmWidth = MulDivRound(converted->w, kHimetricPerInch, kScreenPixelsPerInch);
    picture->hmHeight = MulDivRound(converted->h, kHimetricPerInch, kScreenPixelsPerInch);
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
    const SDL_Surface* source = picture->surface;
    const long pw = source->w;
    const long ph = source->h;
    for (long j = 0; j < cy; ++j) {
        const long ty = static_cast<long>(y) + j;
        if (ty < 0 || ty >= target->height) {
            continue;
        }
        // Himetric y grows upwards from the picture's lower edge, pixel rows
        // downwards from its upper one.
        const long fromBottom = SourceIndex(j, cy, ySrc, cySrc, picture->hmHeight, ph);
        const long sourceRow = ph - 1 - fromBottom;
        const std::uint8_t* sourceLine =
            static_cast<const std::uint8_t*>(source->pixels) + sourceRow * source->pitch;
        const bool sameColumns = cx == pw && xSrc == 0 && cxSrc == picture->hmWidth;
        for (long i = 0; i < cx; ++i) {
            const long tx = static_cast<long>(x) + i;
            if (tx < 0 || tx >= target->width) {
                continue;
            }
            const long column =
                sameColumns ? i : SourceIndex(i, cx, xSrc, cxSrc, picture->hmWidth, pw);
            const std::uint8_t* from = sourceLine + column * 4;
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
    SDL_FreeSurface(picture->surface);
    std::free(picture);
}
