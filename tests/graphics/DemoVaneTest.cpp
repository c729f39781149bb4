// The weather vane of the demo market with its auto-animation graph, from
// the chapter's data on a headless Ogre: it wavers in the calm, swings round
// in a gust and turns back to the calm.
#include "DemoDataOgreTest.h"

#include "common/XmlHelpers.h"
#include "graphics/items/SceneItem.h"
#include "graphics/items/SceneItemLoader.h"
#include "graphics/puppet/AutoAnimationControl.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "support/LogCapture.h"

#include <OgreSceneManager.h>

#include <gtest/gtest.h>

#include <memory>

class DemoVaneTest : public DemoDataOgreTest
{
protected:
    void TearDown() override
    {
        m_vane.reset();
        DemoDataOgreTest::TearDown();
    }

    cl_LogCapture m_log;
    std::unique_ptr<cl_SceneItem> m_vane;
};

TEST_F(DemoVaneTest, TheGraphGoesFromTheCalmThroughAGustAndBackToTheCalm)
{
    pugi::xml_document chapter;
    ASSERT_TRUE(LoadXmlFile(chapter, VREL_SOURCE_DIR "/data/chapters/ch01/ch01.vrd"));
    pugi::xml_node element = chapter.document_element().find_child_by_attribute("item", "assetref", "items_ch01_vane");
    m_vane.reset(cl_SceneItemLoader::Load(m_scene, element));
    ASSERT_NE(m_vane, nullptr);
    auto* wind = dynamic_cast<cl_AutoAnimationControl*>(m_vane->GetControlledPuppet()->GetControl("wind"));
    ASSERT_NE(wind, nullptr);

    m_vane->SetActive(true);
    // The groups in the order the vane passed through them; each draw in the calm is a coin's
    // toss between staying and the gust, so a few hundred frames see the whole round.
    std::vector<std::string> groups;
    for (int frame = 0; frame < 5000 && groups.size() < 4; ++frame)
    {
        m_vane->GetControlledPuppet()->Update(0.1f);
        if (wind->IsActive() && (groups.empty() || groups.back() != wind->GetCurrentGroup()))
            groups.push_back(wind->GetCurrentGroup());
    }
    EXPECT_EQ(groups, (std::vector<std::string>{"calm", "gust", "back", "calm"}));
    EXPECT_EQ(m_log.Complaints(), "");
}
