#pragma once

#include <cstdint>

#include "platform/window.h"

// The posted messages of a backend whose window system keeps none of its own
// (SDL's events, a web page's): at least 32 kept in the order posted, and a
// quit posted while they are full kept apart and delivered after them, so
// that a loop is never left waiting for a quit that was dropped. Starts
// empty when zeroed.
struct PostedMessages {
    static constexpr int kSlots = 32;
    WindowMessage posted[kSlots];
    int first;
    int count;
    std::uint8_t quitPending;
    WindowMessage pendingQuit;

    bool HasAny() const { return count > 0 || quitPending != 0; }

    void Clear() {
        count = 0;
        quitPending = 0;
    }

    // Anything but a quit is dropped when the slots are full.
    void Post(const WindowMessage& message) {
        if (count == kSlots) {
            if (message.message == kMsgQuit) {
                pendingQuit = message;
                quitPending = 1;
            }
            return;
        }
        posted[(first + count) % kSlots] = message;
        ++count;
    }

    // The oldest message for window (for any window when null); false when
    // there is none.
    bool Take(WindowMessage* message, const NativeWindow* window) {
        for (int n = 0; n < count; ++n) {
            const int at = (first + n) % kSlots;
            if (window != nullptr && posted[at].window != window) {
                continue;
            }
            *message = posted[at];
            // Close the gap, keeping the order of the rest.
            for (int m = n; m > 0; --m) {
                posted[(first + m) % kSlots] = posted[(first + m - 1) % kSlots];
            }
            first = (first + 1) % kSlots;
            --count;
            return true;
        }
        if (quitPending != 0 && (window == nullptr || pendingQuit.window == window)) {
            *message = pendingQuit;
            quitPending = 0;
            return true;
        }
        return false;
    }
};
