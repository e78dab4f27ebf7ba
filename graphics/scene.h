// Drawing of one frame from the game world.
#pragma once

#include <cstdint>

void DrawFrame();
void DrawTexturedQuad(std::uint32_t texture, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height);
