// Pictures through the Windows Imaging Component: the file read whole and
// checked by platform/checks/, then PNG, JPEG and GIF decoded by WIC from
// those very bytes (on every Windows since Vista, and in Wine), BMP by our
// own reader. WIC only decodes: the rules of platform/checks/ make the
// raster the picture shown, so a file gives the same picture here as on
// every other backend. The OLE picture object is not used: it reads no PNG
// on Windows, and renders its own idea of the other formats.
#include "platform/win32/windows_api_win32.h"

// After <windows.h>, whose types it uses.
#include <wincodec.h>

#include <cctype>
#include <cstring>

#include "platform/checks/decoded_picture.h"
#include "platform/checks/outside_file.h"
#include "platform/checks/picture_checks.h"
#include "platform/checks/refusal.h"
#include "platform/picture.h"
#include "platform/win32/utf16_win32.h"

namespace {

// A full path of MAX_PATH wide characters, what the file calls take without
// the long-path prefix, and the same in UTF-8: at most three bytes for each.
constexpr DWORD kPathCapacity = MAX_PATH;
constexpr std::size_t kUtf8PathCapacity = 3 * MAX_PATH + 1;

// The file calls open UNC paths ("\\server\share\...") as gladly as local
// ones; only a path on a local drive ("C:\...") may reach them. Relative names
// are made absolute first, so that what is checked is what is opened. Wide,
// so that a folder named outside the ANSI code page is found.
bool LocalAbsolutePath(const char* path, char (&full)[kUtf8PathCapacity], PictureFailure* reason) {
    wchar_t widePath[kPathCapacity];
    wchar_t wideFull[kPathCapacity];
    if (!Utf8ToUtf16(path, widePath, kPathCapacity)) {
        if (IsUtf8(path)) {
            *reason = PictureFailure::PathTooLong;
        }
        return false;
    }
    const DWORD length = GetFullPathNameW(widePath, kPathCapacity, wideFull, nullptr);
    if (length >= kPathCapacity) {
        *reason = PictureFailure::PathTooLong;
        return false;
    }
    const std::size_t written =
        length == 0 ? 0 : Utf16ToUtf8(wideFull, length, full, kUtf8PathCapacity);
    if (written == 0 || written >= kUtf8PathCapacity) {
        return false;
    }
    return std::isalpha(static_cast<unsigned char>(full[0])) && full[1] == ':' &&
           (full[2] == '\\' || full[2] == '/');
}

// One factory for the program's life, on the thread that loads pictures
// (the game's only one). Null when COM or WIC cannot be had.
IWICImagingFactory* Factory() {
    static IWICImagingFactory* factory = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // A second initialisation is harmless; the program keeps it to the end.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory, reinterpret_cast<void**>(&factory)))) {
            factory = nullptr;
        }
    }
    return factory;
}

PictureFailure FailureOf(HRESULT result) {
    return result == E_OUTOFMEMORY ? PictureFailure::OutOfMemory : PictureFailure::Damaged;
}

template <typename T> void ReleaseCom(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// The first frame of the checked bytes, decoded by the container's own
// decoder (never one WIC guesses), with its size and pixel format.
struct WicFrame {
    IWICStream* stream;
    IWICBitmapDecoder* decoder;
    IWICBitmapFrameDecode* frame;
    WICPixelFormatGUID format;

    void Release() {
        ReleaseCom(frame);
        ReleaseCom(decoder);
        ReleaseCom(stream);
    }
};

PictureFailure OpenFirstFrame(const std::uint8_t* bytes, std::size_t size, const GUID& container,
                              const PictureHeader& header, WicFrame* out) {
    *out = WicFrame{nullptr, nullptr, nullptr, GUID_WICPixelFormatUndefined};
    IWICImagingFactory* factory = Factory();
    if (factory == nullptr) {
        return PictureFailure::Unsupported;
    }
    // WIC reads the memory and never writes it; the bytes outlive the stream.
    HRESULT result = factory->CreateStream(&out->stream);
    if (SUCCEEDED(result)) {
        result =
            out->stream->InitializeFromMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(size));
    }
    if (SUCCEEDED(result)) {
        result = factory->CreateDecoder(container, nullptr, &out->decoder);
    }
    if (SUCCEEDED(result)) {
        result = out->decoder->Initialize(out->stream, WICDecodeMetadataCacheOnDemand);
    }
    if (SUCCEEDED(result)) {
        result = out->decoder->GetFrame(0, &out->frame);
    }
    UINT width = 0;
    UINT height = 0;
    if (SUCCEEDED(result)) {
        result = out->frame->GetSize(&width, &height);
    }
    if (SUCCEEDED(result)) {
        result = out->frame->GetPixelFormat(&out->format);
    }
    if (FAILED(result)) {
        out->Release();
        return FailureOf(result);
    }
    if (width != static_cast<UINT>(header.width) || height != static_cast<UINT>(header.height)) {
        out->Release();
        return PictureFailure::Damaged;
    }
    return PictureFailure::None;
}

// Copies the frame's pixels into memory of bytesPerPixel a pixel, converted
// to format unless the frame already is in it.
PictureFailure CopyFrame(WicFrame* frame, const PictureHeader& header, const GUID& format,
                         UINT bytesPerPixel, std::uint8_t* out) {
    IWICBitmapSource* source = frame->frame;
    IWICBitmapSource* converted = nullptr;
    if (!IsEqualGUID(frame->format, format)) {
        const HRESULT made = WICConvertBitmapSource(format, frame->frame, &converted);
        if (FAILED(made)) {
            return FailureOf(made);
        }
        source = converted;
    }
    // At most 16384 pixels of 8 bytes a row and 2^26 pixels in all: inside UINT.
    const UINT stride = static_cast<UINT>(header.width) * bytesPerPixel;
    const UINT total = stride * static_cast<UINT>(header.height);
    const HRESULT copied = source->CopyPixels(nullptr, stride, total, out);
    ReleaseCom(converted);
    return FAILED(copied) ? FailureOf(copied) : PictureFailure::None;
}

// Sixteen-bit samples of 1 or 3 channels (grey, RGB) widened in place to
// red, green, blue, alpha 65535, from the last pixel back so nothing unread
// is overwritten.
void WidenSamples(std::uint8_t* raster, std::size_t count, int channels) {
    for (std::size_t i = count; i-- > 0;) {
        std::uint16_t in[3];
        std::memcpy(in, raster + i * 2u * static_cast<std::size_t>(channels),
                    2u * static_cast<std::size_t>(channels));
        const std::uint16_t out[4] = {in[0], channels == 3 ? in[1] : in[0],
                                      channels == 3 ? in[2] : in[0], 0xFFFF};
        std::memcpy(raster + i * 8u, out, sizeof out);
    }
}

PictureFailure DecodePng(const std::uint8_t* bytes, std::size_t size, const PictureHeader& header,
                         std::uint8_t* raster) {
    WicFrame frame{};
    PictureFailure failure = OpenFirstFrame(bytes, size, GUID_ContainerFormatPng, header, &frame);
    if (failure != PictureFailure::None) {
        return failure;
    }
    const std::size_t count =
        static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height);
    if (header.channelBits != 16) {
        // Straight alpha, samples as stored: WIC applies no gamma.
        failure = CopyFrame(&frame, header, GUID_WICPixelFormat32bppBGRA, 4, raster);
    } else if (IsEqualGUID(frame.format, GUID_WICPixelFormat48bppRGB)) {
        // Taken as stored and widened here rather than through a converter,
        // which may go through linear light.
        failure = CopyFrame(&frame, header, GUID_WICPixelFormat48bppRGB, 6, raster);
        if (failure == PictureFailure::None) {
            WidenSamples(raster, count, 3);
        }
    } else if (IsEqualGUID(frame.format, GUID_WICPixelFormat16bppGray)) {
        failure = CopyFrame(&frame, header, GUID_WICPixelFormat16bppGray, 2, raster);
        if (failure == PictureFailure::None) {
            WidenSamples(raster, count, 1);
        }
    } else {
        failure = CopyFrame(&frame, header, GUID_WICPixelFormat64bppRGBA, 8, raster);
    }
    frame.Release();
    return failure;
}

PictureFailure DecodeJpeg(const std::uint8_t* bytes, std::size_t size, const PictureHeader& header,
                          std::uint8_t* raster, bool* cmyk, bool* invertedInk) {
    WicFrame frame{};
    PictureFailure failure = OpenFirstFrame(bytes, size, GUID_ContainerFormatJpeg, header, &frame);
    if (failure != PictureFailure::None) {
        return failure;
    }
    // Inks are turned into colours by the same rule as everywhere; WIC
    // hands over Adobe's inverted inks already put right.
    *cmyk = IsEqualGUID(frame.format, GUID_WICPixelFormat32bppCMYK);
    *invertedInk = false;
    failure =
        CopyFrame(&frame, header,
                  *cmyk ? GUID_WICPixelFormat32bppCMYK : GUID_WICPixelFormat32bppBGRA, 4, raster);
    frame.Release();
    return failure;
}

PictureFailure DecodeGifFrame(const std::uint8_t* bytes, std::size_t size,
                              const PictureHeader& header, std::uint8_t* indices) {
    WicFrame frame{};
    PictureFailure failure = OpenFirstFrame(bytes, size, GUID_ContainerFormatGif, header, &frame);
    if (failure != PictureFailure::None) {
        return failure;
    }
    // The indices themselves: the palette, the transparent index and the
    // screen are the rules' (a conversion to indices would pick colours).
    failure = IsEqualGUID(frame.format, GUID_WICPixelFormat8bppIndexed)
                  ? CopyFrame(&frame, header, GUID_WICPixelFormat8bppIndexed, 1, indices)
                  : PictureFailure::Damaged;
    frame.Release();
    return failure;
}

constexpr PictureDecoders kDecoders{DecodePng, DecodeJpeg, DecodeGifFrame};

} // namespace

Picture* PictureLoadPath(const char* path, PictureFailure* failure) {
    PictureFailure ignored = PictureFailure::None;
    PictureFailure& reason = failure != nullptr ? *failure : ignored;
    reason = PictureFailure::NotFound;
    ForgetRefusal();
    if (path == nullptr || path[0] == '\0') {
        return nullptr;
    }
    char full[kUtf8PathCapacity];
    if (!LocalAbsolutePath(path, full, &reason)) {
        return nullptr;
    }
    FileBytes file{nullptr, 0};
    reason = ReadPictureFile(full, kPictureLimits, &file);
    if (reason != PictureFailure::None) {
        return nullptr;
    }
    Picture* picture = DecodePictureBytes(file.data, file.size, kDecoders, &reason);
    ReleaseFileBytes(&file);
    return picture;
}

void PictureRender(Picture* picture, CanvasDC* dc, int x, int y, int cx, int cy, std::int32_t xSrc,
                   std::int32_t ySrc, std::int32_t cxSrc, std::int32_t cySrc) {
    if (picture == nullptr || dc == nullptr) {
        return;
    }
    // The bitmap selected into the context is one of our 32-bit bottom-up
    // DIB sections; its memory is written directly, once GDI is done with it.
    HGDIOBJ selected = GetCurrentObject(reinterpret_cast<HDC>(dc), OBJ_BITMAP);
    DIBSECTION section;
    if (selected == nullptr ||
        GetObject(selected, sizeof section, &section) != static_cast<int>(sizeof section) ||
        section.dsBm.bmBits == nullptr || section.dsBm.bmBitsPixel != 32 ||
        section.dsBmih.biHeight <= 0) {
        return;
    }
    GdiFlush();
    RenderPicturePixels(picture, static_cast<std::uint8_t*>(section.dsBm.bmBits),
                        section.dsBm.bmWidth, section.dsBm.bmHeight, x, y, cx, cy, xSrc, ySrc,
                        cxSrc, cySrc);
}
