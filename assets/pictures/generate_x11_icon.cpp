// Writes the desktop icon as the X11 window carries it: a C++ source that
// defines the fish at each side named on the command line, in the layout of
// the _NET_WM_ICON property (width, height, then the pixels as ARGB, top row
// first), for the Linux backend to build in.
//   gyre_x11_icon FILE SIDE...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "assets/pictures/icon_art.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE SIDE...\n", argv[0]);
        return 2;
    }
    std::vector<std::uint32_t> cardinals;
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long side = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || side < 1 || side > kMaxIconSide) {
            std::fprintf(stderr, "not an icon side from 1 to %d: %s\n", kMaxIconSide, argv[i]);
            return 2;
        }
        const int s = static_cast<int>(side);
        const std::vector<std::uint8_t> rgba = DrawFishIcon(s);
        cardinals.push_back(static_cast<std::uint32_t>(s));
        cardinals.push_back(static_cast<std::uint32_t>(s));
        for (std::size_t p = 0; p + 3 < rgba.size(); p += 4) {
            cardinals.push_back(std::uint32_t{rgba[p + 3]} << 24 | std::uint32_t{rgba[p]} << 16 |
                                std::uint32_t{rgba[p + 1]} << 8 | std::uint32_t{rgba[p + 2]});
        }
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "// Written by gyre_x11_icon: the desktop icon as _NET_WM_ICON holds it.\n"
                      "#include <cstddef>\n#include <cstdint>\n\n"
                      "extern const std::uint32_t kX11Icon[];\n"
                      "extern const std::size_t kX11IconCardinals;\n"
                      "const std::uint32_t kX11Icon[] = {");
    for (std::size_t n = 0; n < cardinals.size(); ++n) {
        std::fprintf(out, "%s0x%08X,", n % 8 == 0 ? "\n    " : " ",
                     static_cast<unsigned>(cardinals[n]));
    }
    std::fprintf(out, "\n};\nconst std::size_t kX11IconCardinals = %zu;\n", cardinals.size());
    const bool written = std::fclose(out) == 0;
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
