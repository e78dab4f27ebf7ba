// Every logic test runs with a current GL context, so that the GL calls of
// resizing, start-up and drawing land somewhere that can be read back, and
// with an audio driver that needs no device.
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/testing/gl_offscreen.h"
#include "sound/sound_effects.h"

namespace {

class ShellEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
#ifndef _WIN32
        setenv("SDL_AUDIODRIVER", "dummy", 1);
#endif
        ASSERT_TRUE(OpenOffscreenGlContext(640, 480));
    }
    void TearDown() override {
        CloseSoundEffects();
        CloseOffscreenGlContext();
    }
};

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ShellEnvironment);

} // namespace
