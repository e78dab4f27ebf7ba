// The game's sound effects, held in soundBank by SoundId.
#pragma once

#include <cstdint>

#include "game/outcalls.h"

struct SoundBank {
    std::uint32_t sounds[SoundCount]; // stream handles, 0 for a silent effect
};

// Zero at process start.
extern SoundBank soundBank;

// The rate the output device is opened at.
constexpr int kSoundOutputFrequency = 44100;

// The first call opens the output device at kSoundOutputFrequency; every
// call opens the files of kSoundFiles from the current directory in SoundId
// order, releasing the streams of an earlier call first. A missing device or file leaves that
// handle 0, and the effect silent.
void OpenSoundEffects();
// Asks for OpenSoundEffects later: at OpenDueSoundEffects, or at the next
// PlaySoundEffect if that comes first, so no effect is ever lost. Opening the
// device and its streams can take a tenth of a second (under Wine: the sound
// server and a stream per effect); start-up puts it after the first frame.
// Until then the streams of an earlier call stay as they are.
void OpenSoundEffectsLater();
// OpenSoundEffects now if OpenSoundEffectsLater asked for it; else nothing.
void OpenDueSoundEffects();
// True while an open OpenSoundEffectsLater asked for is not yet made.
bool SoundEffectsDue();
// Starts the effect from its beginning, cutting itself off if it still
// sounds; the other effects go on.
void PlaySoundEffect(SoundId sound);
// Releases the streams and the device at the program's end; an open asked
// for and not yet made is dropped.
void CloseSoundEffects();
