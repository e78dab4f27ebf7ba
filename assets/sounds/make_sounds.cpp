// Writes the game's five sound effects into the folder given on the command
// line. Every effect is built from fixed numbers and a seeded noise source,
// so each run writes the same bytes.
#include <cstdio>
#include <string>
#include <vector>

#include "assets/sounds/synth.h"
#include "assets/sounds/wav_file.h"
#include "game/game_files.h"

namespace {

// Loud enough to hear over the others, with headroom below full scale.
constexpr float kPeak = 0.8f;

// The player's shot: a bright zap that falls fast, with a fizz of
// high noise at its start and a bubble let go behind it.
std::vector<float> MakeShoot() {
    std::vector<float> out = SilentBuffer(0.16);
    Tone zap{};
    zap.wave = SoftSquareWave;
    zap.length = 0.16;
    zap.fromHz = 2400.0;
    zap.toHz = 650.0;
    zap.attack = 0.002;
    zap.decay = 0.05;
    zap.wobbleHz = 35.0;
    zap.wobbleDepth = 0.05;
    zap.amplitude = 0.8f;
    zap.lowPassHz = 9000.0f;
    AddTone(out, zap);
    NoiseSource noise{0x5eed0001u};
    NoiseBurst fizz{0.0, 0.03, 0.001, 0.008, 4000.0, 4000.0, 1, 0.3f};
    AddNoise(out, fizz, noise);
    AddBubble(out, 0.06, 0.07, 900.0, 0.25f);
    FinishEffect(out, kPeak, 0.002, 0.01);
    return out;
}

// The kraken's and the crab's shot: lower and duller, a muffled bloop.
std::vector<float> MakeEnemyShoot() {
    std::vector<float> out = SilentBuffer(0.24);
    Tone bloop{};
    bloop.wave = TriangleWave;
    bloop.length = 0.24;
    bloop.fromHz = 700.0;
    bloop.toHz = 160.0;
    bloop.attack = 0.004;
    bloop.decay = 0.09;
    bloop.wobbleHz = 18.0;
    bloop.wobbleDepth = 0.08;
    bloop.amplitude = 0.9f;
    bloop.lowPassHz = 1400.0f;
    AddTone(out, bloop);
    NoiseSource noise{0x5eed0002u};
    NoiseBurst puff{0.0, 0.05, 0.003, 0.015, 900.0, 300.0, 0, 0.5f};
    AddNoise(out, puff, noise);
    AddBubble(out, 0.09, 0.09, 320.0, 0.3f);
    FinishEffect(out, kPeak, 0.003, 0.012);
    return out;
}

// A creature destroyed: a thump and a noise burst that closes like a
// wave breaking, with a cloud of bubbles escaping.
std::vector<float> MakeHit() {
    std::vector<float> out = SilentBuffer(0.32);
    NoiseSource noise{0x5eed0003u};
    NoiseBurst burst{0.0, 0.32, 0.002, 0.06, 6000.0, 400.0, 0, 1.0f};
    AddNoise(out, burst, noise);
    Tone thump{};
    thump.wave = SineWave;
    thump.length = 0.25;
    thump.fromHz = 170.0;
    thump.toHz = 50.0;
    thump.attack = 0.002;
    thump.decay = 0.07;
    thump.amplitude = 0.7f;
    AddTone(out, thump);
    for (int i = 0; i < 6; ++i) {
        const double start = 0.02 + 0.09 * (0.5 + 0.5 * noise.Next());
        const double hz = 500.0 + 700.0 * (0.5 + 0.5 * noise.Next());
        const double length = 0.04 + 0.04 * (0.5 + 0.5 * noise.Next());
        AddBubble(out, start, length, hz, 0.18f);
    }
    FinishEffect(out, kPeak, 0.002, 0.02);
    return out;
}

// A life lost: one warbling tone sinking three octaves.
std::vector<float> MakeLoseLife() {
    std::vector<float> out = SilentBuffer(0.7);
    Tone sink{};
    sink.wave = SineWave;
    sink.length = 0.7;
    sink.fromHz = 880.0;
    sink.toHz = 110.0;
    sink.attack = 0.01;
    sink.decay = 0.6;
    sink.wobbleHz = 9.0;
    sink.wobbleDepth = 0.035;
    sink.amplitude = 0.8f;
    sink.overtone2 = 0.35f;
    sink.overtone3 = 0.15f;
    AddTone(out, sink);
    FinishEffect(out, kPeak, 0.004, 0.04);
    return out;
}

// Game over: four falling notes, C5 A4 F4 C4, the last one held, each
// note sinking a little as it fades, with bubbles rising between them.
std::vector<float> MakeGameOver() {
    std::vector<float> out = SilentBuffer(1.8);
    const double noteHz[] = {523.25, 440.0, 349.23, 261.63};
    const double noteStart[] = {0.0, 0.32, 0.64, 0.96};
    const double noteLength[] = {0.34, 0.34, 0.34, 0.84};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        Tone note{};
        note.wave = SineWave;
        note.start = noteStart[i];
        note.length = noteLength[i];
        note.fromHz = noteHz[i];
        note.toHz = noteHz[i] * (last ? 0.94 : 0.985);
        note.attack = 0.01;
        note.decay = last ? 0.45 : 0.22;
        note.wobbleHz = 5.0;
        note.wobbleDepth = last ? 0.012 : 0.006;
        note.amplitude = 0.7f;
        note.overtone2 = 0.3f;
        note.overtone3 = 0.1f;
        AddTone(out, note);
    }
    AddBubble(out, 0.27, 0.05, 700.0, 0.12f);
    AddBubble(out, 0.59, 0.05, 600.0, 0.12f);
    AddBubble(out, 0.91, 0.05, 500.0, 0.12f);
    FinishEffect(out, kPeak, 0.004, 0.05);
    return out;
}

// By SoundId.
std::vector<float> (*const kEffects[SoundCount])() = {
    MakeEnemyShoot, MakeGameOver, MakeHit, MakeLoseLife, MakeShoot,
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    for (int sound = 0; sound < SoundCount; ++sound) {
        const std::string path = std::string(argv[1]) + "/" + kSoundFiles[sound];
        if (!WriteWavFile(path.c_str(), kEffects[sound](), kSampleRate)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
