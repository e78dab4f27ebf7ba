// Writes the desktop icon at each side named on the command line, as
// OUTPUT_FOLDER/gyrelance_SIDE.png.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "assets/pictures/icon_art.h"
#include "assets/pictures/png_file.h"

// Returns 2 for bad arguments and 1 when an icon cannot be written. Sides are handled one by one,
// so icons made before a bad argument stay on disk.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER SIDE...\n", argv[0]);
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long side = std::strtol(argv[i], &end, 10);
        // Trailing text such as "32px" leaves end on the p and is refused. An empty argument
        // parses as 0 and fails the lower limit.
        if (*end != '\0' || side < 1 || side > kMaxIconSide) {
            std::fprintf(stderr, "not an icon side from 1 to %d: %s\n", kMaxIconSide, argv[i]);
            return 2;
        }
        const int s = static_cast<int>(side);
        const std::vector<std::uint8_t> icon = DrawFishIcon(s);
        char path[4096];
        const int length = std::snprintf(path, sizeof path, "%s/gyrelance_%d.png", argv[1], s);
        // snprintf returns the length the whole name needs, so a value of sizeof path or more
        // means the name was cut short.
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof path) {
            std::fprintf(stderr, "output folder name too long\n");
            return 1;
        }
        if (!WritePngRgba(s, s, icon.data(), path)) {
            std::fprintf(stderr, "cannot write %s\n", path);
            return 1;
        }
    }
    return 0;
}
