#include "shell/init_game.h"

#include <cstdlib>

#include "game/orbit.h"
#include "graphics/lives_label.h"
#include "graphics/scene.h"
#include "sound/sound_effects.h"

const PictureAsset kPictureAssets[kPictureCount] = {
    {"fish.bmp", &gameWorld.spriteSurfaces[FishSprite]},
    {"bullet.bmp", &gameWorld.spriteSurfaces[BulletSprite]},
    {"enemy_bullet.bmp", &gameWorld.spriteSurfaces[EnemyBulletSprite]},
    {"enemy_cancer.bmp", &gameWorld.spriteSurfaces[CancerSprite]},
    {"enemy_cancerbullet.bmp", &gameWorld.spriteSurfaces[CancerBulletSprite]},
    {"enemy_jellyfish.bmp", &gameWorld.spriteSurfaces[JellyfishSprite]},
    {"enemy_kraken.bmp", &gameWorld.spriteSurfaces[KrakenSprite]},
    {"enemy_seastar.bmp", &gameWorld.spriteSurfaces[SeastarSprite]},
    {"titlescreen.bmp", &gameWorld.titleSurface},
    {"gameover.bmp", &gameWorld.gameOverSurface},
    {"gamecompleted.bmp", &gameWorld.completedSurface},
};

bool InitGame(KeyTable* keys, std::uint32_t seed) {
    gameWorld.keys = keys;

    // The modelview matrix is the identity, as the window's resize left it.
    SetUpPlayfieldState();

    // The previous window's surfaces are not needed again.
    for (const PictureAsset& asset : kPictureAssets) {
        asset.surface->Release();
    }
    gameWorld.livesSurface.Release();
    // Its name belonged to the previous context; deleting it in this one
    // could take a texture made here.
    gameWorld.livesTexture = 0;

    const ColorKey black{0, 0, 0};
    for (const PictureAsset& asset : kPictureAssets) {
        if (!asset.surface->LoadFromFile(asset.fileName, black)) {
            return false;
        }
    }
    if (!gameWorld.livesSurface.CreateBlank()) {
        return false;
    }

    gameWorld.titleSurface.CreateTexture(&gameWorld.titleTexture);
    gameWorld.gameOverSurface.CreateTexture(&gameWorld.gameOverTexture);
    gameWorld.completedSurface.CreateTexture(&gameWorld.completedTexture);
    for (int sprite = 0; sprite < SpriteCount; ++sprite) {
        gameWorld.spriteSurfaces[sprite].CreateTexture(&gameWorld.spriteTextures[sprite]);
    }

    OpenSoundEffects();
    BuildOrbitTable();
    std::srand(seed);
    gameWorld.spaceLatch = 0;
    gameWorld.state = TitleScreen;
    return true;
}
