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
// True from a successful InitGame until its first frame is swapped. The
// sounds wait for it (OpenSoundEffectsLater): the player sees the title
// sooner, and hears nothing different, as no sound can start on it.
extern bool firstFramePending;
// True from a successful InitGame until UploadDueTextures has made the
// textures the title does not show, from the pictures start-up read.
extern bool texturesDue;
// The textures texturesDue holds back, made in the current context and their
// surfaces given back; else nothing. Called once the first frame is shown.
void UploadDueTextures();

// What start-up is given: the key table the rules read and the seed of
// their random stream.
struct StartUp {
    KeyTable* keys;
    std::uint32_t seed;
};

// Start-up's stages, in the order InitGame runs them; each needs the
// window's context current. A stage that returns false has told the player
// which file stopped it and why (error box and stderr), and released what
// the earlier ones made; nothing after it is run. The stage timer of the
// benchmarks runs the same table, timing each.
struct StartUpStage {
    const char* name;
    bool (*run)(const StartUp& startUp);
};
extern const StartUpStage kStartUpStages[];
extern const int kStartUpStageCount;

// Every stage in order; false at the first picture (or the blank label
// surface) that cannot be made.
bool InitGame(KeyTable* keys, std::uint32_t seed);
