// The browser's yardstick: the least an emcc page must do to show the same
// busy playing screen as the game - the 360 ring points and 32 textured
// quads, with the same GL calls - and nothing else: one frame a
// requestAnimationFrame through emscripten_set_main_loop. Its first frame
// is the title picture, as the game's is; every frame after it is the busy
// screen.
#include <emscripten.h>

#include <cstdlib>

#include "bench/shell/busy_scene_gl.h"
#include "platform/testing/reference_window.h"

namespace {

BusyScene scene;
bool titleShown = false;

GLuint LoadOrExit(const char* file) {
    const GLuint name = LoadReferenceTexture(file);
    if (name == 0) {
        std::abort();
    }
    return name;
}

void Frame() {
    if (!titleShown) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        BusyQuadOf(scene.titleTexture, 64, 0, 512, 512);
        titleShown = true;
        return;
    }
    DrawBusyScene(scene);
}

} // namespace

int main() {
    if (!OpenReferenceWindow(640, 480)) {
        return 1;
    }
    SetUpBusyScene(&scene, 640, 480, LoadOrExit);
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
