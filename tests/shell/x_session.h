// What the end-to-end tests need around the real program: a private X
// server, the program started in a folder of fixture files, its windows and
// screen watched, keys sent with xdotool. Every wait polls, with a generous
// limit, so a slow machine only takes longer.
#pragma once

#include <X11/Xlib.h>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/test_files.h"

// Polls until done() holds or seconds pass; true when it held.
bool WaitUntil(const std::function<bool()>& done, double seconds = 60.0);

// Runs a command to its end with DISPLAY set; its exit status.
int RunCommand(const std::vector<std::string>& argv, const std::string& display);

// A screenshot of part of the root window.
struct Screenshot {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<PixelRgb> pixels; // row-major from the top-left

    PixelRgb At(int px, int py) const {
        return pixels[static_cast<std::size_t>((py - y) * width + (px - x))];
    }
    // How many pixels within a rectangle are exactly this colour.
    int Count(PixelRgb color, int left, int top, int right, int bottom) const;
    // The bounding box of the pixels of that colour; false when there are none.
    bool Bounds(PixelRgb color, int* left, int* top, int* right, int* bottom) const;
};

class XSession {
  public:
    // Starts Xvfb at 1024 x 768 x 24 with -noreset.
    bool Start();
    void Stop();
    ~XSession() { Stop(); }

    const std::string& display() const { return displayName_; }
    Display* x() const { return x_; }

    Screenshot Shoot(int left, int top, int width, int height) const;
    // The root window's size, which a mode switch changes.
    void RootSize(int* width, int* height) const;
    // The first top-level window of that name that is mapped; 0 if none.
    Window FindWindow(const char* name) const;
    bool Geometry(Window window, int* x, int* y, int* width, int* height) const;
    // Whether the window's _NET_WM_STATE holds that state (e.g.
    // "_NET_WM_STATE_ABOVE").
    bool HasNetWmState(Window window, const char* state) const;
    // Asks the window to close, as a window manager's close button does.
    void RequestClose(Window window) const;
    // xdotool with the arguments; its exit status.
    int Xdotool(const std::vector<std::string>& args) const;
    // A plain window of another client, mapped at that place. 0 on failure.
    Window OpenWindow(int x, int y, int width, int height) const;
    // Gives the window the keyboard, as a window manager does on a click.
    void Focus(Window window) const;
    // Adds a 640 x 480 mode to the server's screen output.
    bool AddMode640x480() const;

  private:
    pid_t pid_ = -1;
    Display* x_ = nullptr;
    std::string displayName_;
};

// The program under test in its own folder.
class GameProcess {
  public:
    // Starts binary in dir with DISPLAY (unset when display is empty) and
    // the extra NAME=value settings; output goes to dir/stdout.txt and
    // dir/stderr.txt.
    bool Start(const std::string& binary, const std::string& dir, const std::string& display,
               const std::vector<std::string>& extraEnv, const std::vector<std::string>& args = {});
    // The next Start hands the program these signals ignored, as a shell
    // does for `game &` (SIGINT) and nohup for SIGHUP.
    void InheritIgnored(const std::vector<int>& signals) { ignored_ = signals; }
    // Ends it and any helper it forked (SDL shows message boxes from one).
    void Kill();
    ~GameProcess() { Kill(); }

    bool HasExited();
    // Waits for the end; false on timeout. *code is the exit status, or
    // 128 + signal.
    bool WaitExit(int* code, double seconds = 60.0);
    pid_t pid() const { return pid_; }
    // The most resident memory it ever held, in KB; 0 until it has ended.
    long PeakKb() const { return peakKb_; }
    void Signal(int signal) const;
    // The processor time it has used so far (its own threads, not the
    // helpers it forked), in seconds; -1 once it has ended or when unknown.
    double CpuSeconds() const;
    std::string Stderr() const;

  private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int code_ = -1;
    long peakKb_ = 0;
    std::string dir_;
    std::vector<int> ignored_;
};

// The game acts on a key seen held in one frame and released in a later
// one, so a press and release that both land between two frames count for
// nothing. Holds the key longer on each try until outcome() holds; false
// when it never does.
bool PressUntil(const XSession& x, const char* key, const std::function<bool()>& outcome);
