// What start-up uploads for each of the game's own pictures, texel for
// texel: the way pictures are decoded, keyed and kept may change, what the
// textures hold may not.
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

#include "game/game_files.h"
#include "game/game_world.h"
#include "graphics/frame_art.h"
#include "platform/gl.h"
#include "platform/testing/gl_offscreen.h"
#include "shell/init_game.h"
#include "sound/sound_effects.h"

namespace {

struct Texels {
    int width = 0;
    int height = 0;
    std::uint64_t digest = 0;
};

Texels ReadTexture(std::uint32_t name) {
    Texels t;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &t.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &t.height);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(t.width * t.height * 4));
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::uint64_t digest = 14695981039346656037ull;
    for (std::uint8_t b : bytes) {
        digest = (digest ^ b) * 1099511628211ull;
    }
    t.digest = digest;
    return t;
}

// The texels of the game's own pictures as the build draws them, by
// PictureId: size of the texture and a digest of its bytes.
struct Expected {
    int width;
    int height;
    std::uint64_t digest;
};
// Taken from the textures of the game as it stood before picture memory was
// given back after the upload.
const Expected kExpected[PictureCount] = {
    {64, 32, 0xcebe1c0a9faed397u},   {64, 32, 0x17ed2b7b3aecaeceu},
    {64, 32, 0xae600c002c8aacc3u},   {128, 64, 0x5200d1e30c41cb09u},
    {32, 32, 0x3204c1f232a2ab2u},    {64, 128, 0xc4bc77605102fb8du},
    {128, 128, 0xa5116e1b05287d94u}, {64, 64, 0xa8583f33540ff2fu},
    {512, 512, 0x206e5c66555b6088u}, {512, 512, 0x6b3d51edbc26d92eu},
    {512, 512, 0xdb773ec107258d2bu},
};

TEST(UploadedTexels, EveryPictureIsUploadedAsTheGameAlwaysDrewIt) {
    char old[4096] = {};
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(GYRE_DATA_DIR), 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(OpenOffscreenGlContext(640, 480));
    KeyTable keys{};
    ASSERT_TRUE(InitGame(&keys, 1));
    // Start-up makes the title's texture; the frame after the first makes
    // the rest.
    EXPECT_NE(frameArt.titleTexture, 0u);
    EXPECT_EQ(frameArt.gameOverTexture, 0u);
    UploadDueTextures();
    const std::uint32_t textures[PictureCount] = {
        frameArt.spriteTextures[FishSprite],
        frameArt.spriteTextures[BulletSprite],
        frameArt.spriteTextures[EnemyBulletSprite],
        frameArt.spriteTextures[CancerSprite],
        frameArt.spriteTextures[CancerBulletSprite],
        frameArt.spriteTextures[JellyfishSprite],
        frameArt.spriteTextures[KrakenSprite],
        frameArt.spriteTextures[SeastarSprite],
        frameArt.titleTexture,
        frameArt.gameOverTexture,
        frameArt.completedTexture,
    };
    for (int id = 0; id < PictureCount; ++id) {
        const Texels t = ReadTexture(textures[id]);
        EXPECT_EQ(t.width, kExpected[id].width) << kPictureFiles[id].fileName;
        EXPECT_EQ(t.height, kExpected[id].height) << kPictureFiles[id].fileName;
        EXPECT_EQ(t.digest, kExpected[id].digest)
            << kPictureFiles[id].fileName << ": {" << t.width << ", " << t.height << ", 0x"
            << std::hex << t.digest << "u},";
    }
    // Their memory went back once the textures held them; the label keeps its.
    for (const ImageSurface* surface : kPictureSurfaces) {
        EXPECT_EQ(surface->pixels, nullptr);
        EXPECT_EQ(surface->memoryDC, nullptr);
    }
    EXPECT_NE(frameArt.livesSurface.pixels, nullptr);
    frameArt.livesSurface.Release();
    CloseSoundEffects();
    CloseOffscreenGlContext();
    ASSERT_EQ(chdir(old), 0);
}

} // namespace
