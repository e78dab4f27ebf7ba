// Picture files: opened and decoded by the platform, measured in HIMETRIC and
// rendered into a memory context's bitmap. The same file gives the same
// picture on every backend (platform/checks/decoded_picture.h).
//
// The caller is ImageSurface::LoadFromFile (graphics/image_surface.cpp), at
// start-up, once for each picture: the current directory for the full path,
// then load, measure, render into the surface's bitmap and release, in that
// order, before the next picture. One thread.
#pragma once

#include <cstddef>
#include <cstdint>

struct CanvasDC;
struct Picture;

// The separator between a directory and a name in a path.
extern const char kPathSeparator;

// Writes the process's current directory into buffer (NUL-terminated) and
// returns its length; when capacity is too small, writes nothing and returns
// the capacity needed including the terminator. 0 on failure.
std::size_t PlatformCurrentDirectory(char* buffer, std::size_t capacity);

// Why a picture file was refused. Pictures are outside input: players drop
// their own into the game's folder, so every backend opens them the same
// guarded way (platform/checks/): only a regular file of at most 64 MB, read
// whole; only BMP, PNG, JPEG and GIF, told apart by their signature; a header
// checked before any pixel memory is taken: 1 to 16384 pixels on a side and
// at most 2^26 pixels in all.
enum class PictureFailure : std::uint8_t {
    None,
    NotFound,
    NotRegularFile, // a pipe, a device or a directory
    FileTooLarge,
    Unreadable,
    UnknownFormat,
    NoPixels,      // a width or height below 1
    TooLarge,      // more than 16384 pixels on a side
    TooManyPixels, // more than 2^26 pixels in all
    Unsupported,   // a variant of its format the game does not read
    Damaged,       // inconsistent, truncated or failing to decode
    OutOfMemory,
    PathTooLong, // the game's folder lies deeper than the system's paths reach
    // What a format's own structure guarantees, checked before any decoder
    // sees the bytes: decoders forgive different faults, these every backend
    // refuses alike.
    PngHeaderNotFirst,
    PngHeaderCrc,
    PngDataCrc,
    PngChunkCrc, // an ancillary or palette chunk
    PngNoEnd,
    JpegNoEnd,
    JpegQuantTableMissing,
    JpegComponentMismatch,
    GifBlockCut, // after the first frame
    GifNoTrailer,
    BmpPlanes,
};

// A short lower-case phrase that completes "Cannot load the picture "x": ",
// such as "not a BMP, PNG, JPEG or GIF file". Never null.
const char* PictureFailureText(PictureFailure failure);
// What the check that refused the last picture PictureLoadPath refused
// found, as a phrase that goes on "Its ...", such as "its header promises
// 40000 x 32 pixels" or "its IDAT chunk runs past the end of the file"; ""
// when the kind of refusal says it all (no such file) and after a load that
// succeeded. Never null; kept until the next PictureLoadPath. The same file
// gets the same words on every backend, but for what a backend's own
// decoder finds wrong in the pixel data.
const char* PictureRefusalWords();

// Opens and decodes the picture file at path. Null when it cannot; then
// *failure (when failure is not null) tells why, and it is None on success.
// Never opens a network connection: any path is a file name.
Picture* PictureLoadPath(const char* path, PictureFailure* failure = nullptr);
// The picture's extent in HIMETRIC (hundredths of a millimetre), as a screen
// of 96 pixels per inch would report it.
std::int32_t PictureWidthHimetric(const Picture* picture);
std::int32_t PictureHeightHimetric(const Picture* picture);
// Draws the source rectangle (HIMETRIC, origin at the picture's lower left;
// a negative height flips it) scaled into the pixel rectangle (x, y, cx, cy)
// of the bitmap selected into dc, y growing downwards. Each pixel's fourth
// byte becomes 255 where the picture is shown and 0 where its file makes it
// transparent (a PNG's alpha below half or tRNS colour, a GIF's transparent
// index and the screen around its first frame); such pixels are all zero.
void PictureRender(Picture* picture, CanvasDC* dc, int x, int y, int cx, int cy, std::int32_t xSrc,
                   std::int32_t ySrc, std::int32_t cxSrc, std::int32_t cySrc);
void PictureRelease(Picture* picture);
