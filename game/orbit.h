// The 50 rings around the playfield centre on which the player stands, and
// the arrow-key movement between and around them.
#pragma once

#include <cstdint>

// Fills gameWorld.orbitTable; the only place the orbit trigonometry runs.
void BuildOrbitTable();
// Copies the table point of gameWorld.orbitPosition into the player position.
void PlacePlayer();
// Down moves one ring inward, Up one outward, repeating after 10 ms.
void UpdateRing(std::uint32_t now);
// Left turns 10 degrees back, Right 10 forward, repeating after 20 ms.
void UpdateAngle(std::uint32_t now);
