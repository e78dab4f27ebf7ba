#include "game/orbit.h"

#include <cmath>

#include "game/game_world.h"
#include "game/key_held.h"
#include "game/ticks_due.h"
#include "game/tuning.h"

namespace {

// Moves happen on the first frame a key is seen and then after each repeat
// interval; both keys of a pair share one latch and one time.
bool MoveAllowed(std::uint8_t& latch, std::uint32_t& lastMoveTime, std::uint32_t interval,
                 std::uint32_t now) {
    if (latch != 0 && !IsDue(lastMoveTime, interval, now)) {
        return false;
    }
    latch = 1;
    lastMoveTime = now;
    return true;
}
} // namespace

void BuildOrbitTable() {
    constexpr double centreX = kPlayfieldWidth / 2;
    constexpr double centreY = kPlayfieldHeight / 2;
    // Each degree's cosine and sine once, not once per ring: the same
    // doubles go into the same products, so every point stays where it was.
    static double cosines[kDegreeCount];
    static double sines[kDegreeCount];
    for (int d = 0; d < kDegreeCount; ++d) {
        const double a = static_cast<double>(2 * d) * kOrbitPi / 360.0;
        cosines[d] = std::cos(a);
        sines[d] = std::sin(a);
    }
    for (int r = 0; r < kRingCount; ++r) {
        // Single precision on purpose: the ring radii the game was tuned with
        // (75 for ring 30, 19 for ring 45) come out of float arithmetic.
        const float shrink = static_cast<float>(r) / static_cast<float>(kRingCount);
        const float scaled = (1.0f - shrink) * kOuterRingRadius;
        const double radius = static_cast<double>(static_cast<std::int32_t>(scaled));
        for (int d = 0; d < kDegreeCount; ++d) {
            OrbitPoint& point = gameWorld.orbitTable.points[r * kDegreeCount + d];
            point.x = static_cast<std::int32_t>(cosines[d] * radius + centreX);
            point.y = static_cast<std::int32_t>(sines[d] * radius + centreY);
        }
    }
}

void PlacePlayer() {
    const OrbitPosition& pos = gameWorld.orbitPosition;
    const OrbitPoint& point = gameWorld.orbitTable.points[pos.ring * kDegreeCount + pos.angle];
    gameWorld.playerX = point.x;
    gameWorld.playerY = point.y;
}

void UpdateRing(std::uint32_t now) {
    std::int32_t& ring = gameWorld.orbitPosition.ring;
    if (KeyHeld(kKeyDown)) {
        if (MoveAllowed(gameWorld.ringKeyLatch, gameWorld.lastRingMoveTime, kRingRepeatMs, now)) {
            if (ring < kRingCount - 1) {
                ++ring;
            }
            PlacePlayer();
        }
    } else if (KeyHeld(kKeyUp)) {
        if (MoveAllowed(gameWorld.ringKeyLatch, gameWorld.lastRingMoveTime, kRingRepeatMs, now)) {
            if (ring > 0) {
                --ring;
            }
            PlacePlayer();
        }
    } else {
        gameWorld.ringKeyLatch = 0;
    }
}

void UpdateAngle(std::uint32_t now) {
    std::int32_t& angle = gameWorld.orbitPosition.angle;
    if (KeyHeld(kKeyLeft)) {
        if (MoveAllowed(gameWorld.angleKeyLatch, gameWorld.lastAngleMoveTime, kAngleRepeatMs,
                        now)) {
            angle -= kAngleStep;
            if (angle < 0) {
                angle += kDegreeCount;
            }
            PlacePlayer();
        }
    } else if (KeyHeld(kKeyRight)) {
        if (MoveAllowed(gameWorld.angleKeyLatch, gameWorld.lastAngleMoveTime, kAngleRepeatMs,
                        now)) {
            angle += kAngleStep;
            if (angle > kDegreeCount - 1) {
                angle -= kDegreeCount;
            }
            PlacePlayer();
        }
    } else {
        gameWorld.angleKeyLatch = 0;
    }
}
