/*
 * Runs the lives label rule over a table of life counts, checking the state it leaves and the
 * exact call-outs it makes.
 */
#include <gtest/gtest.h>

#include "game/game_world.h"
#include "game/lives.h"
#include "tests/game/rules_fixture.h"

namespace {
using LivesLabelRuleTest = RulesTest;

TEST_F(LivesLabelRuleTest, DrawsWhileALifeIsLeftElseEndsTheGame) {
    struct Case {
        std::int32_t lives;
        bool createTexture;
        bool endsGame;
    };
    // One life still draws; at zero the game ends even when a new texture is asked for.
    const Case cases[] = {
        {300, false, false}, {5, true, false},  {1, false, false},
        {0, false, true},    {-1, false, true}, {0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        // All rows share one world, so calls left from the row before would break the exact
        // comparison.
        ClearRecordedCalls();
        gameWorld.state = Playing;
        gameWorld.lives = c.lives;
        UpdateLivesLabel(c.createTexture);
        if (c.endsGame) {
            EXPECT_EQ(gameWorld.state, GameOver);
            // Order counts: screen, then sound, with no label call, and -1 lives is reported as
            // -1, not raised to 0.
            EXPECT_EQ(RecordedCalls(), (std::vector<Outcall>{ScreenCall(GameOver, c.lives),
                                                             SoundCall(GameOverSound, c.lives)}));
        } else {
            EXPECT_EQ(gameWorld.state, Playing);
            EXPECT_EQ(RecordedCalls(), (std::vector<Outcall>{LabelCall(c.createTexture, c.lives)}));
        }
    }
}
} // namespace
