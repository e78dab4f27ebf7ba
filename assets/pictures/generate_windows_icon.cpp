// Writes the Windows program's icon: the fish at each side named on the
// command line, all in one .ico file.
//   gyre_windows_icon FILE SIDE...
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "assets/pictures/ico_file.h"
#include "assets/pictures/icon_art.h"

int main(int argc, char** argv) {
    const int sides = argc - 2;
    if (sides < 1 || sides > kMaxIcoImages) {
        std::fprintf(stderr, "usage: %s FILE SIDE... (1 to %d sides)\n", argv[0], kMaxIcoImages);
        return 2;
    }
    // Every picture is drawn before any is pointed at, so none moves.
    std::vector<std::vector<std::uint8_t>> pictures;
    std::vector<int> sideList;
    for (int i = 0; i < sides; ++i) {
        char* end = nullptr;
        const long side = std::strtol(argv[i + 2], &end, 10);
        if (*end != '\0' || side < 1 || side > kMaxIcoSide || side > kMaxIconSide) {
            std::fprintf(stderr, "not an icon side from 1 to %d: %s\n", kMaxIcoSide, argv[i + 2]);
            return 2;
        }
        sideList.push_back(static_cast<int>(side));
        pictures.push_back(DrawFishIcon(sideList.back()));
    }
    std::vector<IcoImage> images;
    for (int i = 0; i < sides; ++i) {
        const auto at = static_cast<std::size_t>(i);
        images.push_back(IcoImage{sideList[at], pictures[at].data()});
    }
    if (!WriteIco(images.data(), sides, argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
