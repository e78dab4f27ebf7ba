// One frame of the game, in immediate mode; the order of drawing is the
// order of stacking, since there is no depth test.
#include "graphics/scene.h"

#include "platform/gl.h"

#include "game/enemy_kinds.h"
#include "game/game_files.h"
#include "game/game_world.h"
#include "game/tuning.h"
#include "graphics/frame_art.h"
#include "graphics/lives_label.h"
#include "graphics/scene_record.h"

namespace {

// By EnemyKind. The drawn size is the kind's, not the box of the record.
constexpr SpriteId kKindSprites[kEnemyKindCount] = {
    KrakenSprite, SeastarSprite,     JellyfishSprite,
    CancerSprite, EnemyBulletSprite, CancerBulletSprite,
};

// The screens stand centred across the playfield.
constexpr std::int32_t kPictureX = (kPlayfieldWidth - kScreenPictureSide) / 2;
constexpr std::int32_t kPictureSide = kScreenPictureSide;

// The frame drawn last, and the one that would be drawn now.
struct DrawnFrame {
    SceneRecord drawn;
    SceneRecord now;
    std::uint8_t known; // drawn holds a frame still on the surface
};

DrawnFrame lastFrame;

void DrawPlaying() {
    glColor3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_POINTS);
    for (int d = 0; d < kDegreeCount; ++d) {
        const OrbitPoint& point = gameWorld.orbitTable.points[d]; // ring 0
        glVertex2f(static_cast<float>(point.x), static_cast<float>(point.y));
    }
    glEnd();

    DrawTexturedQuad(frameArt.livesTexture, kLivesLabelX, kLivesLabelY, kLivesLabelWidth,
                     kLivesLabelHeight);
    DrawTexturedQuad(frameArt.spriteTextures[FishSprite], gameWorld.playerX, gameWorld.playerY,
                     kPlayerWidth, kPlayerHeight);
    for (int i = 0; i < kShotSlots; ++i) {
        if (gameWorld.shotActive[i]) {
            DrawTexturedQuad(frameArt.spriteTextures[BulletSprite], gameWorld.shots[i].x,
                             gameWorld.shots[i].y, kShotWidth, kShotHeight);
        }
    }
    for (int i = 0; i < kEnemySlots; ++i) {
        if (!gameWorld.enemyActive[i]) {
            continue;
        }
        const Enemy& enemy = gameWorld.enemies[i];
        // A kind outside the table has no look and is not drawn.
        if (enemy.kind < 0 || enemy.kind >= kEnemyKindCount) {
            continue;
        }
        const EnemyKindInfo& kind = KindInfo(enemy.kind);
        DrawTexturedQuad(frameArt.spriteTextures[kKindSprites[enemy.kind]], enemy.x, enemy.y,
                         kind.width, kind.height);
    }
}

} // namespace

void SetPlayfieldProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, kPlayfieldWidth, 0.0, kPlayfieldHeight);
}

void EnterScreen(GameState) {
    SetGlClearColor();
}

void SetUpPlayfieldState() {
    ForgetDrawnFrame();
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    SetGlClearColor();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetPlayfieldProjection();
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

bool FrameDiffersFromDrawn() {
    if (!lastFrame.known) {
        return true;
    }
    RecordScene(&lastFrame.now);
    return !SameScene(lastFrame.now, lastFrame.drawn);
}

void ForgetDrawnFrame() {
    lastFrame.known = 0;
}

void DrawFrame() {
    RecordScene(&lastFrame.drawn);
    lastFrame.known = 1;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    switch (gameWorld.state) {
    case TitleScreen:
        DrawTexturedQuad(frameArt.titleTexture, kPictureX, 0, kPictureSide, kPictureSide);
        return;
    case GameOver:
        DrawTexturedQuad(frameArt.gameOverTexture, kPictureX, 0, kPictureSide, kPictureSide);
        return;
    case GameCompleted:
        DrawTexturedQuad(frameArt.completedTexture, kPictureX, 0, kPictureSide, kPictureSide);
        return;
    case Playing:
        DrawPlaying();
        return;
    }
}
