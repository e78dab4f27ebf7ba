// A clean game world for each rule test, a key table the test holds keys in,
// and a recording stand-in for the call-outs of the rules.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/game_world.h"
#include "game/outcalls.h"
#include "tests/support/row_names.h"

enum class Call { Screen, Sound, Label, Quit };

// One call-out as the rules made it, with what the world held at that moment.
struct Outcall {
    Call call;
    int detail; // the GameState, the SoundId, 1/0 for a new game, or the status
    std::int32_t lives;

    bool operator==(const Outcall& other) const {
        return call == other.call && detail == other.detail && lives == other.lives;
    }
};

void PrintTo(const Outcall& c, std::ostream* os);

inline Outcall ScreenCall(GameState screen, std::int32_t lives) {
    return {Call::Screen, screen, lives};
}
inline Outcall SoundCall(SoundId sound, std::int32_t lives) {
    return {Call::Sound, sound, lives};
}
inline Outcall LabelCall(bool newGame, std::int32_t lives) {
    return {Call::Label, newGame ? 1 : 0, lives};
}
inline Outcall QuitCall(int status, std::int32_t lives) {
    return {Call::Quit, status, lives};
}

// The calls made since the fixture started or since ClearRecordedCalls.
std::vector<Outcall> RecordedCalls();
std::vector<SoundId> RecordedSounds();
void ClearRecordedCalls();

class RulesTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    void Hold(int virtualKey, bool held = true) { keys.key[virtualKey] = held ? 1 : 0; }
    void ReleaseAll();
    // Fills enemy slot i with a creature or projectile of that kind's size.
    Enemy& PlaceEnemy(int i, EnemyKind kind, std::int32_t x, std::int32_t y);
    PlayerShot& PlaceShot(int j, std::int32_t x, std::int32_t y);
    // The first seed, from 1 up, whose first draws satisfy `wanted`.
    template <typename Wanted> static unsigned FindSeed(Wanted wanted) {
        for (unsigned seed = 1;; ++seed) {
            gameWorld.random.Seed(seed);
            if (wanted()) {
                gameWorld.random.Seed(seed);
                return seed;
            }
        }
    }

    // Whether the next draw of the stream is the one a fresh stream from
    // `seed` gives after `skip` draws: shows how many draws the rules made.
    static bool NextDrawIsNumber(unsigned seed, int skip) {
        const int next = gameWorld.random.Next();
        gameWorld.random.Seed(seed);
        for (int n = 0; n < skip; ++n) {
            gameWorld.random.Next();
        }
        return next == gameWorld.random.Next();
    }

    KeyTable keys{};

  private:
    GameOutcalls savedOutcalls{};
};
