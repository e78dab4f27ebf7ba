// The five effects played for real through the captured device, whose
// capture file holds exactly what the device was sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/game_files.h"
#include "game/game_world.h"
#include "platform/testing/audio_capture.h"
#include "sound/sound_effects.h"
#include "tests/sound/sound_test_support.h"

namespace {

// Writes effect files with known frames, opens and plays them through the sound effect functions,
// then finds those frames again in the capture. The shared soundBank shows which effects hold a
// stream, 0 meaning none, while the capture shows what was really heard. Playback runs on while a
// test continues, so each test that listens first polls the capture until it is long enough and
// only then compares. The device may send silence before an effect, so positions are counted from
// the first sounding frame.
constexpr int kRate = 44100;

// Every frame names its own place in the effect, so the capture shows which
// sample of the effect each captured frame came from. Never silent.
StereoFrame PositionFrame(int i) {
    // The high part of the index goes left and the low eight bits right, each plus 1 so that
    // neither is zero. Frame 0 is {1, 1}; frame 4409 is 17 * 256 + 57 and so {18, 58}. The longest
    // pattern here, 132300 frames, ends at {517, 204}, well within 16 bits.
    return {static_cast<std::int16_t>(1 + (i >> 8)), static_cast<std::int16_t>(1 + (i & 255))};
}

std::vector<StereoFrame> PositionPattern(int frames) {
    std::vector<StereoFrame> out(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        out[static_cast<std::size_t>(i)] = PositionFrame(i);
    }
    return out;
}

// A flat level suits tests that add effects together or count frames, where the position within
// the effect does not matter.
std::vector<StereoFrame> Constant(int frames, std::int16_t value) {
    return std::vector<StereoFrame>(static_cast<std::size_t>(frames), StereoFrame{value, value});
}

bool Silent(const StereoFrame& frame) {
    return frame.left == 0 && frame.right == 0;
}

// Index of the first frame that is not silence, or -1.
long FirstSounding(const std::vector<StereoFrame>& frames) {
    const auto it = std::find_if_not(frames.begin(), frames.end(), Silent);
    return it == frames.end() ? -1 : static_cast<long>(it - frames.begin());
}

long CountSounding(const std::vector<StereoFrame>& frames) {
    return static_cast<long>(frames.size()) - std::count_if(frames.begin(), frames.end(), Silent);
}

// True when the capture holds all of the pattern from its first sounding
// frame on, followed by enough silence to show that nothing else came.
bool HoldsWholeThenSilence(const std::vector<StereoFrame>& frames, std::size_t patternFrames) {
    // Only the length is checked here, so callers must still compare the content. With the first
    // sound at frame 1000 and a pattern of 4410, it takes 1000 + 4410 + 4096 = 9506 frames. The
    // test for first >= 0 has to come before the cast, which would turn -1 into a huge number.
    const long first = FirstSounding(frames);
    return first >= 0 && frames.size() >= static_cast<std::size_t>(first) + patternFrames + 4096;
}

class SoundEffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        capture = folder.path() + "/capture.raw";
        CaptureAudio(capture);
    }
    void TearDown() override { CloseSoundEffects(); }

    // Passing SoundCount matches no index in the loop, so it expects every handle to be 0.
    void ExpectOnlyOpened(SoundId opened) {
        for (int sound = 0; sound < SoundCount; ++sound) {
            if (sound == opened) {
                EXPECT_NE(soundBank.sounds[sound], 0u) << "sound " << sound;
            } else {
                EXPECT_EQ(soundBank.sounds[sound], 0u) << "sound " << sound;
            }
        }
    }

    ScopedTempDirectory folder{"sound"};
    std::string capture;
};

TEST_F(SoundEffectsTest, PlayedEffectReachesTheDeviceWholeAndThenStops) {
    const std::vector<StereoFrame> zap = PositionPattern(kRate / 10);
    WriteStereoWav(kSoundFiles[ShootSound], zap);

    OpenSoundEffects();
    ExpectOnlyOpened(ShootSound);
    PlaySoundEffect(ShootSound);

    ASSERT_TRUE(WaitForCapture(
        capture, [&](const auto& frames) { return HoldsWholeThenSilence(frames, zap.size()); }));
    const std::vector<StereoFrame> got = ReadCapture(capture);
    const auto start = got.begin() + FirstSounding(got);
    // Compared frame by frame from the first sound: a lost, repeated or altered frame fails here,
    // and a looping effect fails on the next line.
    EXPECT_TRUE(std::equal(zap.begin(), zap.end(), start));
    EXPECT_TRUE(std::all_of(start + static_cast<long>(zap.size()), got.end(), Silent));
}

// Start-up puts the opening off until its first frame is on screen; an
// effect played before that opens them itself and is heard whole.
TEST_F(SoundEffectsTest, AnOpenPutOffHappensWhenDueOrAtTheFirstPlay) {
    const std::vector<StereoFrame> zap = PositionPattern(kRate / 10);
    WriteStereoWav(kSoundFiles[ShootSound], zap);

    OpenDueSoundEffects(); // nothing asked for: nothing opens
    ExpectOnlyOpened(SoundCount);
    // Asking for a later open must leave every handle at 0; it is the next OpenDueSoundEffects or
    // the first play that opens the files.
    OpenSoundEffectsLater();
    ExpectOnlyOpened(SoundCount);
    OpenDueSoundEffects();
    ExpectOnlyOpened(ShootSound);
    const std::uint32_t opened = soundBank.sounds[ShootSound];
    OpenDueSoundEffects(); // done once: the streams stay as they are
    EXPECT_EQ(soundBank.sounds[ShootSound], opened);

    // Back to nothing open, so that this time the play itself has to do the opening that was put
    // off.
    CloseSoundEffects();
    OpenSoundEffectsLater();
    PlaySoundEffect(ShootSound);
    ExpectOnlyOpened(ShootSound);
    ASSERT_TRUE(WaitForCapture(
        capture, [&](const auto& frames) { return HoldsWholeThenSilence(frames, zap.size()); }));
    const std::vector<StereoFrame> got = ReadCapture(capture);
    EXPECT_TRUE(std::equal(zap.begin(), zap.end(), got.begin() + FirstSounding(got)));
}

TEST_F(SoundEffectsTest, PlayingAgainRestartsFromTheBeginningWithoutOverlap) {
    // Three seconds, 132300 frames, so the first run is still sounding when the second play comes,
    // even if polling is slow. The restart is asked for after about 45 ms of sound.
    const int length = 3 * kRate;
    const int playedBeforeRestart = 2000;
    WriteStereoWav(kSoundFiles[ShootSound], PositionPattern(length));
    OpenSoundEffects();
    PlaySoundEffect(ShootSound);

    ASSERT_TRUE(WaitForCapture(capture, [&](const auto& frames) {
        const long first = FirstSounding(frames);
        return first >= 0 && frames.size() > static_cast<std::size_t>(first + playedBeforeRestart);
    }));
    PlaySoundEffect(ShootSound);

    // Where the capture stops following the first run, the second must begin.
    long cut = -1;
    long first = -1;
    std::vector<StereoFrame> got;
    ASSERT_TRUE(WaitForCapture(capture, [&](const auto& frames) {
        first = FirstSounding(frames);
        // Follows the first run frame by frame; the first frame that is not PositionFrame(k) marks
        // the cut. The capture must then reach 4410 frames past it: with first = 500 and cut =
        // 9000 that is 13910 frames. While no frame differs the poll goes on, so a play that never
        // restarts ends in a failed wait. The last poll leaves first, cut and got describing the
        // same capture.
        for (long k = 0; first + k < static_cast<long>(frames.size()) && k < length; ++k) {
            if (!(frames[static_cast<std::size_t>(first + k)] ==
                  PositionFrame(static_cast<int>(k)))) {
                cut = k;
                got = frames;
                return got.size() >= static_cast<std::size_t>(first + cut + kRate / 10);
            }
        }
        return false;
    }));
    // The frames up to this point were already captured before the second play, so the cut cannot
    // come earlier.
    EXPECT_GE(cut, playedBeforeRestart);
    EXPECT_LT(cut, length) << "the first run was not cut off";
    // Had the first run gone on underneath, each frame would be a sum of two positions and would
    // not match the opening.
    const std::vector<StereoFrame> opening = PositionPattern(kRate / 10);
    EXPECT_TRUE(std::equal(opening.begin(), opening.end(), got.begin() + first + cut))
        << "after the cut the effect must sound from its first sample, alone";
}

TEST_F(SoundEffectsTest, DifferentEffectsSoundTogether) {
    // The levels are chosen so that their sum, 1020, differs from both; the level of a captured
    // frame then tells which effects were sounding.
    const std::int16_t shootLevel = 1000;
    const std::int16_t hitLevel = 20;
    const long shootFrames = 2 * kRate;
    const long hitFrames = kRate / 4;
    WriteStereoWav(kSoundFiles[ShootSound], Constant(static_cast<int>(shootFrames), shootLevel));
    WriteStereoWav(kSoundFiles[HitSound], Constant(static_cast<int>(hitFrames), hitLevel));
    OpenSoundEffects();

    PlaySoundEffect(ShootSound);
    // The shot must be heard before the hit is played, so that the hit's 11025 frames fall inside
    // the shot's 88200.
    ASSERT_TRUE(
        WaitForCapture(capture, [](const auto& frames) { return FirstSounding(frames) >= 0; }));
    PlaySoundEffect(HitSound);

    long shootHeard = 0;
    long hitHeard = 0;
    long together = 0;
    long other = 0;
    ASSERT_TRUE(WaitForCapture(capture, [&](const auto& frames) {
        // Each poll counts again from the start of the capture; without the reset, earlier frames
        // would be counted twice.
        shootHeard = hitHeard = together = other = 0;
        for (const StereoFrame& f : frames) {
            // A frame at 1020 counts as shot, hit and together; one at 1000 only as shot. Anything
            // else but silence goes to other, such as 2000 from a doubled shot or a frame whose
            // two sides differ.
            const bool shoot = f.left == shootLevel || f.left == shootLevel + hitLevel;
            const bool hit = f.left == hitLevel || f.left == shootLevel + hitLevel;
            shootHeard += shoot;
            hitHeard += hit;
            together += shoot && hit;
            other += f.left != f.right || (!shoot && !hit && f.left != 0);
        }
        return shootHeard >= shootFrames && hitHeard >= hitFrames;
    }));
    EXPECT_EQ(shootHeard, shootFrames) << "the shot must play whole, not cut by the hit";
    EXPECT_EQ(hitHeard, hitFrames);
    // With the hit heard for the same number of frames, this means that no part of it sounded
    // without the shot.
    EXPECT_EQ(together, hitFrames) << "the hit must sound on top of the shot";
    EXPECT_EQ(other, 0);
}

TEST_F(SoundEffectsTest, MissingOrUnreadableFilesLeaveOnlyThoseEffectsSilent) {
    const std::vector<StereoFrame> zap = PositionPattern(kRate / 10);
    WriteStereoWav(kSoundFiles[ShootSound], zap);
    // enemy_shoot.wav is missing altogether.
    WriteBytes(kSoundFiles[GameOverSound], "");
    WriteStereoWav(kSoundFiles[HitSound], zap);
    // The 12 bytes of RIFF header and the 8 that open the first chunk remain, so the format fields
    // themselves are gone.
    std::filesystem::resize_file(kSoundFiles[HitSound], 20); // header cut off inside "fmt "
    // A directory has the right name and exists, yet cannot be read as a sound file.
    std::filesystem::create_directory(kSoundFiles[LoseLifeSound]);

    OpenSoundEffects();
    ExpectOnlyOpened(ShootSound);

    // The effects without a stream are played first, so anything they wrongly sounded would be in
    // the capture along with the shot.
    for (int sound = 0; sound < SoundCount; ++sound) {
        if (sound != ShootSound) {
            PlaySoundEffect(static_cast<SoundId>(sound));
        }
    }
    PlaySoundEffect(ShootSound);
    ASSERT_TRUE(WaitForCapture(
        capture, [&](const auto& frames) { return HoldsWholeThenSilence(frames, zap.size()); }));
    const std::vector<StereoFrame> got = ReadCapture(capture);
    // Pattern frames are never silent, so exactly 4410 sounding frames means the four other plays
    // added nothing.
    EXPECT_EQ(CountSounding(got), static_cast<long>(zap.size()));
    EXPECT_TRUE(std::equal(zap.begin(), zap.end(), got.begin() + FirstSounding(got)));
}

TEST_F(SoundEffectsTest, WithoutADeviceEveryHandleIsZeroAndPlayingDoesNothing) {
    MakeAudioDeviceFail();
    // All five files are valid here, so a handle of 0 can only come from the failing device.
    for (const char* name :
         {kSoundFiles[EnemyShootSound], kSoundFiles[GameOverSound], kSoundFiles[HitSound],
          kSoundFiles[LoseLifeSound], kSoundFiles[ShootSound]}) {
        WriteStereoWav(name, Constant(100, 500));
    }
    // The second round checks that opening again after a failed open is just as harmless.
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        OpenSoundEffects();
        for (int sound = 0; sound < SoundCount; ++sound) {
            EXPECT_EQ(soundBank.sounds[sound], 0u) << "sound " << sound;
            PlaySoundEffect(static_cast<SoundId>(sound));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(capture));
}

// A window rebuild opens the files again: the old streams must make room
// and the new ones must be those that play.
TEST_F(SoundEffectsTest, OpeningAgainReplacesEveryStream) {
    for (const char* name :
         {kSoundFiles[EnemyShootSound], kSoundFiles[GameOverSound], kSoundFiles[HitSound],
          kSoundFiles[LoseLifeSound], kSoundFiles[ShootSound]}) {
        WriteStereoWav(name, Constant(kRate / 20, 300));
    }
    // There is no close in between: three rounds open fifteen streams, and a handle of 0 in a
    // later round would show that old ones were not released.
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        OpenSoundEffects();
        for (int sound = 0; sound < SoundCount; ++sound) {
            EXPECT_NE(soundBank.sounds[sound], 0u) << "rebuild " << rebuild << " sound " << sound;
        }
    }
    const std::vector<StereoFrame> replaced = Constant(kRate / 20, 777);
    // The file changes after it was last opened, so 777 is heard only if opening reads it again; a
    // stream kept from before would play 300.
    WriteStereoWav(kSoundFiles[ShootSound], replaced);
    OpenSoundEffects();
    PlaySoundEffect(ShootSound);
    ASSERT_TRUE(WaitForCapture(capture, [&](const auto& frames) {
        return HoldsWholeThenSilence(frames, replaced.size());
    }));
    const std::vector<StereoFrame> got = ReadCapture(capture);
    EXPECT_EQ(CountSounding(got), static_cast<long>(replaced.size()));
    EXPECT_TRUE(std::equal(replaced.begin(), replaced.end(), got.begin() + FirstSounding(got)));
}

} // namespace
