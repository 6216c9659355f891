/*
 * Fixes the screen size through the engine's start options and checks that a resolution request
 * leaves it alone, while the full-screen flag still follows the request.
 */
#include "support/EngineFixture.h"

#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"

using namespace engine;
using namespace engine::render;

namespace {

class DisplayMode : public testsupport::EngineTest {
protected:
    // Restarts the engine with a fixed virtual display of that size.
    void fixed(int width, int height) {
        // The running engine is released before the next is built, so the two never exist
        // together.
        engine_.reset();
        EngineOptions o;
        o.dataDir = dataDir_;
        o.userDir = userDir_.path();
        o.logToFile = false;
        o.fixedScreenWidth = width;
        o.fixedScreenHeight = height;
        engine_ = std::make_unique<Engine>(o);
    }
};

TEST_F(DisplayMode, AFixedVirtualDisplayKeepsItsSizeWhateverIsAskedFor) {
    fixed(1280, 720);
    Display::setResolution(1920, 1080, false);
    EXPECT_EQ(Display::width(), 1280);
    EXPECT_EQ(Display::height(), 720);
    EXPECT_FALSE(Display::fullScreen()) << "the mode flag is still kept";
    EXPECT_EQ(Display::nativeResolution(), (Resolution{1280, 720, 60}));
    EXPECT_EQ(Display::currentResolution(), (Resolution{1280, 720, 60}));
    // A restart takes the new size, so nothing is left over from the first display.
    fixed(640, 360);
    EXPECT_EQ(Display::width(), 640);
}

} // namespace
