// Pictures through OLE: OleLoadPicture decodes BMP, GIF, JPEG and the rest
// from the file's bytes, IPicture measures in HIMETRIC and renders into a DC.
// A Picture is the IPicture itself.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// After <windows.h>, whose types they use.
#include <ole2.h>
#include <olectl.h>

#include <cctype>
#include <cstring>

#include "platform/checks/outside_file.h"
#include "platform/checks/picture_checks.h"
#include "platform/picture.h"

namespace {

// MAX_PATH characters is what the ANSI file calls take anyway.
constexpr DWORD kPathCapacity = MAX_PATH;

IPicture* ToOle(Picture* picture) {
    return reinterpret_cast<IPicture*>(picture);
}
IPicture* ToOle(const Picture* picture) {
    return reinterpret_cast<IPicture*>(const_cast<Picture*>(picture));
}

// The file calls open UNC paths ("\\server\share\...") as gladly as local
// ones; only a path on a local drive ("C:\...") may reach them. Relative names
// are made absolute first, so that what is checked is what is opened.
bool LocalAbsolutePath(const char* path, char (&full)[kPathCapacity], PictureFailure* reason) {
    const DWORD length = GetFullPathNameA(path, kPathCapacity, full, nullptr);
    if (length >= kPathCapacity) {
        *reason = PictureFailure::PathTooLong;
        return false;
    }
    if (length == 0) {
        return false;
    }
    return std::isalpha(static_cast<unsigned char>(full[0])) && full[1] == ':' &&
           (full[2] == '\\' || full[2] == '/');
}

// The checked bytes in memory OLE can take as a stream; null when memory
// runs out.
HGLOBAL CopyToGlobal(const FileBytes& file) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, file.size);
    void* bytes = memory != nullptr ? GlobalLock(memory) : nullptr;
    if (bytes == nullptr) {
        if (memory != nullptr) {
            GlobalFree(memory);
        }
        return nullptr;
    }
    std::memcpy(bytes, file.data, file.size);
    GlobalUnlock(memory);
    return memory;
}

// The decoder proper, given the very bytes the checks passed, as a stream:
// what is decoded is what was checked (the file may change after), and
// OleLoadPicturePath would fetch the file again through a URL moniker,
// which under Wine costs a few ms a picture.
IPicture* LoadOlePicture(const FileBytes& file) {
    // COM on this thread for the decoders; a second initialisation is
    // harmless and the program keeps it to the end.
    static bool comStarted = false;
    if (!comStarted) {
        const HRESULT started = CoInitialize(nullptr);
        comStarted = SUCCEEDED(started);
    }
    const auto size = static_cast<DWORD>(file.size);
    HGLOBAL memory = CopyToGlobal(file);
    if (memory == nullptr) {
        return nullptr;
    }
    IStream* stream = nullptr;
    // The stream frees the memory when it is released.
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return nullptr;
    }
    IPicture* picture = nullptr;
    const HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                          reinterpret_cast<void**>(&picture));
    stream->Release();
    if (FAILED(loaded)) {
        return nullptr;
    }
    return picture;
}

} // namespace

Picture* PictureLoadPath(const char* path, PictureFailure* failure) {
    PictureFailure ignored = PictureFailure::None;
    PictureFailure& reason = failure != nullptr ? *failure : ignored;
    reason = PictureFailure::NotFound;
    if (path == nullptr || path[0] == '\0') {
        return nullptr;
    }
    char full[kPathCapacity];
    if (!LocalAbsolutePath(path, full, &reason)) {
        return nullptr;
    }
    // The same files refused for the same reasons as on every backend
    // (platform/checks/) before OLE sees a byte.
    FileBytes file{nullptr, 0};
    reason = ReadPictureFile(full, kPictureLimits, &file);
    if (reason == PictureFailure::None) {
        PictureHeader header{};
        reason = CheckPictureBytes(file.data, file.size, kPictureLimits, &header);
    }
    Picture* picture = nullptr;
    if (reason == PictureFailure::None) {
        picture = reinterpret_cast<Picture*>(LoadOlePicture(file));
        reason = picture != nullptr ? PictureFailure::None : PictureFailure::Damaged;
    }
    ReleaseFileBytes(&file);
    return picture;
}

std::int32_t PictureWidthHimetric(const Picture* picture) {
    OLE_XSIZE_HIMETRIC width = 0;
    if (picture == nullptr || FAILED(ToOle(picture)->get_Width(&width))) {
        return 0;
    }
    return static_cast<std::int32_t>(width);
}

std::int32_t PictureHeightHimetric(const Picture* picture) {
    OLE_YSIZE_HIMETRIC height = 0;
    if (picture == nullptr || FAILED(ToOle(picture)->get_Height(&height))) {
        return 0;
    }
    return static_cast<std::int32_t>(height);
}

void PictureRender(Picture* picture, CanvasDC* dc, int x, int y, int cx, int cy, std::int32_t xSrc,
                   std::int32_t ySrc, std::int32_t cxSrc, std::int32_t cySrc) {
    if (picture == nullptr || dc == nullptr) {
        return;
    }
    ToOle(picture)->Render(reinterpret_cast<HDC>(dc), x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc,
                           nullptr);
    // The caller reads the DIB's memory next.
    GdiFlush();
}

void PictureRelease(Picture* picture) {
    if (picture != nullptr) {
        ToOle(picture)->Release();
    }
}
