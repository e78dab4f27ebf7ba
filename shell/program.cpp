// The program put together: the rules' call-outs wired to graphics and
// sound, then the window loop.
#include "shell/program.h"

#include "game/outcalls.h"
#include "graphics/lives_label.h"
#include "graphics/scene.h"
#include "platform/entry.h"
#include "shell/window_loop.h"
#include "sound/sound_effects.h"

void ConnectSubsystems() {
    gameOutcalls.screenEntered = EnterScreen;
    gameOutcalls.livesChanged = DrawLivesLabel;
    gameOutcalls.playSound = PlaySoundEffect;
    gameOutcalls.quit = QuitProgram;
}

bool OpenProgram(GameWindowRecords* records) {
    ConnectSubsystems();
    return PrepareGameWindow(nullptr, records) && BeginCycle(&records->window) == CycleStart::Ready;
}

int ProgramMain(NativeModule* instance) {
    ConnectSubsystems();
    const int exitCode = RunWindowLoop(instance);
    CloseSoundEffects();
    return exitCode;
}
