#pragma once
/**
 * The demo figure as a controlled puppet on a headless Ogre, with the
 * movement and turn controls of tests/graphics/data/figure_walk_controls.xml
 * ("move", "turn"), standing at the origin and facing +z. Its walk, run and
 * turn loops carry it by their real root motion; frames run the puppet's own
 * four-pass update, as the "puppets" channel does.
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

class WalkingFigureTest : public DemoDataOgreTest
{
protected:
    void SetUp() override
    {
        DemoDataOgreTest::SetUp();
        pugi::xml_document puppet;
        ASSERT_TRUE(LoadXmlFile(puppet, VREL_TEST_DATA "/figure_puppet.xml"));
        m_figure = std::make_unique<cl_ControlledPuppet>(m_scene);
        m_figure->SetName("figure");
        m_scene->getSceneNode("_game")->addChild(m_figure->GetSceneNode());
        ASSERT_TRUE(m_figure->FromXml(puppet.document_element()));
        // The idle stands still below the walk: nothing but the controls move the figure.
        Node("skeletal/idle")->SetWeight(0.0f, 0.0f);
        pugi::xml_document controls;
        ASSERT_TRUE(LoadXmlFile(controls, VREL_TEST_DATA "/figure_walk_controls.xml"));
        m_move = new cl_MovementControl();
        m_turn = new cl_TurnControl();
        m_figure->AddControl("move", m_move);
        m_figure->AddControl("turn", m_turn);
        m_move->FromXml(controls.document_element().child("movectrl"));
        m_turn->FromXml(controls.document_element().child("turnctrl"));
        for (cl_PuppetControl* control : {static_cast<cl_PuppetControl*>(m_move), static_cast<cl_PuppetControl*>(m_turn)})
            control->SetListener(&m_listener);
        m_figure->SetActive(true);
    }
    void TearDown() override
    {
        m_figure.reset();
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
    std::unique_ptr<cl_ControlledPuppet> m_figure;
    cl_MovementControl* m_move = nullptr; // the figure's
    cl_TurnControl* m_turn = nullptr; // the figure's
};
