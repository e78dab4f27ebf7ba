// The audio layer on SDL2_mixer. A stream is a chunk decoded whole at open,
// bound to a mixer channel of its own: playing it again on that channel cuts
// the old run off and starts from the first sample, while every other stream
// keeps sounding on its own channel. Sound files are outside input: each is
// read whole and checked (platform/checks/) before the mixer is handed a
// canonical copy of just the checked samples, from memory.
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/checks/outside_file.h"
#include "platform/checks/sound_checks.h"

#include "platform/posix/process_posix.h"

namespace {

constexpr int kStreamSlots = 8;
constexpr int kDeviceChannels = 2;
// About 23 ms at 44100 Hz: short enough that a shot is heard with its frame.
constexpr int kDeviceBufferFrames = 1024;

struct AudioState {
    std::uint8_t deviceOpen;
    std::uint8_t streamUsed[kStreamSlots];
    Mix_Chunk* chunks[kStreamSlots];
};

AudioState audio;

// The sound libraries under SDL print their failures to stderr (ALSA on a
// machine without a sound card does, line after line); a missing device is
// no news to the player, so their stderr goes to /dev/null while the device
// opens.
struct QuietStderr {
    int saved = SilenceStderr();
    ~QuietStderr() { RestoreStderr(saved); }
};

bool OpenMixer(int frequency) {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, kDeviceChannels, kDeviceBufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Handle = slot + 1, so that 0 stays the handle of no stream.
int SlotOfHandle(std::uint32_t stream) {
    if (stream == 0 || stream > static_cast<std::uint32_t>(kStreamSlots)) {
        return -1;
    }
    const int slot = static_cast<int>(stream - 1);
    return audio.streamUsed[slot] ? slot : -1;
}

// Null for anything the checks refuse, so the effect stays silent as for a
// missing file.
Mix_Chunk* LoadCheckedWav(const char* fileName) {
    FileBytes file{nullptr, 0};
    if (ReadSoundFile(fileName, kSoundLimits, &file) != SoundFailure::None) {
        return nullptr;
    }
    WavLayout layout{};
    FileBytes wav{nullptr, 0};
    const bool ok =
        CheckWavBytes(file.data, file.size, kSoundLimits, &layout) == SoundFailure::None &&
        MakeCheckedWav(file.data, layout, &wav);
    ReleaseFileBytes(&file);
    if (!ok) {
        return nullptr;
    }
    Mix_Chunk* chunk = nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(wav.data, static_cast<int>(wav.size));
    if (source != nullptr) {
        // The mixer converts the samples into a buffer of its own and closes the source.
        chunk = Mix_LoadWAV_RW(source, 1);
    }
    ReleaseFileBytes(&wav);
    return chunk;
}

} // namespace

bool AudioOpenDevice(int frequency) {
    if (audio.deviceOpen) {
        return true;
    }
    if (!OpenMixer(frequency)) {
        return false;
    }
    Mix_AllocateChannels(kStreamSlots);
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
    Mix_Chunk* chunk = LoadCheckedWav(fileName);
    if (chunk == nullptr) {
        return 0;
    }
    audio.chunks[slot] = chunk;
    audio.streamUsed[slot] = 1;
    return static_cast<std::uint32_t>(slot + 1);
}

void AudioPlayFromStart(std::uint32_t stream) {
    const int slot = SlotOfHandle(stream);
    if (slot < 0) {
        return;
    }
    Mix_PlayChannel(slot, audio.chunks[slot], 0);
}

void AudioCloseStream(std::uint32_t stream) {
    const int slot = SlotOfHandle(stream);
    if (slot < 0) {
        return;
    }
    // The mixer must let go of the samples before they are freed.
    Mix_HaltChannel(slot);
    Mix_FreeChunk(audio.chunks[slot]);
    audio.chunks[slot] = nullptr;
    audio.streamUsed[slot] = 0;
}

void AudioCloseDevice() {
    if (!audio.deviceOpen) {
        return;
    }
    for (int slot = 0; slot < kStreamSlots; ++slot) {
        AudioCloseStream(static_cast<std::uint32_t>(slot + 1));
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio.deviceOpen = 0;
}
