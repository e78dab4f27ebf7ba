#include "game/enemy_behaviour.h"

#include "game/enemy_kinds.h"
#include "game/game_world.h"
#include "game/outcalls.h"
#include "game/shots_and_step.h"
#include "game/ticks_due.h"
#include "game/tuning.h"

namespace {
// A due attack restarts its wait whatever follows; it then goes on only on
// half of the tries.
bool AttackGoesAhead(Enemy& e, std::uint32_t now) {
    if (!IsDue(e.lastShotTime, KindInfo(e.kind).attackIntervalMs, now)) {
        return false;
    }
    e.lastShotTime = now;
    return gameWorld.random.Next() % 2 != 0;
}

// A projectile in the lowest free slot, with the launch sound; null, and no
// sound, when every slot is taken. The caller places it.
Enemy* LaunchProjectile(EnemyKind kind) {
    const int k = FindFreeEnemySlot();
    if (k == kNoFreeSlot) {
        return nullptr;
    }
    gameOutcalls.playSound(EnemyShootSound);
    Enemy& projectile = gameWorld.enemies[k];
    projectile.kind = kind;
    projectile.width = KindInfo(kind).width;
    projectile.height = KindInfo(kind).height;
    gameWorld.enemyActive[k] = 1;
    return &projectile;
}

void RunKraken(int i, std::uint32_t now) {
    Enemy& e = gameWorld.enemies[i];
    if (e.isMoving != 0) {
        e.y += e.y < e.targetY ? 1 : -1;
        if (e.y == e.targetY) {
            e.isMoving = 0;
        }
    } else {
        // Starting a leg takes the whole step; the kraken bobs between its
        // entry height and kKrakenLeg px below it.
        e.isMoving = 1;
        if (e.nextLegUp == 0) {
            e.targetY = e.y - kKrakenLeg;
            e.nextLegUp = 1;
        } else {
            e.targetY = e.y + kKrakenLeg;
            e.nextLegUp = 0;
        }
    }

    if (!AttackGoesAhead(e, now)) {
        return;
    }
    Enemy* bullet = LaunchProjectile(EnemyBullet);
    if (bullet == nullptr) {
        return;
    }
    bullet->x = e.x - kKrakenBulletLeft;
    bullet->y = e.y + kKrakenBulletRise;
}

void RunJellyfish(int i) {
    Enemy& e = gameWorld.enemies[i];
    if (e.isMoving != 0) {
        if (e.y < e.targetY) {
            e.y = e.y + kJellyfishSpeed > e.targetY ? e.targetY : e.y + kJellyfishSpeed;
        } else if (e.y > e.targetY) {
            e.y = e.y - kJellyfishSpeed < e.targetY ? e.targetY : e.y - kJellyfishSpeed;
        }
        if (e.y == e.targetY) {
            e.isMoving = 0;
        }
        return;
    }
    e.isMoving = 1;
    const int r = gameWorld.random.Next() % kJellyfishLegSpread;
    if (e.nextLegUp == 0) {
        e.targetY = e.y - r - kJellyfishLegShortest;
        if (e.targetY < e.height) {
            e.targetY = e.height;
        }
        e.nextLegUp = 1;
    } else {
        e.targetY = e.y + kJellyfishLegShortest - r;
        if (e.targetY > kPlayfieldHeight - e.height) {
            e.targetY = kPlayfieldHeight - e.height;
        }
        e.nextLegUp = 0;
    }
}

void RunCancer(int i, std::uint32_t now) {
    Enemy& e = gameWorld.enemies[i];
    if (!AttackGoesAhead(e, now)) {
        return;
    }
    Enemy* bullet = LaunchProjectile(CancerBullet);
    if (bullet == nullptr) {
        return;
    }
    bullet->x = e.x + kCancerBulletRight;
    bullet->y = e.y + kCancerBulletAbove;
    bullet->driftX = gameWorld.random.Next() % 3 + 1;
    if (gameWorld.random.Next() % 2 == 1) {
        bullet->driftX = -bullet->driftX;
    }
}

// A projectile vanishes on touching any other enemy; the other one stays.
// Only whether some slot touches matters, not which, so every slot is tested
// without branching. The projectile's own box always touches itself, so it
// is counted once and any other touch makes two.
void VanishOnTouch(int i) {
    const Box own = EnemyBox(i);
    int touching = 0;
    for (int k = 0; k < kEnemySlots; ++k) {
        touching += (gameWorld.enemyActive[k] != 0) & BoxesTouch(own, EnemyBox(k));
    }
    if (touching > 1) {
        gameWorld.enemyActive[i] = 0;
    }
}
} // namespace

void RunEnemyBehaviour(int i, std::uint32_t now) {
    Enemy& e = gameWorld.enemies[i];
    switch (e.kind) {
    case Kraken:
        RunKraken(i, now);
        break;
    case Seastar:
        break;
    case Jellyfish:
        RunJellyfish(i);
        break;
    case Cancer:
        RunCancer(i, now);
        break;
    case EnemyBullet:
        e.x -= kEnemyBulletSpeed;
        VanishOnTouch(i);
        break;
    case CancerBullet:
        e.x -= e.driftX;
        e.y += kCancerBulletRise;
        VanishOnTouch(i);
        break;
    }
}

int FindFreeEnemySlot() {
    for (int k = 0; k < kEnemySlots; ++k) {
        if (gameWorld.enemyActive[k] == 0) {
            return k;
        }
    }
    return kNoFreeSlot;
}
