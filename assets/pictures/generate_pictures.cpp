// Writes the game's eleven pictures into the folder named on the command
// line. The same bytes on every run: no clock, no random source, no files read
// but the system fonts.
#include <cstdio>
#include <cstring>

#include "assets/pictures/bmp_file.h"
#include "assets/pictures/screens.h"
#include "assets/pictures/sprites.h"

namespace {

PixelImage picture;

struct PictureJob {
    const char* fileName;
    bool (*draw)(PixelImage&); // false when the picture cannot be drawn
};

// Sprites always draw; a screen needs its font.
template <void (*Draw)(PixelImage&)> bool Sprite(PixelImage& image) {
    Draw(image);
    return true;
}

const PictureJob kJobs[] = {
    {"fish.bmp", Sprite<DrawFish>},
    {"bullet.bmp", Sprite<DrawPlayerShot>},
    {"enemy_bullet.bmp", Sprite<DrawKrakenShot>},
    {"enemy_cancer.bmp", Sprite<DrawCrab>},
    {"enemy_cancerbullet.bmp", Sprite<DrawCrabBubble>},
    {"enemy_jellyfish.bmp", Sprite<DrawJellyfish>},
    {"enemy_kraken.bmp", Sprite<DrawKraken>},
    {"enemy_seastar.bmp", Sprite<DrawSeastar>},
    {"titlescreen.bmp", DrawTitleScreen},
    {"gameover.bmp", DrawGameOverScreen},
    {"gamecompleted.bmp", DrawCompletedScreen},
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
        if (!job.draw(picture)) {
            std::fprintf(stderr, "cannot draw %s: is the DejaVu Sans font installed?\n",
                         job.fileName);
            return 1;
        }
        if (!WriteBmp24(picture, path)) {
            std::fprintf(stderr, "cannot write %s\n", path);
            return 1;
        }
    }
    return 0;
}
