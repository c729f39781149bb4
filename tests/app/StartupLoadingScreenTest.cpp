// The application's start in this process on a private X server: the window
// as the game loading screen last drew it, at the end of the last resource
// group, shows the white bar from 0.1 to 0.9 of the width between 0.9 and
// 0.95 of the height on black.
#include <gtest/gtest.h>
// After the test framework: Xlib, which the display helper includes, defines None and Bool as macros.
#include "app/VrelApp.h"
#include "support/InProcessGameTest.h"

#include <OgreRenderTarget.h>
#include <OgreRenderTargetListener.h>
#include <OgreRenderWindow.h>

#include <vector>

namespace
{
/** Keeps what the window showed after each of its updates. */
class cl_LastFrame : public Ogre::RenderTargetListener
{
public:
    void postRenderTargetUpdate(const Ogre::RenderTargetEvent& event) override
    {
        Ogre::RenderTarget* target = event.source;
        width = target->getWidth();
        height = target->getHeight();
        pixels.assign(size_t(width) * height * 4, 0);
        Ogre::PixelBox box(width, height, 1, Ogre::PF_BYTE_RGBA, pixels.data());
        target->copyContentsToMemory(box, box, Ogre::RenderTarget::FB_BACK);
        ++updates;
    }
    const Ogre::uint8* At(float x, float y) const
    {
        return &pixels[(size_t(y * height) * width + size_t(x * width)) * 4];
    }

    std::vector<Ogre::uint8> pixels;
    unsigned int width = 0;
    unsigned int height = 0;
    int updates = 0;
};

/** Watches the window while the resources load, then quits after the first frame. */
class cl_WatchedStartApp : public VrelApp
{
public:
    void LoadResources() override
    {
        GetWindow()->addListener(&m_frame);
        VrelApp::LoadResources();
        GetWindow()->removeListener(&m_frame);
    }
    bool frameEnded(const Ogre::FrameEvent& event) override
    {
        const bool result = VrelApp::frameEnded(event);
        RequestQuit();
        return result;
    }

    cl_LastFrame m_frame;
};

class StartupLoadingScreenTest : public cl_InProcessGameTest
{
};
} // namespace

TEST_F(StartupLoadingScreenTest, TheBarSpansEightTenthsOfTheWidthAtTheEndOfTheLastGroup)
{
    cl_LastFrame frame;
    {
        cl_WatchedStartApp app;
        ASSERT_TRUE(app.Run()) << ReadWholeFile(UserFile("quab.log"));
        frame = app.m_frame;
    }
    ASSERT_GT(frame.updates, 1) << "the screen is redrawn while the groups load, not only at its start";
    ASSERT_GT(frame.width, 0u);
    auto white = [](const Ogre::uint8* p) { return p[0] > 240 && p[1] > 240 && p[2] > 240; };
    auto black = [](const Ogre::uint8* p) { return p[0] < 16 && p[1] < 16 && p[2] < 16; };
    for (float x : {0.105f, 0.3f, 0.5f, 0.7f, 0.895f})
    {
        EXPECT_TRUE(white(frame.At(x, 0.925f))) << "bar at x " << x;
        EXPECT_TRUE(black(frame.At(x, 0.88f))) << "above the bar at x " << x;
        EXPECT_TRUE(black(frame.At(x, 0.97f))) << "below the bar at x " << x;
    }
    for (float x : {0.09f, 0.91f})
        EXPECT_TRUE(black(frame.At(x, 0.925f))) << "beside the bar at x " << x;
}
