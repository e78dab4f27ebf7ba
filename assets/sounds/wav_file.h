// 16-bit PCM mono WAV files.
#pragma once

#include <vector>

// Writes samples in [-1, 1] (clamped) at the given rate. False when the file
// cannot be written.
bool WriteWavFile(const char* path, const std::vector<float>& samples, int sampleRate);
