// The curtain as the window draws it: black, blended over the picture by its opacity.
#include "graphics/Curtain.h"
#include "common/OgreTestFixture.h"

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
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
        m_texture = Ogre::TextureManager::getSingleton().createManual(
            "curtain-draw-target", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, kSize, kSize, 0, Ogre::PF_BYTE_RGBA,
            Ogre::TU_RENDERTARGET);
        Ogre::RenderTarget* target = m_texture->getBuffer()->getRenderTarget();
        target->setAutoUpdated(false);
        m_viewport = target->addViewport(m_sceneManager->createCamera("curtain"));
        m_viewport->setBackgroundColour(kPicture);
        m_curtain = std::make_unique<cl_Curtain>();
        m_curtain->CreateOverlay();
    }
    void TearDown() override
    {
        m_curtain.reset();
        if (m_texture)
        {
            m_texture->getBuffer()->getRenderTarget()->removeAllViewports();
            Ogre::TextureManager::getSingleton().remove(m_texture);
        }
        if (m_sceneManager && m_overlays)
            m_sceneManager->removeRenderQueueListener(m_overlays.get());
        m_overlays.reset();
        OgreTestFixture::TearDown();
    }

    Ogre::ColourValue Drawn()
    {
        m_texture->getBuffer()->getRenderTarget()->update();
        std::vector<Ogre::uint8> pixels(kSize * kSize * 4);
        Ogre::PixelBox box(kSize, kSize, 1, Ogre::PF_BYTE_RGBA, pixels.data());
        m_texture->getBuffer()->blitToMemory(box);
        return box.getColourAt(kSize / 2, kSize / 2, 0);
    }

    static constexpr int kSize = 16;
    const Ogre::ColourValue kPicture{0.8f, 0.4f, 0.2f, 1.0f};
    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    std::unique_ptr<cl_Curtain> m_curtain;
    Ogre::TexturePtr m_texture;
    Ogre::Viewport* m_viewport = nullptr;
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
    for (const st_Case& c : {st_Case{"half way", alpha}, st_Case{"closed", 1.0f}, st_Case{"open", 0.0f}})
    {
        SCOPED_TRACE(c.what);
        if (c.alpha == 1.0f)
            m_curtain->CloseAtOnce();
        if (c.alpha == 0.0f)
            m_curtain->EndFadeAt(false);
        const Ogre::ColourValue got = Drawn();
        const Ogre::ColourValue want = kPicture * (1.0f - c.alpha);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(got[channel], want[channel], 1.5f / 255.0f) << "channel " << channel;
    }
}
