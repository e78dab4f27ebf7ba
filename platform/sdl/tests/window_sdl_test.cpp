// The SDL window system's own promises, on the display the test run gives.
#include <gtest/gtest.h>

#include "platform/gl.h"
#include "platform/window.h"

namespace {

std::intptr_t Quiet(NativeWindow* window, std::uint32_t message, std::uintptr_t wParam,
                    std::intptr_t lParam) {
    return PlatformDefaultWindowProc(window, message, wParam, lParam);
}

// A hidden window with the game's pixel format and a current context; making
// the context also keeps the libraries SDL loaded for the display mapped, so
// the leak checker can name them.
class WindowSdl : public ::testing::Test {
  protected:
    void SetUp() override {
        const WindowClassRecord record{nullptr, "GyreSdlTest", Quiet};
        ASSERT_TRUE(PlatformRegisterWindowClass(record)) << "needs a display";
        window = PlatformCreateWindow(0, "GyreSdlTest", "window test", kStylePopup, 0, 0, 64, 64,
                                      nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        surface = PlatformGetSurface(window);
        const PixelFormatRequest format{true, 32, 16};
        ASSERT_TRUE(
            PlatformSetPixelFormat(surface, PlatformChoosePixelFormat(surface, format), format));
        context = PlatformCreateGlContext(surface);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(PlatformMakeCurrent(surface, context));
    }
    void TearDown() override {
        PlatformMakeCurrent(surface, nullptr);
        PlatformDeleteGlContext(context);
        PlatformReleaseSurface(window, surface);
        PlatformDestroyWindow(window);
        PlatformUnregisterWindowClass("GyreSdlTest", nullptr);
    }

    NativeWindow* window = nullptr;
    NativeSurface* surface = nullptr;
    NativeGlContext* context = nullptr;
};

// 32 bits are red, green, blue and a pad byte, with no alpha channel in the
// window that a compositor could see the desktop through.
TEST_F(WindowSdl, ThirtyTwoBitsHaveNoAlphaChannel) {
    GLint alphaBits = -1;
    GLint redBits = -1;
    GLint depthBits = -1;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    glGetIntegerv(GL_RED_BITS, &redBits);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_EQ(alphaBits, 0);
    EXPECT_EQ(redBits, 8);
    EXPECT_GE(depthBits, 16);
}

// A flood of posted messages may lose some, never the quit that ends it.
TEST_F(WindowSdl, AFullQueueStillDeliversTheQuit) {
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
}

} // namespace
