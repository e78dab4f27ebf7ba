// One turn of the game's own message loop, up to and including the next
// frame: messages are dispatched until a paint request has been handled.
#pragma once

#include "platform/window.h"

// waitWhenIdle: wait for the system's next message while the queue is empty,
// as the loop does on its way to the first frame; otherwise ask again at
// once, as the busy frames do. A quit is not dispatched.
inline void PumpToFrame(NativeWindow* window, bool waitWhenIdle) {
    WindowMessage message{};
    for (;;) {
        if (!PlatformPeekMessage(&message, window)) {
            if (waitWhenIdle) {
                PlatformWaitMessage();
            }
            continue;
        }
        if (message.message == kMsgQuit) {
            continue;
        }
        PlatformDispatchMessage(message);
        if (message.message == kMsgPaint) {
            return;
        }
    }
}
