// The yardstick on Windows: the least a Win32 + WGL program must do to show
// the same busy playing screen - the 360 ring points and 32 textured quads,
// with the same GL calls - and nothing else. It uses the Windows API directly
// on purpose, and reads the pictures with a BMP reader of its own, as the
// SDL yardstick leaves them to SDL's own small reader.
//
//   reference_gl --first-frame NANOS  prints ms from NANOS (the Unix time at
//                                     launch, in ns) to the first SwapBuffers
//   reference_gl [--seconds S]        frames per second over S seconds (3)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/game_files.h"
#include "platform/testing/busy_scene_gl.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kWarmUpFrames = 100;

HWND window;
HDC dc;
HGLRC context;
BusyScene scene;

// The Unix time in ns: the clock the Linux shell's `date +%s%N` reads.
double UnixNanosNow() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const std::uint64_t ticks = (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) |
                                static_cast<std::uint64_t>(now.dwLowDateTime);
    // File time counts 100 ns from 1601; Unix time from 1970.
    constexpr std::uint64_t kUnixEpochTicks = 116444736000000000ull;
    return static_cast<double>(ticks - kUnixEpochTicks) * 100.0;
}

int NextPowerOfTwo(int n) {
    int p = 1;
    while (p < n) {
        p *= 2;
    }
    return p;
}

std::uint32_t Read32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Read16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

[[noreturn]] void Fail(const char* what, const char* file) {
    std::fprintf(stderr, "%s: %s\n", file, what);
    std::exit(1);
}

// A 24-bit uncompressed BMP into the lower left of a power-of-two RGBA
// texture, black transparent, as the game makes its textures. The game's own
// pictures are all of this kind; anything else is refused, not guessed at.
GLuint LoadTexture(const char* file) {
    std::FILE* in = std::fopen(file, "rb");
    if (in == nullptr) {
        Fail("cannot open", file);
    }
    unsigned char header[54];
    if (std::fread(header, 1, sizeof header, in) != sizeof header || header[0] != 'B' ||
        header[1] != 'M') {
        Fail("not a BMP", file);
    }
    const std::uint32_t dataOffset = Read32(header + 10);
    const auto imageWidth = static_cast<std::int32_t>(Read32(header + 18));
    const auto storedHeight = static_cast<std::int32_t>(Read32(header + 22));
    if (Read16(header + 28) != 24 || Read32(header + 30) != 0 || imageWidth <= 0 ||
        imageWidth > 4096 || storedHeight == 0 || storedHeight > 4096 || storedHeight < -4096) {
        Fail("not a 24-bit uncompressed BMP of a sane size", file);
    }
    // A negative height is stored top row first.
    const bool topDown = storedHeight < 0;
    const int imageHeight = topDown ? -storedHeight : storedHeight;
    const auto stride = static_cast<std::size_t>((imageWidth * 3 + 3) & ~3);
    auto* rows =
        static_cast<unsigned char*>(std::malloc(stride * static_cast<size_t>(imageHeight)));
    if (rows == nullptr || std::fseek(in, static_cast<long>(dataOffset), SEEK_SET) != 0 ||
        std::fread(rows, stride, static_cast<size_t>(imageHeight), in) !=
            static_cast<size_t>(imageHeight)) {
        Fail("short BMP", file);
    }
    std::fclose(in);

    const int width = NextPowerOfTwo(imageWidth);
    const int height = NextPowerOfTwo(imageHeight);
    auto* pixels = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(width * height), 4));
    if (pixels == nullptr) {
        Fail("out of memory", file);
    }
    // Texture row 0 is the picture's bottom row, which a bottom-up BMP
    // stores first.
    for (int y = 0; y < imageHeight; ++y) {
        const unsigned char* row =
            rows + stride * static_cast<size_t>(topDown ? imageHeight - 1 - y : y);
        for (int x = 0; x < imageWidth; ++x) {
            unsigned char* out = pixels + (y * width + x) * 4;
            const unsigned char* bgr = row + x * 3;
            out[0] = bgr[2];
            out[1] = bgr[1];
            out[2] = bgr[0];
            out[3] = (out[0] | out[1] | out[2]) != 0 ? 255 : 0;
        }
    }
    std::free(rows);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    std::free(pixels);
    return name;
}

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool Open() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = "ReferenceGL";
    if (RegisterClassExA(&wc) == 0) {
        return false;
    }
    // A 640 x 480 client area in an ordinary frame, as a windowed game has.
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    RECT rect{0, 0, kWidth, kHeight};
    AdjustWindowRectEx(&rect, style, FALSE, WS_EX_APPWINDOW);
    window = CreateWindowExA(WS_EX_APPWINDOW, wc.lpszClassName, "reference", style, 0, 0,
                             rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                             instance, nullptr);
    if (window == nullptr) {
        return false;
    }
    dc = GetDC(window);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(dc, &pfd);
    if (format == 0 || !SetPixelFormat(dc, format, &pfd)) {
        return false;
    }
    context = wglCreateContext(dc);
    if (context == nullptr || !wglMakeCurrent(dc, context)) {
        return false;
    }
    ShowWindow(window, SW_SHOW);

    SetUpBusyScene(&scene, kWidth, kHeight, LoadTexture);
    return true;
}

// The same message handling a program needs at the least: drain the queue.
// False once the window was closed.
bool DrainMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            return false;
        }
        DispatchMessageA(&msg);
    }
    return true;
}

bool Frame() {
    if (!DrainMessages()) {
        return false;
    }
    DrawBusyScene(scene);
    SwapBuffers(dc);
    return true;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

int MeasureFrames(double seconds) {
    for (int i = 0; i < kWarmUpFrames; ++i) {
        if (!Frame()) {
            return 1;
        }
    }
    LARGE_INTEGER frequency;
    LARGE_INTEGER start;
    LARGE_INTEGER now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    long frames = 0;
    do {
        if (!Frame()) {
            return 1;
        }
        ++frames;
        QueryPerformanceCounter(&now);
    } while (Seconds(start, now, frequency) < seconds);
    std::printf("frames %ld\nfps %.1f\n", frames,
                static_cast<double>(frames) / Seconds(start, now, frequency));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--first-frame") == 0) {
        if (!Open()) {
            std::fprintf(stderr, "no GL window here\n");
            return 1;
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        BusyQuadOf(scene.titleTexture, 64, 0, 512, 512);
        SwapBuffers(dc);
        std::printf("first_frame_ms %.1f\n",
                    (UnixNanosNow() - std::strtod(argv[2], nullptr)) / 1e6);
        return 0;
    }
    double seconds = 3.0;
    if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0) {
        seconds = std::strtod(argv[2], nullptr);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--seconds S | --first-frame NANOS]\n", argv[0]);
        return 2;
    }
    if (!(seconds > 0.0)) {
        std::fprintf(stderr, "--seconds wants a positive number\n");
        return 2;
    }
    if (!Open()) {
        std::fprintf(stderr, "no GL window here\n");
        return 1;
    }
    const int status = MeasureFrames(seconds);
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    ReleaseDC(window, dc);
    DestroyWindow(window);
    return status;
}
