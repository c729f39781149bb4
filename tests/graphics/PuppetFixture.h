#pragma once
/**
 * A puppet on a headless Ogre: a scene manager with the node "_game", the
 * test skeleton "figure.skeleton" (root "body" with the child "head", and a
 * second root "motion" that carries root motion) with keyframed animations,
 * the skinned square "figure.mesh" on "body" with the poses "smile" and
 * "blink", and a log capture. Load makes a puppet from a description.
 */
#include "HeadlessOgre.h"

#include "common/XmlHelpers.h"
#include "graphics/puppet/IPuppetAnimationEventListener.h"
#include "graphics/puppet/Puppet.h"
#include "graphics/puppet/PuppetAnimWeight.h"
#include "graphics/puppet/PuppetMainAnimation.h"
#include "graphics/puppet/PuppetPose.h"
#include "support/LogCapture.h"
#include "support/SkinnedTestMesh.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

/** Records the events it hears; a hook may act on the puppet while it hears one. */
class cl_HeardEvents : public IPuppetAnimationEventListener
{
public:
    void OnAnimationEvent(const Ogre::String& event) override
    {
        events.push_back(event);
        if (onEvent)
            onEvent(event);
    }
    std::vector<std::string> events;
    std::function<void(const Ogre::String&)> onEvent;
};

class PuppetFixture : public HeadlessOgreTest
{
public:
    static void SetUpTestSuite()
    {
        HeadlessOgreTest::SetUpTestSuite();
        Ogre::MaterialManager::getSingleton().initialise(); // the default material of manual meshes
    }

protected:
    void SetUp() override
    {
        m_scene = ms_root->createSceneManager();
        m_scene->getRootSceneNode()->createChildSceneNode("_game");
        MakeTestSkeleton("figure.skeleton", FigureSkeleton());
        MakeSkinnedTestMesh(m_scene, "figure.mesh", "figure.skeleton", 0,
                            {{"smile", Ogre::Vector3(0, 0, 0.5f)}, {"blink", Ogre::Vector3(0.25f, 0, 0)}});
    }

    void TearDown() override
    {
        m_puppets.clear();
        ms_root->destroySceneManager(m_scene);
        RemoveSkinnedTestResources({"figure.mesh", "second.mesh"}, {"figure.skeleton", "talk.skeleton"});
        HeadlessOgreTest::TearDown();
    }

    static st_TestKey Key(float time, Ogre::Vector3 translation = Ogre::Vector3::ZERO,
                          Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY)
    {
        return st_TestKey{time, translation, rotation};
    }

    static Ogre::Quaternion Yaw(float degrees)
    {
        return Ogre::Quaternion(Ogre::Degree(degrees), Ogre::Vector3::UNIT_Y);
    }

    /** "walk" moves "motion" 100 along z in 1 s; "turn" yaws it 90°; "once" and "loop" last 1 s, "idle" 2 s. */
    static st_TestSkeleton FigureSkeleton()
    {
        st_TestSkeleton skeleton;
        skeleton.bones = {{"body", "", Ogre::Vector3::ZERO}, {"motion", "", Ogre::Vector3::ZERO},
                          {"head", "body", Ogre::Vector3(0, 1, 0)}};
        skeleton.animations = {
            {"walk", 1.0f, {{"motion", {Key(0), Key(1.0f, Ogre::Vector3(0, 0, 100))}}}},
            {"turn", 1.0f, {{"motion", {Key(0), Key(1.0f, Ogre::Vector3::ZERO, Yaw(90))}}}},
            {"start", 1.0f, {{"motion", {Key(0, Ogre::Vector3(3, 0, 4), Yaw(90)), Key(1.0f)}}}},
            {"once", 1.0f, {}},
            {"loop", 1.0f, {}},
            {"idle", 2.0f, {{"head", {Key(0), Key(2.0f, Ogre::Vector3(0, 1, 0))}}}},
        };
        return skeleton;
    }

    /** A puppet named "test" from the description (with the figure as its submesh when none is given). */
    cl_Puppet& Load(const std::string& inner, bool withFigure = true)
    {
        pugi::xml_document document;
        const std::string submesh =
            withFigure ? R"(<submeshes><submesh meshfile="figure.mesh" name="body"/></submeshes>)" : "";
        EXPECT_TRUE(ParseXml(document, "<puppet>" + submesh + inner + "</puppet>").IsOk());
        m_puppets.push_back(std::make_unique<cl_Puppet>(m_scene));
        cl_Puppet& puppet = *m_puppets.back();
        puppet.SetName("test");
        m_scene->getSceneNode("_game")->addChild(puppet.GetSceneNode());
        EXPECT_TRUE(puppet.FromXml(document.document_element()));
        return puppet;
    }

    /** The state of the puppet's first entity, null when it has none of that name. */
    static Ogre::AnimationState* State(cl_Puppet& puppet, const std::string& name)
    {
        Ogre::Entity* entity = puppet.GetFirstSubMeshEntity();
        return entity && entity->hasAnimationState(name) ? entity->getAnimationState(name) : nullptr;
    }

    static cl_PuppetAnimWeight* Node(cl_Puppet& puppet, const std::string& path)
    {
        cl_PuppetAnimWeight* node = puppet.ResolveAnimPath(path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }

    Ogre::SceneManager* m_scene = nullptr;
    cl_LogCapture m_log;
    std::vector<std::unique_ptr<cl_Puppet>> m_puppets;
};
