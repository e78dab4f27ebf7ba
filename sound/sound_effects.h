// The game's five sound effects, held in soundBank by SoundId.
#pragma once

#include <cstdint>

#include "game/outcalls.h"

struct SoundBank {
    std::uint32_t sounds[SoundCount]; // stream handles, 0 for a silent effect
};

// Zero at process start.
extern SoundBank soundBank;

// The first call opens the output device at 44100 Hz; every call opens the
// five files from the current directory in SoundId order, releasing the
// streams of an earlier call first. A missing device or file leaves that
// handle 0, and the effect silent.
void OpenSoundEffects();
// Starts the effect from its beginning, cutting itself off if it still
// sounds; the other effects go on.
void PlaySoundEffect(SoundId sound);
// Releases the streams and the device at the program's end.
void CloseSoundEffects();
