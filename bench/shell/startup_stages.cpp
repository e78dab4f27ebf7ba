// Where the time to the first frame goes, stage by stage, through the
// game's own calls in start-up's order (the steps of InitGame are taken one
// by one here so that each can be timed).
//
//   startup_stages NANOS   NANOS: CLOCK_REALTIME at launch
// prints one "stage milliseconds" line per stage.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "game/game_files.h"
#include "game/game_world.h"
#include "game/orbit.h"
#include "graphics/frame_art.h"
#include "graphics/scene.h"
#include "platform/posix/process_posix.h"
#include "platform/ticks.h"
#include "shell/gl_window.h"
#include "shell/init_game.h"
#include "shell/program.h"
#include "sound/sound_effects.h"

namespace {

WindowClassInfo windowClass{nullptr, "OpenGL"};
KeyTable keys;
GlWindow window;

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double last = 0;
void Stage(const char* name) {
    const double now = NowMs();
    std::printf("%s %.2f\n", name, now - last);
    last = now;
}

} // namespace

int main(int argc, char** argv) {
    last = argc == 2 ? std::strtod(argv[1], nullptr) / 1e6 : NowMs();
    Stage("exec_and_loader");
    ConnectSubsystems();
    window = DefaultGameWindow(&keys, &windowClass);
    if (!RegisterWindowClass(&windowClass)) {
        return 2;
    }
    Stage("video_init");
    if (!CreateGlWindow(&window)) {
        return 2;
    }
    Stage("window_and_gl");
    PinLoadedLibraries(0); // once more: what a pass over every loaded library costs
    Stage("pin_pass");
    gameWorld.keys = &keys;
    SetUpPlayfieldState();
    for (int id = 0; id < PictureCount; ++id) {
        if (!kPictureSurfaces[id]->LoadFromFile(kPictureFiles[id].fileName, ColorKey{0, 0, 0})) {
            return 2;
        }
    }
    if (!frameArt.livesSurface.CreateBlank()) {
        return 2;
    }
    Stage("pictures");
    frameArt.titleSurface.CreateTexture(&frameArt.titleTexture);
    frameArt.gameOverSurface.CreateTexture(&frameArt.gameOverTexture);
    frameArt.completedSurface.CreateTexture(&frameArt.completedTexture);
    for (int sprite = 0; sprite < SpriteCount; ++sprite) {
        frameArt.spriteSurfaces[sprite].CreateTexture(&frameArt.spriteTextures[sprite]);
    }
    for (ImageSurface* surface : kPictureSurfaces) {
        surface->Release();
    }
    Stage("texture_upload");
    OpenSoundEffects();
    Stage("audio");
    BuildOrbitTable();
    gameWorld.random.Seed(PlatformTickCount());
    gameWorld.state = TitleScreen;
    gameReady = true;
    WindowMessage message{};
    for (;;) {
        if (!PlatformPeekMessage(&message, window.hWnd)) {
            PlatformWaitMessage();
            continue;
        }
        PlatformDispatchMessage(message);
        if (message.message == kMsgPaint) {
            break;
        }
    }
    Stage("first_frame");
    std::fflush(stdout);
    DestroyGlWindow(&window);
    return 0;
}
