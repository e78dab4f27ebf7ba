#include "shell/init_game.h"

#include <cctype>
#include <cstdio>

#include "game/orbit.h"
#include "graphics/frame_art.h"
#include "graphics/lives_label.h"
#include "graphics/scene.h"
#include "platform/picture.h"
#include "shell/gl_window.h"
#include "sound/sound_effects.h"

ImageSurface* const kPictureSurfaces[PictureCount] = {
    &frameArt.spriteSurfaces[FishSprite],
    &frameArt.spriteSurfaces[BulletSprite],
    &frameArt.spriteSurfaces[EnemyBulletSprite],
    &frameArt.spriteSurfaces[CancerSprite],
    &frameArt.spriteSurfaces[CancerBulletSprite],
    &frameArt.spriteSurfaces[JellyfishSprite],
    &frameArt.spriteSurfaces[KrakenSprite],
    &frameArt.spriteSurfaces[SeastarSprite],
    &frameArt.titleSurface,
    &frameArt.gameOverSurface,
    &frameArt.completedSurface,
};

namespace {

// A start that cannot go on says which file stopped it and why, in the
// error box and on stderr, where the line stays when no box can be shown.
void ReportStartFailure(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    ShowErrorMessage(text);
}

bool StartFailed(const char* text) {
    texturesDue = false;
    for (ImageSurface* surface : kPictureSurfaces) {
        surface->Release();
    }
    frameArt.livesSurface.Release();
    ReportStartFailure(text);
    return false;
}

// The rules' keys and the playfield's GL state; what the previous window
// left is let go.
bool PrepareStart(const StartUp& startUp) {
    gameReady = false;
    texturesDue = false;
    gameWorld.keys = startUp.keys;

    // The modelview matrix is the identity, as the window's resize left it.
    SetUpPlayfieldState();

    // The previous window's surfaces are not needed again.
    for (ImageSurface* surface : kPictureSurfaces) {
        surface->Release();
    }
    frameArt.livesSurface.Release();
    // Its name belonged to the previous context; deleting it in this one
    // could take a texture made here.
    frameArt.livesTexture = 0;
    return true;
}

// The eleven pictures into their surfaces, and the lives label's blank one.
bool LoadPictures(const StartUp&) {
    const ColorKey black{0, 0, 0};
    for (int picture = 0; picture < PictureCount; ++picture) {
        const char* fileName = kPictureFiles[picture].fileName;
        PictureFailure failure = PictureFailure::None;
        if (!kPictureSurfaces[picture]->LoadFromFile(fileName, black, &failure)) {
            // What kind of refusal, then on a line of its own what the check
            // that refused found, for the player and for whoever mends it.
            char text[512];
            const char* words = PictureRefusalWords();
            const int length =
                std::snprintf(text, sizeof text, "Cannot load the picture \"%s\": %s.", fileName,
                              PictureFailureText(failure));
            if (words[0] != '\0' && length > 0 && static_cast<std::size_t>(length) < sizeof text) {
                std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length),
                              "\n%c%s.", std::toupper(static_cast<unsigned char>(words[0])),
                              words + 1);
            }
            return StartFailed(text);
        }
    }
    if (!frameArt.livesSurface.CreateBlank()) {
        return StartFailed("Cannot make the lives label: too large for the memory left.");
    }
    return true;
}

// The first frame shows the title alone: its texture is made now, the
// others once that frame is on screen (UploadDueTextures), from pictures
// already read and checked here, so a bad one is still told before play.
bool UploadTextures(const StartUp&) {
    frameArt.titleSurface.CreateTexture(&frameArt.titleTexture);
    frameArt.titleSurface.Release();
    texturesDue = true;
    return true;
}

// The sounds open once the first frame is on screen (RunFrame): no sound
// can start before a frame has been drawn. A sound that cannot be opened only
// silences its effect.
bool OpenSoundsLater(const StartUp&) {
    OpenSoundEffectsLater();
    return true;
}

bool EnterTitleScreen(const StartUp& startUp) {
    BuildOrbitTable();
    gameWorld.random.Seed(startUp.seed);
    gameWorld.spaceLatch = 0;
    gameWorld.state = TitleScreen;
    gameReady = true;
    firstFramePending = true;
    return true;
}

} // namespace

bool gameReady = false;
bool firstFramePending = false;
bool texturesDue = false;

void UploadDueTextures() {
    if (!texturesDue) {
        return;
    }
    texturesDue = false;
    frameArt.gameOverSurface.CreateTexture(&frameArt.gameOverTexture);
    frameArt.completedSurface.CreateTexture(&frameArt.completedTexture);
    for (int sprite = 0; sprite < SpriteCount; ++sprite) {
        frameArt.spriteSurfaces[sprite].CreateTexture(&frameArt.spriteTextures[sprite]);
    }
    // The textures hold the pictures now, and nothing reads their pixels
    // again (a new window loads them anew); the lives label keeps its
    // surface, which it redraws.
    for (ImageSurface* surface : kPictureSurfaces) {
        surface->Release();
    }
}

const StartUpStage kStartUpStages[] = {
    {"gl_state", PrepareStart},         {"pictures", LoadPictures},
    {"texture_upload", UploadTextures}, {"audio_later", OpenSoundsLater},
    {"title_screen", EnterTitleScreen},
};
const int kStartUpStageCount = sizeof kStartUpStages / sizeof kStartUpStages[0];

bool InitGame(KeyTable* keys, std::uint32_t seed) {
    const StartUp startUp{keys, seed};
    for (int i = 0; i < kStartUpStageCount; ++i) {
        if (!kStartUpStages[i].run(startUp)) {
            return false;
        }
    }
    return true;
}
