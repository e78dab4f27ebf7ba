#include "graphics/lives_label.h"

#include "platform/gl.h"

#include <cstdio>

#include "game/game_world.h"
#include "graphics/frame_art.h"
#include "graphics/scene.h"
#include "graphics/text_block.h"
#include "platform/canvas.h"

namespace {

constexpr RgbaColor kLabelBackground{0, 0, 64, 255}; // opaque: the label is a box
constexpr std::uint32_t kLabelTextColor = 0xFFFF00;  // lands in the texture as yellow
constexpr int kLabelFontHeight = 16;

// The name of another picture's texture is never deleted, even when the
// label's name is left over from an earlier rendering context.
bool NameOfAnotherPicture(std::uint32_t name) {
    if (name == frameArt.titleTexture || name == frameArt.gameOverTexture ||
        name == frameArt.completedTexture) {
        return true;
    }
    for (std::uint32_t sprite : frameArt.spriteTextures) {
        if (name == sprite) {
            return true;
        }
    }
    return false;
}

void DeletePreviousLabelTexture() {
    const GLuint name = frameArt.livesTexture;
    if (name != 0 && !NameOfAnotherPicture(name) && glIsTexture(name)) {
        glDeleteTextures(1, &name);
    }
    frameArt.livesTexture = 0;
}

} // namespace

void DrawLivesLabel(bool createTexture) {
    ImageSurface& surface = frameArt.livesSurface;
    if (gameWorld.lives < 1 || surface.memoryDC == nullptr) {
        return;
    }
    char text[24];
    std::snprintf(text, sizeof text, "Lives: %d", static_cast<int>(gameWorld.lives));

    surface.Fill(kLabelBackground);

    // One font for the surface's life: finding and opening a face costs far
    // more than the label, and a lost life must not allocate.
    if (surface.font == nullptr) {
        surface.font = CanvasCreateFont(kLabelFontHeight, 0, "Arial");
        CanvasSelectFont(surface.memoryDC, surface.font);
    }
    CanvasSetTextColor(surface.memoryDC, kLabelTextColor);
    surface.RenderText(TextBlock{text});
    // The label's texture is about to show another text under the same name.
    ForgetDrawnFrame();

    if (createTexture) {
        DeletePreviousLabelTexture();
        surface.CreateTexture(&frameArt.livesTexture);
    } else {
        // The texture keeps its size and format, so its storage is refilled
        // in place rather than made anew.
        glBindTexture(GL_TEXTURE_2D, frameArt.livesTexture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, surface.width, surface.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, surface.pixels);
    }
}

void SetGlClearColor() {
    glClearColor(0.0f, 0.0f, 0.3f, 1.0f);
}
