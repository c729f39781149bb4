#pragma once
/**
 * The demo figure as a controlled puppet on a headless Ogre, with the head
 * and face controls of tests/graphics/data/figure_controls.xml (or others a
 * test gives), standing at the origin and facing +z. Frames run the puppet's
 * own four-pass update, as the "puppets" channel does.
 */
#include "DemoDataOgreTest.h"

#include "common/Random15.h"
#include "common/XmlHelpers.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "support/LogCapture.h"
#include "support/RecordingControlListener.h"

#include <OgreSceneNode.h>

#include <memory>
#include <vector>

class FigureControlsTest : public DemoDataOgreTest
{
protected:
    void SetUp() override
    {
        DemoDataOgreTest::SetUp();
        cl_Random15::Shared().Seed(11);
    }
    void TearDown() override
    {
        m_figures.clear();
        DemoDataOgreTest::TearDown();
    }

    /**
     * A figure named after the count so far, with a control per child of the
     * "controls" element (the demo's when none is given) made by the factory.
     */
    template <typename Factory>
    cl_ControlledPuppet* MakeFigure(Factory make, const char* controls = nullptr)
    {
        pugi::xml_document puppet;
        EXPECT_TRUE(LoadXmlFile(puppet, VREL_TEST_DATA "/figure_puppet.xml"));
        auto figure = std::make_unique<cl_ControlledPuppet>(m_scene);
        figure->SetName("figure" + std::to_string(m_figures.size()));
        m_scene->getSceneNode("_game")->addChild(figure->GetSceneNode());
        EXPECT_TRUE(figure->FromXml(puppet.document_element()));
        pugi::xml_document document;
        if (controls)
            ParseXml(document, controls);
        else
            EXPECT_TRUE(LoadXmlFile(document, VREL_TEST_DATA "/figure_controls.xml"));
        for (pugi::xml_node element = XmlFirstElement(document.document_element()); element;
             element = XmlNextElement(element))
        {
            cl_PuppetControl* control = make(Ogre::String(element.name()));
            if (!control)
                continue;
            figure->AddControl(XmlAttribute(element, "name"), control);
            control->SetListener(&m_listener);
            control->FromXml(element);
        }
        figure->SetActive(true);
        m_figures.push_back(std::move(figure));
        return m_figures.back().get();
    }
    static void Frames(cl_ControlledPuppet* figure, int count, float dt)
    {
        for (int frame = 0; frame < count; ++frame)
            figure->Update(dt);
    }

    cl_LogCapture m_log;
    cl_RecordingControlListener m_listener;
    std::vector<std::unique_ptr<cl_ControlledPuppet>> m_figures;
};
