// The program as the backend's entry point sees it. Each backend has the
// system's own entry point (main, WinMain) in main_<backend>.cpp; it does
// what its system needs first and then hands over here.
#pragma once

#include "platform/window.h"

// Runs the whole program and returns its exit status. instance is the
// program's module where the system has one, null elsewhere. Called once by
// the backend's entry point, after it has done what its system needs first
// (on POSIX, blocking the signals its watcher takes); defined in
// shell/program.cpp.
int ProgramMain(NativeModule* instance);
