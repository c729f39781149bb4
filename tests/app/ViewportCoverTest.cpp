#include "app/ViewportCover.h"
#include "common/OgreTestFixture.h"

#include <OgreCamera.h>
#include <OgreCompositionTargetPass.h>
#include <OgreCompositorChain.h>
#include <OgreCompositionTechnique.h>
#include <OgreCompositor.h>
#include <OgreCompositorManager.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <vector>

namespace
{
class ViewportCoverTest : public OgreTestFixture
{
protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_texture = Ogre::TextureManager::getSingleton().createManual(
            "viewport-cover-target", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, kSize, kSize, 0, Ogre::PF_BYTE_RGBA,
            Ogre::TU_RENDERTARGET);
        m_target = m_texture->getBuffer()->getRenderTarget();
        m_target->setAutoUpdated(false);
        m_viewport = m_target->addViewport(m_sceneManager->createCamera("cover"));
        m_target->addListener(&m_cover);
    }
    void TearDown() override
    {
        if (m_target)
        {
            Ogre::CompositorManager::getSingleton().removeCompositorChain(m_viewport);
            m_target->removeAllListeners();
            m_target->removeAllViewports();
        }
        if (m_texture)
            Ogre::TextureManager::getSingleton().remove(m_texture);
        Ogre::CompositorManager::getSingleton().removeAll();
        OgreTestFixture::TearDown();
    }

    /** Draws the viewport over the background colour and reads the centre pixel. */
    Ogre::ColourValue Draw(const Ogre::ColourValue& background)
    {
        m_viewport->setBackgroundColour(background);
        m_target->update();
        std::vector<Ogre::uint8> pixels(kSize * kSize * 4);
        Ogre::PixelBox box(kSize, kSize, 1, Ogre::PF_BYTE_RGBA, pixels.data());
        m_texture->getBuffer()->blitToMemory(box);
        return box.getColourAt(kSize / 2, kSize / 2, 0);
    }

    static constexpr int kSize = 16;
    Ogre::TexturePtr m_texture;
    Ogre::RenderTarget* m_target = nullptr;
    Ogre::Viewport* m_viewport = nullptr;
    cl_ViewportCover m_cover;
};
} // namespace

TEST_F(ViewportCoverTest, ACoveredViewportKeepsItsLastPictureUntilUncovered)
{
    // A compositor chain whose compositor is off turns clearing back on at every compile,
    // as the location's chain does on each scene load.
    Ogre::CompositorPtr compositor = Ogre::CompositorManager::getSingleton().create("viewport-cover", Ogre::RGN_DEFAULT);
    compositor->createTechnique()->getOutputTargetPass()->setInputMode(Ogre::CompositionTargetPass::IM_PREVIOUS);
    ASSERT_NE(Ogre::CompositorManager::getSingleton().addCompositor(m_viewport, "viewport-cover"), nullptr);

    m_cover.SetCovered(m_viewport, false);
    EXPECT_EQ(Draw(Ogre::ColourValue::Red), Ogre::ColourValue::Red);

    m_cover.SetCovered(m_viewport, true);
    Ogre::CompositorManager::getSingleton().getCompositorChain(m_viewport)->_markDirty();
    EXPECT_EQ(Draw(Ogre::ColourValue::Green), Ogre::ColourValue::Red) << "covered: not cleared";
    m_viewport->setClearEveryFrame(true);
    EXPECT_EQ(Draw(Ogre::ColourValue::Blue), Ogre::ColourValue::Red) << "clearing turned on behind its back";

    m_cover.SetCovered(m_viewport, false);
    EXPECT_EQ(Draw(Ogre::ColourValue::Green), Ogre::ColourValue::Green) << "uncovered: cleared again";
    EXPECT_TRUE(m_viewport->getClearEveryFrame());
}
