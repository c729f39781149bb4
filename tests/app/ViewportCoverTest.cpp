/*
 * Draws one viewport into a read-back target and samples its centre pixel to check that a covered
 * viewport keeps its last picture, while an uncovered one is cleared on each draw. The fixture
 * registers the cover as a listener on the render target, so it gets its turn whenever Draw
 * updates that target. The test sets the cover state, turns clearing back on in two ways, and
 * changes the background colour each time, so the colour read back tells whether a clear took
 * place.
 */
#include "app/ViewportCover.h"
#include "common/OgreTestFixture.h"
#include "support/ReadBackTarget.h"

#include <OgreCompositionTargetPass.h>
#include <OgreCompositionTechnique.h>
#include <OgreCompositor.h>
#include <OgreCompositorChain.h>
#include <OgreCompositorManager.h>

#include <memory>

namespace
{
class ViewportCoverTest : public OgreTestFixture
{
protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        // A fatal assertion only leaves the function it stands in, so the base SetUp can fail and
        // still return here; m_sceneManager must not be used then.
        if (HasFatalFailure())
            return;
        m_target = std::make_unique<cl_ReadBackTarget>("viewport-cover-target", m_sceneManager->createCamera("cover"));
        m_viewport = m_target->Viewport();
        m_target->Target()->addListener(&m_cover);
    }
    void TearDown() override
    {
        // Null when SetUp stopped early. The chain is looked up by viewport, so it goes before the
        // target that supplied the viewport.
        if (m_target)
            Ogre::CompositorManager::getSingleton().removeCompositorChain(m_viewport);
        m_target.reset();
        Ogre::CompositorManager::getSingleton().removeAll();
        OgreTestFixture::TearDown();
    }

    /** Draws the viewport over the background colour and reads the centre pixel. */
    Ogre::ColourValue Draw(const Ogre::ColourValue& background)
    {
        m_viewport->setBackgroundColour(background);
        return m_target->DrawCentre();
    }

    std::unique_ptr<cl_ReadBackTarget> m_target;
    Ogre::Viewport* m_viewport = nullptr;
    // The target keeps a raw pointer to this listener. Members die in reverse order, so without
    // the reset in TearDown the cover would go before the target.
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
    // The dirty chain compiles again during the next update, which is after SetCovered has
    // returned, so the cover has to hold at draw time.
    Ogre::CompositorManager::getSingleton().getCompositorChain(m_viewport)->_markDirty();
    EXPECT_EQ(Draw(Ogre::ColourValue::Green), Ogre::ColourValue::Red) << "covered: not cleared";
    m_viewport->setClearEveryFrame(true);
    EXPECT_EQ(Draw(Ogre::ColourValue::Blue), Ogre::ColourValue::Red) << "clearing turned on behind its back";

    m_cover.SetCovered(m_viewport, false);
    EXPECT_EQ(Draw(Ogre::ColourValue::Green), Ogre::ColourValue::Green) << "uncovered: cleared again";
    EXPECT_TRUE(m_viewport->getClearEveryFrame());
}
