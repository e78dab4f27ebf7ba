// Writes the game's eleven pictures into the folder named on the command
// line. The same bytes on every run: no clock, no random source, no files read
// but the system fonts.
#include <cstdio>
#include <cstring>

#include "assets/pictures/bmp_file.h"
#include "assets/pictures/sprites.h"

namespace {

PixelImage picture;

struct PictureJob {
    const char* fileName;
    void (*draw)(PixelImage&);
};

const PictureJob kJobs[] = {
    {"fish.bmp", DrawFish},
    {"bullet.bmp", DrawPlayerShot},
    {"enemy_bullet.bmp", DrawKrakenShot},
    {"enemy_cancer.bmp", DrawCrab},
    {"enemy_cancerbullet.bmp", DrawCrabBubble},
    {"enemy_jellyfish.bmp", DrawJellyfish},
    {"enemy_kraken.bmp", DrawKraken},
    {"enemy_seastar.bmp", DrawSeastar},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    char path[4096];
    for (const PictureJob& job : kJobs) {
        int length = std::snprintf(path, sizeof path, "%s/%s", argv[1], job.fileName);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof path) {
            std::fprintf(stderr, "output folder name too long\n");
            return 1;
        }
        job.draw(picture);
        if (!WriteBmp24(picture, path)) {
            std::fprintf(stderr, "cannot write %s\n", path);
            return 1;
        }
    }
    return 0;
}
