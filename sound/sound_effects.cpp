/*
 * Keeps one stream handle per effect in soundBank, and two flags that decide when the device and
 * streams are opened: at once, or on the first due check or played effect.
 */
#include "sound/sound_effects.h"

#include "game/game_files.h"
#include "platform/audio.h"

SoundBank soundBank;

namespace {

std::uint8_t deviceTried;
std::uint8_t openDue;

void ReleaseStreams() {
    for (std::uint32_t& stream : soundBank.sounds) {
        AudioCloseStream(stream);
        // Zeroed so that a later release or play cannot reach a closed stream.
        stream = 0;
    }
}

} // namespace

void OpenSoundEffects() {
    openDue = 0;
    if (!deviceTried) {
        // Its result needs no keeping: without a device every stream opens as 0.
        AudioOpenDevice(kSoundOutputFrequency);
        // Set whatever the result, so a failed device is not tried again until CloseSoundEffects
        // clears this.
        deviceTried = 1;
    }
    ReleaseStreams();
    for (int sound = 0; sound < SoundCount; ++sound) {
        soundBank.sounds[sound] = AudioOpenStream(kSoundFiles[sound]);
    }
}

void OpenSoundEffectsLater() {
    openDue = 1;
}

void OpenDueSoundEffects() {
    if (openDue) {
        OpenSoundEffects();
    }
}

bool SoundEffectsDue() {
    return openDue != 0;
}

void PlaySoundEffect(SoundId sound) {
    if (sound < 0 || sound >= SoundCount) {
        return;
    }
    // Must precede the read of the handle, which a due open replaces.
    OpenDueSoundEffects();
    AudioPlayFromStart(soundBank.sounds[sound]);
}

void CloseSoundEffects() {
    ReleaseStreams();
    AudioCloseDevice();
    deviceTried = 0;
    openDue = 0;
}
