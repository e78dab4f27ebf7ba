// The ways the end-to-end tests start the real program, one row each: the
// Linux build itself, the Windows build under Wine. A scenario is written
// once over these rows (e2e_test.cpp); a build's test program instantiates
// the rows it can run (e2e_rows_linux.cpp, e2e_rows_wine.cpp), so a new
// backend's end-to-end tests are a new row.
#pragma once

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/shell/x_session.h"

// A PulseAudio of the test's own with a null sink, and a recording of what
// reaches it, for a program that plays through a sound server.
class PrivateSoundServer {
  public:
    bool Start(const std::string& folder);
    // Records the sink's monitor into file as 16-bit stereo at 44100 Hz.
    bool Record(const std::string& file);
    std::string ServerSetting() const { return "PULSE_SERVER=unix:" + socket_; }
    void Stop();
    ~PrivateSoundServer() { Stop(); }

  private:
    pid_t Spawn(const std::vector<std::string>& argv) const;

    std::string runtime_;
    std::string socket_;
    pid_t server_ = -1;
    pid_t recorder_ = -1;
};

struct Launcher {
    const char* name;
    // What the row lacks to run here; empty when nothing.
    std::string (*missing)();
    // Starts the program in dir on display (none when empty) with these
    // NAME=value settings beside the row's own.
    bool (*start)(GameProcess* game, const std::string& dir, const std::string& display,
                  const std::vector<std::string>& env);
    // Has what the program plays caught in file as 16-bit samples, adding to
    // env what the program needs to play there; sound lives as long as the
    // test. False when no capture can be made.
    bool (*captureSound)(PrivateSoundServer* sound, const std::string& dir, const std::string& file,
                         std::vector<std::string>* env);
    // Asks the running program for the other display mode; false when the
    // request could not be made.
    bool (*toggleMode)(const GameProcess& game, const std::string& display);
    // Answers an error box with Return.
    void (*dismissBox)(const XSession& x, Window box);
    // Run after every test, once the program is gone.
    void (*cleanUp)(const std::string& display);
    // The window system draws a frame around the client area inside the
    // program's own X window (Wine does); otherwise the window is the
    // client area.
    bool framed;
    // A full-screen window is marked to stay above the others.
    bool fullScreenAbove;
    // Started with no display: the exit status and the line told on stderr.
    int noDisplayStatus;
    const char* noDisplayTold;
    // stderr holds the program's own words alone, so it is compared whole.
    bool stderrIsOurs;
    // How near the shots' pace comes to 320 px/s on Xvfb, as a share.
    double paceTolerance;
    // Readies the row's test pads for the program about to start in dir,
    // adding what it needs to env: they then play the pads' script,
    // dir/pad_script.txt, which a test rewrites whole (PadScriptLine's lines).
    bool (*readyPads)(const std::string& dir, std::vector<std::string>* env);
    // The script's line for one pad plugged in (slot 0 to 3), its buttons as
    // PadButton bits (platform/gamepad_keys.h) and its left stick, y growing
    // downwards, in the terms of the row's test pads.
    std::string (*padLine)(int slot, std::uint16_t buttons, int stickX, int stickY);
};

extern const Launcher kLinuxLauncher;
extern const Launcher kWineLauncher;

// The private X server, the program's folder and the program itself, with
// what the scenarios ask of them, for one launcher.
class EndToEndTest : public ::testing::Test {
  protected:
    explicit EndToEndTest(const Launcher& launcher) : launcher_(launcher) {}
    void SetUp() override;
    void TearDown() override;

    const Launcher& launcher() const { return launcher_; }
    bool StartGame(const std::string& display, const std::vector<std::string>& env = {});
    // Starts the program with every picture, waits for its title screen and
    // learns where its client area is.
    void StartOnTitle(const std::vector<std::string>& env = {});
    // The clear colour's bounding box, which the title leaves at both sides
    // of the playfield from top to bottom; true when it spans 640 x 480.
    bool ClientArea();
    Screenshot Client() const { return x.Shoot(left, top, 640, 480); }
    // The centre of the playfield shows the colour, inside the clear colour.
    bool ScreenShows(PixelRgb centre);
    bool WaitForScreen(PixelRgb centre, double seconds = 60.0);
    bool PlayShows();
    bool Press(const char* key, const std::function<bool()>& outcome);
    bool PressForScreen(const char* key, PixelRgb centre);
    bool PressForPlay(const char* key);
    bool RootIs(int width, int height);
    // The program on its title in full screen, the display switched to
    // 640 x 480 for it.
    void StartFullScreen();
    // The display is at its own 1024 x 768 now.
    void ExpectTheDisplaysOwnSize();
    // The game's window stands windowed, its 640 x 480 client area as the
    // row's window system frames it.
    void ExpectWindowed();
    // The rightmost column of the label's yellow text; -1 when none shows.
    int LabelTextRight() const;
    // The fish's box on screen; false when no fish shows.
    bool FishBox(int* fishLeft, int* fishTop) const;
    int ExitCode(double seconds = 60.0);
    // The lines are on stderr: all of it, where it holds the program's
    // words alone (line ends as "\n" either way).
    void ExpectTold(const std::string& lines);

    XSession x;
    GameProcess game;
    PrivateSoundServer sound;
    std::string dir;
    std::string outer; // the folder dir lies in, when a test chose one inside
    // The client area's top-left corner on the screen.
    int left = -1;
    int top = -1;

  private:
    const Launcher& launcher_;
};

// The scenarios every row runs.
class EndToEnd : public EndToEndTest, public ::testing::WithParamInterface<Launcher> {
  protected:
    EndToEnd() : EndToEndTest(GetParam()) {}
};

// What only a program native to this machine shows: its signals, its
// memory, its own leak checker, the X server's GL.
class NativeEndToEnd : public EndToEnd {};

// What only a row whose display mode is asked for by a companion program
// shows.
class CompanionEndToEnd : public EndToEnd {};

// Played with the row's test pads (pad_e2e_test.cpp).
class PadEndToEnd : public EndToEnd {
  protected:
    // The program on its title with the row's pads readied, the first
    // plugged ones plugged in with nothing held (seen from the first frame:
    // XInput looks at an empty slot only once a second), its window given
    // the keyboard as a window manager would.
    void StartWithPads(int plugged = 1);
    // The pad in slot (0 to 3) plugged in with these buttons (PadButton bits)
    // and left stick (y downwards) from now on.
    void SetPad(int slot, std::uint16_t buttons, int stickX = 0, int stickY = 0);
    void UnplugPad(int slot);
    // Slot 0's button held longer on each try until outcome() holds, as
    // the game acts on a button seen held in one frame and let go in a later.
    bool PadPressUntil(std::uint16_t button, const std::function<bool()>& outcome);
    // The fish turns on: it leaves where it is now, within ten seconds.
    bool FishMoves();
    // The fish rests: the same place on ten screens in a row.
    bool FishRests();
    // How far the fish's centre is from the playfield's, in pixels either
    // way; a large number when no fish shows.
    int FishFromCentre();

  private:
    void WriteScript();
    struct Pad {
        bool plugged;
        std::uint16_t buttons;
        int stickX;
        int stickY;
    };
    Pad pads_[4] = {};
};

// A display that syncs the swaps to 60 Hz: a driver that holds each swap
// for the next sixtieth of a second and either refuses the game's request
// for swap interval 0 or honours it (GYRE_PACED_SWAP, where the backend
// builds one). The Linux program on each.
struct PacedDisplay {
    const char* name;
    const char* pacedSwap; // refuse or honour
    double leastSwapsASecond;
    double mostSwapsASecond;
};
extern const PacedDisplay kPacedDisplays[2];

class PacedEndToEnd : public EndToEndTest, public ::testing::WithParamInterface<PacedDisplay> {
  protected:
    PacedEndToEnd() : EndToEndTest(kLinuxLauncher) {}
};
