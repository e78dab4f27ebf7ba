// Frames drawn into a real GL context and read back pixel by pixel.
#include <gtest/gtest.h>

#include "game/game_files.h"
#include "platform/gl.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "game/game_world.h"
#include "game/orbit.h"
#include "graphics/frame_art.h"
#include "graphics/lives_label.h"
#include "graphics/scene.h"
#include "platform/testing/gl_offscreen.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/test_files.h"

namespace {

// Draws whole frames with DrawFrame into a 640 x 480 offscreen GL context and checks single pixels
// read back from it. The suite set-up writes flat-coloured pictures, loads them into the global
// frameArt and builds the orbit table, so a sprite is known by its colour alone. SetUp then puts
// the global gameWorld back to an empty playing screen, a test fills slots through PutShot and
// PutEnemy, draws, and compares with PixelIs. World, art and GL context are shared by all tests,
// so whatever SetUp does not reset carries over from one test to the next.
struct Color {
    int r, g, b;
};

std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Each colour differs from the others by far more than Near forgives, so a sprite drawn with the
// wrong texture is noticed. None is black, which is the colour key and would leave a hole.
constexpr Color kClear{0, 0, 76};
constexpr Color kFish{0, 200, 0};
constexpr Color kBullet{200, 200, 0};
constexpr Color kEnemyBullet{200, 0, 200};
constexpr Color kCancer{0, 200, 200};
constexpr Color kCancerBullet{100, 50, 0};
constexpr Color kJellyfish{150, 150, 150};
constexpr Color kKraken{200, 0, 0};
constexpr Color kSeastar{250, 128, 0}; // right half only; the left half is keyed black
constexpr Color kTitle{90, 60, 30};
constexpr Color kGameOver{30, 90, 60};
constexpr Color kCompleted{60, 30, 90};

// The casts keep only the low eight bits, so channels must lie in 0 to 255.
PixelRgb ToRgb(Color c) {
    return PixelRgb{static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                    static_cast<std::uint8_t>(c.b)};
}

// x and y count from the bottom-left corner, as GL does. Four bytes are read because the format is
// RGBA; alpha is then dropped.
Color ReadPixel(int x, int y) {
    std::uint8_t p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return Color{p[0], p[1], p[2]};
}

// One step per channel is forgiven for rounding between bytes and GL's own colour values: 200
// matches 199 and 201, but not 202.
bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

::testing::AssertionResult PixelIs(int x, int y, Color expected) {
    // The pixel is read once, so the colour judged is also the colour named in the failure
    // message.
    const Color seen = ReadPixel(x, y);
    if (Near(seen, expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << seen << ", expected " << expected;
}

class SceneTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The context comes first: the GL calls and texture uploads below need a current one.
        ASSERT_TRUE(OpenOffscreenGlContext(640, 480));
        // The fixed state that start-up gives every frame.
        glViewport(0, 0, 640, 480);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        SetUpPlayfieldState();

        // Holds the pictures only while they are loaded. It must stay in scope until the last
        // LoadFromFile below, the seastar's included.
        ScopedTempDirectory dir;
        ASSERT_TRUE(dir.ok());
        // One row ties a picture to the surface and texture it fills, so a single loop can write,
        // load and upload them all.
        struct Asset {
            const char* file;
            int width;
            int height;
            Color color;
            ImageSurface* surface;
            std::uint32_t* texture;
        };
        FrameArt& w = frameArt;
        // File names come from the game's own table. The sizes are the ones the tests count on
        // when they probe corners, such as 64 x 32 for the fish.
        const Asset assets[] = {
            {kPictureFiles[FishPicture].fileName, 64, 32, kFish, &w.spriteSurfaces[FishSprite],
             &w.spriteTextures[FishSprite]},
            {kPictureFiles[BulletPicture].fileName, 64, 32, kBullet,
             &w.spriteSurfaces[BulletSprite], &w.spriteTextures[BulletSprite]},
            {kPictureFiles[EnemyBulletPicture].fileName, 64, 32, kEnemyBullet,
             &w.spriteSurfaces[EnemyBulletSprite], &w.spriteTextures[EnemyBulletSprite]},
            {kPictureFiles[CancerPicture].fileName, 128, 64, kCancer,
             &w.spriteSurfaces[CancerSprite], &w.spriteTextures[CancerSprite]},
            {kPictureFiles[CancerBulletPicture].fileName, 32, 32, kCancerBullet,
             &w.spriteSurfaces[CancerBulletSprite], &w.spriteTextures[CancerBulletSprite]},
            {kPictureFiles[JellyfishPicture].fileName, 64, 128, kJellyfish,
             &w.spriteSurfaces[JellyfishSprite], &w.spriteTextures[JellyfishSprite]},
            {kPictureFiles[KrakenPicture].fileName, 128, 128, kKraken,
             &w.spriteSurfaces[KrakenSprite], &w.spriteTextures[KrakenSprite]},
            {kPictureFiles[TitlePicture].fileName, 512, 512, kTitle, &w.titleSurface,
             &w.titleTexture},
            {kPictureFiles[GameOverPicture].fileName, 512, 512, kGameOver, &w.gameOverSurface,
             &w.gameOverTexture},
            {kPictureFiles[CompletedPicture].fileName, 512, 512, kCompleted, &w.completedSurface,
             &w.completedTexture},
        };
        for (const Asset& a : assets) {
            ASSERT_TRUE(WriteBmp(a.file, a.width, a.height, ToRgb(a.color)));
            ASSERT_TRUE(a.surface->LoadFromFile(a.file, ColorKey{0, 0, 0})) << a.file;
            a.surface->CreateTexture(a.texture);
        }
        // Written apart from the table because it has two colours: columns 0 to 31 are the key and
        // turn clear, 32 to 63 stay opaque.
        ASSERT_TRUE(WriteBmp(kPictureFiles[SeastarPicture].fileName, 64, 64, [](int x, int) {
            return x < 32 ? PixelRgb{0, 0, 0} : ToRgb(kSeastar);
        }));
        ASSERT_TRUE(w.spriteSurfaces[SeastarSprite].LoadFromFile(
            kPictureFiles[SeastarPicture].fileName, {0, 0, 0}));
        w.spriteSurfaces[SeastarSprite].CreateTexture(&w.spriteTextures[SeastarSprite]);

        ASSERT_TRUE(w.livesSurface.CreateBlank());
        // The label is drawn from the number of lives, so this is set before the call. SetUp
        // leaves lives alone; a test that changes it must redraw the label too.
        gameWorld.lives = 5;
        DrawLivesLabel(true);
        // Has to run before the first SetUp, which takes the player's place from this table.
        BuildOrbitTable();
    }

    static void TearDownTestSuite() {
        for (ImageSurface& s : frameArt.spriteSurfaces) {
            s.Release();
        }
        frameArt.titleSurface.Release();
        frameArt.gameOverSurface.Release();
        frameArt.completedSurface.Release();
        frameArt.livesSurface.Release();
        // Closed last, after everything made while it was current has been released.
        CloseOffscreenGlContext();
    }

    // Also called by hand inside tests, to start the next case from an empty field. Only the
    // active flags are cleared; old positions and kinds stay in the slots. Point 270 is degree 270
    // of ring 0, the bottom of the ring.
    void SetUp() override {
        gameWorld.state = Playing;
        gameWorld.playerX = gameWorld.orbitTable.points[270].x;
        gameWorld.playerY = gameWorld.orbitTable.points[270].y;
        for (int i = 0; i < kShotSlots; ++i) {
            gameWorld.shotActive[i] = 0;
        }
        for (int i = 0; i < kEnemySlots; ++i) {
            gameWorld.enemyActive[i] = 0;
        }
    }

    static void PutEnemy(int slot, EnemyKind kind, int x, int y) {
        Enemy& e = gameWorld.enemies[slot];
        // Clears the whole record first, so nothing from an earlier test stays in a field not set
        // here.
        e = Enemy{};
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.width = 1; // the record's collision size is not what is drawn
        e.height = 1;
        gameWorld.enemyActive[slot] = 1;
    }

    static void PutShot(int slot, int x, int y) {
        // x and y are the bottom-left corner of the drawn sprite, as they are for enemies.
        gameWorld.shots[slot] = PlayerShot{x, y};
        gameWorld.shotActive[slot] = 1;
    }
};

TEST_F(SceneTest, PictureScreensFillTheMiddleAndLeaveBandsOfClearColour) {
    struct Case {
        GameState state;
        Color color;
    };
    const Case cases[] = {
        {TitleScreen, kTitle}, {GameOver, kGameOver}, {GameCompleted, kCompleted}};
    for (const Case& c : cases) {
        gameWorld.state = c.state;
        DrawFrame();
        // A 512-pixel picture centred in 640 leaves (640 - 512) / 2 = 64 columns on each side, so
        // it covers columns 64 to 575. The rows probed are the bottom, the middle and the top,
        // since 512 is more than the 480 rows there are.
        for (int y : {0, 240, 479}) {
            EXPECT_TRUE(PixelIs(63, y, kClear)) << "state " << c.state;
            EXPECT_TRUE(PixelIs(64, y, c.color)) << "state " << c.state;
            EXPECT_TRUE(PixelIs(575, y, c.color)) << "state " << c.state;
            EXPECT_TRUE(PixelIs(576, y, kClear)) << "state " << c.state;
        }
        EXPECT_TRUE(PixelIs(0, 0, kClear));
        EXPECT_TRUE(PixelIs(639, 479, kClear));
    }
}

TEST_F(SceneTest, EmptyPlayingScreenShowsRingLabelAndPlayer) {
    // The probes below are written for this place; if the orbit table changes, the test stops here
    // instead of failing at unrelated pixels.
    ASSERT_EQ(gameWorld.playerX, 319);
    ASSERT_EQ(gameWorld.playerY, 50);
    DrawFrame();
    EXPECT_TRUE(PixelIs(600, 420, kClear));
    // The player, 64 x 32 from its bottom-left corner.
    EXPECT_TRUE(PixelIs(319 + 2, 50 + 2, kFish));
    // The sprite covers x 319 to 382 and y 50 to 81, so (380, 79) is just inside its far corner,
    // while y 84 and x 386 in the next two checks are just outside.
    EXPECT_TRUE(PixelIs(319 + 61, 50 + 29, kFish));
    EXPECT_TRUE(PixelIs(319 + 32, 50 + 34, kClear));
    EXPECT_TRUE(PixelIs(319 + 67, 50 + 16, kClear));

    // The label: opaque dark blue with yellow text, at the top left.
    EXPECT_TRUE(PixelIs(60, 478, Color{0, 0, 64}));
    // The label takes the 64 x 16 pixels at the top left, rows 464 to 479: (66, 470) is past its
    // right edge and (30, 462) below it.
    EXPECT_TRUE(PixelIs(60, 465, Color{0, 0, 64}));
    EXPECT_TRUE(PixelIs(66, 470, kClear));
    EXPECT_TRUE(PixelIs(30, 462, kClear));
    // Yellow pixels are counted, not matched to a shape, so the test does not depend on how the
    // glyphs are drawn.
    int yellow = 0;
    for (int y = 464; y < 480; ++y) {
        for (int x = 0; x < 64; ++x) {
            const Color c = ReadPixel(x, y);
            yellow += c.r > 200 && c.g > 200 && c.b < 60;
        }
    }
    EXPECT_GT(yellow, 10);

    // Every point of ring 0 away from the sprites is blue; ring 10 is not drawn.
    int blueRing0 = 0, checked = 0;
    for (int d = 0; d < kDegreeCount; d += 5) {
        const OrbitPoint p = gameWorld.orbitTable.points[d];
        if (p.y < 90) {
            continue; // near the player
        }
        ++checked;
        bool blue = false;
        // A point at whole coordinates sits where four pixels meet, and rounding decides which one
        // is lit. Any of the four may be blue for ring 0, and all four must be clear for ring 10.
        for (int dy = -1; dy <= 0; ++dy) {
            for (int dx = -1; dx <= 0; ++dx) {
                blue = blue || Near(ReadPixel(p.x + dx, p.y + dy), Color{0, 0, 255});
            }
        }
        blueRing0 += blue;
        // The table holds the rings one after another, kDegreeCount points each, so ring 10 starts
        // at 10 * kDegreeCount.
        const OrbitPoint inner = gameWorld.orbitTable.points[10 * kDegreeCount + d];
        for (int dy = -1; dy <= 0; ++dy) {
            for (int dx = -1; dx <= 0; ++dx) {
                EXPECT_TRUE(PixelIs(inner.x + dx, inner.y + dy, kClear)) << "ring 10, degree " << d;
            }
        }
    }
    EXPECT_EQ(blueRing0, checked);
}

TEST_F(SceneTest, ShotsAndEnemiesAtTheirPlacesInTheSizeOfTheirKind) {
    PutShot(0, 200, 420);
    PutShot(9, 400, 100);
    gameWorld.shots[4] = PlayerShot{250, 150}; // a free slot is not drawn
    struct Placed {
        int slot;
        EnemyKind kind;
        int x, y, width, height;
        Color color;
    };
    // Width and height are the size expected on screen for the kind. PutEnemy stores 1 x 1 in the
    // record, so a sprite drawn from the record's size would fail. The places keep the sprites
    // apart.
    const Placed placed[] = {
        {0, Kraken, 20, 300, 128, 128, kKraken},
        {2, Jellyfish, 470, 300, 64, 128, kJellyfish},
        {3, Cancer, 20, 100, 128, 64, kCancer},
        {4, EnemyBullet, 470, 60, 64, 32, kEnemyBullet},
        {5, CancerBullet, 560, 200, 32, 32, kCancerBullet},
    };
    for (const Placed& p : placed) {
        PutEnemy(p.slot, p.kind, p.x, p.y);
    }
    gameWorld.enemies[1] = Enemy{};
    gameWorld.enemies[1].x = 250; // free slot
    gameWorld.enemies[1].y = 250;
    // Past the right and the left edge: drawn and cut, not skipped.
    PutEnemy(6, Kraken, 600, 20);
    PutEnemy(7, CancerBullet, -16, 420);
    DrawFrame();

    for (const Placed& p : placed) {
        EXPECT_TRUE(PixelIs(p.x + 2, p.y + 2, p.color)) << "slot " << p.slot;
        EXPECT_TRUE(PixelIs(p.x + p.width - 3, p.y + p.height - 3, p.color)) << "slot " << p.slot;
        // Asks only that the sprite's own colour is absent, because a ring point may lie beside
        // it.
        EXPECT_FALSE(Near(ReadPixel(p.x + p.width + 2, p.y + p.height / 2), p.color))
            << "slot " << p.slot << " too wide";
        EXPECT_FALSE(Near(ReadPixel(p.x + p.width / 2, p.y + p.height + 2), p.color))
            << "slot " << p.slot << " too high";
    }
    EXPECT_TRUE(PixelIs(202, 422, kBullet));
    EXPECT_TRUE(PixelIs(261, 449, kBullet));
    EXPECT_TRUE(PixelIs(402, 102, kBullet));
    EXPECT_TRUE(PixelIs(252, 152, kClear));
    EXPECT_TRUE(PixelIs(280, 280, kClear));
    EXPECT_TRUE(PixelIs(639, 80, kKraken));
    EXPECT_TRUE(PixelIs(0, 430, kCancerBullet));
    EXPECT_TRUE(PixelIs(14, 430, kCancerBullet));
    EXPECT_TRUE(PixelIs(17, 430, kClear));
}

TEST_F(SceneTest, HigherSlotCoversLowerExceptWhereItsTexelsAreKeyed) {
    struct Case {
        int krakenSlot;
        int seastarSlot;
        Color overOpaqueHalf;
    };
    // The same pair in both slot orders, so the result can only come from the slot numbers.
    const Case cases[] = {{3, 7, kSeastar}, {7, 3, kKraken}};
    for (const Case& c : cases) {
        SetUp();
        PutEnemy(c.krakenSlot, Kraken, 300, 200);
        PutEnemy(c.seastarSlot, Seastar, 332, 232);
        DrawFrame();
        // The seastar covers x 332 to 395 and its opaque half starts at 364, so 380 is opaque and
        // 344 is keyed. Both lie within the kraken, x 300 to 427.
        EXPECT_TRUE(PixelIs(380, 264, c.overOpaqueHalf)) << "seastar in slot " << c.seastarSlot;
        // The seastar's keyed half lets the kraken through.
        EXPECT_TRUE(PixelIs(344, 264, kKraken)) << "seastar in slot " << c.seastarSlot;
    }
    // Enemies cover the player and shots.
    SetUp();
    gameWorld.playerX = 300;
    gameWorld.playerY = 200;
    PutShot(0, 300, 260);
    PutEnemy(0, Kraken, 300, 200);
    DrawFrame();
    EXPECT_TRUE(PixelIs(310, 210, kKraken));
    EXPECT_TRUE(PixelIs(310, 270, kKraken));
}

TEST_F(SceneTest, FullPlayingFrameAllocatesNothing) {
    for (int i = 0; i < kShotSlots; ++i) {
        PutShot(i, 10 + 60 * i, 20 + 10 * i);
    }
    for (int i = 0; i < kEnemySlots; ++i) {
        // Runs through the six kinds in turn. Slot 18 gets kind 18 % 6 = 0 at (540, 130), which
        // the last check relies on.
        PutEnemy(i, static_cast<EnemyKind>(i % 6), 30 * i, 400 - 15 * i);
    }
    // The first frames may build the driver's state; play is the frames after.
    for (int i = 0; i < 3; ++i) {
        DrawFrame();
    }
    // Waits for the warm-up frames, so that their work is not still under way when counting
    // starts.
    glFinish();
    StartCountingAllocations(AllocationScope::OutsideGlDriver);
    for (int i = 0; i < 20; ++i) {
        DrawFrame();
    }
    // Counting stops before the assertion, which may allocate for its own messages.
    const std::size_t allocations = StopCountingAllocations();
    EXPECT_EQ(allocations, 0u);
    glFinish();
    // The kraken of slot 18 lies over the shot beneath it.
    EXPECT_TRUE(PixelIs(30 * 18 + 2, 400 - 15 * 18 + 2, kKraken));
}

// The whole playfield as drawn, to tell two frames apart.
std::vector<std::uint8_t> ReadPlayfield() {
    // A row is 640 * 4 = 2560 bytes, a multiple of GL's default pack alignment of four, so rows
    // follow each other without padding.
    std::vector<std::uint8_t> pixels(640 * 480 * 4);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// A frame is taken for the last one drawn only when it would put the very
// same pixels on the playfield: each change below, made after a frame is
// drawn, either changes the picture and is seen, or changes nothing drawn.
TEST_F(SceneTest, AFrameIsTakenForTheLastDrawnExactlyWhenItLooksTheSame) {
    struct Case {
        const char* what;
        // A plain function pointer, so the changes are lambdas without captures and work on the
        // global world.
        void (*change)();
        bool looksOther;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"the fish one pixel right", [] { ++gameWorld.playerX; }, true},
        {"a shot one pixel right", [] { ++gameWorld.shots[0].x; }, true},
        {"a new shot", [] { PutShot(2, 100, 100); }, true},
        {"a shot gone", [] { gameWorld.shotActive[0] = 0; }, true},
        {"a gone shot's place", [] { gameWorld.shots[1].x += 40; }, false},
        {"a creature one pixel down", [] { --gameWorld.enemies[0].y; }, true},
        {"a creature of another kind", [] { gameWorld.enemies[0].kind = Seastar; }, true},
        {"a new creature", [] { PutEnemy(3, Jellyfish, 400, 300); }, true},
        {"a creature of no kind", [] { PutEnemy(4, static_cast<EnemyKind>(9), 400, 300); }, false},
        {"the label with one life less",
         [] {
             // The number alone changes nothing on screen; the frame shows the label as last
             // drawn, so it is redrawn here.
             gameWorld.lives = 4;
             DrawLivesLabel(false);
         },
         true},
        {"the game-over screen", [] { gameWorld.state = GameOver; }, true},
    };
    for (const Case& c : cases) {
        SetUp();
        gameWorld.lives = 5;
        DrawLivesLabel(false);
        PutShot(0, 200, 300);
        PutShot(1, 200, 100);
        // Slot 1 keeps its position but is free, which the case of the gone shot's place needs.
        gameWorld.shotActive[1] = 0;
        PutEnemy(0, Kraken, 420, 200);
        DrawFrame();
        const std::vector<std::uint8_t> before = ReadPlayfield();
        EXPECT_FALSE(FrameDiffersFromDrawn()) << c.what << ": the frame just drawn";
        c.change();
        // Must be asked before the next DrawFrame, which makes the changed world the last one
        // drawn.
        EXPECT_EQ(FrameDiffersFromDrawn(), c.looksOther) << c.what;
        DrawFrame();
        // Checks the table's own expectation against real pixels, so a wrong looksOther cannot
        // pass by agreeing with a wrong answer from FrameDiffersFromDrawn.
        EXPECT_EQ(ReadPlayfield() != before, c.looksOther) << c.what << ": the pixels";
    }
    // A screen's picture is all its frame shows, and a new viewport or
    // rendering context draws everything anew.
    SetUp();
    gameWorld.state = TitleScreen;
    DrawFrame();
    gameWorld.playerX += 50;
    EXPECT_FALSE(FrameDiffersFromDrawn()) << "the fish moved under the title";
    ForgetDrawnFrame();
    EXPECT_TRUE(FrameDiffersFromDrawn()) << "after the frame was forgotten";
    // Leaves lives and label at five for whichever test runs next, since SetUp touches neither.
    gameWorld.lives = 5;
    DrawLivesLabel(false);
}

} // namespace

namespace {
// A picture keeps its top at the top all the way to the screen: file,
// surface, texture and quad. Every other fixture is one colour or split left
// and right, which an upside-down quad would draw just the same.
TEST_F(SceneTest, PicturesAppearUpright) {
    constexpr Color kTop{220, 40, 40};
    constexpr Color kBottom{40, 40, 220};
    ScopedTempDirectory dir("upright");
    ASSERT_TRUE(dir.ok());
    // Only the top quarter, rows 0 to 15, is kTop. The uneven split shows a flip and also a
    // picture shifted or stretched in height.
    ASSERT_TRUE(
        WriteBmp("updown.bmp", 64, 64, [&](int, int y) { return ToRgb(y < 16 ? kTop : kBottom); }));
    ImageSurface surface{};
    ASSERT_TRUE(surface.LoadFromFile("updown.bmp", ColorKey{0, 0, 0}));
    std::uint32_t texture = 0;
    surface.CreateTexture(&texture);
    // The quad is drawn directly, without DrawFrame, so the test clears the screen itself.
    glClear(GL_COLOR_BUFFER_BIT);
    DrawTexturedQuad(texture, 100, 100, 64, 64);
    // y grows upwards on screen: the top quarter of the picture is the top
    // of the quad.
    EXPECT_TRUE(PixelIs(132, 100 + 60, kTop));
    // The quad covers y 100 to 163 and kTop its rows 148 to 163. Upside down, y 103 would be kTop
    // instead.
    EXPECT_TRUE(PixelIs(132, 100 + 3, kBottom));
    EXPECT_TRUE(PixelIs(132, 100 + 40, kBottom));
    // This texture belongs to the test and not to frameArt, so it is deleted here. The copy gives
    // glDeleteTextures the GLuint it takes a pointer to.
    GLuint name = texture;
    glDeleteTextures(1, &name);
    surface.Release();
}
} // namespace
