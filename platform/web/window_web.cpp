// The window system in a web page: the one window is the page's canvas, its
// GL context the one the SDL 1.2 emulation makes there (the GL 1.1
// emulation works only on that one), and the message queue is the canvas's
// keys plus a small queue of posted messages. The loop never returns to the
// browser: waiting for the next paint is where it gives the browser its turn.
#include "platform/window.h"

#include <GL/gl.h>
#include <SDL/SDL.h>
#include <cstring>
#include <emscripten.h>

#include "platform/catch_up_paint.h"
#include "platform/posted_messages.h"
#include "platform/web/gamepad_web.h"
#include "platform/web/ticks_web.h"

extern "C" {
void web_install_input();
int web_take_key();
void web_set_title(const char* title);
void web_focus_canvas();
void web_show_cursor(int show);
void web_yield();
void web_wait_until(double until);
void web_message_box(const char* text, const char* caption);
unsigned web_frames_shown();
void web_wait_frame(double until);
int web_canvas_has_gl();
int web_page_hidden();
void web_count_paint();
}

struct NativeSurface {
    NativeWindow* window;
};

struct NativeWindow {
    WindowProcedure procedure;
    void* userData;
    NativeSurface surface;
    const char* title;
    std::uint8_t shown;
};

struct NativeGlContext {
    std::uint8_t made;
};

namespace {

struct WindowSystem {
    std::uint8_t registered;
    // The pads were read for the paint about to be made.
    std::uint8_t padsPolled;
    WindowClassRecord windowClass;
    // The page has one canvas, and so one window at a time.
    NativeWindow window;
    std::uint8_t windowUsed;
    NativeGlContext context;
    // The emulation's context on the canvas, made once and kept for the page.
    std::uint8_t canvasContextMade;
    PostedMessages posted;
    std::uint8_t painted; // since the window was made
    // The page's animation frames at the last paint that was shown: the
    // next one waits for the browser to have shown it.
    unsigned shownAtPaint;
    // A frame was drawn in a paint that only stepped the rules: the canvas
    // no longer shows the last frame swapped, so the next must be drawn
    // whatever it shows.
    std::uint8_t drawnUnseen;
    // The last paint that was to be shown drew and swapped a frame; one that
    // kept the last frame needs no turn of the browser before the next.
    std::uint8_t swappedSincePaint;
    // The page is hidden (another tab, a minimised browser): as a minimised
    // window, it gets no paints.
    std::uint8_t minimised;
};

WindowSystem ws;

bool TakePosted(WindowMessage* message, NativeWindow* window) {
    return ws.posted.Take(message, window);
}

// The page hidden or shown again since the window last heard, as the size
// message of a window minimised or restored; false when nothing changed.
bool TakeVisibility(WindowMessage* message) {
    const bool hidden = web_page_hidden() != 0;
    if (!ws.windowUsed || hidden == (ws.minimised != 0)) {
        return false;
    }
    ws.minimised = hidden ? 1 : 0;
    const std::intptr_t size = hidden ? 0 : 640 | (480 << 16);
    *message = {&ws.window, kMsgSize, hidden ? kSizeMinimized : kSizeRestored, size};
    return true;
}

// The next key from the canvas as a key message; false when none.
bool TakeKey(WindowMessage* message) {
    int entry = web_take_key();
    // A game key let go while a pad holds it stays held; the pad's
    // release comes later.
    while (entry >= 0 &&
           !PassKeyboardKey(static_cast<std::uintptr_t>(entry & 0xFF), (entry & 0x100) != 0)) {
        entry = web_take_key();
    }
    if (entry < 0 || !ws.windowUsed) {
        return false;
    }
    const bool down = (entry & 0x100) != 0;
    // Repeat count 1; bit 30 the key's state before, bit 31 released.
    std::intptr_t flags = 1;
    if (!down) {
        flags |= static_cast<std::intptr_t>(3) << 30;
    } else if (entry & 0x200) {
        flags |= static_cast<std::intptr_t>(1) << 30;
    }
    *message = {&ws.window, down ? kMsgKeyDown : kMsgKeyUp,
                static_cast<std::uintptr_t>(entry & 0xFF), flags};
    return true;
}

// The emulation queues the canvas's mouse events; nobody reads them.
void DropSdlEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}

} // namespace

bool PlatformRegisterWindowClass(const WindowClassRecord& record) {
    if (ws.registered || record.className == nullptr || record.procedure == nullptr) {
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    web_install_input();
    StartGamepads();
    ws.windowClass = record;
    ws.registered = 1;
    return true;
}

void PlatformUnregisterWindowClass(const char* className, NativeModule*) {
    if (!ws.registered || className == nullptr ||
        std::strcmp(className, ws.windowClass.className) != 0) {
        return;
    }
    if (ws.windowUsed) {
        PlatformDestroyWindow(&ws.window);
    }
    ws.registered = 0;
    ws.posted.Clear();
}

// The canvas is the client area; the page draws no frame around it.
void PlatformAdjustWindowRect(WindowRect*, std::uint32_t, std::uint32_t) {}

NativeWindow* PlatformCreateWindow(std::uint32_t, const char* className, const char* title,
                                   std::uint32_t, std::int32_t, std::int32_t, std::int32_t width,
                                   std::int32_t height, NativeModule*, void* createParam) {
    if (!ws.registered || ws.windowUsed || className == nullptr ||
        std::strcmp(className, ws.windowClass.className) != 0 || width <= 0 || height <= 0) {
        return nullptr;
    }
    NativeWindow& window = ws.window;
    window = NativeWindow{};
    window.procedure = ws.windowClass.procedure;
    window.title = title != nullptr ? title : "";
    window.surface.window = &window;
    ws.windowUsed = 1;
    ws.painted = 0;
    ws.drawnUnseen = 0;
    ws.swappedSincePaint = 0;
    ws.minimised = 0;
    web_set_title(window.title);
    WindowCreateRecord record{createParam};
    window.procedure(&window, kMsgCreate, 0, reinterpret_cast<std::intptr_t>(&record));
    return &window;
}

void PlatformDestroyWindow(NativeWindow* window) {
    if (window != &ws.window || !ws.windowUsed) {
        return;
    }
    WindowMessage message;
    while (TakePosted(&message, window)) {
    }
    ws.windowUsed = 0;
    window->shown = 0;
    tickCatchUp.Release();
}

void PlatformShowWindow(NativeWindow* window) {
    if (window == &ws.window && ws.windowUsed) {
        window->shown = 1;
        web_focus_canvas();
    }
}

void PlatformSetWindowUserData(NativeWindow* window, void* data) {
    window->userData = data;
}

void* PlatformGetWindowUserData(NativeWindow* window) {
    return window != nullptr ? window->userData : nullptr;
}

std::intptr_t PlatformDefaultWindowProc(NativeWindow*, std::uint32_t, std::uintptr_t,
                                        std::intptr_t) {
    return 0;
}

NativeSurface* PlatformGetSurface(NativeWindow* window) {
    return window == &ws.window && ws.windowUsed ? &window->surface : nullptr;
}

void PlatformReleaseSurface(NativeWindow*, NativeSurface*) {}

// The canvas gives 8 bits a channel whatever is asked; fewer are offered as
// the desktop offers them.
int PlatformChoosePixelFormat(NativeSurface* surface, const PixelFormatRequest& request) {
    if (surface == nullptr) {
        return 0;
    }
    switch (request.colorBits) {
    case 32:
        return 1;
    case 24:
        return 2;
    case 16:
        return 3;
    default:
        return 0;
    }
}

bool PlatformSetPixelFormat(NativeSurface* surface, int format, const PixelFormatRequest&) {
    return surface != nullptr && format >= 1 && format <= 3;
}

NativeGlContext* PlatformCreateGlContext(NativeSurface* surface) {
    if (surface == nullptr || ws.context.made) {
        return nullptr;
    }
    if (!ws.canvasContextMade) {
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        // The emulation gives a screen even when the browser gives no WebGL
        // (a GPU it blocks, WebGL turned off): then there is no context.
        if (SDL_SetVideoMode(640, 480, 32, SDL_OPENGL) == nullptr || !web_canvas_has_gl()) {
            return nullptr;
        }
        ws.canvasContextMade = 1;
    }
    ws.context.made = 1;
    return &ws.context;
}

// There is one context, always current once made.
bool PlatformMakeCurrent(NativeSurface* surface, NativeGlContext* context) {
    return surface != nullptr && (context == nullptr || context->made);
}

void PlatformDeleteGlContext(NativeGlContext* context) {
    if (context != nullptr) {
        context->made = 0;
    }
}

// The canvas shows what was drawn once the browser has its turn; a paint
// that drew nothing goes straight on to the one that draws.
void PlatformSwapBuffers(NativeSurface* surface) {
    if (surface == nullptr) {
        return;
    }
    ws.drawnUnseen = PaintIsUnseen() ? 1 : 0;
    if (!PaintIsUnseen()) {
        ws.swappedSincePaint = 1;
        web_yield();
    }
}

// WebGL shows a canvas anew only once something is drawn on it.
bool PlatformSurfaceKeepsFrame(NativeSurface* surface) {
    return surface != nullptr && !ws.drawnUnseen;
}

// A page cannot set the display's mode; the full-screen button beside the
// canvas scales it instead.
bool PlatformChangeDisplayMode(std::int32_t, std::int32_t, std::int32_t) {
    return false;
}

void PlatformRestoreDisplayMode() {}

void PlatformShowCursor(bool show) {
    web_show_cursor(show ? 1 : 0);
}

void PlatformMessageBox(const char* text, const char* caption) {
    web_message_box(text != nullptr ? text : "", caption != nullptr ? caption : "");
}

bool PlatformPeekMessage(WindowMessage* message, NativeWindow* window) {
    FinishUnseenPaint();
    for (;;) {
        if (TakePosted(message, window)) {
            return true;
        }
        DropSdlEvents();
        if (TakeKey(message) && (window == nullptr || message->window == window)) {
            return true;
        }
        if (ws.windowUsed && TakeGamepadKey(message, &ws.window) &&
            (window == nullptr || window == &ws.window)) {
            return true;
        }
        // After the keys: those let go as the page was hidden come first.
        if (TakeVisibility(message) && (window == nullptr || message->window == window)) {
            return true;
        }
        if (!ws.windowUsed || !ws.window.shown || ws.minimised ||
            (window != nullptr && window != &ws.window)) {
            return false;
        }
        // A paint for each sixty-fourth of a second, so that the game steps
        // at the desktop's cadence; drawn once the browser has shown the
        // last, since a frame drawn over one never shown only costs the
        // page frames it could show. A sixty-fourth the page had no frame
        // for is stepped at once, unseen, just before the one drawn. After a
        // paint that drew nothing the browser has nothing to show, and the
        // tick alone brings the next.
        const int behind = tickCatchUp.Behind(ClockSixtyFourths());
        const unsigned shown = web_frames_shown();
        const bool lastShown = shown != ws.shownAtPaint || !ws.swappedSincePaint;
        if (!ws.painted || (behind > 0 && lastShown) || behind > 1) {
            // The pads once a frame, just before its paint: what they
            // changed comes first.
            if (!ws.padsPolled) {
                ws.padsPolled = 1;
                PollGamepads();
                continue;
            }
            ws.padsPolled = 0;
            if (StartCaughtUpPaint()) {
                ws.shownAtPaint = shown;
                ws.swappedSincePaint = 0;
            }
            ws.painted = 1;
            web_count_paint();
            *message = {&ws.window, kMsgPaint, 0, 0};
            return true;
        }
        // Until the browser shows the last frame, the next sixty-fourth comes
        // or a key; a hidden page shows none, and the tick wakes it.
        if (behind > 0) {
            web_wait_frame(emscripten_get_now() + 20.0);
        } else {
            web_wait_until(NextTickAt());
        }
    }
}

std::intptr_t PlatformDispatchMessage(const WindowMessage& message) {
    if (message.window == nullptr || message.window->procedure == nullptr) {
        return 0;
    }
    return message.window->procedure(message.window, message.message, message.wParam,
                                     message.lParam);
}

void PlatformWaitMessage() {
    if (ws.posted.HasAny()) {
        return;
    }
    // Until a key comes or the page is shown again; a second at most, so
    // that nothing can sleep forever.
    web_wait_until(emscripten_get_now() + 1000.0);
}

void PlatformPostMessage(NativeWindow* window, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam) {
    ws.posted.Post({window, message, wParam, lParam});
}
