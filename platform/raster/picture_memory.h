// Pictures for the backends that draw into memory themselves (sdl, web): the
// file read the checked way and decoded by the backend's decoders through
// platform/checks/decoded_picture.h, and PictureRender into the memory
// canvas's bitmaps.
#pragma once

#include "platform/checks/decoded_picture.h"
#include "platform/picture.h"

inline std::size_t RowBytes(std::int32_t width) {
    return static_cast<std::size_t>(width) * 4u;
}

// PictureLoadPath over a backend's decoders: the file read the checked way,
// then DecodePictureBytes. failure may be null.
Picture* LoadPictureFile(const char* path, const PictureDecoders& decoders,
                         PictureFailure* failure);
