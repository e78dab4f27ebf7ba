// The audio layer on SDL's own audio device, with a small mixer of ours:
// every effect is converted once, at open, to the device's 16-bit stereo
// and kept whole; each has a channel of its own whose position playing it
// again puts back to the first sample, while the others keep sounding. The
// channels are added with saturation. Sound files are outside input: each
// is read whole and checked (platform/checks/) before SDL parses a
// canonical copy of just the checked samples, from memory.
#include "platform/audio.h"

#include <SDL.h>
#include <cstring>

#include "platform/checks/outside_file.h"
#include "platform/checks/sound_checks.h"
#include "platform/posix/process_posix.h"
#include "platform/stream_slots.h"

namespace {

constexpr int kDeviceChannels = 2;
// About 23 ms at 44100 Hz: short enough that a shot is heard with its frame.
constexpr int kDeviceBufferFrames = 1024;

struct Channel {
    std::int16_t* samples; // stereo frames at the device's rate
    std::uint32_t frames;
    std::uint32_t position; // the next frame to play
    std::uint8_t playing;
};

struct AudioState {
    SDL_AudioDeviceID device;
    int frequency;
    std::uint8_t deviceOpen;
    StreamSlots streams;
    Channel channels[StreamSlots::kSlots]; // read by the audio thread under the device lock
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

// On SDL's audio thread: the playing channels added into the device's
// buffer, clamped to 16 bits.
void MixChannels(void*, Uint8* stream, int length) {
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const int frames = length / static_cast<int>(sizeof(std::int16_t) * kDeviceChannels);
    for (int f = 0; f < frames; ++f) {
        std::int32_t left = 0;
        std::int32_t right = 0;
        for (Channel& c : audio.channels) {
            if (!c.playing) {
                continue;
            }
            left += c.samples[2 * c.position];
            right += c.samples[2 * c.position + 1];
            if (++c.position == c.frames) {
                c.playing = 0;
            }
        }
        out[2 * f] = static_cast<std::int16_t>(left > 32767    ? 32767
                                               : left < -32768 ? -32768
                                                               : left);
        out[2 * f + 1] = static_cast<std::int16_t>(right > 32767    ? 32767
                                                   : right < -32768 ? -32768
                                                                    : right);
    }
}

// The checked samples in the device's format, or false for anything the
// checks refuse, so that the effect stays silent as for a missing file.
bool LoadCheckedWav(const char* fileName, Channel* channel) {
    FileBytes file{nullptr, 0};
    if (ReadSoundFile(fileName, kSoundLimits, &file) != SoundFailure::None) {
        return false;
    }
    WavLayout layout{};
    FileBytes wav{nullptr, 0};
    const bool checked =
        CheckWavBytes(file.data, file.size, kSoundLimits, &layout) == SoundFailure::None &&
        MakeCheckedWav(file.data, layout, &wav);
    ReleaseFileBytes(&file);
    if (!checked) {
        return false;
    }
    SDL_AudioSpec format{};
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    SDL_RWops* source = SDL_RWFromConstMem(wav.data, static_cast<int>(wav.size));
    const bool parsed =
        source != nullptr && SDL_LoadWAV_RW(source, 1, &format, &samples, &bytes) != nullptr;
    ReleaseFileBytes(&wav);
    if (!parsed) {
        return false;
    }
    SDL_AudioCVT convert{};
    if (SDL_BuildAudioCVT(&convert, format.format, format.channels, format.freq, AUDIO_S16SYS,
                          kDeviceChannels, audio.frequency) < 0) {
        SDL_FreeWAV(samples);
        return false;
    }
    // At most a minute of sound (the checks), so the sizes stay small.
    convert.len = static_cast<int>(bytes);
    convert.buf = static_cast<Uint8*>(
        SDL_malloc(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(convert.len_mult)));
    if (convert.buf == nullptr) {
        SDL_FreeWAV(samples);
        return false;
    }
    std::memcpy(convert.buf, samples, bytes);
    SDL_FreeWAV(samples);
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
        SDL_free(convert.buf);
        return false;
    }
    const int converted = convert.needed ? convert.len_cvt : convert.len;
    const auto frames = static_cast<std::uint32_t>(
        converted / static_cast<int>(sizeof(std::int16_t) * kDeviceChannels));
    if (frames == 0) {
        SDL_free(convert.buf);
        return false;
    }
    *channel = Channel{reinterpret_cast<std::int16_t*>(convert.buf), frames, 0, 0};
    return true;
}

} // namespace

bool AudioOpenDevice(int frequency) {
    if (audio.deviceOpen) {
        return true;
    }
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kDeviceChannels;
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = MixChannels;
    SDL_AudioSpec got{};
    // No change allowed: SDL converts from exactly this format to the device's.
    audio.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (audio.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audio.frequency = frequency;
    audio.deviceOpen = 1;
    SDL_PauseAudioDevice(audio.device, 0);
    return true;
}

std::uint32_t AudioOpenStream(const char* fileName) {
    if (!audio.deviceOpen || fileName == nullptr) {
        return 0;
    }
    const int slot = audio.streams.FreeSlot();
    if (slot < 0) {
        return 0;
    }
    Channel channel{};
    if (!LoadCheckedWav(fileName, &channel)) {
        return 0;
    }
    SDL_LockAudioDevice(audio.device);
    audio.channels[slot] = channel;
    SDL_UnlockAudioDevice(audio.device);
    return audio.streams.Take(slot);
}

void AudioPlayFromStart(std::uint32_t stream) {
    const int slot = audio.streams.SlotOf(stream);
    if (slot < 0) {
        return;
    }
    SDL_LockAudioDevice(audio.device);
    audio.channels[slot].position = 0;
    audio.channels[slot].playing = 1;
    SDL_UnlockAudioDevice(audio.device);
}

void AudioCloseStream(std::uint32_t stream) {
    const int slot = audio.streams.SlotOf(stream);
    if (slot < 0) {
        return;
    }
    // The audio thread must let go of the samples before they are freed.
    SDL_LockAudioDevice(audio.device);
    std::int16_t* samples = audio.channels[slot].samples;
    audio.channels[slot] = Channel{};
    SDL_UnlockAudioDevice(audio.device);
    SDL_free(samples);
    audio.streams.Release(slot);
}

void AudioCloseDevice() {
    if (!audio.deviceOpen) {
        return;
    }
    for (int slot = 0; slot < StreamSlots::kSlots; ++slot) {
        AudioCloseStream(StreamSlots::HandleOf(slot));
    }
    SDL_CloseAudioDevice(audio.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio.device = 0;
    audio.deviceOpen = 0;
}
