// The only ways the rules reach outside themselves, said in the rules' own
// words. The program points these at graphics, sound and the shell at start;
// the rule tests point them at recording stand-ins, so the rules run without
// a window, a GL context or an audio device. Until set they do nothing.
#pragma once

#include <cstdint>

#include "game/game_world.h"

// The effects, by the files' order of opening.
enum SoundId : std::int32_t {
    EnemyShootSound = 0,
    GameOverSound = 1,
    HitSound = 2,
    LoseLifeSound = 3,
    ShootSound = 4,
    SoundCount,
};

struct GameOutcalls {
    // A screen is entered: a game begins, the game is over, or the title
    // returns. (Completing the game by time says nothing.)
    void (*screenEntered)(GameState screen);
    // gameWorld.lives changed and is at least 1: newGame is true when a game
    // has just begun, false after a lost life or the 300-life start.
    void (*livesChanged)(bool newGame);
    // Starts the effect from its beginning.
    void (*playSound)(SoundId sound);
    // Ends the program at once with this status; the rules do nothing more
    // in this frame whether or not it returns.
    void (*quit)(int status);
};

extern GameOutcalls gameOutcalls;
