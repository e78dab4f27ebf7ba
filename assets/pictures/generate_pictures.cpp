// Writes the game's eleven pictures into the folder named on the command
// line. The same bytes on every run: no clock, no random source, no files read
// but the system fonts.
#include <cstdio>
#include <cstring>

#include "assets/pictures/bmp_file.h"
#include "assets/pictures/screens.h"
#include "assets/pictures/sprites.h"
#include "game/game_files.h"

namespace {

PixelImage picture;

// false when the picture cannot be drawn
using DrawPicture = bool (*)(PixelImage&);

// Sprites always draw; a screen needs its font.
template <void (*Draw)(PixelImage&)> bool Sprite(PixelImage& image) {
    Draw(image);
    return true;
}

// By PictureId.
const DrawPicture kDrawings[PictureCount] = {
    Sprite<DrawFish>,         Sprite<DrawPlayerShot>, Sprite<DrawKrakenShot>, Sprite<DrawCancer>,
    Sprite<DrawCancerBullet>, Sprite<DrawJellyfish>,  Sprite<DrawKraken>,     Sprite<DrawSeastar>,
    DrawTitleScreen,          DrawGameOverScreen,     DrawCompletedScreen,
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    char path[4096];
    for (int id = 0; id < PictureCount; ++id) {
        const PictureFile& file = kPictureFiles[id];
        int length = std::snprintf(path, sizeof path, "%s/%s", argv[1], file.fileName);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof path) {
            std::fprintf(stderr, "output folder name too long\n");
            return 1;
        }
        if (!kDrawings[id](picture)) {
            std::fprintf(stderr, "cannot draw %s: is the DejaVu Sans font installed?\n",
                         file.fileName);
            return 1;
        }
        if (picture.width != file.width || picture.height != file.height) {
            std::fprintf(stderr, "%s drawn at %d x %d, the game draws it at %d x %d\n",
                         file.fileName, picture.width, picture.height, file.width, file.height);
            return 1;
        }
        if (!WriteBmp24(picture, path)) {
            std::fprintf(stderr, "cannot write %s\n", path);
            return 1;
        }
    }
    return 0;
}
