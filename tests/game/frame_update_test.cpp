/*
 * Checks whole frames of the game: screen changes by key, quitting, starting a game, the order of
 * the phases in play, and the time limit. A test brings the shared gameWorld to a screen, sets
 * which keys are held and calls UpdateFrame with a tick of its own choosing. To change screens,
 * Escape and Space act when let go: a frame with the key down sets its latch and a later frame
 * with the key up acts on it, so such a test needs two frames. F9 on the title acts while it is
 * down. The outcalls are recorded and compared in order, so those made during set-up have to be
 * cleared first.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/frame_update.h"
#include "game/game_world.h"
#include "tests/game/rules_fixture.h"
#include "tests/game/world_digest.h"

namespace {
constexpr std::uint32_t kFirstFrame = 50000;
constexpr std::uint32_t kFrameGap = 10;
// Marks rows that leave the lives unchecked; no row expects a negative count, so it cannot be
// mistaken for a real one.
constexpr std::int32_t kAnyLives = -1000;

class FrameUpdateTest : public RulesTest {
  protected:
    // Puts the game on `start`; a game in play begins a little before the
    // first frame.
    void Begin(GameState start) {
        if (start == Playing) {
            // Only 100 ms have passed at the first frame, far from the time limit, so a row
            // completes the game only if it asks for that with T.
            StartNewGame(kFirstFrame - 100);
        } else {
            // Changes nothing but the screen; lives and latches stay as they were.
            gameWorld.state = start;
        }
        // Drops the outcalls of StartNewGame, leaving only those the frames make.
        ClearRecordedCalls();
    }

    // One frame per word: E Escape, S Space, F F9, D Down held; T the frame
    // comes past the time limit; "-" nothing.
    void RunFrames(const std::string& frames) {
        // The clock starts here again on each call, so two calls in a row do not continue one
        // another's time.
        std::uint32_t now = kFirstFrame;
        std::size_t pos = 0;
        while (pos < frames.size()) {
            std::size_t end = frames.find(' ', pos);
            if (end == std::string::npos) {
                end = frames.size();
            }
            const std::string word = frames.substr(pos, end - pos);
            // A word gives the full set of held keys, not a change to it: in "E -" the second
            // frame is the one that lets Escape go.
            ReleaseAll();
            Hold(kKeyEscape, word.find('E') != std::string::npos);
            Hold(kKeySpace, word.find('S') != std::string::npos);
            Hold(kKeyF9, word.find('F') != std::string::npos);
            Hold(kKeyDown, word.find('D') != std::string::npos);
            if (word.find('T') != std::string::npos) {
                // The jump stays in force for the frames after it, as now is never wound back
                // within a call.
                now += 300001;
            }
            UpdateFrame(now);
            now += kFrameGap;
            // After the last word end is the string's length, so pos moves past it and the loop
            // stops.
            pos = end + 1;
        }
    }
};

struct Transition {
    const char* name;
    GameState start;
    const char* frames;
    GameState end;
    std::int32_t lives; // kAnyLives when the row does not care
    std::uint8_t escapeLatch;
    std::uint8_t spaceLatch;
};

// Several rows depend on the order within a frame. From GameOver, "E F" lets Escape go, reaches
// the title and meets F9 there in the same frame, so 300 lives start at once. "S F" leaves by
// Space, which comes after the title's keys, and so stops on the title until a further frame with
// F9. In "E ES E" Space leads to the title while Escape is still down, so escapeLatch stays 1.
const Transition kTransitions[] = {
    {"SpaceReleasedOnTitleStartsFiveLives", TitleScreen, "S -", Playing, 5, 0, 0},
    {"SpaceHeldOnTitleAwaitsRelease", TitleScreen, "S S", TitleScreen, kAnyLives, 0, 1},
    {"F9HeldOnTitleStartsThreeHundredLives", TitleScreen, "F", Playing, 300, 0, 0},
    {"SpaceReleasedWhileF9HeldGoesFirst", TitleScreen, "S F", Playing, 5, 0, 0},
    {"SpaceAndF9PressedTogetherStartsWithF9", TitleScreen, "SF", Playing, 300, 0, 0},
    {"EscapeReleasedInPlayEndsGame", Playing, "E -", GameOver, 5, 0, 0},
    {"EscapeHeldInPlayWaitsForRelease", Playing, "E E", Playing, 5, 1, 0},
    {"EscapeReleasedInPlayWithSpaceHeldLatchesSpace", Playing, "E S", GameOver, 5, 0, 1},
    {"ThenSpaceReleasedGoesToTitle", Playing, "E S -", TitleScreen, 5, 0, 0},
    {"EscapeAndSpaceTogetherInPlay", Playing, "ES -", GameOver, 5, 0, 0},
    {"SpaceReleasedOnGameOverGoesToTitle", GameOver, "S -", TitleScreen, kAnyLives, 0, 0},
    {"EscapeReleasedOnGameOverGoesToTitle", GameOver, "E -", TitleScreen, kAnyLives, 0, 0},
    {"EscapeReleasedOnCompletedGoesToTitle", GameCompleted, "E -", TitleScreen, kAnyLives, 0, 0},
    {"EscapeHeldAcrossTheTimeLimitThenReleasedGoesToTitle", Playing, "E ET -", TitleScreen,
     kAnyLives, 0, 0},
    {"EscapeAndSpaceTogetherOnGameOver", GameOver, "ES -", TitleScreen, kAnyLives, 0, 0},
    {"EscapeHeldOnGameOverSurvivesSpaceToTitle", GameOver, "E ES E", TitleScreen, kAnyLives, 1, 0},
    {"EscapeReleasedOnGameOverWithSpaceHeldLatchesSpace", GameOver, "E S", TitleScreen, kAnyLives,
     0, 1},
    {"ThenSpaceReleasedStartsFiveLives", GameOver, "E S -", Playing, 5, 0, 0},
    {"EscapeReleasedOnGameOverWithF9HeldStartsAtOnce", GameOver, "E F", Playing, 300, 0, 0},
    {"EscapeReleasedOnCompletedWithF9HeldStartsAtOnce", GameCompleted, "E F", Playing, 300, 0, 0},
    {"SpaceReleasedOnGameOverWithF9HeldStopsAtTitle", GameOver, "S F", TitleScreen, kAnyLives, 0,
     0},
    {"F9StillHeldWhenTitleReturnsStarts", GameOver, "S F F", Playing, 300, 0, 0},
    {"SpaceAndF9OnCompletedDoNothing", GameCompleted, "S - F SF -", GameCompleted, kAnyLives, 0, 0},
};

class ScreenTransitionTest : public FrameUpdateTest,
                             public ::testing::WithParamInterface<Transition> {};

TEST_P(ScreenTransitionTest, EndsOnExpectedScreen) {
    const Transition& t = GetParam();
    Begin(t.start);
    RunFrames(t.frames);
    EXPECT_EQ(gameWorld.state, t.end);
    if (t.lives != kAnyLives) {
        EXPECT_EQ(gameWorld.lives, t.lives);
    }
    EXPECT_EQ(gameWorld.escapeLatch, t.escapeLatch);
    EXPECT_EQ(gameWorld.spaceLatch, t.spaceLatch);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTransitionTest, ::testing::ValuesIn(kTransitions),
                         RowName());

struct ExitCase {
    const char* name;
    GameState start;
    const char* frames;
};

// The last word of a row is the frame that lets Escape go on the title; the words before it only
// lead there and must not quit.
const ExitCase kExits[] = {
    {"EscapeReleasedOnTitle", TitleScreen, "E -"},
    {"EscapeAndSpaceTogetherOnTitle", TitleScreen, "ES -"},
    {"SecondEscapeFromGameOver", GameOver, "E - E -"},
    {"SecondEscapeFromCompleted", GameCompleted, "E - E -"},
    {"EscapeHeldOnGameOverThroughSpaceThenReleased", GameOver, "E ES E -"},
    {"EscapeFromPlayThenTwiceMore", Playing, "E - E - E -"},
};

// The frame that finds Escape released on the title asks to quit with
// status 1 and changes nothing else, whether or not the quit returns.
TEST_F(FrameUpdateTest, EscapeReleasedOnTitleQuitsWithStatusOne) {
    for (const ExitCase& c : kExits) {
        SCOPED_TRACE(c.name);
        // The quit of the row before returned with its latch still set.
        gameWorld.escapeLatch = 0;
        gameWorld.spaceLatch = 0;
        Begin(c.start);
        const std::string frames = c.frames;
        // Splits off the last frame: of "E - E -" the first three words run now and the final "-"
        // runs after the snapshot.
        const std::size_t lastWord = frames.rfind(' ');
        RunFrames(frames.substr(0, lastWord));
        const std::vector<Outcall> before = RecordedCalls();
        EXPECT_EQ(std::count(before.begin(), before.end(), QuitCall(1, gameWorld.lives)), 0);
        const GameWorld snapshot = gameWorld;

        RunFrames(frames.substr(lastWord + 1));
        const std::vector<Outcall> after = RecordedCalls();
        // Exactly one more outcall, so the quit comes without a change of screen or a sound.
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(after.back(), QuitCall(1, gameWorld.lives));
        EXPECT_EQ(DigestOf(snapshot), DigestOf(gameWorld));
    }
}

TEST_F(FrameUpdateTest, SpaceStartCallsOutForFiveLivesInNewTexture) {
    Begin(TitleScreen);
    RunFrames("S -");
    // The second value of ScreenCall is the lives at that moment: still 0, so the screen changes
    // before the new game sets its 5.
    EXPECT_EQ(RecordedCalls(), (std::vector<Outcall>{ScreenCall(Playing, 0), LabelCall(true, 5)}));
}

TEST_F(FrameUpdateTest, F9StartRedrawsThreeHundredIntoSameTexture) {
    Begin(TitleScreen);
    RunFrames("F");
    // F9 goes through the ordinary start first, which is why a label for 5 lives precedes the one
    // for 300.
    EXPECT_EQ(RecordedCalls(), (std::vector<Outcall>{ScreenCall(Playing, 0), LabelCall(true, 5),
                                                     LabelCall(false, 300)}));
}

TEST_F(FrameUpdateTest, EscapeInPlaySetsClearColourThenPlaysGameOver) {
    Begin(Playing);
    RunFrames("E -");
    EXPECT_EQ(RecordedCalls(),
              (std::vector<Outcall>{ScreenCall(GameOver, 5), SoundCall(GameOverSound, 5)}));
}

TEST_F(FrameUpdateTest, LeavingGameOverSetsClearColourOnly) {
    for (const char* frames : {"S -", "E -"}) {
        SCOPED_TRACE(frames);
        Begin(GameOver);
        RunFrames(frames);
        EXPECT_EQ(RecordedCalls(), (std::vector<Outcall>{ScreenCall(TitleScreen, 0)}));
    }
}

TEST_F(FrameUpdateTest, StartNewGameResetsPlayButKeepsRecords) {
    // Puts a value other than the starting one into the fields checked below, so that a reset left
    // out would show.
    gameWorld.shots[3] = {100, 200};
    gameWorld.shotActive[3] = 1;
    gameWorld.enemies[7].x = 400;
    gameWorld.enemyActive[7] = 1;
    gameWorld.lastStepTime = gameWorld.lastAngleMoveTime = gameWorld.lastRingMoveTime = 9;
    gameWorld.lastFireTime = gameWorld.lastSpawnTime = 9;
    gameWorld.spaceLatch = gameWorld.escapeLatch = 1;
    gameWorld.ringKeyLatch = gameWorld.angleKeyLatch = 1;
    gameWorld.orbitPosition = {12, 40};

    StartNewGame(123456);

    EXPECT_EQ(gameWorld.state, Playing);
    EXPECT_EQ(gameWorld.lives, 5);
    EXPECT_EQ(gameWorld.gameStartTime, 123456u);
    EXPECT_EQ(gameWorld.orbitPosition.ring, 0);
    EXPECT_EQ(gameWorld.orbitPosition.angle, 270);
    EXPECT_EQ(gameWorld.playerX, 319);
    EXPECT_EQ(gameWorld.playerY, 50);
    EXPECT_EQ(gameWorld.shotActive[3], 0);
    EXPECT_EQ(gameWorld.enemyActive[7], 0);
    EXPECT_EQ(gameWorld.shots[3].x, 100) << "freeing clears only the flag";
    EXPECT_EQ(gameWorld.enemies[7].x, 400);
    for (std::uint32_t t :
         {gameWorld.lastStepTime, gameWorld.lastAngleMoveTime, gameWorld.lastRingMoveTime,
          gameWorld.lastFireTime, gameWorld.lastSpawnTime}) {
        // With the timers at 0 the first step, shot and spawn need not wait for an interval
        // counted from the start of the game.
        EXPECT_EQ(t, 0u);
    }
    for (std::uint8_t latch : {gameWorld.spaceLatch, gameWorld.escapeLatch, gameWorld.ringKeyLatch,
                               gameWorld.angleKeyLatch}) {
        EXPECT_EQ(latch, 0);
    }
}

// A frame that starts a game moves nothing, fires nothing, steps nothing and
// spawns nothing; the next one does all of it, in phase order.
TEST_F(FrameUpdateTest, PlayPhasesBeginInFrameAfterStartAndRunInOrder) {
    Begin(TitleScreen);
    // Leaves spaceLatch set on the title, so that the next frame sees the release.
    RunFrames("S");
    // Space released with Down held: the game starts, Down waits a frame.
    ReleaseAll();
    Hold(kKeyDown);
    UpdateFrame(kFirstFrame + 10);
    ASSERT_EQ(gameWorld.state, Playing);
    EXPECT_EQ(gameWorld.orbitPosition.ring, 0);
    EXPECT_EQ(gameWorld.enemyActive[0], 0);
    EXPECT_EQ(gameWorld.shotActive[0], 0);
    EXPECT_EQ(gameWorld.lastStepTime, 0u);

    Hold(kKeySpace);
    Hold(kKeyLeft);
    const std::uint32_t now = kFirstFrame + 20;
    UpdateFrame(now);

    // Ring, then angle: the player stands on ring 1 at 260 degrees.
    EXPECT_EQ(gameWorld.orbitPosition.ring, 1);
    // One press of Left takes 10 degrees off the starting 270.
    EXPECT_EQ(gameWorld.orbitPosition.angle, 260);
    // The table holds 360 points for each ring, so ring 1 at 260 degrees is entry 620.
    const OrbitPoint& p = gameWorld.orbitTable.points[1 * 360 + 260];
    EXPECT_EQ(gameWorld.playerX, p.x);
    EXPECT_EQ(gameWorld.playerY, p.y);
    // Fired from there, then moved by this frame's step.
    ASSERT_EQ(gameWorld.shotActive[0], 1);
    // The shot leaves 64 px to the right of the player and the step of the same frame adds 5.
    EXPECT_EQ(gameWorld.shots[0].x, p.x + 64 + 5);
    EXPECT_EQ(gameWorld.shots[0].y, p.y);
    EXPECT_EQ(gameWorld.lastStepTime, now);
    // Spawned after the step, so not yet drifted.
    ASSERT_EQ(gameWorld.enemyActive[0], 1);
    // A spawn before the step would already have drifted 3 to the left and stand at 637.
    EXPECT_EQ(gameWorld.enemies[0].x, 640);
    EXPECT_EQ(gameWorld.lastSpawnTime, now);
}

struct TimeLimitCase {
    const char* name;
    std::uint32_t start;
    std::uint32_t elapsed;
    GameState expected;
};

// The limit holds for the time elapsed, taken in unsigned arithmetic. A start of 0xFFFFFFFF -
// 100000 plus 300000 wraps to 199999, and the difference is still 300000. In the last row the end
// of the game, worked out as a tick, would be a small number that the current tick already
// exceeds, so comparing ticks directly would complete the game after one second.
const TimeLimitCase kTimeLimits[] = {
    {"ExactlyThreeHundredSecondsGoesOn", 1000, 300000, Playing},
    {"OneMillisecondMoreCompletes", 1000, 300001, GameCompleted},
    {"LongPauseWithoutFramesCompletes", 1000, 2000000, GameCompleted},
    {"AcrossTickWrapGoesOn", 0xFFFFFFFFu - 100000u, 300000, Playing},
    {"AcrossTickWrapCompletes", 0xFFFFFFFFu - 100000u, 300001, GameCompleted},
    {"EarlyInAGameWhoseLimitIsPastTheWrapGoesOn", 0xFFFFFFFFu - 100000u, 1000, Playing},
};

class TimeLimitTest : public FrameUpdateTest,
                      public ::testing::WithParamInterface<TimeLimitCase> {};

TEST_P(TimeLimitTest, CompletesOnlyPastThreeHundredSeconds) {
    const TimeLimitCase& c = GetParam();
    StartNewGame(c.start);
    gameWorld.lives = 2;
    ClearRecordedCalls();
    UpdateFrame(c.start + c.elapsed);
    EXPECT_EQ(gameWorld.state, c.expected);
    if (c.expected == GameCompleted) {
        // The frame ends there: no step, no spawn, no sound, no clear colour.
        EXPECT_EQ(gameWorld.lastStepTime, 0u);
        EXPECT_EQ(gameWorld.enemyActive[0], 0);
        EXPECT_TRUE(RecordedCalls().empty());
    } else {
        // The spawn shows that the frame ran through to its last phase.
        EXPECT_EQ(gameWorld.enemyActive[0], 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Play, TimeLimitTest, ::testing::ValuesIn(kTimeLimits), RowName());

TEST_F(FrameUpdateTest, EscapeReleasedPastTimeLimitEndsInGameOver) {
    StartNewGame(1000);
    Hold(kKeyEscape);
    UpdateFrame(2000);
    Hold(kKeyEscape, false);
    // Both the release and the time limit fall in this frame; the release is handled first and
    // leaves play, so the limit no longer applies.
    UpdateFrame(1000 + 300001);
    EXPECT_EQ(gameWorld.state, GameOver);
}

// A game in play when the tick count wraps goes on stepping, firing and
// spawning: every timer counts the time that really passed.
TEST_F(FrameUpdateTest, PlayGoesOnAcrossTheTickWrap) {
    // This is 4096 ms before the wrap; 400 frames of 16 ms make 6400, so the last tick is 2304.
    std::uint32_t now = 0xFFFFF000u;
    StartNewGame(now);
    // Enough lives that contacts with enemies cannot end the game during the run.
    gameWorld.lives = 1000;
    Hold(kKeySpace);
    for (int frame = 0; frame < 400; ++frame) {
        now += 16;
        UpdateFrame(now);
    }
    ASSERT_LT(now, 0x1000u) << "the frames end past the wrap";
    EXPECT_EQ(gameWorld.state, Playing);
    EXPECT_EQ(gameWorld.lastStepTime, now);
    // A shot is due after 800 ms but can only be fired on a frame, so it may come up to one frame
    // of 16 ms late; the spawn below has the same allowance on its 3000.
    EXPECT_LE(now - gameWorld.lastFireTime, 800u + 16u);
    EXPECT_LE(now - gameWorld.lastSpawnTime, 3000u + 16u);
}

TEST_F(FrameUpdateTest, CompletedDoesNotDependOnLives) {
    StartNewGame(1000);
    gameWorld.lives = 1;
    UpdateFrame(1000 + 300001);
    EXPECT_EQ(gameWorld.state, GameCompleted);
    EXPECT_EQ(gameWorld.lives, 1);
}

// The step that takes the last life switches to GameOver, but the rest of the
// frame still runs; Space held from firing stays latched into GameOver.
TEST_F(FrameUpdateTest, LastLifeLostMidFrameStillSpawnsAndKeepsSpaceLatch) {
    StartNewGame(1000);
    gameWorld.lives = 1;
    gameWorld.lastSpawnTime = 5000; // the spawn is certain at 8001
    // Placed right on the player, the seastar still overlaps after drifting 3 px in the step, and
    // the contact takes the last life.
    PlaceEnemy(0, Seastar, gameWorld.playerX, gameWorld.playerY);
    Hold(kKeySpace);
    ClearRecordedCalls();
    UpdateFrame(8001);

    EXPECT_EQ(gameWorld.state, GameOver);
    EXPECT_EQ(gameWorld.lives, 0);
    EXPECT_EQ(gameWorld.spaceLatch, 1);
    ASSERT_EQ(gameWorld.enemyActive[0], 1) << "the spawn takes the slot the contact freed";
    EXPECT_EQ(gameWorld.enemies[0].x, 640);
    // The shot is fired before the step, and within the step the change to GameOver sounds before
    // the lost life does.
    EXPECT_EQ(RecordedSounds(), (std::vector<SoundId>{ShootSound, GameOverSound, LoseLifeSound}));

    // The latch kept from play now counts as a press on the GameOver screen, so letting Space go
    // leads straight to the title.
    Hold(kKeySpace, false);
    UpdateFrame(8011);
    EXPECT_EQ(gameWorld.state, TitleScreen);
}
} // namespace
