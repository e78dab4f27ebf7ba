// A picture or text canvas held as a memory context and a 32-bit bitmap whose
// memory is an RGBA pixel buffer of texture size, and its upload as a texture.
#pragma once

#include <cstdint>

struct CanvasDC;
struct CanvasBitmap;
struct CanvasFont;
struct Picture;
struct TextBlock;
enum class PictureFailure : std::uint8_t; // platform/picture.h

// A picture pixel whose three channels equal these exactly becomes
// transparent; a value outside 0 to 255 never matches.
struct ColorKey {
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
};

struct RgbaColor {
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
    std::int32_t alpha;
};

// A surface starts zeroed (a static field, or value-initialised); CreateBlank
// and LoadFromFile first give back whatever it held, so a surface made again
// in a new window cycle leaks nothing.
struct ImageSurface {
    CanvasDC* memoryDC;
    // The memory of pixels; never selected but while a picture the size of
    // its texture is rendered into it.
    CanvasBitmap* bitmap;
    std::int32_t width; // texture size
    std::int32_t height;
    std::int32_t imageWidth; // picture size before fitting
    std::int32_t imageHeight;
    std::uint8_t* pixels; // width x height pixels, red, green, blue, alpha, bottom row first
    Picture* picture;
    CanvasFont* font; // what RenderText draws with; stored by the caller
    // The bitmap RenderText draws into before the merge, made at its first
    // use and cleared before each, so that redrawing a label allocates nothing.
    CanvasBitmap* textScratch;
    std::uint8_t* textScratchBits;

    bool CreateBlank();
    // False when the picture cannot be loaded; *failure (when given) then
    // says why, for the player: PictureFailureText(*failure).
    bool LoadFromFile(const char* path, ColorKey colorKey, PictureFailure* failure = nullptr);
    void FitTextureSize();
    void Fill(RgbaColor color);
    void CreateTexture(std::uint32_t* textureName);
    void RenderText(const TextBlock& block);
    // Gives back everything the surface holds and zeroes it. Texture names
    // belong to the caller and are not touched.
    void Release();
};

// One side of a texture: at most maxTextureSize, otherwise the smallest power
// of two not below size (0 stays 0).
std::int32_t FitTextureSide(std::int32_t size, std::int32_t maxTextureSize);
