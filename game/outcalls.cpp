#include "game/outcalls.h"

namespace {
void NoClearColor() {}
void NoSound(SoundId) {}
void NoLabel(bool) {}
} // namespace

GameOutcalls gameOutcalls = {NoClearColor, NoSound, NoLabel};
