// The SDL window system's own promises, on the display the test run gives.
#include <gtest/gtest.h>

#include "platform/window.h"

namespace {

std::intptr_t Quiet(NativeWindow* window, std::uint32_t message, std::uintptr_t wParam,
                    std::intptr_t lParam) {
    return PlatformDefaultWindowProc(window, message, wParam, lParam);
}

// A flood of posted messages may lose some, never the quit that ends it.
TEST(WindowSdl, AFullQueueStillDeliversTheQuit) {
    const WindowClassRecord record{nullptr, "OpenGL", Quiet};
    ASSERT_TRUE(PlatformRegisterWindowClass(record)) << "needs a display";
    NativeWindow* window =
        PlatformCreateWindow(0, "OpenGL", "queue", kStylePopup, 0, 0, 64, 64, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // As the game's window has one; making it also keeps the libraries SDL
    // loaded for the display mapped, so the leak checker can name them.
    NativeSurface* surface = PlatformGetSurface(window);
    const PixelFormatRequest format{true, 32, 16};
    ASSERT_TRUE(
        PlatformSetPixelFormat(surface, PlatformChoosePixelFormat(surface, format), format));
    NativeGlContext* context = PlatformCreateGlContext(surface);
    ASSERT_NE(context, nullptr);
    constexpr int kFlood = 100;
    for (int n = 0; n < kFlood; ++n) {
        PlatformPostMessage(window, kMsgUser + 7, static_cast<std::uintptr_t>(n), 0);
    }
    PlatformPostMessage(window, kMsgQuit, 0, 0);

    WindowMessage message{};
    int users = 0;
    std::uintptr_t lastOrder = 0;
    bool quit = false;
    // The window is hidden, so no paint request stands in for an empty queue.
    while (PlatformPeekMessage(&message, window)) {
        if (message.message == kMsgQuit) {
            quit = true;
            break;
        }
        if (message.message == kMsgUser + 7) {
            EXPECT_TRUE(users == 0 || message.wParam > lastOrder) << "order kept";
            lastOrder = message.wParam;
            ++users;
        }
    }
    EXPECT_TRUE(quit);
    EXPECT_GE(users, 32) << "at least 32 kept";
    EXPECT_FALSE(PlatformPeekMessage(&message, window) && message.message == kMsgQuit)
        << "delivered once";
    PlatformDeleteGlContext(context);
    PlatformReleaseSurface(window, surface);
    PlatformDestroyWindow(window);
    PlatformUnregisterWindowClass("OpenGL", nullptr);
}

} // namespace
