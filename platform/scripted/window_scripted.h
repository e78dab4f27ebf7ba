// A stand-in for the window system that the shell's logic runs over in
// these tests: it answers each platform call as told, writes every call into
// a log, and feeds the message loop from a script.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/window.h"

struct ScriptedStep {
    std::uint32_t message; // kIdle: nothing pending for one peek
    std::uintptr_t wParam;
    std::intptr_t lParam;
};
constexpr std::uint32_t kIdle = 0xFFFFFFFF;

struct ScriptedWindowLayer {
    // What the window system refuses.
    bool refuseRegistration = false;
    bool refuseWindow = false;
    bool refuseSurface = false;
    bool refusePixelFormatChoice = false;
    bool refusePixelFormat = false;
    bool refuseContext = false;
    bool refuseMakeCurrent = false;
    bool refuseModeSwitch = false;
    // Whether the surface keeps showing a frame that is not drawn over.
    bool keepsFrame = false;
    // The refusals after the window itself hold from this window on (1 is
    // the first).
    int refusalsFromWindow = 1;

    // One script per window, taken in creation order. When a script runs
    // out, the window is closed, so that a loop always ends.
    std::deque<std::vector<ScriptedStep>> scripts;

    std::vector<std::string> log;
    int liveWindows = 0;
    int liveContexts = 0;
    int scriptsRunOut = 0;
};

extern ScriptedWindowLayer scripted;

// Starts afresh: every knob off, the log and scripts empty.
void ResetScriptedWindowLayer();
// How many log lines begin with prefix.
int CountCalls(const std::string& prefix);
// Index of the first log line at or after from that begins with prefix; -1.
int FindCall(const std::string& prefix, int from = 0);
