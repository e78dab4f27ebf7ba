#include "tests/game/rules_fixture.h"

#include <cstdlib>
#include <cstring>

#include "game/orbit.h"

namespace {
// Fixed capacity so that recording allocates nothing while the rules run.
constexpr int kMaxCalls = 256;
Outcall calls[kMaxCalls];
int callCount = 0;

void Record(Call call, int detail) {
    if (callCount < kMaxCalls) {
        calls[callCount] = {call, detail, gameWorld.lives};
    }
    ++callCount;
}

void RecordClearColor() {
    Record(Call::ClearColor, 0);
}
void RecordSound(SoundId sound) {
    Record(Call::Sound, sound);
}
void RecordLabel(bool createTexture) {
    Record(Call::Label, createTexture ? 1 : 0);
}

const char* NameOf(Call c) {
    switch (c) {
    case Call::ClearColor:
        return "ClearColor";
    case Call::Sound:
        return "Sound";
    case Call::Label:
        return "Label";
    }
    return "?";
}
} // namespace

void PrintTo(const Outcall& c, std::ostream* os) {
    *os << NameOf(c.call) << "(" << c.detail << ", lives " << c.lives << ")";
}

std::vector<Outcall> RecordedCalls() {
    EXPECT_LE(callCount, kMaxCalls) << "more call-outs than the recorder holds";
    return std::vector<Outcall>(calls, calls + (callCount < kMaxCalls ? callCount : kMaxCalls));
}

std::vector<SoundId> RecordedSounds() {
    std::vector<SoundId> sounds;
    for (const Outcall& c : RecordedCalls()) {
        if (c.call == Call::Sound) {
            sounds.push_back(static_cast<SoundId>(c.detail));
        }
    }
    return sounds;
}

void ClearRecordedCalls() {
    callCount = 0;
}

void RulesTest::SetUp() {
    std::memset(&gameWorld, 0, sizeof gameWorld);
    BuildOrbitTable();
    gameWorld.keys = &keys;
    gameWorld.state = TitleScreen;
    savedOutcalls = gameOutcalls;
    gameOutcalls = {RecordClearColor, RecordSound, RecordLabel};
    ClearRecordedCalls();
    std::srand(1);
}

void RulesTest::TearDown() {
    gameOutcalls = savedOutcalls;
}

void RulesTest::ReleaseAll() {
    keys = KeyTable{};
}

KindSize SizeOf(EnemyKind kind) {
    switch (kind) {
    case Kraken:
        return {128, 128};
    case Seastar:
        return {64, 64};
    case Jellyfish:
        return {64, 128};
    case Cancer:
        return {128, 64};
    case EnemyBullet:
        return {64, 32};
    case CancerBullet:
        return {32, 32};
    }
    return {0, 0};
}

Enemy& RulesTest::PlaceEnemy(int i, EnemyKind kind, std::int32_t x, std::int32_t y) {
    Enemy& e = gameWorld.enemies[i];
    e = Enemy{};
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.width = SizeOf(kind).width;
    e.height = SizeOf(kind).height;
    gameWorld.enemyActive[i] = 1;
    return e;
}

PlayerShot& RulesTest::PlaceShot(int j, std::int32_t x, std::int32_t y) {
    gameWorld.shots[j] = {x, y};
    gameWorld.shotActive[j] = 1;
    return gameWorld.shots[j];
}
