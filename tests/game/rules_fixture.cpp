/*
 * Gives the rule tests a zeroed world and records the call-outs the rules make. SetUp swaps the
 * table of call-out functions for recorders that append to one fixed array, and TearDown puts the
 * saved table back. Tests read the array through RecordedCalls or RecordedSounds, in the order the
 * calls were made.
 */
#include "tests/game/rules_fixture.h"

#include <cstring>

#include "game/enemy_kinds.h"
#include "game/orbit.h"

namespace {
// Fixed capacity so that recording allocates nothing while the rules run.
constexpr int kMaxCalls = 256;
Outcall calls[kMaxCalls];
int callCount = 0;

void Record(Call call, int detail) {
    if (callCount < kMaxCalls) {
        // The lives are copied now, because the rules may change them again before the test looks.
        calls[callCount] = {call, detail, gameWorld.lives};
    }
    // Counts on past the capacity, so that RecordedCalls can report the overflow instead of hiding
    // lost calls.
    ++callCount;
}

void RecordScreen(GameState screen) {
    Record(Call::Screen, screen);
}
void RecordSound(SoundId sound) {
    Record(Call::Sound, sound);
}
void RecordLabel(bool newGame) {
    Record(Call::Label, newGame ? 1 : 0);
}
void RecordQuit(int status) {
    Record(Call::Quit, status);
}

const char* NameOf(Call c) {
    switch (c) {
    case Call::Screen:
        return "Screen";
    case Call::Sound:
        return "Sound";
    case Call::Label:
        return "Label";
    case Call::Quit:
        return "Quit";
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
    // Zero means free slots, clear latches and times of 0. This must come before the orbit table
    // is built, since the table is part of the world and would be wiped.
    std::memset(&gameWorld, 0, sizeof gameWorld);
    BuildOrbitTable();
    gameWorld.keys = &keys;
    gameWorld.state = TitleScreen;
    savedOutcalls = gameOutcalls;
    gameOutcalls = {RecordScreen, RecordLabel, RecordSound, RecordQuit};
    ClearRecordedCalls();
    gameWorld.random.Seed(1);
}

void RulesTest::TearDown() {
    gameOutcalls = savedOutcalls;
}

void RulesTest::ReleaseAll() {
    keys = KeyTable{};
}

Enemy& RulesTest::PlaceEnemy(int i, EnemyKind kind, std::int32_t x, std::int32_t y) {
    Enemy& e = gameWorld.enemies[i];
    e = Enemy{};
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.width = KindInfo(kind).width;
    e.height = KindInfo(kind).height;
    // Filling a slot that is in use simply replaces its occupant, which lets tests reuse slot 0 in
    // loops.
    gameWorld.enemyActive[i] = 1;
    return e;
}

PlayerShot& RulesTest::PlaceShot(int j, std::int32_t x, std::int32_t y) {
    gameWorld.shots[j] = {x, y};
    gameWorld.shotActive[j] = 1;
    return gameWorld.shots[j];
}
