/*
 * Writes float samples as a 16-bit mono PCM WAV. The header sizes are worked out from the sample
 * count before the first byte goes out, so nothing has to seek back and patch them.
 */
#include "assets/sounds/wav_file.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// WAV is little-endian whatever the machine.
void PutU16(std::FILE* f, std::uint32_t v) {
    std::fputc(static_cast<int>(v & 0xffu), f);
    std::fputc(static_cast<int>((v >> 8) & 0xffu), f);
}

void PutU32(std::FILE* f, std::uint32_t v) {
    PutU16(f, v & 0xffffu);
    PutU16(f, v >> 16);
}

// Scaling by 32767 keeps 1.0 within 16 bits; -1.0 becomes -32767, and 0.5 gives 16383.5, rounded
// away from zero to 16384.
std::int16_t Quantise(float sample) {
    const float clamped = sample > 1.0f ? 1.0f : (sample < -1.0f ? -1.0f : sample);
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

} // namespace

bool WriteWavFile(const char* path, const std::vector<float>& samples, int sampleRate) {
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) {
        return false;
    }
    const std::uint32_t channels = 1;
    const std::uint32_t bitsPerSample = 16;
    const std::uint32_t blockAlign = channels * bitsPerSample / 8;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * blockAlign;
    const std::uint32_t rate = static_cast<std::uint32_t>(sampleRate);

    std::fputs("RIFF", f);
    // Counts what follows this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
    // then the samples.
    PutU32(f, 36 + dataBytes);
    std::fputs("WAVE", f);
    std::fputs("fmt ", f);
    PutU32(f, 16);
    PutU16(f, 1); // PCM
    PutU16(f, channels);
    PutU32(f, rate);
    PutU32(f, rate * blockAlign);
    PutU16(f, blockAlign);
    PutU16(f, bitsPerSample);
    std::fputs("data", f);
    PutU32(f, dataBytes);
    for (float sample : samples) {
        PutU16(f, static_cast<std::uint16_t>(Quantise(sample)));
    }
    const bool written = std::ferror(f) == 0;
    // fclose comes first so that it runs even after a failed write; its final flush can fail too.
    return std::fclose(f) == 0 && written;
}
