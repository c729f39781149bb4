#pragma once
/**
 * The demo figure as a controlled puppet, with the movement and turn
 * controls of tests/graphics/data/figure_walk_controls.xml ("move", "turn"),
 * standing at the origin and facing +z: on a headless Ogre (the fixture) or
 * in any scene (cl_WalkingFigure). Its walk, run and turn loops carry it by
 * their real root motion; frames run the puppet's own four-pass update, as
 * the "puppets" channel does.
 */
#include "DemoDataOgreTest.h"

#include "common/XmlHelpers.h"
#include "graphics/navmesh/Navmesh.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/MovementControl.h"
#include "graphics/puppet/PuppetAnimWeight.h"
#include "graphics/puppet/PuppetMainAnimation.h"
#include "graphics/puppet/TurnControl.h"
#include "support/LogCapture.h"
#include "support/RecordingControlListener.h"

#include <OgreSceneNode.h>

#include <memory>
#include <string>
#include <vector>

/** The figure and its two controls in a scene manager with a "_game" node; the puppet is active. */
class cl_WalkingFigure
{
public:
    cl_WalkingFigure(Ogre::SceneManager* scene, IPuppetControlListener* listener)
    {
        pugi::xml_document puppet;
        EXPECT_TRUE(LoadXmlFile(puppet, VREL_TEST_DATA "/figure_puppet.xml"));
        m_puppet = std::make_unique<cl_ControlledPuppet>(scene);
        m_puppet->SetName("figure");
        scene->getSceneNode("_game")->addChild(m_puppet->GetSceneNode());
        EXPECT_TRUE(m_puppet->FromXml(puppet.document_element()));
        // The idle stands still below the walk: nothing but the controls move the figure.
        m_puppet->ResolveAnimPath("skeletal/idle")->SetWeight(0.0f, 0.0f);
        pugi::xml_document controls;
        EXPECT_TRUE(LoadXmlFile(controls, VREL_TEST_DATA "/figure_walk_controls.xml"));
        m_move = new cl_MovementControl();
        m_turn = new cl_TurnControl();
        m_puppet->AddControl("move", m_move);
        m_puppet->AddControl("turn", m_turn);
        m_move->FromXml(controls.document_element().child("movectrl"));
        m_turn->FromXml(controls.document_element().child("turnctrl"));
        m_move->SetListener(listener);
        m_turn->SetListener(listener);
        m_puppet->SetActive(true);
    }

    cl_ControlledPuppet* Puppet() const { return m_puppet.get(); }
    cl_MovementControl* Move() const { return m_move; }
    cl_TurnControl* Turn() const { return m_turn; }

private:
    std::unique_ptr<cl_ControlledPuppet> m_puppet;
    cl_MovementControl* m_move = nullptr; // the puppet's
    cl_TurnControl* m_turn = nullptr; // the puppet's
};

class WalkingFigureTest : public DemoDataOgreTest
{
protected:
    void SetUp() override
    {
        DemoDataOgreTest::SetUp();
        m_walker = std::make_unique<cl_WalkingFigure>(m_scene, &m_listener);
        m_figure = m_walker->Puppet();
        m_move = m_walker->Move();
        m_turn = m_walker->Turn();
    }
    void TearDown() override
    {
        m_walker.reset();
        DemoDataOgreTest::TearDown();
    }

    cl_PuppetAnimWeight* Node(const char* path) { return m_figure->ResolveAnimPath(path); }
    cl_PuppetMainAnimation* Clip(const char* path) { return Node(path)->GetMainAnimation(); }
    Ogre::SceneNode* Body() const { return m_figure->GetSceneNode(); }
    Ogre::Vector3 Position() const { return Body()->_getDerivedPosition(); }
    Ogre::Vector3 Forward() const { return Body()->_getDerivedOrientation() * Ogre::Vector3::UNIT_Z; }
    void Frames(int count, float dt)
    {
        for (int frame = 0; frame < count; ++frame)
            m_figure->Update(dt);
    }
    /** Waypoints on a flat floor (normal +y). */
    static cl_MovementControl::Path Flat(const std::vector<Ogre::Vector3>& points)
    {
        cl_MovementControl::Path path;
        for (const Ogre::Vector3& point : points)
            path.push_back({point, Ogre::Vector3::UNIT_Y});
        return path;
    }
    std::string Calls() const
    {
        std::string text;
        for (const std::string& call : m_listener.calls)
            text += (text.empty() ? "" : ", ") + call;
        return text;
    }

    cl_LogCapture m_log;
    cl_RecordingControlListener m_listener;
    std::unique_ptr<cl_WalkingFigure> m_walker;
    cl_ControlledPuppet* m_figure = nullptr; // the walker's
    cl_MovementControl* m_move = nullptr;
    cl_TurnControl* m_turn = nullptr;
};
