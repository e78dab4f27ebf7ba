// The program: the rules' call-outs wired to graphics and sound, then the
// window loop.
#include "game/outcalls.h"
#include "graphics/lives_label.h"
#include "shell/win_main.h"
#include "sound/sound_effects.h"

int main() {
    gameOutcalls.setClearColor = SetGlClearColor;
    gameOutcalls.playSound = PlaySoundEffect;
    gameOutcalls.drawLivesLabel = DrawLivesLabel;
    const int exitCode = WinMain(nullptr, nullptr, nullptr, 0);
    CloseSoundEffects();
    return exitCode;
}
