// Everything frames need, made anew in each window's rendering context.
#pragma once

#include <cstdint>

#include "game/game_files.h"
#include "game/game_world.h"
#include "graphics/image_surface.h"

// The surface each picture of kPictureFiles loads into, by PictureId.
extern ImageSurface* const kPictureSurfaces[PictureCount];

// True from a successful InitGame until the next one begins: frames are
// drawn only then. (The error box of a failed start runs a message loop of
// its own on some systems, which would otherwise paint a frame.)
extern bool gameReady;

// False at the first picture (or the blank label surface) that cannot be
// made; nothing after it is attempted, and the player is told which file and
// why (error box and stderr). Needs the window's context current.
bool InitGame(KeyTable* keys, std::uint32_t seed);
