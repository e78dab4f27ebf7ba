// The malformed table at the loader's level: every picture row refused with
// its reason by ImageSurface::LoadFromFile, every sound row a silent stream,
// each fast and small. The figures of each row go to standard output.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics/image_surface.h"
#include "platform/audio.h"
#include "platform/checks/outside_file.h"
#include "platform/testing/gl_offscreen.h"
#include "tests/platform/malformed_files.h"
#include "tests/platform/picture_samples.h"
#include "tests/platform/resource_probe.h"
#include "tests/support/test_files.h"

namespace {

// Bounds the load alone: the probe starts after the row's file has been written, so slow disk
// writes do not count against it.
constexpr double kMostSeconds = 2.0;
// Above what was resident before; the sanitizers' own bookkeeping included.
constexpr long kMostPeakKb = 48 * 1024;
// The customary number of the user nobody, used below for the group as well.
constexpr uid_t kNobody = 65534;

// Runs step in a child that has given up root, so that file permissions
// hold; the child's exit status is step's result.
int AsNonRoot(int (*step)(const char* path), const char* path) {
    // A separate process is needed because giving up root cannot be undone; the test process
    // itself stays root for the rows that follow.
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first: once the user id is no longer root, setgid would be refused.
        const bool dropped = setgid(kNobody) == 0 && setuid(kNobody) == 0;
        // _exit leaves without running the exit handlers or flushing the output buffers copied
        // from the parent, which would otherwise print rows twice. 255 marks a failed drop, so
        // step's own results have to stay below it.
        _exit(dropped ? step(path) : 255);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal gives -1, which no exit status can equal, so a crash in the
    // loader fails the caller's comparison.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Hands the reason back as a number because an exit status is all that crosses from the child to
// the test.
int PictureReasonOf(const char* path) {
    PictureFailure failure = PictureFailure::None;
    Picture* picture = PictureLoadPath(path, &failure);
    PictureRelease(picture);
    return static_cast<int>(failure);
}

int StreamOf(const char* path) {
    const std::uint32_t stream = AudioOpenStream(path);
    AudioCloseStream(stream);
    return static_cast<int>(stream);
}

// Rows are written under bare names but read by the non-root child as dir.path() plus the name, so
// the tests count on dir being the working directory for as long as it lives.
class MalformedTable : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no row is written outside
        // the folder.
        ASSERT_TRUE(dir.ok());
        // A folder others may enter, for the rows read by a non-root child.
        chmod(dir.path().c_str(), 0755);
    }
    ScopedTempDirectory dir;
};

class MalformedPictures : public MalformedTable {
  protected:
    // One context serves the whole suite, opened before its first test and closed after its last.
    static void SetUpTestSuite() { ASSERT_TRUE(OpenOffscreenGlContext(64, 64)); }
    static void TearDownTestSuite() { CloseOffscreenGlContext(); }
};

TEST_F(MalformedPictures, EachIsRefusedWithItsReasonFastAndSmall) {
    int rows = 0;
    for (const MalformedFile& row : MalformedFiles()) {
        if (row.kind != MalformedKind::Picture) {
            continue;
        }
        SCOPED_TRACE(row.name);
        ++rows;
        // A row that cannot be written ends the whole test, since loading a missing file would be
        // judged for the wrong reason.
        ASSERT_TRUE(row.make(row.name));
        // Root reads files whatever their permission bits say, so only a root run needs the child.
        // Under an ordinary user these rows take the full path below, with time and memory
        // measured as well.
        if (row.needsNonRoot && geteuid() == 0) {
            const std::string path = dir.path() + "/" + row.name;
            EXPECT_EQ(AsNonRoot(PictureReasonOf, path.c_str()),
                      static_cast<int>(row.pictureReason));
            std::printf("picture row %-30s %-36s (as nobody)\n", row.name,
                        PictureFailureText(row.pictureReason));
            continue;
        }
        ImageSurface surface{};
        PictureFailure failure = PictureFailure::None;
        const ResourceProbe probe = StartProbe();
        const bool loaded = surface.LoadFromFile(row.name, ColorKey{0, 0, 0}, &failure);
        const ResourceUse use = EndProbe(probe);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(failure, row.pictureReason) << PictureFailureText(failure) << " instead of "
                                              << PictureFailureText(row.pictureReason);
        // A refused load must leave the surface holding nothing, neither a picture nor pixels.
        EXPECT_EQ(surface.picture, nullptr);
        EXPECT_EQ(surface.pixels, nullptr);
        EXPECT_LT(use.seconds, kMostSeconds);
        EXPECT_LT(use.peakGrowthKb, kMostPeakKb);
        // A refusal that the kind alone does not explain names what its
        // check found.
        const std::string words = PictureRefusalWords();
        // rfind with position 0 can match only at the very start, so this tests for a prefix.
        // Refusals of other kinds are printed but their words are not checked.
        if (failure == PictureFailure::Damaged || failure == PictureFailure::Unsupported ||
            failure == PictureFailure::NoPixels || failure == PictureFailure::TooLarge ||
            failure == PictureFailure::TooManyPixels) {
            EXPECT_EQ(words.rfind("its ", 0), 0u) << "words: \"" << words << "\"";
        }
        std::printf("picture row %-30s %-36s %8.2f ms %8ld KB  %s\n", row.name,
                    PictureFailureText(failure), use.seconds * 1000, use.peakGrowthKb,
                    words.c_str());
        // The expectations above do not stop the loop, so a picture loaded by mistake is still
        // given back before the next row.
        surface.Release();
    }
    // Guards against a table that lost its rows, where the loop would pass by doing nothing. Rows
    // read by the child count too.
    EXPECT_GT(rows, 60);
}

// The words of a few checks as the player reads them, and none left over for
// the next picture.
TEST_F(MalformedPictures, TheWordsNameWhatTheRefusingCheckFound) {
    struct Case {
        const char* row;
        const char* words;
    };
    const Case cases[] = {
        {"bmp_40000.bmp", "its header promises 40000 x 40000 pixels"},
        {"bmp_negative_width.bmp", "its header promises -16 x 16 pixels"},
        {"bmp_palette_index.bmp", "its pixel 5 of file row 0 is colour 9 of a palette of 2"},
        {"bmp_bits_7.bmp", "its pixels are of 7 bits; the game reads 1, 4, 8, 16, 24 and 32"},
        {"gif_palette_index_at_size.gif",
         "its pixel 1 of row 2 of its first frame is colour 4 of a table of 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const MalformedFile* row = nullptr;
        for (const MalformedFile& candidate : MalformedFiles()) {
            // Compares the text, not the pointers. A row renamed in the table leaves row null, and
            // the assertion below reports it instead of the case being skipped.
            row = std::string(candidate.name) == c.row ? &candidate : row;
        }
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->make(row->name));
        PictureFailure failure = PictureFailure::None;
        EXPECT_EQ(PictureLoadPath(row->name, &failure), nullptr);
        EXPECT_EQ(failure, row->pictureReason);
        EXPECT_EQ(std::string(PictureRefusalWords()), c.words);

        // A valid picture follows each refusal within the loop, so every check listed above is
        // tried for words it might leave behind.
        ASSERT_TRUE(WriteByteFile("good.png", EncodePng(MakeImage(2, 2,
                                                                  [](int, int) {
                                                                      return SampleRgb{1, 2, 3};
                                                                  }),
                                                        {2, 8})));
        Picture* good = PictureLoadPath("good.png", &failure);
        EXPECT_NE(good, nullptr);
        PictureRelease(good);
        EXPECT_STREQ(PictureRefusalWords(), "");
    }
}

class MalformedSounds : public MalformedTable {
  protected:
    static void SetUpTestSuite() {
        // SDL's dummy driver: a device without a sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The driver variable has to be set before this call, because SDL reads it when audio
        // starts.
        ASSERT_TRUE(AudioOpenDevice(44100));
    }
    static void TearDownTestSuite() { AudioCloseDevice(); }
};

// 16-bit mono PCM at 44100 Hz: a square wave.
Bytes GoodWav(std::uint32_t samples) {
    std::vector<std::int16_t> wave(samples);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // 50 samples high and 50 low make a period of 100, which at 44100 Hz is a tone of 441 Hz.
        wave[i] = static_cast<std::int16_t>(i % 100 < 50 ? 0x3000 : -0x3000);
    }
    const std::string bytes = WavBytes(44100, 1, wave);
    return Bytes(bytes.begin(), bytes.end());
}

TEST_F(MalformedSounds, AGoodWavStillOpensAndChunksBesideItAreSkipped) {
    ASSERT_TRUE(WriteByteFile("good.wav", GoodWav(4410)));
    const std::uint32_t stream = AudioOpenStream("good.wav");
    EXPECT_NE(stream, 0u);
    AudioPlayFromStart(stream);
    AudioCloseStream(stream);
    // A LIST chunk before the samples and one odd-length chunk: still a WAV.
    Bytes wav = GoodWav(441);
    // The length field says 3, low byte first, and the last 0 is the pad byte that RIFF adds after
    // an odd-length chunk. A reader that forgot the pad would look for the next chunk one byte
    // early.
    const Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 lies past the 12-byte RIFF header and the 24-byte format chunk, just where the
    // data chunk begins. The RIFF length at the front is not updated, and the check is expected to
    // accept that.
    wav.insert(wav.begin() + 36, list.begin(), list.end());
    FileBytes file{};
    WavLayout layout{};
    EXPECT_EQ(CheckWavBytes(wav.data(), wav.size(), kSoundLimits, &layout), SoundFailure::None);
    // 441 samples of 2 bytes each.
    EXPECT_EQ(layout.dataBytes, 882u);
    // 36 + 12 + 8 = 56, the 8 being the data chunk's own name and length.
    EXPECT_EQ(layout.dataOffset, 36u + list.size() + 8u);
    ASSERT_TRUE(MakeCheckedWav(wav.data(), layout, &file));
    // The mixer sees a plain 44-byte header and just the samples.
    EXPECT_EQ(file.size, 44u + 882u);
    // The samples are the last chunk and of even length, so they run to the end of wav with no pad
    // byte to leave out.
    EXPECT_EQ(Bytes(file.data + 44, file.data + file.size),
              Bytes(wav.begin() + static_cast<long>(layout.dataOffset), wav.end()));
    ReleaseFileBytes(&file);
}

TEST_F(MalformedSounds, EachStaysSilentForItsReasonFastAndSmall) {
    int rows = 0;
    for (const MalformedFile& row : MalformedFiles()) {
        if (row.kind != MalformedKind::Sound) {
            continue;
        }
        SCOPED_TRACE(row.name);
        ++rows;
        ASSERT_TRUE(row.make(row.name));
        if (row.needsNonRoot && geteuid() == 0) {
            const std::string path = dir.path() + "/" + row.name;
            // The child reports only that no stream opened; the row's soundReason is not compared
            // on this path.
            EXPECT_EQ(AsNonRoot(StreamOf, path.c_str()), 0);
            std::printf("sound row   %-30s stream 0 (as nobody)\n", row.name);
            continue;
        }
        // The reason, from the checks the mixer's caller makes.
        FileBytes file{};
        // AudioOpenStream gives just a number, so the reason is found in a separate pass. Reading
        // may already refuse the file; the layout is checked only when its bytes arrived.
        SoundFailure reason = ReadSoundFile(row.name, kSoundLimits, &file);
        if (reason == SoundFailure::None) {
            WavLayout layout{};
            reason = CheckWavBytes(file.data, file.size, kSoundLimits, &layout);
        }
        ReleaseFileBytes(&file);
        EXPECT_EQ(static_cast<int>(reason), static_cast<int>(row.soundReason));
        const ResourceProbe probe = StartProbe();
        const std::uint32_t stream = AudioOpenStream(row.name);
        const ResourceUse use = EndProbe(probe);
        EXPECT_EQ(stream, 0u);
        // Normally called with 0 here, and with a real stream only if one opened against
        // expectation, so that it does not stay open into the next row.
        AudioCloseStream(stream);
        EXPECT_LT(use.seconds, kMostSeconds);
        EXPECT_LT(use.peakGrowthKb, kMostPeakKb);
        std::printf("sound row   %-30s stream %u %8.2f ms %8ld KB\n", row.name, stream,
                    use.seconds * 1000, use.peakGrowthKb);
    }
    EXPECT_GT(rows, 15);
}

} // namespace
