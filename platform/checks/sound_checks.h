// What every backend checks of a sound file before its mixer sees it: a
// plain PCM WAV of a shape any mixer plays, whose samples are all in the
// file. Plain C++ over bytes, shared with the Windows backend's waveOut code.
#pragma once

#include <cstddef>
#include <cstdint>

struct FileBytes;

enum class SoundFailure : std::uint8_t {
    None,
    NotFound,
    NotRegularFile,
    FileTooLarge,
    Unreadable,
    NotWav,
    NotPcm,
    UnsupportedLayout, // not 8 or 16 bits, 1 or 2 channels
    RateOutOfRange,    // not 8000 to 96000 Hz
    NoSamples,
    TooLong,
    Damaged, // chunks that run past the end, a block size that does not fit
};

struct SoundLimits {
    std::size_t maxFileBytes;
    std::uint32_t minRate;
    std::uint32_t maxRate;
    std::uint32_t maxSeconds; // a sound effect, converted to the device's rate, stays small
};

constexpr SoundLimits kSoundLimits{std::size_t{16} << 20, 8000, 96000, 60};

struct WavLayout {
    std::uint32_t channels;
    std::uint32_t bitsPerSample;
    std::uint32_t sampleRate;
    std::size_t dataOffset;
    std::size_t dataBytes; // whole sample frames only
};

// Reads the whole file at path for the sound checks.
SoundFailure ReadSoundFile(const char* path, const SoundLimits& limits, FileBytes* out);

// None and *layout filled when the bytes are a WAV the game plays.
SoundFailure CheckWavBytes(const std::uint8_t* bytes, std::size_t size, const SoundLimits& limits,
                           WavLayout* layout);

// A canonical 44-byte-header WAV of just the checked samples, written into
// *out (malloc'd; release with ReleaseFileBytes), so that the mixer parses
// nothing but what was checked. False when memory runs out.
bool MakeCheckedWav(const std::uint8_t* bytes, const WavLayout& layout, FileBytes* out);
