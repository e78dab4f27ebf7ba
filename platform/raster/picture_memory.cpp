// Picture files for the memory-drawing backends, and their render into the
// memory canvas. Decoding and the picture rules are every backend's
// (platform/checks/decoded_picture.h).
#include "platform/raster/picture_memory.h"

#include "platform/canvas.h"
#include "platform/checks/outside_file.h"
#include "platform/checks/refusal.h"
#include "platform/raster/canvas_records.h"

// Loading reads the file under kPictureLimits, stops at the first reason for refusal, and
// otherwise hands the bytes to the backend's decoders, freeing them whether or not decoding
// succeeds. Rendering passes the selected bitmap's pixels and size to RenderPicturePixels.
Picture* LoadPictureFile(const char* path, const PictureDecoders& decoders,
                         PictureFailure* failure) {
    PictureFailure ignored = PictureFailure::None;
    PictureFailure* reason = failure != nullptr ? failure : &ignored;
    // Comes before the read, so that words from an earlier refusal do not linger after this load
    // succeeds.
    ForgetRefusal();
    FileBytes file{nullptr, 0};
    *reason = ReadPictureFile(path, kPictureLimits, &file);
    if (*reason != PictureFailure::None) {
        return nullptr;
    }
    Picture* picture = DecodePictureBytes(file.data, file.size, decoders, reason);
    ReleaseFileBytes(&file);
    return picture;
}

void PictureRender(Picture* picture, CanvasDC* dc, int x, int y, int cx, int cy, std::int32_t xSrc,
                   std::int32_t ySrc, std::int32_t cxSrc, std::int32_t cySrc) {
    // A new memory context has no bitmap selected, so there may be no pixels to draw into.
    if (dc == nullptr || dc->bitmap == nullptr) {
        return;
    }
    RenderPicturePixels(picture, dc->bitmap->bits, dc->bitmap->width, dc->bitmap->height, x, y, cx,
                        cy, xSrc, ySrc, cxSrc, cySrc);
}
