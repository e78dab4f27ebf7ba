/*
 * Runs a private X server and a program under test as child processes, then watches both from
 * outside. XSession starts Xvfb and keeps one Xlib connection, used for screenshots, window
 * lookups and close requests, while keys, pointer moves and display modes go through the xdotool
 * and xrandr commands. GameProcess starts the program through a shell, keeps its output in files
 * and remembers its exit status once it has been reaped. Nothing here waits on events: WaitUntil
 * polls a condition, and key presses and waits for exit are built on it. XSession::Start must
 * succeed before its other calls, as they use the open connection.
 */
#include "tests/shell/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Children of pid, read from /proc.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return children;
    }
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        // Names that are not numbers make atoi return 0, so only process folders get past here.
        if (pid <= 0) {
            continue;
        }
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The name in brackets may itself hold a bracket, so the last one ends it. A process that
        // went away since the listing leaves the line empty and is skipped here.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) {
            children.push_back(pid);
        }
    }
    closedir(proc);
    return children;
}

} // namespace

// The condition is tested before the clock, so it runs at least once, even with a limit of zero.
// The limit is looked at only between tests: a slow condition can overrun it.
bool WaitUntil(const std::function<bool()>& done, double seconds) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int RunCommand(const std::vector<std::string>& argv, const std::string& display) {
    return WaitProcess(StartProcess(argv, EnvironmentWith({"DISPLAY=" + display}), "/dev/null"));
}

// Takes screen coordinates, not offsets into the shot; right and bottom lie just outside the
// counted area.
int Screenshot::Count(PixelRgb color, int left, int top, int right, int bottom) const {
    int count = 0;
    for (int py = top; py < bottom; ++py) {
        for (int px = left; px < right; ++px) {
            count += At(px, py) == color ? 1 : 0;
        }
    }
    return count;
}

// The box is in screen coordinates and includes its last column and row: 640 matching columns from
// 192 give a right of 831, so a width is right - left + 1. With no match the four outputs stay
// untouched.
bool Screenshot::Bounds(PixelRgb color, int* left, int* top, int* right, int* bottom) const {
    bool any = false;
    for (int py = y; py < y + height; ++py) {
        for (int px = x; px < x + width; ++px) {
            if (!(At(px, py) == color)) {
                continue;
            }
            if (!any) {
                *left = *right = px;
                *top = *bottom = py;
                any = true;
            }
            *left = std::min(*left, px);
            *right = std::max(*right, px);
            *top = std::min(*top, py);
            *bottom = std::max(*bottom, py);
        }
    }
    return any;
}

namespace {
// A window can go away between listing and reading it; that is no failure.
int IgnoreXErrors(Display*, XErrorEvent*) {
    // Xlib's default handler would end the whole test program here; with this one the failed call
    // just returns its failure value.
    return 0;
}
} // namespace

bool XSession::Start() {
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    pid_ = StartProcess({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                         "1024x768x24", "-noreset", "-nolisten", "tcp"},
                        EnvironmentWith({}), "/dev/null", "/dev/null", fds[0]);
    // The parent must drop its copy of the write end. Otherwise, if Xvfb died before writing, the
    // read below would never see the end of the pipe and would hang.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return false;
    }
    // Xvfb writes the display number once it accepts clients.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    // The pipe closed without a number, so the server never came up. pid_ stays set, and Stop
    // still reaps the process.
    if (number.empty()) {
        return false;
    }
    displayName_ = ":" + number;
    x_ = XOpenDisplay(displayName_.c_str());
    XSetErrorHandler(IgnoreXErrors);
    return x_ != nullptr;
}

// The connection closes before the server ends, because Xlib exits the calling process when it
// finds its server gone. Resetting both members makes a second call do nothing.
void XSession::Stop() {
    if (x_ != nullptr) {
        XCloseDisplay(x_);
        x_ = nullptr;
    }
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
}

Screenshot XSession::Shoot(int left, int top, int width, int height) const {
    Screenshot shot;
    shot.x = left;
    shot.y = top;
    XImage* image = XGetImage(x_, DefaultRootWindow(x_), left, top, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    // A rectangle reaching outside the screen is an X error, which gives no image; the shot then
    // goes back without pixels.
    if (image == nullptr) {
        return shot;
    }
    shot.width = width;
    shot.height = height;
    shot.pixels.resize(static_cast<std::size_t>(width * height));
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            // The screen is 24 bits deep with red in the high byte: 0x00004C becomes {0, 0, 76}.
            const unsigned long p = XGetPixel(image, px, py);
            shot.pixels[static_cast<std::size_t>(py * width + px)] = {
                static_cast<std::uint8_t>((p >> 16) & 0xFF),
                static_cast<std::uint8_t>((p >> 8) & 0xFF), static_cast<std::uint8_t>(p & 0xFF)};
        }
    }
    XDestroyImage(image);
    return shot;
}

// Asks the server each time, so a mode switch made by another program shows up; the size Xlib
// stores with the connection could be out of date.
void XSession::RootSize(int* width, int* height) const {
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned w = 0;
    unsigned h = 0;
    unsigned border = 0;
    unsigned depth = 0;
    XGetGeometry(x_, DefaultRootWindow(x_), &root, &x, &y, &w, &h, &border, &depth);
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
}

// Looks only at direct children of the root, wants the whole title to match and skips windows that
// are not on screen. Returns 0 when there is none, so callers can poll it for a window to appear
// or go.
Window XSession::FindWindow(const char* name) const {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    XSync(x_, False);
    if (XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count) == 0) {
        return 0;
    }
    for (unsigned i = 0; i < count && found == 0; ++i) {
        // Titles come as STRING or UTF8_STRING; ours are plain ASCII either way.
        XTextProperty title{};
        if (XGetWMName(x_, children[i], &title) != 0 && title.value != nullptr) {
            const std::string text(reinterpret_cast<const char*>(title.value), title.nitems);
            XWindowAttributes attributes;
            if (text == name && XGetWindowAttributes(x_, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable) {
                found = children[i];
            }
            XFree(title.value);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// The position is relative to the window's parent, so it is a screen position only for direct
// children of the root, such as those FindWindow returns.
bool XSession::Geometry(Window window, int* x, int* y, int* width, int* height) const {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x_, window, &attributes) == 0) {
        return false;
    }
    *x = attributes.x;
    *y = attributes.y;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

// Sends the message a window manager sends for its close button, so the program goes through its
// own shutdown instead of being killed.
void XSession::RequestClose(Window window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x_, window, False, NoEventMask, &event);
    // Without the flush the event could sit in Xlib's buffer while the caller waits for the
    // program to end.
    XFlush(x_);
}

int XSession::Xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv, displayName_);
}

// Only makes the mode available; the screen keeps its size until someone switches. The timings
// give 25.175 MHz / (800 * 525), about 59.94 Hz.
bool XSession::AddMode640x480() const {
    return RunCommand({"xrandr", "--newmode", "640x480", "25.175", "640", "656", "752", "800",
                       "480", "490", "492", "525", "-hsync", "-vsync"},
                      displayName_) == 0 &&
           RunCommand({"xrandr", "--addmode", "screen", "640x480"}, displayName_) == 0;
}

// True means only that the shell started. If the folder cannot be entered, the program is never
// run and the shell's failure shows up as an early exit.
bool GameProcess::Start(const std::string& binary, const std::string& dir,
                        const std::string& display, const std::vector<std::string>& extraEnv,
                        const std::vector<std::string>& args) {
    dir_ = dir;
    std::vector<std::string> overrides = extraEnv;
    // With these removed, the program cannot be steered to a Wayland session or another SDL driver
    // inherited from the tests' own environment.
    std::vector<std::string> removed = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    if (display.empty()) {
        removed.push_back("DISPLAY");
    } else {
        overrides.push_back("DISPLAY=" + display);
    }
    // The program reads its files from the folder it starts in.
    // An ignored signal stays ignored across exec.
    std::string command;
    for (int signal : ignored_) {
        command += "trap '' " + std::to_string(signal) + "; ";
    }
    // exec replaces the shell, so pid_ is the program itself and signals, exit status and CPU time
    // are its own. The quotes keep folder names with spaces whole.
    command += "cd '" + dir + "' && exec '" + binary + "'";
    for (const std::string& arg : args) {
        command += " '" + arg + "'";
    }
    pid_ = StartProcess({"/bin/sh", "-c", command}, EnvironmentWith(overrides, removed),
                        dir + "/stdout.txt", dir + "/stderr.txt");
    exited_ = false;
    return pid_ > 0;
}

void GameProcess::Kill() {
    if (pid_ <= 0 || HasExited()) {
        return;
    }
    // Children go first: once the parent is dead they get a new parent and could no longer be
    // found by its pid.
    for (pid_t child : ChildrenOf(pid_)) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, WNOHANG);
    }
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    code_ = ExitStatusOf(status);
}

// Also true when nothing was started. The status can be collected only once, so the call that
// reaps the process stores it and later calls answer from exited_. Peak memory, in kilobytes on
// Linux, is taken at the same moment; Kill does not record it when it does the reaping.
bool GameProcess::HasExited() {
    if (exited_ || pid_ <= 0) {
        return true;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid_, &status, WNOHANG, &usage) == pid_) {
        exited_ = true;
        code_ = ExitStatusOf(status);
        peakKb_ = usage.ru_maxrss;
    }
    return exited_;
}

// On a timeout the program keeps running and *code is left as it was.
bool GameProcess::WaitExit(int* code, double seconds) {
    if (!WaitUntil([this] { return HasExited(); }, seconds)) {
        return false;
    }
    *code = code_;
    return true;
}

// Processor time of all the program's threads, without its child processes; -1 once it has exited
// or when it cannot be read.
double GameProcess::CpuSeconds() const {
    if (pid_ <= 0 || exited_) {
        return -1;
    }
    std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat;
    std::getline(file, stat);
    // The name in brackets may hold spaces; the fields after it do not.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long userTicks = 0;
    unsigned long long systemTicks = 0;
    // After the name: state is the 3rd field, utime the 14th, stime the 15th.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) {
            userTicks = std::stoull(field);
        } else if (index == 15) {
            systemTicks = std::stoull(field);
        }
    }
    // Ticks become seconds: 150 user and 50 system ticks at 100 a second give 2.0.
    return static_cast<double>(userTicks + systemTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void GameProcess::Signal(int signal) const {
    // After reaping, the system may give the pid to another process, so a signal must no longer be
    // sent to it.
    if (pid_ > 0 && !exited_) {
        kill(pid_, signal);
    }
}

// Reads the file anew on each call, so it also works while the program runs, but only as long as
// its folder exists.
std::string GameProcess::Stderr() const {
    std::ifstream file(dir_ + "/stderr.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool XSession::HasNetWmState(Window window, const char* state) const {
    const Atom property = XInternAtom(x_, "_NET_WM_STATE", False);
    const Atom wanted = XInternAtom(x_, state, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // A window without the property still yields Success, but with no data, hence the second test.
    // At most 64 atoms are read.
    if (XGetWindowProperty(x_, window, property, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) != Success ||
        data == nullptr) {
        return false;
    }
    bool found = false;
    // Xlib hands out 32-bit items as an array of longs, the size of an Atom, so the cast holds on
    // 64-bit systems too.
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
        found = found || atoms[i] == wanted;
    }
    XFree(data);
    return found;
}

Window XSession::OpenWindow(int x, int y, int width, int height) const {
    const Window window =
        XCreateSimpleWindow(x_, DefaultRootWindow(x_), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, 0, 0);
    if (window == 0) {
        return 0;
    }
    XMapRaised(x_, window);
    // Waits until the server has handled the requests, so later calls find the window there.
    XSync(x_, False);
    return window;
}

// The window must already be on screen: the server refuses focus to an unmapped one, and the error
// handler swallows that refusal.
void XSession::Focus(Window window) const {
    XSetInputFocus(x_, window, RevertToPointerRoot, CurrentTime);
    XSync(x_, False);
}

// Tries longer and longer holds, since a program that samples the keyboard can miss a short one.
// The next press goes out only after the outcome has failed to appear for 20 seconds, so failure
// takes about 62 seconds in all. It gives up at once if xdotool itself fails.
bool PressUntil(const XSession& x, const char* key, const std::function<bool()>& outcome) {
    for (const char* hold : {"0.1", "0.4", "1.5"}) {
        if (x.Xdotool({"keydown", key, "sleep", hold, "keyup", key}) != 0) {
            return false;
        }
        if (WaitUntil(outcome, 20.0)) {
            return true;
        }
    }
    return false;
}
