// The demo's figure and the stall's sign, made by vrel_makemesh, as puppets
// on a headless Ogre: the bones and animations that later work names, the
// linked talk, the face's poses, root motion of the walk, and the sign's sway.
#include "DemoDataOgreTest.h"

#include "graphics/puppet/Puppet.h"
#include "graphics/puppet/PuppetAnimWeight.h"
#include "graphics/puppet/PuppetMainAnimation.h"
#include "graphics/puppet/PuppetPose.h"
#include "support/LogCapture.h"

#include "common/XmlHelpers.h"

#include <OgreAnimationState.h>
#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>
#include <OgreSubEntity.h>

#include <gtest/gtest.h>

#include <memory>

// Loads puppets from XML into the headless scene and checks the bones, animations, poses and
// movement they come with. Load builds the one puppet the fixture owns; the tests then set
// weights, call Update to advance time, and read the scene node, the bones or the skinned
// vertices. Bones and vertices don't follow Update by themselves: the tests apply the animation
// states or run the entity's animation first, since no frame is rendered.
class DemoFigureTest : public DemoDataOgreTest
{
protected:
    void TearDown() override
    {
        // The puppet goes before the base class destroys the scene manager it was built on.
        m_puppet.reset();
        DemoDataOgreTest::TearDown();
    }

    cl_Puppet& Load(const pugi::xml_node description)
    {
        // A second Load frees the earlier puppet, so references and bone pointers taken from it
        // are dead from then on.
        m_puppet = std::make_unique<cl_Puppet>(m_scene);
        m_puppet->SetName("figure");
        m_scene->getSceneNode("_game")->addChild(m_puppet->GetSceneNode());
        // A failed load is only recorded; the puppet is returned all the same.
        EXPECT_TRUE(m_puppet->FromXml(description));
        return *m_puppet;
    }

    cl_LogCapture m_log;
    std::unique_ptr<cl_Puppet> m_puppet;
};

TEST_F(DemoFigureTest, TheFigureHasItsBonesAnimationsAndPosesAndLoadsWithoutAComplaint)
{
    pugi::xml_document document;
    ASSERT_TRUE(LoadXmlFile(document, VREL_TEST_DATA "/figure_puppet.xml"));
    cl_Puppet& figure = Load(document.document_element());
    EXPECT_EQ(m_log.Complaints(), "");
    Ogre::SkeletonInstance* skeleton = figure.GetSkeleton();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->getNumBones(), 20u);
    for (const char* bone : {"pelvis", "motion", "spine", "chest", "neck", "head", "eye_l", "eye_r", "arm_l",
                             "forearm_l", "hand_l", "arm_r", "forearm_r", "hand_r", "thigh_l", "shin_l", "foot_l",
                             "thigh_r", "shin_r", "foot_r"})
        EXPECT_TRUE(skeleton->hasBone(bone)) << bone;
    EXPECT_EQ(figure.GetRootMotionBone(), skeleton->getBone("motion")->getHandle());
    // The head looks along its -z and the eyes along their +x: both forward, the figure's +z.
    EXPECT_TRUE((skeleton->getBone("head")->_getDerivedOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z)
                    .positionEquals(Ogre::Vector3::UNIT_Z, 1e-4f));
    EXPECT_TRUE((skeleton->getBone("eye_l")->_getDerivedOrientation() * Ogre::Vector3::UNIT_X)
                    .positionEquals(Ogre::Vector3::UNIT_Z, 1e-4f));
    for (const char* animation : {"straight_fast", "left", "right", "run", "idle", "idle_look", "turn_left",
                                  "turn_right", "turn_back", "stand_shift", "start_left", "start_right",
                                  "start_straight", "start_back", "talk"})
        EXPECT_TRUE(figure.GetFirstSubMeshEntity()->hasAnimationState(animation)) << animation;
    EXPECT_EQ(figure.GetLinkedSkeletonFiles(), std::list<Ogre::String>{"figure_talk.skeleton"});
    for (const char* pose : {"eyes_closed", "eye_l_closed", "eye_r_closed", "narrow", "vowel", "wide", "smile"})
    {
        // Fatal, because the next line goes through the pointer.
        ASSERT_NE(figure.GetPose(pose), nullptr) << pose;
        EXPECT_FALSE(figure.GetPose(pose)->references.empty()) << pose;
    }
    int vertices = 0;
    for (const auto& subMesh : figure.GetSubMeshMap())
    {
        // Counts each part's own vertices. A submesh on shared vertices would have a null
        // vertexData here, so the figure's submeshes must not use them.
        for (unsigned i = 0; i < subMesh.second.entity->getNumSubEntities(); ++i)
            vertices += static_cast<int>(subMesh.second.entity->getSubEntity(i)->getSubMesh()->vertexData->vertexCount);
        EXPECT_EQ(subMesh.second.entity->getSkeleton(), skeleton) << "one skeleton instance";
    }
    EXPECT_NEAR(vertices, 2500, 100);
}

TEST_F(DemoFigureTest, TheWalkCarriesTheFigureForwardAndTheMouthOpens)
{
    pugi::xml_document document;
    ASSERT_TRUE(LoadXmlFile(document, VREL_TEST_DATA "/figure_puppet.xml"));
    cl_Puppet& figure = Load(document.document_element());
    // Idle is taken out so that the walk alone moves the figure.
    figure.ResolveAnimPath("skeletal/idle")->SetWeight(0.0f, 0.0f);
    figure.ResolveAnimPath("skeletal/walk/loop")->SetWeight(1.0f, 0.0f);
    // Eight steps of 0.25 s are 2 s; 280 cm at 140 cm a cycle means two cycles, one a second.
    for (int i = 0; i < 8; ++i)
        figure.Update(0.25f);
    EXPECT_TRUE(figure.GetSceneNode()->getPosition().positionEquals(Ogre::Vector3(0, 0, 280), 0.5f))
        << "140 cm a cycle: " << figure.GetSceneNode()->getPosition();

    Ogre::Entity* head = figure.GetSubMesh("head").entity;
    auto mouthTop = [&]() {
        // Runs the skinning and pose blending now; without it the buffer would hold the vertices
        // of an earlier state.
        head->_updateAnimation();
        // The mouth's box (its third submesh): the highest of its vertices.
        const Ogre::VertexData* data = head->getSubEntity(2)->_getSkelAnimVertexData();
        const Ogre::VertexElement* position = data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
        Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(position->getSource());
        // Held until the lambda returns, when the guard unlocks the buffer.
        Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
        // Far below the mouth, so the first vertex replaces it.
        float top = -1e9f;
        for (size_t v = 0; v < data->vertexCount; ++v)
        {
            float* p = nullptr;
            // Steps by the full vertex size, as other elements can lie between positions; p[1] is
            // y.
            position->baseVertexPointerToElement(static_cast<unsigned char*>(lock.pData) + v * buffer->getVertexSize(), &p);
            top = std::max(top, p[1]);
        }
        return top;
    };
    // With the walk off as well, the pose is the only weight set differently between the two
    // readings.
    figure.ResolveAnimPath("skeletal/walk/loop")->SetWeight(0.0f, 0.0f);
    figure.Update(0.1f);
    const float closed = mouthTop();
    figure.GetPose("vowel")->SetWeight(1.0f, 0.0f);
    figure.Update(0.1f);
    EXPECT_NEAR(mouthTop() - closed, 1.4f, 0.05f) << "\"vowel\" opens the mouth";
}

TEST_F(DemoFigureTest, TheSignSwaysOnItsHookAndTheChestsLidShows)
{
    pugi::xml_document chapter;
    ASSERT_TRUE(LoadXmlFile(chapter, VREL_SOURCE_DIR "/data/chapters/ch01/ch01.vrd"));
    pugi::xml_node sign = chapter.document_element().find_child_by_attribute("item", "assetref", "items_ch01_sign");
    cl_Puppet& puppet = Load(sign.child("puppet"));
    EXPECT_EQ(m_log.Complaints(), "");
    // -1 means no bone carries root motion; a real handle is 0 or more.
    EXPECT_EQ(puppet.GetRootMotionBone(), -1) << "one root bone";
    Ogre::Bone* board = puppet.GetSkeleton()->getBone("board");
    // The bones take the states' pose (Ogre poses a skeleton once a rendered frame).
    auto pose = [&]() { puppet.GetSkeleton()->setAnimationState(*puppet.GetFirstSubMeshEntity()->getAllAnimationStates()); };
    puppet.Update(0.5f);
    pose();
    // A copy: a reference would follow the board and always equal the later reading.
    const Ogre::Quaternion early = board->_getDerivedOrientation();
    puppet.Update(0.5f);
    pose();
    // Compares the poses at 0.5 s and 1 s; they must differ by more than 1 degree.
    EXPECT_FALSE(board->_getDerivedOrientation().equals(early, Ogre::Degree(1))) << "it sways";

    pugi::xml_node chest = chapter.document_element().find_child_by_attribute("item", "assetref", "items_ch01_chest");
    // This replaces the sign's puppet, so puppet and board must not be used below.
    cl_Puppet& box = Load(chest.child("puppet"));
    // The log was not cleared in between, so this covers both puppets.
    EXPECT_EQ(m_log.Complaints(), "");
    box.Update(0.1f);
    ASSERT_NE(box.GetSkeleton(), nullptr);
    EXPECT_TRUE(box.GetSkeleton()->hasBone("lid")) << "one crate whose lid is a bone";
    EXPECT_TRUE(box.GetFirstSubMeshEntity()->isVisible());
}
