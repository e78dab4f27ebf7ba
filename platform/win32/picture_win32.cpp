// Pictures through OLE: OleLoadPicturePath decodes BMP, GIF, JPEG and the
// rest, IPicture measures in HIMETRIC and renders into a DC. A Picture is the
// IPicture itself.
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

#include "platform/checks/outside_file.h"
#include "platform/checks/picture_checks.h"
#include "platform/picture.h"

namespace {

// MAX_PATH characters is what OleLoadPicturePath's moniker takes anyway.
constexpr DWORD kPathCapacity = MAX_PATH;

IPicture* ToOle(Picture* picture) {
    return reinterpret_cast<IPicture*>(picture);
}
IPicture* ToOle(const Picture* picture) {
    return reinterpret_cast<IPicture*>(const_cast<Picture*>(picture));
}

// OleLoadPicturePath takes URLs and UNC paths as gladly as file names; only
// a path on a local drive ("C:\...") may reach it. Relative names are made
// absolute first, since the moniker cannot resolve them.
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

// The decoder proper, given a local absolute path that may be opened. Checks
// of the file's contents belong before this call.
IPicture* LoadOlePicture(const char* fullPath) {
    // The moniker behind OleLoadPicturePath needs COM on this thread; a
    // second initialisation is harmless and the program keeps it to the end.
    static bool comStarted = false;
    if (!comStarted) {
        const HRESULT started = CoInitialize(nullptr);
        comStarted = SUCCEEDED(started);
    }
    WCHAR wide[kPathCapacity];
    if (MultiByteToWideChar(CP_ACP, 0, fullPath, -1, wide, static_cast<int>(kPathCapacity)) == 0) {
        return nullptr;
    }
    IPicture* picture = nullptr;
    const HRESULT loaded =
        OleLoadPicturePath(wide, nullptr, 0, 0, IID_IPicture, reinterpret_cast<void**>(&picture));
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
    // (platform/checks/) before OLE sees the path.
    FileBytes file{nullptr, 0};
    reason = ReadPictureFile(full, kPictureLimits, &file);
    if (reason == PictureFailure::None) {
        PictureHeader header{};
        reason = CheckPictureBytes(file.data, file.size, kPictureLimits, &header);
    }
    ReleaseFileBytes(&file);
    if (reason != PictureFailure::None) {
        return nullptr;
    }
    Picture* picture = reinterpret_cast<Picture*>(LoadOlePicture(full));
    reason = picture != nullptr ? PictureFailure::None : PictureFailure::Damaged;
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
