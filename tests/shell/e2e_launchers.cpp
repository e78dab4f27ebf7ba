#include "tests/shell/e2e_launchers.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/gamepad_keys.h"
#include "tests/support/process.h"

namespace {

// The Linux program, straight; the sanitizer build's leak check is for the
// scenarios that ask for it.
bool StartLinux(GameProcess* game, const std::string& dir, const std::string& display,
                const std::vector<std::string>& env) {
    std::vector<std::string> settings = {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
    settings.insert(settings.end(), env.begin(), env.end());
    return game->Start(GYRE_LINUX_BINARY, dir, display, settings);
}

// SDL's disk driver writes what it plays into the file.
bool CaptureLinux(PrivateSoundServer*, const std::string&, const std::string& file,
                  std::vector<std::string>* env) {
    env->push_back("SDL_AUDIODRIVER=disk");
    env->push_back("SDL_DISKAUDIOFILE=" + file);
    return true;
}

bool SignalToggle(const GameProcess& game, const std::string&) {
    if (game.pid() <= 0) {
        return false;
    }
    game.Signal(SIGUSR1);
    return true;
}

void ReturnInBox(const XSession& x, Window box) {
    x.Xdotool({"key", "--window", std::to_string(box), "Return"});
}

// SDL's virtual pads under the program, by LD_PRELOAD of the backend's test
// library, which comes before the sanitizer's runtime there.
bool ReadyLinuxPads(const std::string& dir, std::vector<std::string>* env) {
#ifndef GYRE_VIRTUAL_PAD_PRELOAD
    return false; // a backend with no test pads
#else
    env->push_back("LD_PRELOAD=" GYRE_VIRTUAL_PAD_PRELOAD);
    env->push_back("GYRE_VIRTUAL_PAD_SCRIPT=" + dir + "/pad_script.txt");
    env->push_back("ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0");
    return true;
#endif
}

std::string LinuxPadLine(int slot, std::uint16_t buttons, int stickX, int stickY) {
    return std::to_string(slot) + ' ' + std::to_string(buttons) + ' ' + std::to_string(stickX) +
           ' ' + std::to_string(stickY) + '\n';
}

// The Windows build comes from the cross-build the run names
// (GYRE_WINDOWS_BUILD), and runs in the prefix it names (WINEPREFIX). Wine's
// own drivers for sound stay off unless a test brings a sound server: the
// tests' launcher hands over both sets of overrides from
// scripts/wine_env.sh, which every run under Wine shares.
std::string Setting(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr ? value : "";
}

std::string WindowsBuild() {
    return Setting("GYRE_WINDOWS_BUILD");
}

std::string WineMissing() {
    if (WindowsBuild().empty()) {
        return "GYRE_WINDOWS_BUILD is not set";
    }
    for (const char* variable :
         {"WINEPREFIX", "GYRE_WINE_SILENT_OVERRIDES", "GYRE_WINE_PULSE_OVERRIDES"}) {
        if (std::getenv(variable) == nullptr) {
            return std::string(variable) + " is not set";
        }
    }
    const std::string exe = WindowsBuild() + "/shell/gyrelance.exe";
    return access(exe.c_str(), R_OK) == 0 ? "" : "no " + exe;
}

// A test that brings a sound server says so with its PULSE_SERVER setting.
bool StartWine(GameProcess* game, const std::string& dir, const std::string& display,
               const std::vector<std::string>& env) {
    bool sound = false;
    for (const std::string& setting : env) {
        sound = sound || setting.rfind("PULSE_SERVER=", 0) == 0;
    }
    std::vector<std::string> settings = {
        "WINEDLLOVERRIDES=" +
            Setting(sound ? "GYRE_WINE_PULSE_OVERRIDES" : "GYRE_WINE_SILENT_OVERRIDES"),
        "WINEDEBUG=-all"};
    settings.insert(settings.end(), env.begin(), env.end());
    // A copy in the folder when a test put one there, with a library beside it.
    const std::string copy = dir + "/gyrelance.exe";
    const std::string exe =
        access(copy.c_str(), R_OK) == 0 ? copy : WindowsBuild() + "/shell/gyrelance.exe";
    return game->Start("wine", dir, display, settings, {exe});
}

bool CopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return in.good() && out.good();
}

// The scripted xinput1_4.dll beside a copy of the program in dir. Windows
// takes a library from the program's folder before the system's; Wine takes
// its own of a name it ships unless told to look there first.
bool ReadyWinePads(const std::string& dir, std::vector<std::string>* env) {
    if (!CopyFile(WindowsBuild() + "/shell/gyrelance.exe", dir + "/gyrelance.exe") ||
        !CopyFile(WindowsBuild() + "/platform/win32/xinput_script/xinput1_4.dll",
                  dir + "/xinput1_4.dll")) {
        return false;
    }
    env->push_back("WINEDLLOVERRIDES=" + Setting("GYRE_WINE_SILENT_OVERRIDES") + ";xinput1_4=n,b");
    return true;
}

// XInput's own button bits and stick, whose y grows upwards.
std::string WinePadLine(int slot, std::uint16_t buttons, int stickX, int stickY) {
    constexpr struct {
        std::uint16_t pad;
        unsigned xinput;
    } kBits[] = {{kPadUp, 0x0001},    {kPadDown, 0x0002},  {kPadLeft, 0x0004},
                 {kPadRight, 0x0008}, {kPadStart, 0x0010}, {kPadBack, 0x0020},
                 {kPadSouth, 0x1000}, {kPadEast, 0x2000},  {kPadNorth, 0x8000}};
    unsigned xinput = 0;
    for (const auto& bit : kBits) {
        if (buttons & bit.pad) {
            xinput |= bit.xinput;
        }
    }
    const int up = stickY == -32768 ? 32767 : -stickY;
    return std::to_string(slot) + ' ' + std::to_string(xinput) + ' ' + std::to_string(stickX) +
           ' ' + std::to_string(up) + '\n';
}

bool CaptureWine(PrivateSoundServer* sound, const std::string& dir, const std::string& file,
                 std::vector<std::string>* env) {
    if (!sound->Start(dir) || !sound->Record(file)) {
        return false;
    }
    env->push_back(sound->ServerSetting());
    return true;
}

// The companion program in the same prefix; true when it found a game to ask.
bool CompanionToggle(const GameProcess&, const std::string& display) {
    return RunCommand({"env", "WINEDEBUG=-all",
                       "WINEDLLOVERRIDES=" + Setting("GYRE_WINE_SILENT_OVERRIDES"), "wine",
                       WindowsBuild() + "/platform/win32/gyrelance-fullscreen.exe"},
                      display) == 0;
}

// A plain key: one sent to a window that then closes stays stuck down.
void ReturnAnywhere(const XSession& x, Window) {
    x.Xdotool({"mousemove", "1", "1"});
    x.Xdotool({"key", "Return"});
}

void EndWineServer() {
    std::system("wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1");
}

// Every test ends the prefix's Wine server, so the next starts on its own
// display afresh; the mode is put back anyway, as Wine remembers it.
void WineCleanUp(const std::string& display) {
    EndWineServer();
    RunCommand({"xrandr", "-s", "0"}, display);
}

} // namespace

const Launcher kLinuxLauncher = {
    "Linux",
    [] { return std::string(); },
    StartLinux,
    CaptureLinux,
    SignalToggle,
    ReturnInBox,
    [](const std::string&) {},
    false,
    true,
    255,
    // Only the program's own words: nothing from the display libraries SDL
    // probes.
    "Error: RegisterClassEx Failed!\nError: Error Registering Window Class!\n",
    true,
    0.03,
    ReadyLinuxPads,
    LinuxPadLine,
};

const Launcher kWineLauncher = {
    "Wine",
    WineMissing,
    StartWine,
    CaptureWine,
    CompanionToggle,
    ReturnAnywhere,
    WineCleanUp,
    true,
    false,
    // Under Wine the class registers without a display; the window does not.
    3,
    "Error: Error Creating OpenGL Window\n",
    false,
    0.10,
    ReadyWinePads,
    WinePadLine,
};

bool PrivateSoundServer::Start(const std::string& folder) {
    runtime_ = folder + "/pulse";
    if (std::system(("mkdir -p '" + runtime_ + "'").c_str()) != 0) {
        return false;
    }
    socket_ = runtime_ + "/native";
    server_ =
        Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
               "--disable-shm=yes", "-L", "module-null-sink sink_name=gyre rate=44100", "-L",
               "module-native-protocol-unix socket=" + socket_});
    if (server_ <= 0) {
        return false;
    }
    return WaitUntil([&] { return WaitProcess(Spawn({"pactl", "info"})) == 0; }, 30.0);
}

bool PrivateSoundServer::Record(const std::string& file) {
    // The shell's own redirection comes after the spawn's stdout.
    recorder_ = Spawn({"sh", "-c",
                       "exec parec -d gyre.monitor --raw --latency-msec=20 --format=s16le "
                       "--rate=44100 --channels=2 > '" +
                           file + "'"});
    return recorder_ > 0;
}

void PrivateSoundServer::Stop() {
    for (pid_t* pid : {&recorder_, &server_}) {
        if (*pid > 0) {
            kill(*pid, SIGINT);
            WaitProcess(*pid);
            *pid = -1;
        }
    }
}

pid_t PrivateSoundServer::Spawn(const std::vector<std::string>& argv) const {
    return StartProcess(
        argv,
        EnvironmentWith({"PULSE_RUNTIME_PATH=" + runtime_, "PULSE_STATE_PATH=" + runtime_,
                         "HOME=" + runtime_, ServerSetting()}),
        "/dev/null", "/dev/null");
}
