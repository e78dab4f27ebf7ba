// The real program started on each malformed picture and sound of the
// table: a bad picture ends the start with its file and reason told, fast and
// without a memory spike; a bad sound leaves that effect silent and the game
// plays on.
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>

#include "game/game_files.h"
#include "shell/game_window.h"
#include "tests/platform/malformed_files.h"
#include "tests/shell/fixture_files.h"
#include "tests/shell/x_session.h"
#include "tests/support/row_names.h"

namespace {

constexpr PixelRgb kClear{0, 0, 76};
constexpr PixelRgb kRingBlue{0, 0, 255};

std::vector<MalformedFile> RowsOf(MalformedKind kind) {
    std::vector<MalformedFile> rows;
    for (const MalformedFile& row : MalformedFiles()) {
        if (row.kind == kind && !(row.needsNonRoot && geteuid() == 0)) {
            rows.push_back(row);
        }
    }
    return rows;
}

class MalformedStart : public ::testing::TestWithParam<MalformedFile> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(x.Start());
        dir = MakeTempDir("malformed");
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(WriteFixturePictures(dir));
    }
    void TearDown() override {
        game.Kill();
        x.Stop();
        RemoveDir(dir);
    }
    // Puts the row's file in place of the game's file of that name.
    void PutInPlace(const char* gameFile) {
        const std::string path = dir + "/" + gameFile;
        ASSERT_EQ(unlink(path.c_str()) == 0 || errno == ENOENT, true);
        ASSERT_TRUE(GetParam().make(path)) << GetParam().what;
    }
    XSession x;
    GameProcess game;
    std::string dir;
};

using MalformedPicture = MalformedStart;
using MalformedSound = MalformedStart;

// A good start's peak, the yardstick of the pictures' rows: the same fixture
// pictures, out through Escape on the title.
long GoodStartPeakKb(const XSession& x, const std::string& dir) {
    static long peak = 0;
    if (peak == 0) {
        GameProcess good;
        if (!good.Start(GYRE_BINARY, dir, x.display(),
                        {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"}) ||
            !WaitUntil([&] { return x.FindWindow(kWindowTitle) != 0; })) {
            return 0;
        }
        x.Xdotool({"mousemove", "100", "100"});
        for (int tries = 0; tries < 5 && !good.HasExited(); ++tries) {
            x.Xdotool({"keydown", "Escape", "sleep", "0.3", "keyup", "Escape"});
            WaitUntil([&] { return good.HasExited(); }, 5.0);
        }
        int code = 0;
        good.WaitExit(&code, 10.0);
        peak = good.PeakKb();
    }
    return peak;
}

TEST_P(MalformedPicture, EndsTheStartSayingWhichFileAndWhy) {
    const MalformedFile& row = GetParam();
    const long goodPeak = GoodStartPeakKb(x, dir);
    ASSERT_GT(goodPeak, 0);
    const char* gameFile = kPictureFiles[FishPicture].fileName;
    PutInPlace(gameFile);

    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(game.Start(GYRE_BINARY, dir, x.display(),
                           {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"}));
    // The error box comes up: the start stopped at the picture.
    Window box = 0;
    ASSERT_TRUE(
        WaitUntil([&] { return (box = x.FindWindow("Error")) != 0 || game.HasExited(); }, 30.0))
        << row.what;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double cpuSeconds = game.CpuSeconds();
    ASSERT_NE(box, 0u) << row.what << ": ended without its box; " << game.Stderr();
    // A bad picture is refused at its header or its first bad byte, never
    // after a long decode: the work before the box is bounded in processor
    // time, which a machine busy with other builds does not stretch as it does
    // the wall clock; and nothing waits on the file (a pipe, say) for long.
    ASSERT_GE(cpuSeconds, 0.0);
    EXPECT_LT(cpuSeconds, 2.0) << row.what;
    EXPECT_LT(seconds, 10.0) << row.what;
    for (int tries = 0; tries < 5 && !game.HasExited(); ++tries) {
        x.Xdotool({"key", "--window", std::to_string(box), "Return"});
        WaitUntil([&] { return game.HasExited(); }, 5.0);
    }
    int code = -1;
    ASSERT_TRUE(game.WaitExit(&code, 20.0)) << row.what;
    EXPECT_EQ(code, 2) << row.what;
    // The kind of refusal, then on its own line what the refusing check found,
    // as this process's own load of the file words it.
    std::string expected = std::string("Cannot load the picture \"") + gameFile +
                           "\": " + PictureFailureText(row.pictureReason) + ".\n";
    PictureRelease(PictureLoadPath((dir + "/" + gameFile).c_str()));
    std::string words = PictureRefusalWords();
    if (!words.empty()) {
        words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
        expected += words + ".\n";
    }
    EXPECT_EQ(game.Stderr().rfind(expected, 0), 0u) << row.what << "\n" << game.Stderr();
    EXPECT_LT(game.PeakKb() - goodPeak, 64 * 1024)
        << row.what << ": peak " << game.PeakKb() << " KB against " << goodPeak << " KB";
    std::printf("%s: box after %.2f s, peak %ld KB, a good start %ld KB\n", row.name, seconds,
                game.PeakKb(), goodPeak);
}

INSTANTIATE_TEST_SUITE_P(Rows, MalformedPicture,
                         ::testing::ValuesIn(RowsOf(MalformedKind::Picture)), RowName());

std::size_t CapturedBytes(const std::string& capture) {
    std::ifstream file(capture, std::ios::binary | std::ios::ate);
    return file ? static_cast<std::size_t>(file.tellg()) : 0;
}

TEST_P(MalformedSound, LeavesThatEffectSilentAndTheGamePlays) {
    const MalformedFile& row = GetParam();
    PutInPlace(kSoundFiles[ShootSound]);
    const std::string capture = dir + "/captured.raw";
    ASSERT_TRUE(game.Start(
        GYRE_BINARY, dir, x.display(),
        {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture, "ASAN_OPTIONS=detect_leaks=0"}));
    auto shows = [&](PixelRgb centre) {
        const Screenshot shot = x.Shoot(0, 0, 640, 480);
        return !game.HasExited() && shot.At(320, 240) == centre && shot.At(4, 470) == kClear;
    };
    ASSERT_TRUE(WaitUntil([&] { return shows(kTitleColor); })) << row.what << game.Stderr();
    x.Xdotool({"mousemove", "100", "100"});
    // Space held: a game begins and the fish fires all along.
    ASSERT_EQ(x.Xdotool({"keydown", "space", "sleep", "0.3", "keyup", "space"}), 0);
    ASSERT_TRUE(WaitUntil([&] {
        const Screenshot shot = x.Shoot(0, 0, 640, 480);
        return shot.Count(kRingBlue, 0, 0, 640, 480) > 300;
    })) << row.what;
    ASSERT_EQ(x.Xdotool({"keydown", "space"}), 0);
    // A second of sound played through: 44100 stereo 16-bit frames.
    const std::size_t start = CapturedBytes(capture);
    const bool played = WaitUntil([&] { return CapturedBytes(capture) > start + 176400; });
    x.Xdotool({"keyup", "space"});
    ASSERT_TRUE(played);
    EXPECT_EQ(LoudSamples(capture), 0) << row.what << ": the shot was heard";
    EXPECT_FALSE(game.HasExited()) << row.what;
}

INSTANTIATE_TEST_SUITE_P(Rows, MalformedSound, ::testing::ValuesIn(RowsOf(MalformedKind::Sound)),
                         RowName());

} // namespace
