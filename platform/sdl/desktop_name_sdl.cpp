// The game as the Linux desktop knows it: docks, task bars and task
// switchers match a window to its menu entry by the window's class on X11
// (WM_CLASS, against the entry's StartupWMClass) and by its app id on
// Wayland (against the entry's file name), and show the entry's icon, or on
// X11 the one the window carries (_NET_WM_ICON). The Win32 class name
// ("OpenGL") means nothing there.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/posix/process_posix.h"
#include "platform/sdl/window_system_sdl.h"

// The desktop icon at the sides the package installs, in _NET_WM_ICON's
// layout; written by the art generator at build time.
extern const std::uint32_t kX11Icon[];
extern const std::size_t kX11IconCardinals;

void NameProgramForDesktop() {
    // SDL reads them when its video starts: the X11 class (name and class
    // alike) and the Wayland app id.
    SetProcessEnvironment("SDL_VIDEO_X11_WMCLASS", GYRE_DESKTOP_NAME);
    SetProcessEnvironment("SDL_VIDEO_WAYLAND_WMCLASS", GYRE_DESKTOP_NAME);
}

void GiveWindowTheIcon(SDL_Window* sdl) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (sdl == nullptr || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) {
        return; // Wayland takes the icon from the menu entry
    }
    // Format 32 is an array of long, whatever the size of long.
    std::vector<long> cardinals(kX11Icon, kX11Icon + kX11IconCardinals);
    Display* display = info.info.x11.display;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    XChangeProperty(display, info.info.x11.window, icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(cardinals.data()),
                    static_cast<int>(cardinals.size()));
    XFlush(display);
}
