// The curtain as the window draws it: black, blended over the picture by its opacity.
#include "graphics/Curtain.h"
#include "common/OgreTestFixture.h"
#include "support/ReadBackTarget.h"

#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <memory>

namespace
{
// Draws the curtain's overlay over a plain coloured background and reads the centre pixel back, so
// that the colour on screen tells the opacity. The test calls Update on the curtain itself,
// without a clock. The overlay system must exist before the curtain makes its overlay, and
// TearDown takes things apart in the reverse order.
class CurtainDrawTest : public OgreTestFixture
{
protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        m_sceneManager->addRenderQueueListener(m_overlays.get());
        m_target = std::make_unique<cl_ReadBackTarget>("curtain-draw-target", m_sceneManager->createCamera("curtain"));
        m_target->Viewport()->setBackgroundColour(kPicture);
        m_curtain = std::make_unique<cl_Curtain>();
        m_curtain->CreateOverlay();
    }
    void TearDown() override
    {
        m_curtain.reset();
        m_target.reset();
        // Either can be null when SetUp returned early, since TearDown runs even then.
        if (m_sceneManager && m_overlays)
            m_sceneManager->removeRenderQueueListener(m_overlays.get());
        m_overlays.reset();
        OgreTestFixture::TearDown();
    }

    const Ogre::ColourValue kPicture{0.8f, 0.4f, 0.2f, 1.0f};
    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    std::unique_ptr<cl_ReadBackTarget> m_target;
    std::unique_ptr<cl_Curtain> m_curtain;
};
} // namespace

TEST_F(CurtainDrawTest, TheScreenDarkensByTheCurtainsOpacity)
{
    m_curtain->FadeToBlack(1.0f);
    // The first step covers 0.001 s, then five of 0.1 s: 0.501 of the way to black.
    for (int frame = 0; frame < 6; ++frame)
        m_curtain->Update(0.1f);
    const float alpha = m_curtain->GetAlpha();
    ASSERT_NEAR(alpha, 0.501f, 1e-4f);

    struct st_Case
    {
        const char* what;
        float alpha;
    };
    // The order counts: the first case needs the curtain as the updates left it, and the next two
    // move it.
    for (const st_Case& c : {st_Case{"half way", alpha}, st_Case{"closed", 1.0f}, st_Case{"open", 0.0f}})
    {
        SCOPED_TRACE(c.what);
        if (c.alpha == 1.0f)
            m_curtain->CloseAtOnce();
        if (c.alpha == 0.0f)
            m_curtain->EndFadeAt(false);
        const Ogre::ColourValue got = m_target->DrawCentre();
        // Half way, red should be 0.8 * 0.499 = 0.399. The tolerance is one and a half steps of an
        // 8-bit channel; alpha is not compared.
        const Ogre::ColourValue want = kPicture * (1.0f - c.alpha);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(got[channel], want[channel], 1.5f / 255.0f) << "channel " << channel;
    }
}
