/*
 * Plays the platform's window layer without opening a real window: most calls append a line to
 * scripted.log, and the refusal switches in scripted make chosen calls fail. Registering a class
 * stores the window procedure, which window creation and message dispatch then call directly. Each
 * window takes the next script in line, and peeking feeds it posted messages first, then the
 * script's steps, then close messages. ResetScriptedWindowLayer clears the shared state, so
 * scripts and switches have to be set after it.
 */
#include "platform/scripted/window_scripted.h"

#include <cstdio>

ScriptedWindowLayer scripted;

struct NativeWindow {
    void* userData;
    std::vector<ScriptedStep> script;
    std::size_t next;
    bool shown;
};
struct NativeSurface {
    NativeWindow* window;
};
struct NativeGlContext {
    // Contexts carry no state; only their addresses tell them apart.
    int unused;
};

namespace {

// One procedure serves every window, whatever its class name. Creating a window calls it
// unchecked, so a class must be registered first.
WindowProcedure procedure = nullptr;
std::deque<WindowMessage> posted;

// Each window and context lives in its own slot; a destroyed one is not
// touched again.
NativeWindow windows[16];
int windowsMade = 0;
// A surface has the same index as its window.
NativeSurface surfaces[16];
NativeGlContext contexts[16];
int contextsMade = 0;

std::string StyleName(std::uint32_t style, std::uint32_t exStyle) {
    std::string name = (style & kStylePopup) ? "popup" : "overlapped";
    if (exStyle & kExStyleTopmost) {
        name += " topmost";
    }
    return name;
}

// windowsMade already includes the window being set up: with refusalsFromWindow at 2, the first
// window's calls succeed and those made after the second is created fail.
bool Refused(bool knob) {
    return knob && windowsMade >= scripted.refusalsFromWindow;
}

void Log(std::string line) {
    scripted.log.push_back(std::move(line));
}

} // namespace

// The window slots keep their old contents, as creation clears each one before use. Pointers from
// before a reset will therefore name new windows later.
void ResetScriptedWindowLayer() {
    scripted = ScriptedWindowLayer{};
    posted.clear();
    procedure = nullptr;
    windowsMade = 0;
    contextsMade = 0;
}

// Matches only at the start of a line, so "MakeCurrent" counts "MakeCurrent none" as well.
int CountCalls(const std::string& prefix) {
    int count = 0;
    for (const std::string& line : scripted.log) {
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return count;
}

// Returns an index into the log, or -1. Passing the last result plus 1 as from finds the next
// match, which lets the order of calls be checked.
int FindCall(const std::string& prefix, int from) {
    for (int i = from; i < static_cast<int>(scripted.log.size()); ++i) {
        if (scripted.log[static_cast<std::size_t>(i)].rfind(prefix, 0) == 0) {
            return i;
        }
    }
    return -1;
}

bool PlatformRegisterWindowClass(const WindowClassRecord& record) {
    // Logged before the refusal is decided, so failed attempts show up in the log too.
    Log(std::string("RegisterClass ") + record.className);
    if (scripted.refuseRegistration) {
        return false;
    }
    procedure = record.procedure;
    return true;
}

void PlatformUnregisterWindowClass(const char* className, NativeModule*) {
    Log(std::string("UnregisterClass ") + className);
}

// A client area of 640 x 480 grows to 656 x 518.
void PlatformAdjustWindowRect(WindowRect* rect, std::uint32_t, std::uint32_t) {
    Log("AdjustWindowRect");
    // A frame of 8 pixels and a caption of 30, as a desktop might have.
    rect->left -= 8;
    rect->right += 8;
    rect->top -= 30;
    rect->bottom += 8;
}

NativeWindow* PlatformCreateWindow(std::uint32_t exStyle, const char* className, const char* title,
                                   std::uint32_t style, std::int32_t x, std::int32_t y,
                                   std::int32_t width, std::int32_t height, NativeModule*,
                                   void* createParam) {
    Log("CreateWindow " + StyleName(style, exStyle) + " " + std::to_string(x) + "," +
        std::to_string(y) + " " + std::to_string(width) + "x" + std::to_string(height) + " " +
        className + " " + title);
    // Slots are not reused before a reset, so destroyed windows still count towards the 16.
    if (scripted.refuseWindow || windowsMade == 16) {
        return nullptr;
    }
    NativeWindow* window = &windows[windowsMade++];
    *window = NativeWindow{};
    // Scripts go to windows in order of creation. A window left without one gets a close message
    // once nothing is posted for it.
    if (!scripted.scripts.empty()) {
        window->script = scripted.scripts.front();
        scripted.scripts.pop_front();
    }
    ++scripted.liveWindows;
    WindowCreateRecord record{createParam};
    // The procedure sees the window before the caller has its pointer. The record lives on the
    // stack, so it must not be kept beyond this call.
    procedure(window, kMsgCreate, 0, reinterpret_cast<std::intptr_t>(&record));
    return window;
}

void PlatformDestroyWindow(NativeWindow* window) {
    Log("DestroyWindow");
    if (window != nullptr) {
        --scripted.liveWindows;
        // Drops what is still queued for this window and leaves the other windows' messages in
        // order.
        for (auto it = posted.begin(); it != posted.end();) {
            it = it->window == window ? posted.erase(it) : it + 1;
        }
    }
}

void PlatformShowWindow(NativeWindow* window) {
    Log("ShowWindow");
    window->shown = true;
}

void PlatformSetWindowUserData(NativeWindow* window, void* data) {
    window->userData = data;
}

void* PlatformGetWindowUserData(NativeWindow* window) {
    return window->userData;
}

std::intptr_t PlatformDefaultWindowProc(NativeWindow*, std::uint32_t message, std::uintptr_t,
                                        std::intptr_t) {
    Log("Default " + std::to_string(message));
    return 7; // something a handled message never returns
}

NativeSurface* PlatformGetSurface(NativeWindow* window) {
    Log("GetSurface");
    if (Refused(scripted.refuseSurface)) {
        return nullptr;
    }
    // The pointer difference is the window's slot number, so asking again yields the same surface.
    NativeSurface* surface = &surfaces[window - windows];
    surface->window = window;
    return surface;
}

void PlatformReleaseSurface(NativeWindow*, NativeSurface*) {
    Log("ReleaseSurface");
}

int PlatformChoosePixelFormat(NativeSurface*, const PixelFormatRequest& request) {
    Log("ChoosePixelFormat " + std::to_string(request.colorBits) + "/" +
        std::to_string(request.depthBits) + (request.doubleBuffer ? " double" : " single"));
    // 0 reports failure; a caller that passes the 5 on leaves "SetPixelFormat 5" in the log.
    return Refused(scripted.refusePixelFormatChoice) ? 0 : 5;
}

bool PlatformSetPixelFormat(NativeSurface*, int format, const PixelFormatRequest&) {
    Log("SetPixelFormat " + std::to_string(format));
    return !Refused(scripted.refusePixelFormat);
}

NativeGlContext* PlatformCreateGlContext(NativeSurface*) {
    Log("CreateGlContext");
    if (Refused(scripted.refuseContext) || contextsMade == 16) {
        return nullptr;
    }
    ++scripted.liveContexts;
    return &contexts[contextsMade++];
}

bool PlatformMakeCurrent(NativeSurface*, NativeGlContext* context) {
    Log(context != nullptr ? "MakeCurrent" : "MakeCurrent none");
    // Letting go of the current context succeeds even when making one current is refused.
    return context == nullptr || !Refused(scripted.refuseMakeCurrent);
}

void PlatformDeleteGlContext(NativeGlContext* context) {
    Log("DeleteGlContext");
    if (context != nullptr) {
        --scripted.liveContexts;
    }
}

void PlatformSwapBuffers(NativeSurface*) {
    Log("SwapBuffers");
}

bool PlatformSurfaceKeepsFrame(NativeSurface*) {
    return scripted.keepsFrame;
}

bool PlatformChangeDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    Log("ChangeDisplayMode " + std::to_string(width) + "x" + std::to_string(height) + "x" +
        std::to_string(bitsPerPixel));
    return !scripted.refuseModeSwitch;
}

void PlatformRestoreDisplayMode() {
    Log("RestoreDisplayMode");
    // Seen by a test whose process ends through exit().
    std::fputs("display mode restored\n", stderr);
}

void PlatformShowCursor(bool show) {
    Log(show ? "ShowCursor 1" : "ShowCursor 0");
}

void PlatformMessageBox(const char* text, const char* caption) {
    Log(std::string("MessageBox ") + caption + ": " + text);
}

// Takes the oldest message posted for this window, skipping those for others, before moving on in
// the script.
bool PlatformPeekMessage(WindowMessage* message, NativeWindow* window) {
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (it->window == window) {
            *message = *it;
            posted.erase(it);
            return true;
        }
    }
    if (window->next < window->script.size()) {
        const ScriptedStep step = window->script[window->next++];
        // An idle step is used up by reporting an empty queue once; the next call goes on with the
        // step after it.
        if (step.message == kIdle) {
            return false;
        }
        *message = {window, step.message, step.wParam, step.lParam};
        return true;
    }
    // Each further call counts here and delivers another close, so a loop that ends on close does
    // not spin forever.
    ++scripted.scriptsRunOut;
    *message = {window, kMsgClose, 0, 0};
    return true;
}

std::intptr_t PlatformDispatchMessage(const WindowMessage& message) {
    return procedure(message.window, message.message, message.wParam, message.lParam);
}

void PlatformWaitMessage() {
    // Returns at once, since the next peek has its answer ready without waiting.
    Log("WaitMessage");
}

void PlatformPostMessage(NativeWindow* window, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam) {
    Log("PostMessage " + std::to_string(message));
    // Only queued here; the procedure runs when the message is peeked and dispatched, ahead of any
    // script steps left.
    posted.push_back({window, message, wParam, lParam});
}
