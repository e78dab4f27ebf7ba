// The real program played with its row's test pads: SDL's virtual pads put
// under the Linux program with LD_PRELOAD, a scripted xinput1_4.dll beside
// the Windows one under Wine (e2e_launchers.cpp readies them). Each starts a
// game with A, moves the fish with the d-pad and the stick, fires, and steps
// back with B, with no key pressed.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/gamepad_keys.h"
#include "shell/game_window.h"
#include "tests/shell/e2e_launchers.h"
#include "tests/shell/fixture_files.h"

void PadEndToEnd::StartWithPads(int plugged) {
    std::vector<std::string> env;
    ASSERT_TRUE(launcher().readyPads(dir, &env)) << launcher().name << ": no test pads";
    for (int slot = 0; slot < plugged; ++slot) {
        pads_[slot] = Pad{true, 0, 0, 0};
    }
    WriteScript();
    ASSERT_NO_FATAL_FAILURE(StartOnTitle(env));
    // SDL ignores a pad's presses while the game's window has not the
    // keyboard, and no window manager runs here to give it.
    x.Focus(x.FindWindow(kWindowTitle));
}

void PadEndToEnd::WriteScript() {
    const std::string script = dir + "/pad_script.txt";
    {
        std::ofstream out(script + ".new");
        for (int slot = 0; slot < 4; ++slot) {
            const Pad& pad = pads_[slot];
            if (pad.plugged) {
                out << launcher().padLine(slot, pad.buttons, pad.stickX, pad.stickY);
            }
        }
        ASSERT_TRUE(out.good());
    }
    ASSERT_EQ(std::rename((script + ".new").c_str(), script.c_str()), 0);
}

void PadEndToEnd::SetPad(int slot, std::uint16_t buttons, int stickX, int stickY) {
    pads_[slot] = Pad{true, buttons, stickX, stickY};
    WriteScript();
}

void PadEndToEnd::UnplugPad(int slot) {
    pads_[slot] = Pad{};
    WriteScript();
}

bool PadEndToEnd::PadPressUntil(std::uint16_t button, const std::function<bool()>& outcome) {
    for (double hold : {0.1, 0.4, 1.5}) {
        SetPad(0, button);
        WaitUntil([] { return false; }, hold);
        SetPad(0, 0);
        if (WaitUntil(outcome, 20.0)) {
            return true;
        }
    }
    return false;
}

bool PadEndToEnd::FishMoves() {
    int startLeft = 0, startTop = 0;
    if (!FishBox(&startLeft, &startTop)) {
        return false;
    }
    return WaitUntil(
        [&] {
            int fishLeft = 0, fishTop = 0;
            return FishBox(&fishLeft, &fishTop) && (fishLeft != startLeft || fishTop != startTop);
        },
        10.0);
}

bool PadEndToEnd::FishRests() {
    int lastLeft = -1, lastTop = -1, same = 0;
    return WaitUntil(
        [&] {
            int fishLeft = 0, fishTop = 0;
            if (!FishBox(&fishLeft, &fishTop)) {
                return false;
            }
            same = fishLeft == lastLeft && fishTop == lastTop ? same + 1 : 0;
            lastLeft = fishLeft;
            lastTop = fishTop;
            return same >= 10;
        },
        30.0);
}

int PadEndToEnd::FishFromCentre() {
    int fishLeft = 0, fishTop = 0;
    if (!FishBox(&fishLeft, &fishTop)) {
        return 100000;
    }
    return std::abs(fishLeft - left + 32 - 320) + std::abs(fishTop - top + 16 - 240);
}

TEST_P(PadEndToEnd, StartMoveFireAndStepBackWithAPadAlone) {
    ASSERT_NO_FATAL_FAILURE(StartWithPads());
    ASSERT_TRUE(PadPressUntil(kPadSouth, [&] { return PlayShows(); })) << game.Stderr();

    // The d-pad's Right turns the fish along its orbit.
    int startLeft = 0, startTop = 0;
    ASSERT_TRUE(FishBox(&startLeft, &startTop));
    SetPad(0, kPadRight);
    EXPECT_TRUE(WaitUntil([&] {
        int fishLeft = 0, fishTop = 0;
        return FishBox(&fishLeft, &fishTop) && fishLeft > startLeft + 20;
    })) << "the d-pad did not turn the fish";
    // The stick pushed down takes it to an inner orbit, nearer the centre.
    SetPad(0, 0);
    const int outerRing = FishFromCentre();
    SetPad(0, 0, 0, 32767);
    EXPECT_TRUE(WaitUntil([&] { return FishFromCentre() < outerRing - 40; }))
        << "the stick did not move the fish inwards";
    // South held fires: shots fly across the playfield.
    SetPad(0, kPadSouth);
    EXPECT_TRUE(WaitUntil([&] {
        return Client().Count(kShotColor, left, top, left + 640, top + 480) > 20;
    })) << "no shot seen";
    SetPad(0, 0);

    // East (B) steps back: to the game-over screen, the title, and out.
    ASSERT_TRUE(PadPressUntil(kPadEast, [&] { return ScreenShows(kGameOverColor); }));
    ASSERT_TRUE(PadPressUntil(kPadEast, [&] { return ScreenShows(kTitleColor); }));
    ASSERT_TRUE(PadPressUntil(kPadEast, [&] { return game.HasExited(); }));
    EXPECT_EQ(ExitCode(), 1);
}

TEST_P(PadEndToEnd, APadUnpluggedWhileHeldLetsGo) {
    ASSERT_NO_FATAL_FAILURE(StartWithPads());
    ASSERT_TRUE(PadPressUntil(kPadSouth, [&] { return PlayShows(); })) << game.Stderr();
    SetPad(0, kPadRight);
    ASSERT_TRUE(FishMoves()) << "the d-pad did not turn the fish";
    UnplugPad(0);
    EXPECT_TRUE(FishRests()) << "the fish still turns: the unplugged pad's Right is stuck";
}

// Right held on the keyboard and on two pads: the fish turns until the last
// of them lets go, whichever order they go in.
TEST_P(PadEndToEnd, RightHeldOnTwoPadsAndTheKeyboardHoldsUntilAllLetGo) {
    ASSERT_NO_FATAL_FAILURE(StartWithPads(2));
    ASSERT_TRUE(PadPressUntil(kPadSouth, [&] { return PlayShows(); })) << game.Stderr();
    SetPad(0, kPadRight);
    ASSERT_TRUE(FishMoves()) << "the first pad did not turn the fish";
    ASSERT_EQ(x.Xdotool({"keydown", "Right"}), 0);
    SetPad(1, kPadRight);
    // The first pad pulled out, then the key let go: the second pad holds on.
    UnplugPad(0);
    EXPECT_TRUE(FishMoves()) << "Right let go with the keyboard and a pad holding it";
    ASSERT_EQ(x.Xdotool({"keyup", "Right"}), 0);
    // Down after it, held until the fish has come inwards: the release of
    // Right, queued before, has reached the game by then.
    const int outerRing = FishFromCentre();
    ASSERT_EQ(x.Xdotool({"keydown", "Down"}), 0);
    EXPECT_TRUE(WaitUntil([&] { return FishFromCentre() < outerRing - 40; }));
    ASSERT_EQ(x.Xdotool({"keyup", "Down"}), 0);
    EXPECT_TRUE(FishMoves()) << "the keyboard's release let go of the second pad's Right";
    SetPad(1, 0);
    EXPECT_TRUE(FishRests()) << "Right still held when all let go";
}
