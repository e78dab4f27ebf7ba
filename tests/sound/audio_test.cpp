// The audio layer's handle rules, through the captured device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

#include "platform/audio.h"
#include "platform/testing/audio_capture.h"
#include "tests/sound/sound_test_support.h"

namespace {

// Drives the stream functions directly and checks them two ways: by the handle each open returns,
// where 0 means refusal, and by the frames that land in the raw capture file. The fixture points
// the capture into its own temporary folder before any device is opened, and each test then opens
// the device itself. The last test stands outside the fixture: it uses the system device instead
// and looks only at what reaches stderr.
class AudioLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        capture = folder.path() + "/capture.raw";
        CaptureAudio(capture);
    }
    // Runs even when an ASSERT has ended the test early, so an open device does not carry over
    // into the next test.
    void TearDown() override { AudioCloseDevice(); }

    ScopedTempDirectory folder{"sound"};
    std::string capture;
};

bool Silent(const StereoFrame& frame) {
    return frame.left == 0 && frame.right == 0;
}

TEST_F(AudioLayerTest, StreamsOpenOnlyWhileTheDeviceIsOpen) {
    // The file is written before the first open, so the 0 that follows comes from the closed
    // device and not from a missing file.
    WriteStereoWav("tone.wav", std::vector<StereoFrame>(100, StereoFrame{400, 400}));
    EXPECT_EQ(AudioOpenStream("tone.wav"), 0u);

    ASSERT_TRUE(AudioOpenDevice(44100));
    EXPECT_NE(AudioOpenStream("tone.wav"), 0u);

    AudioCloseDevice();
    EXPECT_EQ(AudioOpenStream("tone.wav"), 0u);
    ASSERT_TRUE(AudioOpenDevice(44100));
    EXPECT_NE(AudioOpenStream("tone.wav"), 0u);
}

TEST_F(AudioLayerTest, HandlesOfNoStreamPlayNothing) {
    ASSERT_TRUE(AudioOpenDevice(44100));
    // The level differs in sign and size from the live stream's 600, so a stray play would show:
    // mixed in it gives -300, on its own -900.
    WriteStereoWav("closed.wav", std::vector<StereoFrame>(4410, StereoFrame{-900, -900}));
    const std::vector<StereoFrame> live(4410, StereoFrame{600, 600});
    WriteStereoWav("live.wav", live);

    const std::uint32_t closed = AudioOpenStream("closed.wav");
    ASSERT_NE(closed, 0u);
    AudioCloseStream(closed);
    AudioCloseStream(closed); // a second release is harmless
    for (std::uint32_t handle : {closed, 0u, 9u, 0xffffffffu}) {
        AudioPlayFromStart(handle);
    }
    // Opened only after the stray plays above, so none of those numbers could have named this
    // stream when they were played.
    AudioPlayFromStart(AudioOpenStream("live.wav"));

    // Waits for 4410 + 4096 = 8506 frames from the first sounding one, so that a wrongly started
    // stream has room to show up.
    ASSERT_TRUE(WaitForCapture(capture, [&](const auto& frames) {
        const auto first = std::find_if_not(frames.begin(), frames.end(), Silent);
        return first != frames.end() &&
               frames.end() - first >= static_cast<long>(live.size()) + 4096;
    }));
    const std::vector<StereoFrame> got = ReadCapture(capture);
    const long sounding =
        std::count_if(got.begin(), got.end(), [](const StereoFrame& f) { return !Silent(f); });
    EXPECT_EQ(sounding, static_cast<long>(live.size()));
    EXPECT_EQ(std::count(got.begin(), got.end(), StereoFrame{600, 600}), sounding);
}

TEST_F(AudioLayerTest, AClosedStreamMakesRoomForANewOne) {
    ASSERT_TRUE(AudioOpenDevice(44100));
    WriteStereoWav("tone.wav", std::vector<StereoFrame>(100, StereoFrame{400, 400}));
    std::vector<std::uint32_t> open;
    // The bound ends the loop even if no open is ever refused; the check for fewer than 64 then
    // fails.
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t stream = AudioOpenStream("tone.wav");
        if (stream == 0) {
            break;
        }
        open.push_back(stream);
    }
    ASSERT_GE(open.size(), 5u) << "the game holds five streams at once";
    ASSERT_LT(open.size(), 64u);
    std::vector<std::uint32_t> distinct = open;
    // std::unique drops only neighbouring repeats, so the handles must be sorted first.
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());

    // One close must free exactly one place: the next open succeeds and the one after it is
    // refused again.
    AudioCloseStream(open[2]);
    EXPECT_NE(AudioOpenStream("tone.wav"), 0u);
    EXPECT_EQ(AudioOpenStream("tone.wav"), 0u);
}

// Whatever device the machine has, or none (a build machine without a sound
// card makes ALSA complain), opening it prints nothing, and stderr works
// again afterwards.
TEST(AudioDeviceTest, OpeningTheDefaultDevicePrintsNothing) {
    ScopedTempDirectory folder("sound");
    ASSERT_TRUE(folder.ok());
    UseSystemAudioDevice();
    const std::string errors = folder.path() + "/stderr.txt";
    const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    const int saved = dup(STDERR_FILENO);
    // Redirecting the descriptor itself also catches text that a library writes without going
    // through this program's stderr stream.
    dup2(file, STDERR_FILENO);
    close(file);

    // The result is ignored on purpose, since the test must pass with or without a sound card.
    AudioOpenDevice(44100);
    std::fputs("after\n", stderr);
    AudioCloseDevice();

    dup2(saved, STDERR_FILENO);
    close(saved);
    std::ifstream in(errors);
    const std::string printed((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(printed, "after\n");
}

} // namespace
