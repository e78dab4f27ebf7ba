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

#include "platform/checks/outside_file.h"
#include "platform/checks/picture_checks.h"
#include "platform/picture.h"

namespace {

// MAX_PATH characters is what the ANSI file calls take anyway.
constexpr DWORD kPathCapacity = MAX_PATH;
// Far more than any picture a 640 x 480 game could show; keeps a huge file
// from being read whole.
constexpr DWORD kMaxFileBytes = 256u << 20;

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

// The file's bytes in movable global memory, as a stream on it wants them.
// Null when the file cannot be read whole.
HGLOBAL ReadWholeFile(const char* fullPath, DWORD* size) {
    HANDLE file = CreateFileA(fullPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    LARGE_INTEGER length{};
    HGLOBAL memory = nullptr;
    if (GetFileSizeEx(file, &length) && length.QuadPart > 0 && length.QuadPart <= kMaxFileBytes) {
        *size = static_cast<DWORD>(length.QuadPart);
        memory = GlobalAlloc(GMEM_MOVEABLE, *size);
    }
    void* bytes = memory != nullptr ? GlobalLock(memory) : nullptr;
    DWORD read = 0;
    const bool whole =
        bytes != nullptr && ReadFile(file, bytes, *size, &read, nullptr) && read == *size;
    if (bytes != nullptr) {
        GlobalUnlock(memory);
    }
    CloseHandle(file);
    if (!whole && memory != nullptr) {
        GlobalFree(memory);
        memory = nullptr;
    }
    return memory;
}

// The decoder proper, given a local absolute path that may be opened. The
// file is read here and handed over as a stream: OleLoadPicturePath would
// fetch it through a URL moniker, which under Wine costs a few ms a picture.
IPicture* LoadOlePicture(const char* fullPath) {
    // COM on this thread for the decoders; a second initialisation is
    // harmless and the program keeps it to the end.
    static bool comStarted = false;
    if (!comStarted) {
        const HRESULT started = CoInitialize(nullptr);
        comStarted = SUCCEEDED(started);
    }
    DWORD size = 0;
    HGLOBAL memory = ReadWholeFile(fullPath, &size);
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
