// Sound on waveOut: one output handle per effect, opened in the WAV file's
// own PCM format (8 or 16 bits, as the checks allow) with the whole file in
// one prepared buffer. Playing again
// resets that handle - cutting the old run off - and writes the buffer anew;
// the other handles keep sounding.
#include "platform/win32/windows_api_win32.h"

// After <windows.h>, whose types it uses.
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/audio.h"
#include "platform/checks/outside_file.h"
#include "platform/checks/sound_checks.h"
#include "platform/stream_slots.h"

namespace {

struct Stream {
    HWAVEOUT handle;
    WAVEHDR header;
    char* samples;
};

struct AudioState {
    std::uint8_t deviceOpen;
    StreamSlots slots;
    Stream streams[StreamSlots::kSlots];
};

AudioState audio;

// Reads a sound file the checks every backend shares let through (PCM, 8 or
// 16 bits, 1 or 2 channels, 8000 to 96000 Hz, every sample inside the file,
// bounded in size): its format and its samples (the caller frees them).
// False for anything else, which leaves the effect silent.
bool ReadPcmWav(const char* fileName, WAVEFORMATEX* format, char** samples, std::uint32_t* bytes) {
    FileBytes file{nullptr, 0};
    WavLayout layout{};
    bool ok = ReadSoundFile(fileName, kSoundLimits, &file) == SoundFailure::None &&
              CheckWavBytes(file.data, file.size, kSoundLimits, &layout) == SoundFailure::None;
    char* data = ok ? static_cast<char*>(std::malloc(layout.dataBytes)) : nullptr;
    ok = ok && data != nullptr;
    if (ok) {
        std::memcpy(data, file.data + layout.dataOffset, layout.dataBytes);
        *format = WAVEFORMATEX{};
        format->wFormatTag = WAVE_FORMAT_PCM;
        format->nChannels = static_cast<WORD>(layout.channels);
        format->nSamplesPerSec = layout.sampleRate;
        format->wBitsPerSample = static_cast<WORD>(layout.bitsPerSample);
        format->nBlockAlign = static_cast<WORD>(layout.channels * layout.bitsPerSample / 8);
        format->nAvgBytesPerSec = format->nSamplesPerSec * format->nBlockAlign;
        *samples = data;
        *bytes = static_cast<std::uint32_t>(layout.dataBytes);
    }
    ReleaseFileBytes(&file);
    return ok;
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
    const int slot = audio.slots.FreeSlot();
    if (slot < 0) {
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
    return audio.slots.Take(slot);
}

void AudioPlayFromStart(std::uint32_t stream) {
    const int slot = audio.slots.SlotOf(stream);
    if (slot < 0) {
        return;
    }
    Stream& s = audio.streams[slot];
    // Marks a buffer still playing as done, so that it may be written again.
    waveOutReset(s.handle);
    waveOutWrite(s.handle, &s.header, sizeof s.header);
}

void AudioCloseStream(std::uint32_t stream) {
    const int slot = audio.slots.SlotOf(stream);
    if (slot < 0) {
        return;
    }
    Stream& s = audio.streams[slot];
    waveOutReset(s.handle);
    waveOutUnprepareHeader(s.handle, &s.header, sizeof s.header);
    waveOutClose(s.handle);
    std::free(s.samples);
    s = Stream{};
    audio.slots.Release(slot);
}

void AudioCloseDevice() {
    if (!audio.deviceOpen) {
        return;
    }
    for (int slot = 0; slot < StreamSlots::kSlots; ++slot) {
        AudioCloseStream(StreamSlots::HandleOf(slot));
    }
    audio.deviceOpen = 0;
}
