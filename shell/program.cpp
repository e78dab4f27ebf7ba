// The program put together: the rules' call-outs wired to graphics and
// sound, then the window loop.
#include "shell/program.h"

#include "game/outcalls.h"
#include "graphics/lives_label.h"
#include "graphics/scene.h"
#include "platform/entry.h"
#include "shell/win_main.h"
#include "sound/sound_effects.h"

void ConnectSubsystems() {
    gameOutcalls.screenEntered = EnterScreen;
    gameOutcalls.livesChanged = DrawLivesLabel;
    gameOutcalls.playSound = PlaySoundEffect;
    gameOutcalls.quit = QuitProgram;
}

GlWindow DefaultGameWindow(KeyTable* keys, WindowClassInfo* windowClass) {
    GlWindow window{};
    window.keys = keys;
    window.windowClass = windowClass;
    window.title = kWindowTitle;
    window.width = 640;
    window.height = 480;
    window.bitsPerPixel = 32;
    window.isFullScreen = 0;
    return window;
}

int ProgramMain(NativeModule* instance) {
    ConnectSubsystems();
    const int exitCode = RunWindowLoop(instance);
    CloseSoundEffects();
    return exitCode;
}
