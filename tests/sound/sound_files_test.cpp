// The five synthesised effect files: their format, their length and level,
// their character, that the audio layer opens them, and that the generator
// writes the same bytes every time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/game_files.h"
#include "platform/audio.h"
#include "tests/sound/sound_test_support.h"
#include "tests/support/test_files.h"

namespace {

// Reads the effect files with a small WAV parser of its own, so that their format is checked
// without relying on the audio layer. ReadPcm returns the format fields and the first channel's
// samples, or sets error, which stays empty on success. CrossingRate and Rms then reduce stretches
// of samples to a rough pitch and a loudness that can be compared. The later tests pass the same
// files to the audio layer and compare them byte for byte with fresh output of the generator.
struct PcmFile {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::vector<std::int16_t> samples; // the first channel
    std::string error;
};

// Little-endian, as WAV files are: bytes 44 AC give 0xAC44 = 44100. The casts keep bytes of 0x80
// and above from turning negative. The caller makes sure that both bytes exist.
std::uint32_t U16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

// The low half comes first: 88 58 01 00 gives 0x5888 + 0x10000 = 88200.
std::uint32_t U32(const std::string& b, std::size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}

PcmFile ReadPcm(const std::string& path) {
    PcmFile pcm;
    const std::string b = ReadBytes(path);
    // The size is tested first, so the comparisons and the size field below stay inside the file.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        pcm.error = "not a RIFF WAVE file";
        return pcm;
    }
    // The RIFF size leaves out its own field and the tag before it, 8 bytes in all: a file of 1000
    // bytes must say 992.
    if (U32(b, 4) != b.size() - 8) {
        pcm.error = "RIFF size does not match the file";
        return pcm;
    }
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        // Checked before the body is read, so a wrong chunk size ends in an error and not in reads
        // past the end.
        if (body + size > b.size()) {
            pcm.error = "chunk " + id + " runs past the end";
            return pcm;
        }
        // The fields below take up the first 16 bytes of the body; a longer fmt chunk is accepted
        // and its rest skipped.
        if (id == "fmt " && size >= 16) {
            pcm.formatTag = static_cast<std::uint16_t>(U16(b, body));
            pcm.channels = static_cast<std::uint16_t>(U16(b, body + 2));
            pcm.sampleRate = U32(b, body + 4);
            pcm.byteRate = U32(b, body + 8);
            pcm.blockAlign = static_cast<std::uint16_t>(U16(b, body + 12));
            pcm.bitsPerSample = static_cast<std::uint16_t>(U16(b, body + 14));
            haveFormat = true;
        } else if (id == "data" && haveFormat && pcm.blockAlign != 0) {
            // Steps by whole frames and takes the first two bytes of each, which is the first
            // channel; an incomplete frame at the end is dropped. A blockAlign of 0 would never
            // advance, which is why the branch above rules it out.
            for (std::size_t frame = body; frame + pcm.blockAlign <= body + size;
                 frame += pcm.blockAlign) {
                pcm.samples.push_back(static_cast<std::int16_t>(U16(b, frame)));
            }
            return pcm;
        }
        // Chunks start at even offsets, so an odd size is followed by one pad byte: a body of 5
        // bytes moves on by 6. Unknown chunks are passed over here, and so is a data chunk that
        // comes before fmt, which leads to the error below.
        at = body + size + (size & 1);
    }
    pcm.error = "no fmt chunk followed by a data chunk";
    return pcm;
}

std::string DataFile(const char* name) {
    return std::string(GYRE_DATA_DIR) + "/" + name;
}

// Holds because samples has one entry per frame, whatever the channel count: 22050 samples at
// 44100 last 0.5 seconds.
double Seconds(const PcmFile& pcm) {
    return static_cast<double>(pcm.samples.size()) / pcm.sampleRate;
}

// Sign changes per second over [begin, end) of the samples: twice the pitch
// of a plain tone, high for bright sounds and noise.
double CrossingRate(const std::vector<std::int16_t>& s, std::size_t begin, std::size_t end) {
    long crossings = 0;
    for (std::size_t i = begin + 1; i < end; ++i) {
        // Zero counts as positive, so going from -1 to 0 is a crossing and from 1 to 0 is not.
        crossings += (s[i - 1] < 0) != (s[i] < 0);
    }
    // Assumes 44100 samples a second and a range that is not empty. 100 crossings in 4410 samples
    // make 1000 per second, a plain tone of 500 Hz.
    return static_cast<double>(crossings) * 44100.0 / static_cast<double>(end - begin);
}

// Root mean square, the average strength whatever the sign: 3 and -4 give sqrt(25 / 2), about 3.5.
// The range must not be empty.
double Rms(const std::vector<std::int16_t>& s, std::size_t begin, std::size_t end) {
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return std::sqrt(sum / static_cast<double>(end - begin));
}

struct EffectLimits {
    const char* name;
    double minSeconds;
    double maxSeconds;
};

// Also the list of all effects for the tests below; the length limits matter only to the first
// one.
const EffectLimits kEffects[] = {
    {kSoundFiles[EnemyShootSound], 0.05, 0.8}, {kSoundFiles[GameOverSound], 0.5, 2.0},
    {kSoundFiles[HitSound], 0.05, 0.8},        {kSoundFiles[LoseLifeSound], 0.2, 0.8},
    {kSoundFiles[ShootSound], 0.05, 0.8},
};

TEST(SoundFilesTest, EveryEffectIsShortQuietAtBothEndsAndBelowFullScale) {
    for (const EffectLimits& effect : kEffects) {
        SCOPED_TRACE(effect.name);
        const PcmFile pcm = ReadPcm(DataFile(effect.name));
        ASSERT_EQ(pcm.error, "");
        EXPECT_EQ(pcm.formatTag, 1u);
        EXPECT_EQ(pcm.channels, 1u);
        EXPECT_EQ(pcm.sampleRate, 44100u);
        EXPECT_EQ(pcm.bitsPerSample, 16u);
        EXPECT_EQ(pcm.blockAlign, 2u);
        // 44100 frames a second times 2 bytes for each 16-bit mono frame.
        EXPECT_EQ(pcm.byteRate, 88200u);
        EXPECT_GE(Seconds(pcm), effect.minSeconds);
        EXPECT_LE(Seconds(pcm), effect.maxSeconds);

        int peak = 0;
        for (std::int16_t s : pcm.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        // The peak must lie above 8191 and below 31128, a quarter and 95 percent of the largest
        // sample.
        EXPECT_GT(peak, 32767 / 4) << "loud enough to hear";
        EXPECT_LT(peak, 32767 * 95 / 100) << "headroom below full scale";

        // A fade at both ends: no step from or into silence.
        const std::size_t n = pcm.samples.size();
        // More than 16 samples keep the two groups of 8 apart and n - 1 - i from wrapping below
        // zero.
        ASSERT_GT(n, 16u);
        for (std::size_t i = 0; i < 8; ++i) {
            // 327 is about one percent of full scale.
            EXPECT_LE(std::abs(pcm.samples[i]), 327) << "sample " << i;
            EXPECT_LE(std::abs(pcm.samples[n - 1 - i]), 327) << "sample " << n - 1 - i;
        }
    }
}

TEST(SoundFilesTest, ZapsAndTonesFallInPitchAndTheHitIsABurst) {
    for (const char* name : {kSoundFiles[EnemyShootSound], kSoundFiles[GameOverSound],
                             kSoundFiles[LoseLifeSound], kSoundFiles[ShootSound]}) {
        SCOPED_TRACE(name);
        const PcmFile pcm = ReadPcm(DataFile(name));
        ASSERT_EQ(pcm.error, "");
        // Rounded down, so up to three samples at the very end are left out.
        const std::size_t quarter = pcm.samples.size() / 4;
        for (std::size_t q = 1; q < 4; ++q) {
            // Each quarter must cross zero less often than the one before, so a pitch that holds
            // steady or rises again fails.
            EXPECT_LT(CrossingRate(pcm.samples, q * quarter, (q + 1) * quarter),
                      CrossingRate(pcm.samples, (q - 1) * quarter, q * quarter))
                << "quarter " << q;
        }
    }

    const PcmFile shoot = ReadPcm(DataFile(kSoundFiles[ShootSound]));
    const PcmFile enemyShoot = ReadPcm(DataFile(kSoundFiles[EnemyShootSound]));
    EXPECT_GT(CrossingRate(shoot.samples, 0, shoot.samples.size()),
              2.0 * CrossingRate(enemyShoot.samples, 0, enemyShoot.samples.size()))
        << "the player's zap is the brighter one";

    const PcmFile hit = ReadPcm(DataFile(kSoundFiles[HitSound]));
    const std::size_t third = hit.samples.size() / 3;
    // Only loudness is asked of the hit: its first third must have over four times the RMS of its
    // last third.
    EXPECT_GT(Rms(hit.samples, 0, third), 4.0 * Rms(hit.samples, 2 * third, 3 * third))
        << "the burst dies away";
}

TEST(SoundFilesTest, TheAudioLayerOpensEveryEffect) {
    ScopedTempDirectory folder("sound");
    ASSERT_TRUE(folder.ok());
    // With the capture in place of a real device, the test does not need a sound card.
    CaptureAudio(folder.path() + "/capture.raw");
    ASSERT_TRUE(AudioOpenDevice(44100));
    for (const EffectLimits& effect : kEffects) {
        // The temporary path string lives until the end of the whole expression, so the pointer
        // from c_str() holds during the call.
        EXPECT_NE(AudioOpenStream(DataFile(effect.name).c_str()), 0u) << effect.name;
    }
    AudioCloseDevice();
}

TEST(SoundFilesTest, TheGeneratorWritesTheSameBytesEveryRun) {
    ScopedTempDirectory first("sound");
    ScopedTempDirectory second("sound");
    ASSERT_TRUE(first.ok() && second.ok());
    for (const ScopedTempDirectory* folder : {&first, &second}) {
        // The quotes let both paths contain spaces; a path with a single quote in it would break
        // the command.
        const std::string command = std::string("'") + MAKE_SOUNDS + "' '" + folder->path() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    for (const EffectLimits& effect : kEffects) {
        const std::string a = ReadBytes(first.path() + "/" + effect.name);
        const std::string b = ReadBytes(second.path() + "/" + effect.name);
        // A plain WAV header takes 44 bytes (12 + 24 + 8), so this asks for some sample data and
        // keeps two empty files from passing as equal.
        EXPECT_GT(a.size(), 44u) << effect.name;
        // A plain comparison inside EXPECT_TRUE keeps a failure from printing both binary files.
        EXPECT_TRUE(a == b) << effect.name;
        // Ties the data folder to the generator: when the generator's output changes, the files
        // there must be made again.
        EXPECT_TRUE(a == ReadBytes(DataFile(effect.name))) << effect.name << " in the data folder";
    }
}

} // namespace
