// A test's pad inside the real program, which knows nothing of it: this
// library, put before SDL with LD_PRELOAD, plugs in virtual pads and sets
// them as the file GYRE_VIRTUAL_PAD_SCRIPT says, read on in every look the
// program takes at SDL's event queue. The test appends whole lines:
//   plug                 a new pad (numbered 0, 1, ... in order)
//   set PAD BUTTONS X Y  its PadButton bits and left stick from now on
//   unplug PAD
// Only the tests build it; the program never links it.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/testing/virtual_pad.h"

namespace {

struct Script {
    int fd = -1;
    long offset = 0;
    char line[256];
    int length = 0;
};

Script script;

void RunLine(const char* line) {
    int pad = 0;
    unsigned buttons = 0;
    int x = 0;
    int y = 0;
    if (std::strcmp(line, "plug") == 0) {
        if (VirtualPadPlug() < 0) {
            std::fprintf(stderr, "virtual pad: cannot plug one in: %s\n", SDL_GetError());
        }
    } else if (std::sscanf(line, "set %d %u %d %d", &pad, &buttons, &x, &y) == 4) {
        VirtualPadSet(pad, static_cast<std::uint16_t>(buttons), static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y));
    } else if (std::sscanf(line, "unplug %d", &pad) == 1) {
        VirtualPadUnplug(pad);
    } else {
        std::fprintf(stderr, "virtual pad: what is '%s'?\n", line);
    }
}

// The lines appended since the last look; a line not yet ended waits.
void ReadScript() {
    if (script.fd < 0) {
        const char* path = std::getenv("GYRE_VIRTUAL_PAD_SCRIPT");
        if (path == nullptr || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
            return;
        }
        script.fd = open(path, O_RDONLY | O_CLOEXEC);
        if (script.fd < 0) {
            return;
        }
    }
    char chunk[256];
    for (;;) {
        const ssize_t got = pread(script.fd, chunk, sizeof chunk, script.offset);
        if (got <= 0) {
            return;
        }
        script.offset += got;
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] == '\n') {
                script.line[script.length] = '\0';
                RunLine(script.line);
                script.length = 0;
            } else if (script.length < static_cast<int>(sizeof script.line) - 1) {
                script.line[script.length++] = chunk[i];
            }
        }
    }
}

} // namespace

extern "C" int SDL_PollEvent(SDL_Event* event) {
    using PollEvent = int (*)(SDL_Event*);
    static PollEvent real = reinterpret_cast<PollEvent>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    ReadScript();
    return real != nullptr ? real(event) : 0;
}
