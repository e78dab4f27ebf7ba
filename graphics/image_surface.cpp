// Picture files and blank canvases turned into RGBA buffers of texture size.
#include "graphics/image_surface.h"

#include "platform/gl.h"

#include <cstdlib>
#include <cstring>

#include "graphics/lives_label.h"
#include "platform/canvas.h"
#include "platform/picture.h"

namespace {

constexpr int kHimetricPerInch = 2540;
constexpr std::int32_t kBlankWidth = kLivesLabelWidth;
constexpr std::int32_t kBlankHeight = kLivesLabelHeight;

static_assert(sizeof(GLuint) == sizeof(std::uint32_t), "texture names are 32-bit");

// The current directory, the separator and the name, in memory of the size
// needed (free it); a name with "http://" in it stands as it is. Null when
// the directory cannot be read.
char* FullPicturePath(const char* name) {
    const std::size_t nameLength = std::strlen(name);
    if (std::strstr(name, "http://") != nullptr) {
        char* copy = static_cast<char*>(std::malloc(nameLength + 1));
        if (copy != nullptr) {
            std::memcpy(copy, name, nameLength + 1);
        }
        return copy;
    }
    // The directory may change length between the two calls; the second
    // call then reports the buffer as too small and the load fails.
    const std::size_t needed = PlatformCurrentDirectory(nullptr, 0);
    if (needed == 0) {
        return nullptr;
    }
    char* path = static_cast<char*>(std::malloc(needed + 1 + nameLength + 1));
    if (path == nullptr) {
        return nullptr;
    }
    const std::size_t length = PlatformCurrentDirectory(path, needed);
    if (length == 0 || length >= needed) {
        std::free(path);
        return nullptr;
    }
    path[length] = kPathSeparator;
    std::memcpy(path + length + 1, name, nameLength + 1);
    return path;
}

} // namespace

std::int32_t FitTextureSide(std::int32_t size, std::int32_t maxTextureSize) {
    if (size > maxTextureSize) {
        return maxTextureSize;
    }
    if (size <= 0) {
        return 0;
    }
    std::uint32_t bit = 1u << 31;
    const std::uint32_t value = static_cast<std::uint32_t>(size);
    while ((value & bit) == 0) {
        bit >>= 1;
    }
    if (value == bit) {
        return size;
    }
    const std::uint64_t doubled = static_cast<std::uint64_t>(bit) * 2u;
    return doubled > static_cast<std::uint64_t>(maxTextureSize)
               ? maxTextureSize
               : static_cast<std::int32_t>(doubled);
}

void ImageSurface::FitTextureSize() {
    // Without a current context nothing is reported and every side becomes 0,
    // so no buffer is made.
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    width = FitTextureSide(width, maxTextureSize);
    height = FitTextureSide(height, maxTextureSize);
}

bool ImageSurface::CreateBlank() {
    Release();
    memoryDC = CanvasCreateMemoryDC();
    if (memoryDC == nullptr) {
        return false;
    }
    imageWidth = width = kBlankWidth;
    imageHeight = height = kBlankHeight;
    FitTextureSize();
    bitmap = CanvasCreateBitmap32(memoryDC, width, height, &pixels);
    if (bitmap == nullptr) {
        CanvasDeleteDC(memoryDC);
        *this = ImageSurface{};
        return false;
    }
    // A new bitmap is zero, so every pixel is already (0, 0, 0, 0).
    return true;
}

bool ImageSurface::LoadFromFile(const char* path, ColorKey colorKey, PictureFailure* failure) {
    PictureFailure ignored = PictureFailure::None;
    PictureFailure& reason = failure != nullptr ? *failure : ignored;
    reason = PictureFailure::None;
    Release();
    if (path == nullptr) {
        reason = PictureFailure::NotFound;
        return false;
    }
    char* fullPath = FullPicturePath(path);
    if (fullPath == nullptr) {
        reason = PictureFailure::Unreadable;
        return false;
    }
    picture = PictureLoadPath(fullPath, &reason);
    std::free(fullPath);
    if (picture == nullptr) {
        return false;
    }
    // Whatever fails from here on is a want of memory for the bitmaps.
    reason = PictureFailure::OutOfMemory;
    memoryDC = CanvasCreateMemoryDC();
    if (memoryDC == nullptr) {
        PictureRelease(picture);
        *this = ImageSurface{};
        return false;
    }
    const std::int32_t hmWidth = PictureWidthHimetric(picture);
    imageWidth = width = MulDivRound(hmWidth, CanvasPixelsPerInchX(memoryDC), kHimetricPerInch);
    const std::int32_t hmHeight = PictureHeightHimetric(picture);
    imageHeight = height = MulDivRound(hmHeight, CanvasPixelsPerInchY(memoryDC), kHimetricPerInch);
    FitTextureSize();

    bitmap = CanvasCreateBitmap32(memoryDC, width, height, &pixels);
    if (bitmap == nullptr) {
        CanvasDeleteDC(memoryDC);
        PictureRelease(picture);
        *this = ImageSurface{};
        return false;
    }
    // A picture whose sides are already the texture's (every picture of the
    // game's own) is rendered straight into the texture's memory and turned
    // into RGBA there; any other goes through a bitmap of its own size.
    const bool fits = width == imageWidth && height == imageHeight;
    std::uint8_t* pictureBits = pixels;
    CanvasBitmap* pictureBitmap = bitmap;
    if (!fits) {
        pictureBitmap = CanvasCreateBitmap32(memoryDC, imageWidth, imageHeight, &pictureBits);
        if (pictureBitmap == nullptr) {
            CanvasDeleteBitmap(bitmap);
            CanvasDeleteDC(memoryDC);
            PictureRelease(picture);
            *this = ImageSurface{};
            return false;
        }
    }
    CanvasSelectBitmap(memoryDC, pictureBitmap);
    // From the upper edge with a negative height: upright, top row at y 0.
    PictureRender(picture, memoryDC, 0, 0, imageWidth, imageHeight, 0, hmHeight, hmWidth,
                  -hmHeight);
    // Rendered, the decoded picture is needed no more: let it go before the
    // texture is made, which takes a copy of its own.
    PictureRelease(picture);
    picture = nullptr;
    if (fits) {
        // The texture's bitmap stays out of every context, as CreateBlank's.
        CanvasSelectBitmap(memoryDC, nullptr);
    }

    // A picture larger than the biggest texture keeps its bottom-left part.
    const std::int32_t rows = imageHeight < height ? imageHeight : height;
    const std::int32_t columns = imageWidth < width ? imageWidth : width;
    const bool keyable = colorKey.red >= 0 && colorKey.red <= 255 && colorKey.green >= 0 &&
                         colorKey.green <= 255 && colorKey.blue >= 0 && colorKey.blue <= 255;
    const std::uint32_t keyWord = keyable ? static_cast<std::uint32_t>(colorKey.red) |
                                                static_cast<std::uint32_t>(colorKey.green) << 8 |
                                                static_cast<std::uint32_t>(colorKey.blue) << 16
                                          : 0xFFFFFFFFu; // matches no colour
    for (std::int32_t r = 0; r < rows; ++r) {
        const std::uint8_t* source = pictureBits + static_cast<std::size_t>(r) * imageWidth * 4u;
        std::uint8_t* target = pixels + static_cast<std::size_t>(r) * width * 4u;
        // A word at a time: blue, green, red becomes red, green, blue, and
        // the fourth byte the alpha: 0 for the colour key and for what the
        // file itself makes transparent. In place when the picture was
        // rendered into the texture's own memory.
        for (std::int32_t c = 0; c < columns; ++c, source += 4, target += 4) {
            std::uint32_t bgr = 0;
            std::memcpy(&bgr, source, 4);
            const std::uint32_t rgb = (bgr >> 16 & 0xFFu) | (bgr & 0xFF00u) | (bgr & 0xFFu) << 16;
            const bool shown = (bgr >> 24) != 0 && rgb != keyWord;
            const std::uint32_t rgba = rgb | (shown ? 0xFF000000u : 0u);
            std::memcpy(target, &rgba, 4);
        }
    }
    reason = PictureFailure::None;
    return true;
}

void ImageSurface::Fill(RgbaColor color) {
    if (pixels == nullptr || static_cast<std::int64_t>(width) * height <= 0) {
        return;
    }
    const std::uint32_t word = static_cast<std::uint32_t>(color.red) +
                               static_cast<std::uint32_t>(color.green) * (1u << 8) +
                               static_cast<std::uint32_t>(color.blue) * (1u << 16) +
                               static_cast<std::uint32_t>(color.alpha) * (1u << 24);
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(word & 0xFFu), static_cast<std::uint8_t>((word >> 8) & 0xFFu),
        static_cast<std::uint8_t>((word >> 16) & 0xFFu), static_cast<std::uint8_t>(word >> 24)};
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(pixels + i * 4, bytes, 4);
    }
}

void ImageSurface::CreateTexture(std::uint32_t* textureName) {
    GLuint* name = reinterpret_cast<GLuint*>(textureName);
    glGenTextures(1, name);
    glBindTexture(GL_TEXTURE_2D, *name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void ImageSurface::Release() {
    if (memoryDC != nullptr) {
        // Deselect first: nothing selected may be deleted.
        CanvasSelectFont(memoryDC, nullptr);
        CanvasBitmap* selected = CanvasSelectBitmap(memoryDC, nullptr);
        if (selected != nullptr && selected != bitmap) {
            CanvasDeleteBitmap(selected); // the picture's bitmap of a loaded surface
        }
    }
    CanvasDeleteFont(font);
    CanvasDeleteBitmap(textScratch);
    CanvasDeleteBitmap(bitmap);
    CanvasDeleteDC(memoryDC);
    PictureRelease(picture);
    *this = ImageSurface{};
}
