// Sound effects: a device opened once, a stream per effect, played from the
// beginning. sound/sound_effects.cpp is the only caller: it opens the device
// and the five streams once the first frame is on screen (or at the first
// effect, if that comes sooner), plays a stream whenever the rules ask for
// its effect, opens the streams again after each display switch, and
// closes everything when the program ends. One thread.
#pragma once

#include <cstdint>

// Opens the default output device at the given rate, saying nothing when it
// fails. False when there is no device; streams then open as 0 and play
// nothing. True at once while the device is already open.
bool AudioOpenDevice(int frequency);
// Opens the sound file by name. 0 when the file is missing or unreadable or
// there is no device, and for anything but a regular file of at most 16 MB
// holding a PCM WAV of 8 or 16 bits, 1 or 2 channels, 8000 to 96000 Hz, at
// most a minute long, whose samples all lie in the file (platform/checks/
// sound_checks.h): such a sound stays silent, as a missing one does.
std::uint32_t AudioOpenStream(const char* fileName);
// Starts the stream from its beginning, cutting itself off if it still sounds;
// other streams go on. Returns at once. 0 and unknown handles are ignored.
void AudioPlayFromStart(std::uint32_t stream);
// Stops the stream and releases it; a later open may reuse its handle. 0 and
// unknown handles are ignored.
void AudioCloseStream(std::uint32_t stream);
// Closes every stream and the device.
void AudioCloseDevice();
