/*
 * Copies the game-world values and the label's texture name that a frame is drawn from into a flat
 * record, so that two frames can be compared as bytes without drawing either.
 */
#include "graphics/scene_record.h"

#include <cstring>

#include "game/enemy_kinds.h"
#include "graphics/frame_art.h"

void RecordScene(SceneRecord* record) {
    // Clearing comes first because the slots skipped below must be zero: leftover coordinates of a
    // spent shot or enemy would otherwise make two equal pictures compare as different.
    std::memset(record, 0, sizeof *record);
    record->state = gameWorld.state;
    // The screens are one picture each; only play has more to it.
    if (gameWorld.state != Playing) {
        return;
    }
    record->livesTexture = frameArt.livesTexture;
    record->playerX = gameWorld.playerX;
    record->playerY = gameWorld.playerY;
    for (int i = 0; i < kShotSlots; ++i) {
        if (gameWorld.shotActive[i]) {
            record->shots[i][0] = 1;
            record->shots[i][1] = gameWorld.shots[i].x;
            record->shots[i][2] = gameWorld.shots[i].y;
        }
    }
    for (int i = 0; i < kEnemySlots; ++i) {
        const Enemy& enemy = gameWorld.enemies[i];
        // As DrawFrame: a kind outside the table is not drawn.
        if (gameWorld.enemyActive[i] && enemy.kind >= 0 && enemy.kind < kEnemyKindCount) {
            record->enemies[i][0] = 1;
            record->enemies[i][1] = enemy.kind;
            record->enemies[i][2] = enemy.x;
            record->enemies[i][3] = enemy.y;
        }
    }
}

bool SameScene(const SceneRecord& a, const SceneRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
