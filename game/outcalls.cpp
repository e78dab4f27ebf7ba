/*
 * Gives each outcall a do-nothing default, so callers need no null check.
 */
#include "game/outcalls.h"

namespace {
void NoScreen(GameState) {}
void NoLives(bool) {}
void NoSound(SoundId) {}
void NoQuit(int) {}
} // namespace

GameOutcalls gameOutcalls = {NoScreen, NoLives, NoSound, NoQuit};
