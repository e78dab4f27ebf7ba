#include "sound/sound_effects.h"

#include "platform/audio.h"

namespace {

constexpr int kOutputFrequency = 44100;

// Bare names, read from the current directory, in SoundId order.
const char* const kSoundFiles[SoundCount] = {
    "enemy_shoot.wav", "gameover.wav", "hit.wav", "loselife.wav", "shoot.wav",
};

std::uint8_t deviceTried;

void ReleaseStreams() {
    for (std::uint32_t& stream : gameWorld.sounds) {
        AudioCloseStream(stream);
        stream = 0;
    }
}

} // namespace

void OpenSoundEffects() {
    if (!deviceTried) {
        // Its result needs no keeping: without a device every stream opens as 0.
        AudioOpenDevice(kOutputFrequency);
        deviceTried = 1;
    }
    ReleaseStreams();
    for (int sound = 0; sound < SoundCount; ++sound) {
        gameWorld.sounds[sound] = AudioOpenStream(kSoundFiles[sound]);
    }
}

void PlaySoundEffect(SoundId sound) {
    if (sound < 0 || sound >= SoundCount) {
        return;
    }
    AudioPlayFromStart(gameWorld.sounds[sound]);
}

void CloseSoundEffects() {
    ReleaseStreams();
    AudioCloseDevice();
    deviceTried = 0;
}
