// The desktop icon: the player's fish on a transparent square.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kMaxIconSide = 256;

// side x side pixels of red, green, blue and alpha, top row first; empty
// when side is not 1 to kMaxIconSide.
//
// The sprite is 64 x 32, padded to a 64 x 64 square. Whole multiples of 64
// repeat its pixels; sides from 32 up average the pixels each icon pixel
// covers. Below 32 averaging turns the bands and fins to mud, so the fish,
// cropped to its own outline, gets the colour that covers most of each icon
// pixel, fully opaque or clear, and a dark rim of its own.
std::vector<std::uint8_t> DrawFishIcon(int side);
