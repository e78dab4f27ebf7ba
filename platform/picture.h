// Picture files: opened and decoded by the platform, measured in HIMETRIC and
// rendered into a memory context's bitmap.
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

// Opens and decodes the picture file at path. Null when it cannot. Never opens
// a network connection: any path is a file name.
Picture* PictureLoadPath(const char* path);
// The picture's extent in HIMETRIC (hundredths of a millimetre), as a screen
// of 96 pixels per inch would report it.
std::int32_t PictureWidthHimetric(const Picture* picture);
std::int32_t PictureHeightHimetric(const Picture* picture);
// Draws the source rectangle (HIMETRIC, origin at the picture's lower left;
// a negative height flips it) scaled into the pixel rectangle (x, y, cx, cy)
// of the bitmap selected into dc, y growing downwards.
void PictureRender(Picture* picture, CanvasDC* dc, int x, int y, int cx, int cy, std::int32_t xSrc,
                   std::int32_t ySrc, std::int32_t cxSrc, std::int32_t cySrc);
void PictureRelease(Picture* picture);
