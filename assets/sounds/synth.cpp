/*
 * Builds sound effects by mixing voices into a buffer of samples. SilentBuffer fixes the length,
 * AddTone, AddNoise and AddBubble add their voices on top of what is there, and FinishEffect
 * scales and fades the sum. Voices may add up beyond full scale on the way, so FinishEffect has to
 * come last. Anything running past the buffer's end is cut off, never appended.
 */
#include "assets/sounds/synth.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Every voice ends with this release so that it never stops on a step.
constexpr double kVoiceRelease = 0.008;

// Takes a running count of cycles and uses only its fraction. The triangle goes from -1 at phase 0
// to 1 at 0.5 and back; the soft square is a sine squashed by tanh, divided by tanh(4) so that its
// peaks still reach 1.
double Shape(Wave wave, double cycles) {
    const double phase = cycles - std::floor(cycles);
    switch (wave) {
    case TriangleWave:
        return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case SoftSquareWave:
        return std::tanh(4.0 * std::sin(2.0 * kPi * phase)) / std::tanh(4.0);
    case SineWave:
        break;
    }
    return std::sin(2.0 * kPi * phase);
}

// Moves by equal ratios in equal times, which the ear hears as a steady glide: from 880 to 110, a
// third of the way is 440. Both frequencies must be above zero, and so must length.
double SweptHz(double fromHz, double toHz, double t, double length) {
    return fromHz * std::pow(toHz / fromHz, t / length);
}

// Linear rise, exponential fall, raised-cosine release at the very end.
double Envelope(double t, double length, double attack, double decay) {
    // The decay runs from t = 0, not from the end of the attack, and reaches about 37% after decay
    // seconds. A decay of 0 means no fall.
    double level = attack > 0.0 && t < attack ? t / attack : 1.0;
    if (decay > 0.0) {
        level *= std::exp(-t / decay);
    }
    const double left = length - t;
    // Halfway through the release the factor is 0.5, and it reaches 0 at the voice's end.
    if (left < kVoiceRelease) {
        level *= 0.5 - 0.5 * std::cos(kPi * left / kVoiceRelease);
    }
    return level;
}

// The share of the gap to its input that the filter closes per sample: between 0 and 1 for a
// positive cutoff, larger for a higher one.
double OnePoleCoefficient(double cutoffHz) {
    return 1.0 - std::exp(-2.0 * kPi * cutoffHz / kSampleRate);
}

// The sample range [first, end) of a voice, clipped to the buffer.
void VoiceRange(const std::vector<float>& out, double start, double length, std::size_t& first,
                std::size_t& end) {
    // Start must not be negative, since the index is unsigned. A start beyond the buffer leaves
    // first above end, and the callers' loops then do nothing.
    first = static_cast<std::size_t>(std::lround(start * kSampleRate));
    end = first + static_cast<std::size_t>(std::lround(length * kSampleRate));
    if (end > out.size()) {
        end = out.size();
    }
}

} // namespace

float NoiseSource::Next() {
    // The state must never be zero: shifts and exclusive-ors would keep it there and every sample
    // would be -1. A state of 2147483648 maps to 0.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(static_cast<double>(state) / 2147483648.0 - 1.0);
}

std::vector<float> SilentBuffer(double seconds) {
    return std::vector<float>(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0f);
}

void AddTone(std::vector<float>& out, const Tone& tone) {
    std::size_t first = 0;
    std::size_t end = 0;
    VoiceRange(out, tone.start, tone.length, first, end);
    // A coefficient of 1 makes the filter follow its input exactly, which switches it off.
    const double coefficient = tone.lowPassHz > 0.0f ? OnePoleCoefficient(tone.lowPassHz) : 1.0;
    double cycles = 0.0;
    double filtered = 0.0;
    for (std::size_t i = first; i < end; ++i) {
        const double t = static_cast<double>(i - first) / kSampleRate;
        const double wobble = 1.0 + tone.wobbleDepth * std::sin(2.0 * kPi * tone.wobbleHz * t);
        // The phase is summed sample by sample because the frequency keeps changing; frequency
        // times t would give the wrong pitch during a sweep.
        cycles += SweptHz(tone.fromHz, tone.toHz, t, tone.length) * wobble / kSampleRate;
        double value = Shape(tone.wave, cycles);
        // Overtones use multiples of the same running phase, so they follow the sweep and wobble.
        // The other waves ignore them.
        if (tone.wave == SineWave) {
            value += tone.overtone2 * Shape(SineWave, 2.0 * cycles) +
                     tone.overtone3 * Shape(SineWave, 3.0 * cycles);
        }
        filtered += coefficient * (value - filtered);
        const double level = tone.amplitude * Envelope(t, tone.length, tone.attack, tone.decay);
        // The envelope is applied after the filter, so the filter's lag cannot smear the release.
        out[i] += static_cast<float>(level * filtered);
    }
}

void AddNoise(std::vector<float>& out, const NoiseBurst& burst, NoiseSource& noise) {
    std::size_t first = 0;
    std::size_t end = 0;
    VoiceRange(out, burst.start, burst.length, first, end);
    double lowPassed = 0.0;
    for (std::size_t i = first; i < end; ++i) {
        const double t = static_cast<double>(i - first) / kSampleRate;
        const double cutoff = SweptHz(burst.fromCutoffHz, burst.toCutoffHz, t, burst.length);
        // Draws one number per sample written, so changing a burst's length also changes whatever
        // is drawn from the same source afterwards, such as the random bubbles of an effect.
        const double raw = noise.Next();
        lowPassed += OnePoleCoefficient(cutoff) * (raw - lowPassed);
        // What the low-pass leaves out is the high part, so one filter serves both kinds.
        const double value = burst.highPass ? raw - lowPassed : lowPassed;
        const double level = burst.amplitude * Envelope(t, burst.length, burst.attack, burst.decay);
        out[i] += static_cast<float>(level * value);
    }
}

void AddBubble(std::vector<float>& out, double start, double length, double hz, float amplitude) {
    Tone bubble{};
    bubble.wave = SineWave;
    bubble.start = start;
    bubble.length = length;
    bubble.fromHz = hz;
    bubble.toHz = hz * 2.2;
    bubble.attack = 0.002;
    // Three decay times fit into the bubble, so it has faded to about 5% when it ends.
    bubble.decay = length / 3.0;
    bubble.amplitude = amplitude;
    AddTone(out, bubble);
}

void FinishEffect(std::vector<float>& out, float peak, double fadeIn, double fadeOut) {
    float loudest = 0.0f;
    for (float sample : out) {
        loudest = std::fmax(loudest, std::fabs(sample));
    }
    // A loudest sample of 1.6 with peak 0.8 gives gain 0.5. A silent buffer stays silent instead
    // of dividing by zero. The peak is taken before the fades, so a loudest sample inside a fade
    // ends up below it.
    const float gain = loudest > 0.0f ? peak / loudest : 0.0f;
    const double fadeInSamples = fadeIn * kSampleRate;
    const double fadeOutSamples = fadeOut * kSampleRate;
    const std::size_t count = out.size();
    for (std::size_t i = 0; i < count; ++i) {
        double level = gain;
        const double fromStart = static_cast<double>(i);
        const double toEnd = static_cast<double>(count - 1 - i);
        // The first and last samples become 0. A fade of zero length never enters its branch, so
        // there is no division by zero.
        if (fromStart < fadeInSamples) {
            level *= 0.5 - 0.5 * std::cos(kPi * fromStart / fadeInSamples);
        }
        if (toEnd < fadeOutSamples) {
            level *= 0.5 - 0.5 * std::cos(kPi * toEnd / fadeOutSamples);
        }
        out[i] = static_cast<float>(out[i] * level);
    }
}
