// Message boxes on SDL2: SDL's own simple box, which needs no window; when
// none can be shown, the text goes to stderr instead.
#include <SDL.h>
#include <cstdio>

#include "platform/window.h"

void PlatformMessageBox(const char* text, const char* caption) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption, text, nullptr) != 0) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        std::fflush(stderr);
    }
}
