// The busy playing screen in plain OpenGL 1.1, as the minimal programs of
// every backend draw it beside the game: the state the game sets, the ring,
// the label, the fish, ten shots and twenty creatures.
#pragma once

#include <cmath>

#include "bench/shell/busy_layout.h"
#include "game/game_files.h"
#include "graphics/lives_label.h"
#include "platform/gl.h"

// Keeps the texture names and ring points of a fixed benchmark scene and draws it with
// immediate-mode calls. SetUpBusyScene must run first, in a current context, because DrawBusyScene
// only reads the struct and relies on the projection, clear colour and alpha test left set there.
// Textured quads go through BusyQuadOf, which turns texturing off again so that the next frame's
// ring points stay plain. Swapping buffers is left to the caller.
struct BusyScene {
    GLuint titleTexture;
    GLuint bulletTexture;
    GLuint fishTexture;
    GLuint labelTexture;
    GLuint kindTextures[4];
    float ringX[360];
    float ringY[360];
};

// The fixed state, the textures (by loadTexture, a program's own loader) and
// the ring's points, in a current 640 x 480 context.
inline void SetUpBusyScene(BusyScene* scene, int width, int height,
                           GLuint (*loadTexture)(const char* file)) {
    // The projection below stays 640 x 480 units, so another window size stretches the scene
    // instead of showing more of it.
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 640.0, 0.0, 480.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glClearColor(0.0f, 0.0f, 0.3f, 1.0f);
    // Texels with alpha of 0.1 or less are dropped, which gives sprites see-through parts without
    // blending.
    glAlphaFunc(GL_GREATER, 0.1f);
    glEnable(GL_ALPHA_TEST);
    scene->titleTexture = loadTexture(kPictureFiles[TitlePicture].fileName);
    scene->bulletTexture = loadTexture(kPictureFiles[BulletPicture].fileName);
    scene->fishTexture = loadTexture(kPictureFiles[FishPicture].fileName);
    scene->labelTexture = loadTexture(kPictureFiles[CancerBulletPicture].fileName); // any small one
    for (int kind = 0; kind < 4; ++kind) {
        scene->kindTextures[kind] = loadTexture(kBusyKindFile[kind]);
    }
    for (int d = 0; d < 360; ++d) {
        const double a = 2.0 * d * 3.14 / 360.0;
        // The inner cast cuts each point to a whole pixel: d = 0 gives (510, 240), d = 90 gives
        // (320, 429).
        scene->ringX[d] = static_cast<float>(static_cast<int>(std::cos(a) * 190.0 + 320.0));
        scene->ringY[d] = static_cast<float>(static_cast<int>(std::sin(a) * 190.0 + 240.0));
    }
}

inline void BusyQuadOf(GLuint texture, int x, int y, int width, int height) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // White keeps the texture's own colours under GL's default modulation; the ring's blue would
    // otherwise tint the quads.
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(static_cast<float>(x), static_cast<float>(y));
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(static_cast<float>(x + width), static_cast<float>(y));
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(static_cast<float>(x + width), static_cast<float>(y + height));
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(static_cast<float>(x), static_cast<float>(y + height));
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

inline void DrawBusyScene(const BusyScene& scene) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_POINTS);
    for (int d = 0; d < 360; ++d) {
        glVertex2f(scene.ringX[d], scene.ringY[d]);
    }
    glEnd();
    BusyQuadOf(scene.labelTexture, kLivesLabelX, kLivesLabelY, kLivesLabelWidth, kLivesLabelHeight);
    // The ring's lowest point is y = 240 - 190 = 50, where this quad's bottom edge lies.
    BusyQuadOf(scene.fishTexture, 319, 50, 64, 32);
    for (int i = 0; i < kBusyShots; ++i) {
        const BusyQuad q = BusyShot(i);
        BusyQuadOf(scene.bulletTexture, q.x, q.y, q.width, q.height);
    }
    for (int i = 0; i < kBusyEnemies; ++i) {
        const BusyQuad q = BusyEnemy(i);
        // The kind must be 0 to 3, in the order of kBusyKindFile.
        BusyQuadOf(scene.kindTextures[q.kind], q.x, q.y, q.width, q.height);
    }
}
