// The demo market's chest from the chapter's data on a headless Ogre: one
// crate whose lid is a bone. Its special control swings the lid for an item
// action, and its idle holds the lid shut, or open in "open".
#include "DemoDataOgreTest.h"

#include "common/XmlHelpers.h"
#include "graphics/items/SceneItem.h"
#include "graphics/items/SceneItemLoader.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/Puppet.h"
#include "graphics/puppet/SpecialAnimationControl.h"
#include "support/LogCapture.h"
#include "support/RecordingInitiator.h"

#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSkeletonInstance.h>

#include <gtest/gtest.h>

#include <memory>

class DemoChestTest : public DemoDataOgreTest
{
protected:
    void SetUp() override
    {
        DemoDataOgreTest::SetUp();
        ASSERT_TRUE(LoadXmlFile(m_chapter, VREL_SOURCE_DIR "/data/chapters/ch01/ch01.vrd"));
        pugi::xml_node element =
            m_chapter.document_element().find_child_by_attribute("item", "assetref", "items_ch01_chest");
        m_chest.reset(cl_SceneItemLoader::Load(m_scene, element));
        ASSERT_NE(m_chest, nullptr);
        ASSERT_NE(m_chest->GetPuppet()->GetSkeleton(), nullptr);
        m_lid = m_chest->GetPuppet()->GetSkeleton()->getBone("lid");
        m_shut = m_lid->getInitialOrientation();
    }
    void TearDown() override
    {
        m_chest.reset();
        DemoDataOgreTest::TearDown();
    }

    /** One frame; the bones take the states' pose (Ogre poses a skeleton once a rendered frame). */
    void Frame(float seconds = 0.1f)
    {
        m_chest->GetControlledPuppet()->Update(seconds);
        cl_Puppet* puppet = m_chest->GetPuppet();
        puppet->GetSkeleton()->setAnimationState(*puppet->GetFirstSubMeshEntity()->getAllAnimationStates());
    }

    /** How far the lid stands open from its rest, in degrees. */
    float LidAngle() const
    {
        Ogre::Radian angle;
        Ogre::Vector3 axis;
        (m_shut.Inverse() * m_lid->getOrientation()).ToAngleAxis(angle, axis);
        return angle.valueDegrees();
    }

    cl_LogCapture m_log;
    pugi::xml_document m_chapter;
    std::unique_ptr<cl_SceneItem> m_chest;
    Ogre::Bone* m_lid = nullptr;
    Ogre::Quaternion m_shut;
};

TEST_F(DemoChestTest, PlayItemAnimationOnTheChestSwingsTheLidAndSaysDoneAtTheClipsEnd)
{
    m_chest->SetActive(true);
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    EXPECT_LT(LidAngle(), 0.5f) << "at rest the lid is shut";

    // As sequences_ch01_chest_unlock does it: into "open", then the swing.
    m_chest->SetVisualState("open");
    cl_RecordingInitiator initiator;
    m_chest->PerformAnimation("open", &initiator);
    Frame();
    EXPECT_EQ(initiator.calls, std::vector<std::string>{"started"});
    EXPECT_LT(LidAngle(), 25.0f) << "the swing starts from the shut lid";
    float seconds = 0.1f;
    float widest = 0.0f;
    for (; seconds < 3.0f && initiator.calls.size() < 2; seconds += 0.1f)
    {
        Frame();
        if (seconds > 0.45f && seconds < 0.55f)
        {
            EXPECT_GT(LidAngle(), 40.0f) << "half-way the lid is well up";
        }
        widest = std::max(widest, LidAngle());
    }
    EXPECT_EQ(initiator.calls, (std::vector<std::string>{"started", "done 0"}));
    EXPECT_NEAR(seconds, 1.0f, 0.25f) << "done at the clip's end";
    EXPECT_NEAR(widest, 105.0f, 1.0f);

    // The "open" state's idle holds the clip's last frame.
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    EXPECT_FALSE(m_chest->GetSpecialControl()->IsActive());
    EXPECT_NEAR(LidAngle(), 105.0f, 1.0f) << "the lid stays open";

    m_chest->SetVisualState("default");
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    EXPECT_LT(LidAngle(), 0.5f) << "shut again";
    EXPECT_EQ(m_log.Complaints(), "");
}
