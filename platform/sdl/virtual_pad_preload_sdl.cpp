// A test's pads inside the real program, which knows nothing of them: this
// library, put before SDL with LD_PRELOAD, plugs in SDL's virtual pads and
// sets them as the file GYRE_VIRTUAL_PAD_SCRIPT says, read again at the
// program's next look at SDL's event queue whenever the file is replaced.
// The test rewrites it whole (written aside, then renamed over): a line a
// pad plugged in,
//   SLOT BUTTONS X Y
// with SLOT 0 to 3, BUTTONS its PadButton bits and X, Y its left stick (y
// downwards); a slot with no line has no pad. Only the tests build it; the
// program never links it.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>

#include "platform/testing/virtual_pad.h"

namespace {

constexpr int kScriptSlots = 4;

struct Script {
    struct stat seen;      // the file last read
    int pad[kScriptSlots]; // the virtual pad of each slot, or -1
    bool started;
};

Script script;

void Apply(const char* path) {
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        return;
    }
    bool listed[kScriptSlots] = {};
    int slot = 0;
    unsigned buttons = 0;
    int x = 0;
    int y = 0;
    while (std::fscanf(file, "%d %u %d %d", &slot, &buttons, &x, &y) == 4) {
        if (slot < 0 || slot >= kScriptSlots) {
            continue;
        }
        listed[slot] = true;
        if (script.pad[slot] < 0) {
            script.pad[slot] = VirtualPadPlug();
            if (script.pad[slot] < 0) {
                std::fprintf(stderr, "virtual pad: cannot plug one in: %s\n", SDL_GetError());
                continue;
            }
        }
        VirtualPadSet(script.pad[slot], static_cast<std::uint16_t>(buttons),
                      static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    }
    std::fclose(file);
    for (int n = 0; n < kScriptSlots; ++n) {
        if (!listed[n] && script.pad[n] >= 0) {
            VirtualPadUnplug(script.pad[n]);
            script.pad[n] = -1;
        }
    }
}

void LookAtScript() {
    const char* path = std::getenv("GYRE_VIRTUAL_PAD_SCRIPT");
    // The pads go in once the program has opened its controllers.
    if (path == nullptr || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        return;
    }
    if (!script.started) {
        for (int& pad : script.pad) {
            pad = -1;
        }
        script.started = true;
    }
    struct stat now {};
    if (stat(path, &now) != 0) {
        return;
    }
    if (now.st_ino == script.seen.st_ino && now.st_size == script.seen.st_size &&
        now.st_mtim.tv_sec == script.seen.st_mtim.tv_sec &&
        now.st_mtim.tv_nsec == script.seen.st_mtim.tv_nsec) {
        return;
    }
    script.seen = now;
    Apply(path);
}

} // namespace

extern "C" int SDL_PollEvent(SDL_Event* event) {
    using PollEvent = int (*)(SDL_Event*);
    static PollEvent real = reinterpret_cast<PollEvent>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    LookAtScript();
    return real != nullptr ? real(event) : 0;
}
