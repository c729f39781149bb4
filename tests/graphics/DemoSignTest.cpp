// The stall's sign of the demo market with its idle control, from the
// chapter's data on a headless Ogre: it sways by itself and is tossed by the
// gust while "windy".
#include "DemoDataOgreTest.h"

#include "common/XmlHelpers.h"
#include "graphics/items/SceneItem.h"
#include "graphics/items/SceneItemLoader.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/IdleAnimationControl.h"
#include "graphics/puppet/PuppetAnimWeight.h"
#include "graphics/puppet/PuppetMainAnimation.h"
#include "support/LogCapture.h"

#include <OgreSceneManager.h>

#include <gtest/gtest.h>

#include <memory>

class DemoSignTest : public DemoDataOgreTest
{
protected:
    // The sign was loaded into the base fixture's m_scene, so it is released first, before the
    // base class tears down.
    void TearDown() override
    {
        m_sign.reset();
        DemoDataOgreTest::TearDown();
    }

    cl_LogCapture m_log;
    std::unique_ptr<cl_SceneItem> m_sign;
};

TEST_F(DemoSignTest, TheSignSwaysByItselfAndTheGustJoinsWhileWindy)
{
    pugi::xml_document chapter;
    ASSERT_TRUE(LoadXmlFile(chapter, VREL_SOURCE_DIR "/data/chapters/ch01/ch01.vrd"));
    pugi::xml_node element = chapter.document_element().find_child_by_attribute("item", "assetref", "items_ch01_sign");
    // Load hands back a raw pointer that m_sign takes over; a null result ends the test at the
    // next line.
    m_sign.reset(cl_SceneItemLoader::Load(m_scene, element));
    ASSERT_NE(m_sign, nullptr);
    cl_ControlledPuppet* puppet = m_sign->GetControlledPuppet();
    cl_IdleAnimationControl* idle = m_sign->GetIdleControl();
    ASSERT_NE(idle, nullptr);
    std::set<Ogre::String> states;
    idle->GetSupportedVisualStates(states);
    EXPECT_EQ(states, (std::set<Ogre::String>{"default", "windy"}));
    cl_PuppetAnimWeight* sway = puppet->ResolveAnimPath("sway");
    cl_PuppetAnimWeight* gust = puppet->ResolveAnimPath("gust");
    // A missing main animation has to stop the test here, because the comparisons with
    // GetCurrentAnimation below would also pass with null on both sides.
    ASSERT_TRUE(sway && gust && sway->GetMainAnimation() && gust->GetMainAnimation());

    m_sign->SetActive(true);
    // Five steps of 0.1 s make half a second in which no visual state is set, so the sway has to
    // come from the idle control alone.
    for (int frame = 0; frame < 5; ++frame)
        puppet->Update(0.1f);
    ASSERT_TRUE(idle->IsActive());
    EXPECT_EQ(idle->GetCurrentAnimation(), sway->GetMainAnimation());
    EXPECT_FLOAT_EQ(gust->GetValue(), 0.0f);

    m_sign->SetVisualState("windy");
    puppet->Update(0.1f);
    EXPECT_EQ(idle->GetCurrentAnimation(), gust->GetMainAnimation()) << "in the same update";
    // Ten more steps add 1.0 s, well past the 0.4 s fade, so the gust's weight must stand at its
    // end value and not somewhere on the way.
    for (int frame = 0; frame < 10; ++frame)
        puppet->Update(0.1f);
    EXPECT_FLOAT_EQ(gust->GetValue(), 1.0f) << "faded in over 0.4 s";
    EXPECT_FLOAT_EQ(sway->GetValue(), 1.0f) << "the sway goes on beneath";

    m_sign->SetVisualState("default");
    // Again 1.0 s, now against a fade of 0.6 s, so the gust must be back at exactly 0.
    for (int frame = 0; frame < 10; ++frame)
        puppet->Update(0.1f);
    EXPECT_EQ(idle->GetCurrentAnimation(), sway->GetMainAnimation());
    EXPECT_FLOAT_EQ(gust->GetValue(), 0.0f) << "faded out over 0.6 s";
    EXPECT_EQ(m_log.Complaints(), "");
}
