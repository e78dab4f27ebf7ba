// Small additive synthesiser for the game's effects: swept tones, filtered
// noise and bubbles mixed into a mono buffer, then levelled and faded.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kSampleRate = 44100;

// xorshift32: the same noise on every machine and every run.
struct NoiseSource {
    std::uint32_t state;
    // Uniform in [-1, 1).
    float Next();
};

enum Wave : std::uint8_t {
    SineWave,
    TriangleWave,
    SoftSquareWave, // a rounded square: bright, without aliasing buzz
};

struct Tone {
    Wave wave;
    double start;       // seconds into the buffer
    double length;      // seconds
    double fromHz;      // exponential sweep from here...
    double toHz;        // ...to here over the length
    double attack;      // seconds of linear rise
    double decay;       // time constant of the fall in seconds; 0 keeps it level
    double wobbleHz;    // vibrato rate: the watery warble
    double wobbleDepth; // vibrato depth as a fraction of the pitch
    float amplitude;
    float overtone2; // level of the second and third harmonics (sine only)
    float overtone3;
    float lowPassHz; // 0 leaves the tone unfiltered
};

struct NoiseBurst {
    double start;
    double length;
    double attack;
    double decay;
    double fromCutoffHz;   // low-pass cutoff sweeps from here...
    double toCutoffHz;     // ...to here
    std::uint8_t highPass; // keep what is above the cutoff instead
    float amplitude;
};

std::vector<float> SilentBuffer(double seconds);
void AddTone(std::vector<float>& out, const Tone& tone);
void AddNoise(std::vector<float>& out, const NoiseBurst& burst, NoiseSource& noise);
// A bubble: a sine that rises in pitch as it dies away.
void AddBubble(std::vector<float>& out, double start, double length, double hz, float amplitude);
// Scales the loudest sample to peak and fades both ends in and out so that
// the effect starts and stops without a click.
void FinishEffect(std::vector<float>& out, float peak, double fadeIn, double fadeOut);
