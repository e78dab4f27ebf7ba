// Sound effects in a web page: the files are read and checked as on every
// backend, and the checked samples go to Web Audio (audio_web.js). The
// device is the page's audio context; the frequency is the context's own.
#include "platform/audio.h"

#include "platform/checks/outside_file.h"
#include "platform/checks/sound_checks.h"
#include "platform/stream_slots.h"

extern "C" {
int web_audio_open();
int web_audio_load(std::uint32_t stream, const std::uint8_t* samples, std::size_t bytes,
                   std::uint32_t channels, std::uint32_t bits, std::uint32_t rate);
void web_audio_play(std::uint32_t stream);
void web_audio_unload(std::uint32_t stream);
}

namespace {

struct AudioState {
    std::uint8_t deviceOpen;
    StreamSlots streams;
};

AudioState audio;

} // namespace

bool AudioOpenDevice(int) {
    if (!audio.deviceOpen && web_audio_open() != 0) {
        audio.deviceOpen = 1;
    }
    return audio.deviceOpen != 0;
}

std::uint32_t AudioOpenStream(const char* fileName) {
    if (!audio.deviceOpen || fileName == nullptr) {
        return 0;
    }
    const int slot = audio.streams.FreeSlot();
    if (slot < 0) {
        return 0;
    }
    FileBytes file{nullptr, 0};
    if (ReadSoundFile(fileName, kSoundLimits, &file) != SoundFailure::None) {
        return 0;
    }
    WavLayout layout{};
    const std::uint32_t stream = StreamSlots::HandleOf(slot);
    const bool loaded =
        CheckWavBytes(file.data, file.size, kSoundLimits, &layout) == SoundFailure::None &&
        web_audio_load(stream, file.data + layout.dataOffset, layout.dataBytes, layout.channels,
                       layout.bitsPerSample, layout.sampleRate) != 0;
    ReleaseFileBytes(&file);
    if (!loaded) {
        return 0;
    }
    return audio.streams.Take(slot);
}

void AudioPlayFromStart(std::uint32_t stream) {
    if (audio.streams.SlotOf(stream) >= 0) {
        web_audio_play(stream);
    }
}

void AudioCloseStream(std::uint32_t stream) {
    const int slot = audio.streams.SlotOf(stream);
    if (slot < 0) {
        return;
    }
    web_audio_unload(stream);
    audio.streams.Release(slot);
}

// The page keeps its audio context, which a browser lets run only after the
// player's first gesture; the streams go.
void AudioCloseDevice() {
    for (int slot = 0; slot < StreamSlots::kSlots; ++slot) {
        AudioCloseStream(StreamSlots::HandleOf(slot));
    }
    audio.deviceOpen = 0;
}
