// The head and face controls on the demo figure (body, head and hat on
// twenty bones; Ogre headless, software buffers): the focus control's frame
// (its four passes, the head turning after a moving target and both eyes
// wandering) and the face control's frame (blinking, speaking, a smile),
// each beside Ogre's own animation update of the same figure in this run.
#include "common/XmlHelpers.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/FaceControl.h"
#include "graphics/puppet/FocusTargetControl.h"
#include "graphics/puppet/ManualBone.h"
#include "support/HeadlessChapterRuntime.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
class cl_FaceFocusBenchWorld : public cl_HeadlessChapterRuntime
{
public:
    cl_FaceFocusBenchWorld()
    {
        StartOgre("face-focus-bench.log", nullptr);
        m_ogre = m_root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_game");
        m_ogre->getRootSceneNode()->createChildSceneNode("_game");
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(VREL_SOURCE_DIR "/data/common", "FileSystem", "General");
        groups.initialiseResourceGroup("General");
        pugi::xml_document figure;
        LoadXmlFile(figure, VREL_SOURCE_DIR "/tests/graphics/data/figure_puppet.xml");
        m_puppet = std::make_unique<cl_ControlledPuppet>(m_ogre);
        m_puppet->SetName("figure");
        m_ogre->getSceneNode("_game")->addChild(m_puppet->GetSceneNode());
        m_puppet->FromXml(figure.document_element());
        pugi::xml_document controls;
        LoadXmlFile(controls, VREL_SOURCE_DIR "/tests/graphics/data/figure_controls.xml");
        m_focus = new cl_FocusTargetControl();
        m_face = new cl_FaceControl();
        m_puppet->AddControl("focus", m_focus);
        m_puppet->AddControl("face", m_face);
        m_focus->FromXml(XmlFirstElement(controls.document_element(), "focusctrl"));
        m_face->FromXml(XmlFirstElement(controls.document_element(), "facectrl"));
        m_puppet->SetActive(true);
        m_focus->SetTarget(Ogre::Vector3(150.0f, 170.0f, 400.0f));
        m_focus->SetEyeJitterAmplitude(2.0f);
        m_face->SetSpeaking(true);
        m_face->SetLipSyncLevel(0.8f);
        m_face->ActivateEmotionTemporary("smile", -1.0f, 1.0f, 0.3f, 0.0f);
        for (int frame = 0; frame < 5; ++frame)
            m_puppet->Update(0.016f);
    }

    ~cl_FaceFocusBenchWorld()
    {
        m_puppet.reset();
        m_root->destroySceneManager(m_ogre);
        StopOgre();
    }

    /** One frame's passes of a control, as the controlled puppet runs them. */
    static void Passes(cl_PuppetControl* control, float dt)
    {
        control->OnUpdate(0.0f);
        control->OnUpdate(0.0f);
        control->OnUpdate(0.0f);
        control->OnUpdate(dt);
    }

    Ogre::SceneManager* m_ogre = nullptr;
    std::unique_ptr<cl_ControlledPuppet> m_puppet;
    cl_FocusTargetControl* m_focus = nullptr;
    cl_FaceControl* m_face = nullptr;
};

void BM_FocusControlFrameHeadAndBothEyes(benchmark::State& state)
{
    cl_FaceFocusBenchWorld world;
    if (!world.m_focus->IsActive() || !world.m_focus->GetHeadBone()->IsAttached())
        state.SkipWithError("the focus control should hold the neck and the eyes");
    // The target moves in every frame (a character followed as it walks), to and fro, so the head keeps turning.
    int frame = 0;
    for (auto _ : state)
    {
        const float side = 150.0f * std::sin(0.05f * static_cast<float>(frame++));
        world.m_focus->SetTargetPoint(Ogre::Vector3(side, 170.0f, 400.0f));
        cl_FaceFocusBenchWorld::Passes(world.m_focus, 0.016f);
    }
    state.SetLabel("target: at most 3 us and 15 % of BM_OgreAnimationUpdateOfTheFigureWithHeadAndFace");
}
BENCHMARK(BM_FocusControlFrameHeadAndBothEyes)->Unit(benchmark::kMicrosecond);

void BM_FaceControlFrameBlinkingSpeakingSmiling(benchmark::State& state)
{
    cl_FaceFocusBenchWorld world;
    if (!world.m_face->IsActive() || !world.m_face->GetCurrentEmotion())
        state.SkipWithError("the face control should be active with its smile");
    for (auto _ : state)
        cl_FaceFocusBenchWorld::Passes(world.m_face, 0.016f);
    state.SetLabel("target: at most 1 us and 15 % of BM_OgreAnimationUpdateOfTheFigureWithHeadAndFace");
}
BENCHMARK(BM_FaceControlFrameBlinkingSpeakingSmiling)->Unit(benchmark::kMicrosecond);

void BM_OgreAnimationUpdateOfTheFigureWithHeadAndFace(benchmark::State& state)
{
    cl_FaceFocusBenchWorld world;
    // The puppet stands still meanwhile: only Ogre moves the idle's state and poses the figure.
    world.m_puppet->SetActive(false);
    std::vector<Ogre::Entity*> entities;
    for (const auto& part : world.m_puppet->GetSubMeshMap())
        entities.push_back(part.second.entity);
    Ogre::AnimationState* idle = entities.front()->getAnimationState("idle");
    idle->setEnabled(true);
    idle->setWeight(1.0f);
    idle->setLoop(true);
    for (auto _ : state)
    {
        idle->addTime(0.016f);
        for (Ogre::Entity* entity : entities)
            entity->_updateAnimation();
    }
    state.SetLabel("the reference of the focus and face frames: body, head and hat");
}
BENCHMARK(BM_OgreAnimationUpdateOfTheFigureWithHeadAndFace)->Unit(benchmark::kMicrosecond);
} // namespace
