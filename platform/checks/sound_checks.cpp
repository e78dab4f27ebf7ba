/*
 * Reads a sound file, decides whether its bytes are a WAV that may be played, and builds a fresh
 * WAV from the accepted samples. CheckWavBytes works only on bytes in memory and records what it
 * found in a WavLayout; MakeCheckedWav trusts that layout without checking it again. So call it
 * only after CheckWavBytes returned None, and with the same bytes, because dataOffset points into
 * them.
 */
#include "platform/checks/sound_checks.h"

#include <cstdlib>
#include <cstring>

#include "platform/checks/outside_file.h"
#include "platform/checks/picture_checks.h"

namespace {

constexpr std::uint32_t kFormatPcm = 1;
constexpr std::uint32_t kFormatExtensible = 0xFFFE;
// The PCM sub-format of WAVE_FORMAT_EXTENSIBLE, after its first two bytes.
constexpr std::uint8_t kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// RIFF header 12, fmt chunk 8 + 16, data chunk header 8: 12 + 24 + 8 = 44.
constexpr std::size_t kCanonicalHeaderBytes = 44;

void PutLe16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFFu);
    p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFFu);
}

void PutLe32(std::uint8_t* p, std::uint32_t v) {
    PutLe16(p, v & 0xFFFFu);
    PutLe16(p + 2, v >> 16);
}

} // namespace

// Translates the shared file reader's result into sound terms. A path that is too long has no
// sound value of its own and comes back as Unreadable.
SoundFailure ReadSoundFile(const char* path, const SoundLimits& limits, FileBytes* out) {
    switch (ReadOutsideFile(path, limits.maxFileBytes, out)) {
    case FileFailure::None:
        return SoundFailure::None;
    case FileFailure::NotFound:
        return SoundFailure::NotFound;
    case FileFailure::NotRegularFile:
        return SoundFailure::NotRegularFile;
    case FileFailure::TooLarge:
        return SoundFailure::FileTooLarge;
    case FileFailure::PathTooLong:
    case FileFailure::Unreadable:
        break;
    }
    return SoundFailure::Unreadable;
}

// Walks the chunks in file order and stops at the first data chunk, so fmt has to come before it
// and anything after it is not looked at. On failure *layout may be partly filled; only None makes
// it usable.
SoundFailure CheckWavBytes(const std::uint8_t* bytes, std::size_t size, const SoundLimits& limits,
                           WavLayout* layout) {
    *layout = WavLayout{};
    if (bytes == nullptr || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 ||
        std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        return SoundFailure::NotWav;
    }
    // The RIFF length is often wrong in files that play; the chunks decide.
    bool haveFormat = false;
    std::uint32_t blockAlign = 0;
    std::size_t at = 12;
    for (;;) {
        // at never passes size, so the subtraction cannot wrap. Running out of chunks without data
        // is Damaged once a fmt chunk was accepted, otherwise the file counts as NotWav.
        if (size - at < 8) {
            return haveFormat ? SoundFailure::Damaged : SoundFailure::NotWav;
        }
        const std::uint8_t* id = bytes + at;
        const std::size_t length = ReadLe32(bytes + at + 4);
        at += 8;
        // Compared with what is left, not as at + length, which could overflow where size_t has 32
        // bits.
        if (length > size - at) {
            return SoundFailure::Damaged;
        }
        const std::uint8_t* chunk = bytes + at;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            // The fields read below end at byte 16; the extensible form needs 40 because its
            // sub-format takes bytes 24 to 39.
            if (length < 16) {
                return SoundFailure::Damaged;
            }
            const std::uint32_t format = ReadLe16(chunk);
            const bool extensiblePcm = format == kFormatExtensible && length >= 40 &&
                                       ReadLe16(chunk + 24) == kFormatPcm &&
                                       std::memcmp(chunk + 26, kPcmGuidTail, 14) == 0;
            if (format != kFormatPcm && !extensiblePcm) {
                return SoundFailure::NotPcm;
            }
            layout->channels = ReadLe16(chunk + 2);
            layout->sampleRate = ReadLe32(chunk + 4);
            blockAlign = ReadLe16(chunk + 12);
            layout->bitsPerSample = ReadLe16(chunk + 14);
            if ((layout->channels != 1 && layout->channels != 2) ||
                (layout->bitsPerSample != 8 && layout->bitsPerSample != 16)) {
                return SoundFailure::UnsupportedLayout;
            }
            if (layout->sampleRate < limits.minRate || layout->sampleRate > limits.maxRate) {
                return SoundFailure::RateOutOfRange;
            }
            // With the channels and bits accepted above this leaves 1, 2 or 4, so the division in
            // the data branch never has a zero divisor. 16-bit stereo gives 2 * 16 / 8 = 4.
            if (blockAlign != layout->channels * layout->bitsPerSample / 8) {
                return SoundFailure::Damaged;
            }
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFormat) {
                return SoundFailure::Damaged;
            }
            // Rounds down to whole frames: 10 bytes of 16-bit stereo are 2 frames, so dataBytes
            // becomes 8 and the last 2 bytes are dropped.
            const std::size_t frames = length / blockAlign;
            if (frames == 0) {
                return SoundFailure::NoSamples;
            }
            if (frames > static_cast<std::size_t>(limits.maxSeconds) * layout->sampleRate) {
                return SoundFailure::TooLong;
            }
            layout->dataOffset = at;
            layout->dataBytes = frames * blockAlign;
            return SoundFailure::None;
        }
        // Chunks are padded to an even length.
        const std::size_t padded = length + (length & 1u);
        // A chunk of 5 bytes takes 6. When the last chunk lacks its pad byte, at stops at size and
        // the next round ends the walk.
        at += padded > size - at ? size - at : padded;
    }
}

// On failure *out stays empty. On success the caller owns the malloc'd block, which is independent
// of bytes.
bool MakeCheckedWav(const std::uint8_t* bytes, const WavLayout& layout, FileBytes* out) {
    *out = FileBytes{nullptr, 0};
    const std::size_t total = kCanonicalHeaderBytes + layout.dataBytes;
    auto* wav = static_cast<std::uint8_t*>(std::malloc(total));
    if (wav == nullptr) {
        return false;
    }
    const std::uint32_t blockAlign = layout.channels * layout.bitsPerSample / 8;
    // Loses nothing, since dataBytes comes from a 32-bit chunk length.
    const auto dataBytes = static_cast<std::uint32_t>(layout.dataBytes);
    std::memcpy(wav, "RIFF", 4);
    // The RIFF length leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    PutLe32(wav + 4, 36 + dataBytes);
    std::memcpy(wav + 8, "WAVEfmt ", 8);
    PutLe32(wav + 16, 16);
    PutLe16(wav + 20, kFormatPcm);
    PutLe16(wav + 22, layout.channels);
    PutLe32(wav + 24, layout.sampleRate);
    PutLe32(wav + 28, layout.sampleRate * blockAlign);
    PutLe16(wav + 32, blockAlign);
    PutLe16(wav + 34, layout.bitsPerSample);
    std::memcpy(wav + 36, "data", 4);
    PutLe32(wav + 40, dataBytes);
    std::memcpy(wav + kCanonicalHeaderBytes, bytes + layout.dataOffset, layout.dataBytes);
    out->data = wav;
    out->size = total;
    return true;
}
