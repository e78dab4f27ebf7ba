// Sound on waveOut: one output handle per effect, opened in the WAV file's
// own PCM format with the whole file in one prepared buffer. Playing again
// resets that handle - cutting the old run off - and writes the buffer anew;
// the other handles keep sounding.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// After <windows.h>, whose types it uses.
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/audio.h"

namespace {

constexpr int kStreamSlots = 8;
// Far more than any effect of ours; keeps a broken header from asking for
// gigabytes.
constexpr std::uint32_t kMaxDataBytes = 64u << 20;

struct Stream {
    HWAVEOUT handle;
    WAVEHDR header;
    char* samples;
};

struct AudioState {
    std::uint8_t deviceOpen;
    std::uint8_t streamUsed[kStreamSlots];
    Stream streams[kStreamSlots];
};

AudioState audio;

std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Reads a RIFF WAVE file of 16-bit PCM: its format and its samples (the
// caller frees them). False for anything else.
bool ReadPcmWav(const char* fileName, WAVEFORMATEX* format, char** samples, std::uint32_t* bytes) {
    std::FILE* file = std::fopen(fileName, "rb");
    if (file == nullptr) {
        return false;
    }
    unsigned char riff[12];
    bool haveFormat = false;
    bool ok = std::fread(riff, 1, sizeof riff, file) == sizeof riff &&
              std::memcmp(riff, "RIFF", 4) == 0 && std::memcmp(riff + 8, "WAVE", 4) == 0;
    while (ok) {
        unsigned char chunk[8];
        if (std::fread(chunk, 1, sizeof chunk, file) != sizeof chunk) {
            ok = false;
            break;
        }
        const std::uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && size <= 64) {
            unsigned char fmt[64];
            ok = std::fread(fmt, 1, size, file) == size;
            const std::uint16_t tag = Le16(fmt);
            const std::uint16_t channels = Le16(fmt + 2);
            const std::uint16_t bits = Le16(fmt + 14);
            // WAVE_FORMAT_EXTENSIBLE (0xFFFE) of plain PCM is read as PCM.
            ok = ok && (tag == WAVE_FORMAT_PCM || tag == 0xFFFE) && bits == 16 &&
                 (channels == 1 || channels == 2) && Le32(fmt + 4) > 0;
            if (ok) {
                *format = WAVEFORMATEX{};
                format->wFormatTag = WAVE_FORMAT_PCM;
                format->nChannels = channels;
                format->nSamplesPerSec = Le32(fmt + 4);
                format->wBitsPerSample = 16;
                format->nBlockAlign = static_cast<WORD>(channels * 2);
                format->nAvgBytesPerSec = format->nSamplesPerSec * format->nBlockAlign;
                haveFormat = true;
            }
            if (ok && (size & 1u) != 0) {
                ok = std::fseek(file, 1, SEEK_CUR) == 0;
            }
        } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
            // Whole frames only; a file cut short plays what it has.
            std::uint32_t wanted = size > kMaxDataBytes ? kMaxDataBytes : size;
            char* data = static_cast<char*>(std::malloc(wanted > 0 ? wanted : 1));
            if (data == nullptr) {
                ok = false;
                break;
            }
            std::uint32_t got = static_cast<std::uint32_t>(std::fread(data, 1, wanted, file));
            got -= got % format->nBlockAlign;
            if (got == 0) {
                std::free(data);
                ok = false;
                break;
            }
            *samples = data;
            *bytes = got;
            std::fclose(file);
            return true;
        } else {
            ok = std::fseek(file, static_cast<long>(size + (size & 1u)), SEEK_CUR) == 0;
        }
    }
    std::fclose(file);
    return false;
}

// Handle = slot + 1, so that 0 stays the handle of no stream.
int SlotOfHandle(std::uint32_t stream) {
    if (stream == 0 || stream > static_cast<std::uint32_t>(kStreamSlots)) {
        return -1;
    }
    const int slot = static_cast<int>(stream - 1);
    return audio.streamUsed[slot] ? slot : -1;
}

} // namespace

bool AudioOpenDevice(int frequency) {
    if (audio.deviceOpen) {
        return true;
    }
    // Each effect opens its own handle in its file's format; here we only
    // learn whether any output device would take 16-bit PCM at all.
    WAVEFORMATEX probe{};
    probe.wFormatTag = WAVE_FORMAT_PCM;
    probe.nChannels = 1;
    probe.nSamplesPerSec = static_cast<DWORD>(frequency > 0 ? frequency : 44100);
    probe.wBitsPerSample = 16;
    probe.nBlockAlign = 2;
    probe.nAvgBytesPerSec = probe.nSamplesPerSec * 2;
    if (waveOutGetNumDevs() == 0 ||
        waveOutOpen(nullptr, WAVE_MAPPER, &probe, 0, 0, WAVE_FORMAT_QUERY) != MMSYSERR_NOERROR) {
        return false;
    }
    audio.deviceOpen = 1;
    return true;
}

std::uint32_t AudioOpenStream(const char* fileName) {
    if (!audio.deviceOpen || fileName == nullptr) {
        return 0;
    }
    int slot = 0;
    while (slot < kStreamSlots && audio.streamUsed[slot]) {
        ++slot;
    }
    if (slot == kStreamSlots) {
        return 0;
    }
    WAVEFORMATEX format{};
    char* samples = nullptr;
    std::uint32_t bytes = 0;
    if (!ReadPcmWav(fileName, &format, &samples, &bytes)) {
        return 0;
    }
    Stream& stream = audio.streams[slot];
    stream = Stream{};
    if (waveOutOpen(&stream.handle, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) !=
        MMSYSERR_NOERROR) {
        std::free(samples);
        return 0;
    }
    stream.samples = samples;
    stream.header.lpData = samples;
    stream.header.dwBufferLength = bytes;
    if (waveOutPrepareHeader(stream.handle, &stream.header, sizeof stream.header) !=
        MMSYSERR_NOERROR) {
        waveOutClose(stream.handle);
        std::free(samples);
        stream = Stream{};
        return 0;
    }
    audio.streamUsed[slot] = 1;
    return static_cast<std::uint32_t>(slot + 1);
}

void AudioPlayFromStart(std::uint32_t stream) {
    const int slot = SlotOfHandle(stream);
    if (slot < 0) {
        return;
    }
    Stream& s = audio.streams[slot];
    // Marks a buffer still playing as done, so that it may be written again.
    waveOutReset(s.handle);
    waveOutWrite(s.handle, &s.header, sizeof s.header);
}

void AudioCloseStream(std::uint32_t stream) {
    const int slot = SlotOfHandle(stream);
    if (slot < 0) {
        return;
    }
    Stream& s = audio.streams[slot];
    waveOutReset(s.handle);
    waveOutUnprepareHeader(s.handle, &s.header, sizeof s.header);
    waveOutClose(s.handle);
    std::free(s.samples);
    s = Stream{};
    audio.streamUsed[slot] = 0;
}

void AudioCloseDevice() {
    if (!audio.deviceOpen) {
        return;
    }
    for (int slot = 0; slot < kStreamSlots; ++slot) {
        AudioCloseStream(static_cast<std::uint32_t>(slot + 1));
    }
    audio.deviceOpen = 0;
}
