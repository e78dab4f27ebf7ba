// What the audio device plays, caught in a file instead of heard, for the
// tests that listen to the effects. Each call holds from the next time the
// device is opened.
#pragma once

// The device plays into `file`: frames of two 16-bit little-endian samples
// at the device's rate, appended as they are mixed.
void CaptureAudioInFile(const char* file);
// No device can be opened, as on a machine without one.
void MakeAudioDeviceFail();
// The machine's own device, whatever it has, or none.
void UseSystemAudioDevice();
