// One frame of the game, in immediate mode; the order of drawing is the
// order of stacking, since there is no depth test.
#include "graphics/scene.h"

#include "platform/gl.h"

#include "game/game_world.h"
#include "graphics/lives_label.h"

namespace {

struct KindLook {
    SpriteId sprite;
    std::int32_t width;
    std::int32_t height;
};

// By EnemyKind; the drawn size is this, not the collision box of the record.
constexpr KindLook kKindLooks[] = {
    {KrakenSprite, 128, 128}, {SeastarSprite, 64, 64},     {JellyfishSprite, 64, 128},
    {CancerSprite, 128, 64},  {EnemyBulletSprite, 64, 32}, {CancerBulletSprite, 32, 32},
};
constexpr int kKindCount = static_cast<int>(sizeof kKindLooks / sizeof kKindLooks[0]);

constexpr std::int32_t kPictureX = 64;
constexpr std::int32_t kPictureSide = 512;

void DrawPlaying() {
    glColor3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_POINTS);
    for (int d = 0; d < kDegreeCount; ++d) {
        const OrbitPoint& point = gameWorld.orbitTable.points[d]; // ring 0
        glVertex2f(static_cast<float>(point.x), static_cast<float>(point.y));
    }
    glEnd();

    DrawTexturedQuad(gameWorld.livesTexture, 0, 464, 64, 16);
    DrawTexturedQuad(gameWorld.spriteTextures[FishSprite], gameWorld.playerX, gameWorld.playerY, 64,
                     32);
    for (int i = 0; i < kShotSlots; ++i) {
        if (gameWorld.shotActive[i]) {
            DrawTexturedQuad(gameWorld.spriteTextures[BulletSprite], gameWorld.shots[i].x,
                             gameWorld.shots[i].y, 64, 32);
        }
    }
    for (int i = 0; i < kEnemySlots; ++i) {
        if (!gameWorld.enemyActive[i]) {
            continue;
        }
        const Enemy& enemy = gameWorld.enemies[i];
        // A kind outside the table has no look and is not drawn.
        if (enemy.kind < 0 || enemy.kind >= kKindCount) {
            continue;
        }
        const KindLook& look = kKindLooks[enemy.kind];
        DrawTexturedQuad(gameWorld.spriteTextures[look.sprite], enemy.x, enemy.y, look.width,
                         look.height);
    }
}

} // namespace

void SetUpPlayfieldState() {
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    SetGlClearColor();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, 640.0, 0.0, 480.0);
    // Transparency is the alpha test alone: no blending, no depth test.
    glAlphaFunc(GL_GREATER, 0.1f);
    glEnable(GL_ALPHA_TEST);
}

void DrawTexturedQuad(std::uint32_t texture, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor3f(1.0f, 1.0f, 1.0f);
    // Sums in 32 bits, as the positions are; wrapping is done unsigned so it
    // is defined.
    const auto right = static_cast<std::int32_t>(static_cast<std::uint32_t>(x) +
                                                 static_cast<std::uint32_t>(width));
    const auto top = static_cast<std::int32_t>(static_cast<std::uint32_t>(y) +
                                               static_cast<std::uint32_t>(height));
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(static_cast<float>(x), static_cast<float>(y));
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(static_cast<float>(right), static_cast<float>(y));
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(static_cast<float>(right), static_cast<float>(top));
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(static_cast<float>(x), static_cast<float>(top));
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void DrawFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    switch (gameWorld.state) {
    case TitleScreen:
        DrawTexturedQuad(gameWorld.titleTexture, kPictureX, 0, kPictureSide, kPictureSide);
        return;
    case GameOver:
        DrawTexturedQuad(gameWorld.gameOverTexture, kPictureX, 0, kPictureSide, kPictureSide);
        return;
    case GameCompleted:
        DrawTexturedQuad(gameWorld.completedTexture, kPictureX, 0, kPictureSide, kPictureSide);
        return;
    case Playing:
        DrawPlaying();
        return;
    }
}
