// The Windows backend behind the platform headers, run under Wine: GDI text
// extents of the label, pictures through WIC, waveOut without a device, and the
// window layer's paint requests and key-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/windows_api_win32.h"

#include "platform/audio.h"
#include "platform/canvas.h"
#include "platform/checks/outside_file.h"
#include "platform/checks/sound_checks.h"
#include "platform/picture.h"
#include "platform/window.h"
#include "tests/support/test_files.h"

namespace {

// A 24-bit BMP; pixel(x, y), with y from the top, gives 0x00RRGGBB.
bool WriteBmp24(const std::string& path, int width, int height,
                std::uint32_t (*pixel)(int x, int y)) {
    return WriteBmp(path, width, height, [pixel](int x, int y) {
        const std::uint32_t rgb = pixel(x, y);
        return PixelRgb{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                        static_cast<std::uint8_t>(rgb)};
    });
}

// A valid 16-bit mono WAV of two samples.
constexpr std::uint8_t kToneWav[] = {
    'R', 'I', 'F', 'F', 40,  0,   0,   0,   'W',  'A',  'V', 'E', 'f',  'm',  't',  ' ',
    16,  0,   0,   0,   1,   0,   1,   0,   0x44, 0xAC, 0,   0,   0x88, 0x58, 1,    0,
    2,   0,   16,  0,   'd', 'a', 't', 'a', 4,    0,    0,   0,   0x10, 0x27, 0xF0, 0xD8};

std::string Absolute(const ScopedTempDirectory& dir, const char* name) {
    return dir.path() + "\\" + name;
}

TEST(GdiTextTest, LabelTextsMeasureAsOnWindows) {
    CanvasDC* dc = CanvasCreateMemoryDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(CanvasPixelsPerInchX(dc), 96);
    EXPECT_EQ(CanvasPixelsPerInchY(dc), 96);
    // The label's own font: 16-pixel cells of Arial (Liberation Sans here).
    CanvasFont* font = CanvasCreateFont(16, 0, "Arial");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(CanvasSelectFont(dc, font), nullptr) << "the stock font reads as none";
    const struct {
        const char* text;
        int width;
    } cases[] = {{"Lives: 5", 49}, {"Lives: 30", 57}, {"Lives: 300", 65}};
    for (const auto& c : cases) {
        int width = 0;
        int height = 0;
        ASSERT_TRUE(
            CanvasTextExtent(dc, c.text, static_cast<int>(std::strlen(c.text)), &width, &height));
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, 16) << c.text;
    }
    EXPECT_EQ(CanvasSelectFont(dc, nullptr), font);
    CanvasDeleteFont(font);
    CanvasDeleteDC(dc);
}

// Upper half red, lower half green, with a black column at the left: what
// comes out shows both the orientation and that black stays black for the
// colour key to find.
std::uint32_t HalvesWithBlackEdge(int x, int y) {
    if (x == 0) {
        return 0x000000;
    }
    return y < 16 ? 0xFF0000 : 0x00FF00;
}

TEST(WindowsPictureTest, LoadsMeasuresInHimetricAndRendersUpright) {
    ScopedTempDirectory dir;
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(WriteBmp24("halves.bmp", 64, 32, HalvesWithBlackEdge));
    Picture* picture = PictureLoadPath(Absolute(dir, "halves.bmp").c_str());
    ASSERT_NE(picture, nullptr);
    // 64 x 32 pixels at 96 per inch.
    EXPECT_EQ(PictureWidthHimetric(picture), 1693);
    EXPECT_EQ(PictureHeightHimetric(picture), 847);

    CanvasDC* dc = CanvasCreateMemoryDC();
    std::uint8_t* bits = nullptr;
    CanvasBitmap* bitmap = CanvasCreateBitmap32(dc, 64, 32, &bits);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(CanvasSelectBitmap(dc, bitmap), nullptr) << "the stock bitmap reads as none";
    const std::int32_t hmWidth = PictureWidthHimetric(picture);
    const std::int32_t hmHeight = PictureHeightHimetric(picture);
    PictureRender(picture, dc, 0, 0, 64, 32, 0, hmHeight, hmWidth, -hmHeight);
    // Bottom row first in memory: the last row in memory is the top one.
    auto at = [&](int x, int y) { return bits + ((31 - y) * 64 + x) * 4; };
    const struct {
        int x;
        int y;
        std::uint8_t blue, green, red;
    } expected[] = {{10, 0, 0, 0, 255},  {63, 15, 0, 0, 255}, {10, 16, 0, 255, 0},
                    {63, 31, 0, 255, 0}, {0, 0, 0, 0, 0},     {0, 31, 0, 0, 0}};
    for (const auto& e : expected) {
        const std::uint8_t* p = at(e.x, e.y);
        EXPECT_EQ(p[0], e.blue) << e.x << ", " << e.y;
        EXPECT_EQ(p[1], e.green) << e.x << ", " << e.y;
        EXPECT_EQ(p[2], e.red) << e.x << ", " << e.y;
    }
    EXPECT_EQ(CanvasSelectBitmap(dc, nullptr), bitmap);
    CanvasDeleteBitmap(bitmap);
    CanvasDeleteDC(dc);
    PictureRelease(picture);
}

TEST(WindowsPictureTest, MissingBrokenAndRemotePicturesAreRefused) {
    ScopedTempDirectory dir;
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(WriteBmp24("good.bmp", 4, 4, HalvesWithBlackEdge));
    ASSERT_TRUE(WriteBytes("huge.bmp", BmpClaiming(30000, 30000)));
    ASSERT_TRUE(WriteBytes("garbage.bmp", std::string(300, '\x5a')));

    const std::string cases[] = {
        Absolute(dir, "no_such_file.bmp"), Absolute(dir, "huge.bmp"), Absolute(dir, "garbage.bmp"),
        // Names the system would fetch from elsewhere are never fetched.
        "http://127.0.0.1:9/good.bmp", "\\\\127.0.0.1\\share\\good.bmp", ""};
    for (const std::string& path : cases) {
        Picture* picture = PictureLoadPath(path.c_str());
        EXPECT_EQ(picture, nullptr) << path;
        PictureRelease(picture);
    }
    EXPECT_EQ(PictureLoadPath(nullptr), nullptr);
    // The good one loads, by its absolute name and by a relative one.
    for (const std::string& path : {Absolute(dir, "good.bmp"), std::string("good.bmp")}) {
        Picture* picture = PictureLoadPath(path.c_str());
        EXPECT_NE(picture, nullptr) << path;
        PictureRelease(picture);
    }
}

TEST(CurrentDirectoryTest, TooSmallBufferGetsTheSizeNeeded) {
    ScopedTempDirectory dir;
    ASSERT_TRUE(dir.ok());
    const std::size_t needed = PlatformCurrentDirectory(nullptr, 0);
    ASSERT_GT(needed, 3u);
    std::vector<char> small(needed - 1, '#');
    EXPECT_EQ(PlatformCurrentDirectory(small.data(), small.size()), needed);
    std::vector<char> exact(needed, '#');
    EXPECT_EQ(PlatformCurrentDirectory(exact.data(), exact.size()), needed - 1);
    EXPECT_EQ(exact[needed - 1], '\0');
    EXPECT_EQ(exact[1], ':') << "a drive-letter path";
    EXPECT_EQ(kPathSeparator, '\\');
}

// Folders named outside the ANSI code page, as a player's own folder may be:
// the current folder reads as named, in UTF-8, and the pictures and sounds
// in it open by the full path the shell builds and by their bare names.
TEST(CurrentDirectoryTest, FoldersNamedInAnyScriptReadAsNamed) {
    ScopedTempDirectory dir;
    ASSERT_TRUE(dir.ok());
    const struct {
        const wchar_t* wide;
        const char* utf8;
    } folders[] = {
        {L"\u30B2\u30FC\u30E0 \u0418\u0433\u0440\u0430",
         "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0 \xD0\x98\xD0\xB3\xD1\x80\xD0\xB0"},
        {L"\u03A0\u03B1\u03B9\u03C7\u03BD\u03AF\u03B4\u03B9",
         "\xCE\xA0\xCE\xB1\xCE\xB9\xCF\x87\xCE\xBD\xCE\xAF\xCE\xB4\xCE\xB9"},
        {L"Fish \U0001F41F", "Fish \xF0\x9F\x90\x9F"},
    };
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.utf8);
        ASSERT_TRUE(CreateDirectoryW(folder.wide, nullptr));
        ASSERT_TRUE(SetCurrentDirectoryW(folder.wide));
        ASSERT_TRUE(WriteBmp24("fish.bmp", 4, 4, HalvesWithBlackEdge));
        ASSERT_TRUE(WriteBytes(
            "tone.wav", std::string(reinterpret_cast<const char*>(kToneWav), sizeof kToneWav)));

        const std::size_t needed = PlatformCurrentDirectory(nullptr, 0);
        ASSERT_GT(needed, 1u);
        std::vector<char> current(needed, '#');
        ASSERT_EQ(PlatformCurrentDirectory(current.data(), current.size()), needed - 1);
        const std::string here(current.data());
        const std::string suffix = std::string("\\") + folder.utf8;
        EXPECT_EQ(here.substr(here.size() - std::min(here.size(), suffix.size())), suffix);

        for (const std::string& path : {here + "\\fish.bmp", std::string("fish.bmp")}) {
            PictureFailure failure = PictureFailure::Damaged;
            Picture* picture = PictureLoadPath(path.c_str(), &failure);
            EXPECT_NE(picture, nullptr) << path << ": " << PictureFailureText(failure);
            PictureRelease(picture);
        }
        PictureFailure failure = PictureFailure::None;
        EXPECT_EQ(PictureLoadPath((here + "\\gone.bmp").c_str(), &failure), nullptr);
        EXPECT_EQ(failure, PictureFailure::NotFound);
        for (const std::string& path : {here + "\\tone.wav", std::string("tone.wav")}) {
            FileBytes bytes{nullptr, 0};
            EXPECT_EQ(ReadSoundFile(path.c_str(), kSoundLimits, &bytes), SoundFailure::None)
                << path;
            EXPECT_EQ(bytes.size, sizeof kToneWav) << path;
            ReleaseFileBytes(&bytes);
        }

        DeleteFileW(L"fish.bmp");
        DeleteFileW(L"tone.wav");
        ASSERT_TRUE(SetCurrentDirectoryW(L".."));
        EXPECT_TRUE(RemoveDirectoryW(folder.wide));
    }
}

// The test run disables Wine's sound drivers, as a machine with no sound
// card has none.
TEST(WaveOutTest, WithoutADeviceEveryEffectIsSilent) {
    ScopedTempDirectory dir;
    ASSERT_TRUE(dir.ok());
    // A valid 16-bit mono file, so that only the missing device keeps it shut.
    ASSERT_TRUE(WriteBytes("tone.wav",
                           std::string(reinterpret_cast<const char*>(kToneWav), sizeof kToneWav)));

    EXPECT_FALSE(AudioOpenDevice(44100));
    EXPECT_EQ(AudioOpenStream("tone.wav"), 0u);
    EXPECT_EQ(AudioOpenStream("missing.wav"), 0u);
    // Handles of no stream are ignored, whatever they are.
    for (std::uint32_t handle : {0u, 1u, 8u, 0xFFFFFFFFu}) {
        AudioPlayFromStart(handle);
        AudioCloseStream(handle);
    }
    AudioCloseDevice();
    AudioCloseDevice();
}

// The window layer over real windows: what the procedure was handed.
struct Seen {
    std::uint32_t message;
    std::uintptr_t wParam;
};
std::vector<Seen> seen;
// The one window painted as the game's is: never validated. Others let the
// default validate, as another program's windows would.
NativeWindow* gameLike;

std::intptr_t Recording(NativeWindow* window, std::uint32_t message, std::uintptr_t wParam,
                        std::intptr_t lParam) {
    seen.push_back({message, wParam});
    if ((message == kMsgPaint && window == gameLike) || message == kMsgKeyDown ||
        message == kMsgKeyUp) {
        return 0;
    }
    return PlatformDefaultWindowProc(window, message, wParam, lParam);
}

class WindowLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        seen.clear();
        ASSERT_TRUE(PlatformRegisterWindowClass({nullptr, "GyreBackendTest", Recording}));
    }
    void TearDown() override {
        for (NativeWindow* w : windows) {
            PlatformDestroyWindow(w);
        }
        PlatformUnregisterWindowClass("GyreBackendTest", nullptr);
    }
    NativeWindow* Make(int x) {
        NativeWindow* w =
            PlatformCreateWindow(kExStyleAppWindow, "GyreBackendTest", "backend test",
                                 kStyleOverlappedWindow, x, 0, 200, 150, nullptr, nullptr);
        windows.push_back(w);
        return w;
    }
    // Dispatches what is pending for every window, up to a paint of w. Every
    // window, since Windows hands out the paint of the topmost window first.
    bool PumpUntilPaint(NativeWindow* w) {
        WindowMessage message{};
        for (int i = 0; i < 10000; ++i) {
            if (!PlatformPeekMessage(&message, nullptr)) {
                continue;
            }
            PlatformDispatchMessage(message);
            if (message.message == kMsgPaint && message.window == w) {
                return true;
            }
        }
        return false;
    }
    int Count(std::uint32_t message, std::uintptr_t wParam) const {
        int n = 0;
        for (const Seen& s : seen) {
            n += s.message == message && s.wParam == wParam;
        }
        return n;
    }
    std::vector<NativeWindow*> windows;
};

TEST_F(WindowLayerTest, AnUnvalidatedWindowIsPaintedOverAndOver) {
    NativeWindow* w = Make(0);
    ASSERT_NE(w, nullptr);
    gameLike = w;
    PlatformShowWindow(w);
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(PumpUntilPaint(w)) << "frame " << frame;
    }
    // A posted request comes before the next paint, unchanged.
    PlatformPostMessage(w, kMsgToggleFullScreen, 7, 0);
    WindowMessage message{};
    ASSERT_TRUE(PlatformPeekMessage(&message, w));
    EXPECT_EQ(message.message, kMsgToggleFullScreen);
    EXPECT_EQ(message.wParam, 7u);
}

// Peeks for w and dispatches what comes, until nothing is pending for it.
// False when it never runs dry: something keeps making paints up.
bool RunsDry(NativeWindow* w) {
    WindowMessage message{};
    for (int i = 0; i < 10000; ++i) {
        if (!PlatformPeekMessage(&message, w)) {
            return true;
        }
        PlatformDispatchMessage(message);
    }
    return false;
}

TEST_F(WindowLayerTest, AWindowThatValidatesIsPaintedOnlyWhenTheSystemAsks) {
    NativeWindow* w = Make(0);
    ASSERT_NE(w, nullptr);
    gameLike = nullptr;
    PlatformShowWindow(w);
    ASSERT_TRUE(PumpUntilPaint(w));
    EXPECT_TRUE(RunsDry(w));
}

TEST_F(WindowLayerTest, AMinimisedWindowIsNotPaintedUntilRestored) {
    // The system commands behind the title bar's buttons.
    constexpr std::uintptr_t kSysCommandMinimize = 0xF020;
    constexpr std::uintptr_t kSysCommandRestore = 0xF120;
    NativeWindow* w = Make(0);
    ASSERT_NE(w, nullptr);
    gameLike = w;
    PlatformShowWindow(w);
    ASSERT_TRUE(PumpUntilPaint(w));
    PlatformPostMessage(w, kMsgSysCommand, kSysCommandMinimize, 0);
    EXPECT_TRUE(RunsDry(w));
    EXPECT_EQ(Count(kMsgSize, kSizeMinimized), 1);
    PlatformPostMessage(w, kMsgSysCommand, kSysCommandRestore, 0);
    EXPECT_TRUE(PumpUntilPaint(w));
    ASSERT_TRUE(PumpUntilPaint(w)) << "painted over and over again";
}

TEST_F(WindowLayerTest, KeysHeldWhenTheKeyboardGoesElsewhereAreReleased) {
    NativeWindow* first = Make(0);
    NativeWindow* second = Make(300);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    gameLike = first;
    PlatformShowWindow(first);
    ASSERT_TRUE(PumpUntilPaint(first));
    // Left and Space go down in the first window; Space comes up again.
    PlatformDispatchMessage({first, kMsgKeyDown, 37, 1});
    PlatformDispatchMessage({first, kMsgKeyDown, 32, 1});
    PlatformDispatchMessage({first, kMsgKeyUp, 32, static_cast<std::intptr_t>(0xC0000001u)});
    seen.clear();
    PlatformShowWindow(second);
    ASSERT_TRUE(PumpUntilPaint(first));
    EXPECT_EQ(Count(kMsgKeyUp, 37), 1) << "the held key is let go";
    EXPECT_EQ(Count(kMsgKeyUp, 32), 0) << "a key already up is not released twice";
    // Once released, a later loss of focus has nothing more to release.
    PlatformShowWindow(first);
    ASSERT_TRUE(PumpUntilPaint(first));
    seen.clear();
    PlatformShowWindow(second);
    ASSERT_TRUE(PumpUntilPaint(first));
    EXPECT_EQ(Count(kMsgKeyUp, 37), 0);
}

} // namespace
