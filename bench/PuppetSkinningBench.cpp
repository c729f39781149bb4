// Ten demo figures drawn with GL under Xvfb, a frame each iteration: their
// puppets' step and the drawing, with Ogre's software skinning (the figure's
// own materials) or with hardware skinning (the body's and the hat's
// ".../Hardware" materials; the posed head skins in software in both).
#include "BenchRoot.h"

#include "common/XmlHelpers.h"
#include "graphics/puppet/Puppet.h"
#include "graphics/puppet/PuppetAnimWeight.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreLight.h>
#include <OgreRenderTexture.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A figures object sets up the scene, the ten puppets and an off-screen target once, and each call
// of Frame then steps the puppets, draws them into the target and waits for the result. The
// benchmark runs once with software and once with hardware skinning asked for, and checks that the
// body really uses that mode before it times anything. Error must be empty before Frame is called,
// because a failed start leaves the scene and the target unset.
const char* const kFigureDescription = VREL_SOURCE_DIR "/tests/graphics/data/figure_puppet.xml";

class cl_DrawnFigures
{
public:
    explicit cl_DrawnFigures(bool hardware)
    {
        Ogre::Root* root = BenchRoot(&m_error);
        if (!root)
            return;
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // The benchmark function can run several times in one process. The location serves as the
        // mark that this Ogre is already set up, so the plugin and the folders are added only once
        // to it.
        if (!groups.resourceLocationExists(VREL_SOURCE_DIR "/data/common", "General"))
        {
            root->loadPlugin("/usr/lib/x86_64-linux-gnu/OGRE/Codec_STBI");
            groups.addResourceLocation(VREL_SOURCE_DIR "/data/common", "FileSystem", "General");
            groups.addResourceLocation(VREL_SOURCE_DIR "/data/materials", "FileSystem", "General");
            groups.initialiseResourceGroup("General");
        }
        m_scene = root->createSceneManager();
        m_scene->getRootSceneNode()->createChildSceneNode("_game");
        m_scene->setAmbientLight(Ogre::ColourValue(0.35f, 0.35f, 0.35f));
        Ogre::Light* spot = m_scene->createLight("bench_spot");
        spot->setType(Ogre::Light::LT_SPOTLIGHT);
        spot->setSpotlightRange(Ogre::Degree(60), Ogre::Degree(70));
        Ogre::SceneNode* spotNode = m_scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 900, 400));
        // The spot's axis falls from (0, 900, 400) along (0, -900, -500) and meets the ground at z
        // = 400 - 500 = -100, just behind the row of figures.
        spotNode->setDirection(Ogre::Vector3(0, -900, -500).normalisedCopy(), Ogre::Node::TS_WORLD);
        spotNode->attachObject(spot);
        m_scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(300, 200, 400))->attachObject(
            m_scene->createLight("bench_point"));

        pugi::xml_document description;
        LoadXmlFile(description, kFigureDescription);
        for (int i = 0; i < 10; ++i)
        {
            m_puppets.push_back(std::make_unique<cl_Puppet>(m_scene));
            cl_Puppet& puppet = *m_puppets.back();
            // Ten copies of one description share a scene manager, so each puppet gets a name of
            // its own, "figure0" to "figure9", before the description is read.
            puppet.SetName("figure" + std::to_string(i));
            m_scene->getSceneNode("_game")->addChild(puppet.GetSceneNode());
            puppet.FromXml(description.document_element());
            puppet.SetActive(true);
            // The weights are set once here; Frame only has to step the puppets to keep them
            // walking.
            puppet.ResolveAnimPath("skeletal/walk/loop")->SetWeight(1.0f, 0.0f);
            puppet.ResolveAnimPath("skeletal/walk/loop/left")->SetWeight(0.4f, 0.0f);
            if (hardware)
            {
                puppet.GetSubMesh("body").entity->setMaterialName("Vrel/Demo/FigureBody/Hardware");
                puppet.GetSubMesh("hat").entity->setMaterialName("Vrel/Demo/FigureHat/Hardware");
            }
            // Asked of the entity and not copied from the argument, because Ogre decides by the
            // material technique it can use. Only the body is asked, and the last puppet's answer
            // stays.
            m_hardware = puppet.GetSubMesh("body").entity->isHardwareAnimationEnabled();
        }

        m_camera = m_scene->createCamera("bench_eye");
        m_camera->setNearClipDistance(10.0f);
        m_camera->setFarClipDistance(6000.0f);
        m_camera->setAspectRatio(4.0f / 3.0f);
        Ogre::SceneNode* eye = m_scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 300, 1400));
        eye->lookAt(Ogre::Vector3(0, 90, 0), Ogre::Node::TS_WORLD);
        eye->attachObject(m_camera);
        m_target = Ogre::TextureManager::getSingleton().createManual(
            "figures_target", "General", Ogre::TEX_TYPE_2D, 640, 480, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        m_target->getBuffer()->getRenderTarget()->addViewport(m_camera)->setOverlaysEnabled(false);
        // Otherwise renderOneFrame would draw the target as well, and each iteration would contain
        // the figures twice.
        m_target->getBuffer()->getRenderTarget()->setAutoUpdated(false);
    }

    ~cl_DrawnFigures()
    {
        if (!m_scene)
            return;
        // The puppets and the target, whose viewport looks through m_camera, go before the scene
        // manager that owns the camera. Removing the texture also frees its name for the next
        // figures object.
        m_puppets.clear();
        Ogre::TextureManager::getSingleton().remove(m_target);
        Ogre::Root::getSingleton().destroySceneManager(m_scene);
    }

    const std::string& Error() const { return m_error; }
    bool Hardware() const { return m_hardware; }

    /** One frame: the puppets step, walking in place, and the frame is drawn and finished. */
    void Frame()
    {
        for (const auto& puppet : m_puppets)
        {
            puppet->Update(0.016f);
            // The reference's distance from the first element is the figure's index, which works
            // because the loop binds to the vector's own elements. Index 0 stands at x = -405 and
            // index 9 at 9 * 90 - 405 = 405, so the row is centred. Setting it after each Update
            // keeps the figures in place.
            puppet->GetSceneNode()->setPosition(static_cast<float>(&puppet - &m_puppets.front()) * 90.0f - 405.0f,
                                                0.0f, 0.0f);
        }
        Ogre::Root::getSingleton().renderOneFrame();
        m_target->getBuffer()->getRenderTarget()->update();
        // The GL work is finished inside the frame it belongs to.
        Ogre::uint8 pixel[4];
        Ogre::PixelBox box(1, 1, 1, Ogre::PF_BYTE_RGBA, pixel);
        // Reading back makes the driver complete the drawing first; the colour itself is not used.
        // The box's right and bottom edges are exclusive, so it covers the one pixel at (320,
        // 240), the same size as the destination, and nothing is scaled.
        m_target->getBuffer()->blitToMemory(Ogre::Box(320, 240, 321, 241), box);
    }

private:
    std::string m_error;
    Ogre::SceneManager* m_scene = nullptr;
    std::vector<std::unique_ptr<cl_Puppet>> m_puppets;
    Ogre::Camera* m_camera = nullptr;
    Ogre::TexturePtr m_target;
    bool m_hardware = false;
};

void BM_TenFiguresDrawnWithGl(benchmark::State& state)
{
    const bool hardware = state.range(0) == 1;
    cl_DrawnFigures figures(hardware);
    if (!figures.Error().empty())
    {
        state.SkipWithError(figures.Error().c_str());
        return;
    }
    // Without this check a fallback to software skinning would be reported as the hardware result.
    if (figures.Hardware() != hardware)
    {
        state.SkipWithError("the body does not skin in the mode asked for");
        return;
    }
    // One untimed frame takes the work that only the first drawing causes.
    figures.Frame();
    for (auto _ : state)
        figures.Frame();
    state.SetLabel(hardware ? "hardware skinning (head in software)" : "software skinning");
}
// The teardown runs after the function has returned, when the local figures have already released
// their scene and target.
BENCHMARK(BM_TenFiguresDrawnWithGl)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);
} // namespace
