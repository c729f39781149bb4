// The text element "VrelTextArea" beside Ogre's own text area on the same caption and font: the
// layout and vertices of a 1,000-glyph caption with umlauts (unwrapped: the element is wider
// than the caption), and the first line's width of a 200-character line. Needs a display (run
// under xvfb-run).
#include "BenchRoot.h"
#include "gui/VrelTextAreaOverlayElement.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTextureManager.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
/** The shared root with the overlay system, the game's font and one overlay for the texts. */
class cl_TextWorld
{
public:
    cl_TextWorld()
    {
        if (!BenchRoot())
            return;
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        cl_VrelTextAreaOverlayElementFactory::Register();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup("BENCHFONTS");
        groups.addResourceLocation(VREL_SOURCE_DIR "/data/fonts", "FileSystem", "BENCHFONTS");
        groups.initialiseResourceGroup("BENCHFONTS");
        Ogre::OverlayManager& manager = Ogre::OverlayManager::getSingleton();
        Ogre::Overlay* overlay = manager.create("bench");
        m_layer = static_cast<Ogre::OverlayContainer*>(manager.createOverlayElement("Panel", "bench/layer"));
        overlay->add2D(m_layer);
        overlay->show();
        // One frame into a target of the game's window size gives the texts their viewport.
        m_scene = Ogre::Root::getSingleton().createSceneManager();
        m_scene->addRenderQueueListener(m_overlays.get());
        m_texture = Ogre::TextureManager::getSingleton().createManual(
            "bench/target", "BENCHFONTS", Ogre::TEX_TYPE_2D, 1280, 1024, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        Ogre::RenderTarget* target = m_texture->getBuffer()->getRenderTarget();
        target->setAutoUpdated(false);
        target->addViewport(m_scene->createCamera("bench"));
        target->update();
    }
    ~cl_TextWorld()
    {
        if (!m_overlays)
            return;
        m_texture->getBuffer()->getRenderTarget()->removeAllViewports();
        Ogre::TextureManager::getSingleton().remove(m_texture);
        m_texture.reset();
        m_overlays.reset();
        Ogre::Root::getSingleton().destroySceneManager(m_scene);
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup("BENCHFONTS");
    }
    bool Ready() const { return m_overlays != nullptr; }

    Ogre::TextAreaOverlayElement* Make(const char* type, const char* name, const Ogre::DisplayString& caption)
    {
        auto* element = static_cast<Ogre::TextAreaOverlayElement*>(
            Ogre::OverlayManager::getSingleton().createOverlayElement(type, name));
        element->setMetricsMode(Ogre::GMM_RELATIVE);
        element->setFontName("Vrel/DejaVuSans");
        element->setCharHeight(0.03f);
        element->setDimensions(1000.0f, 0.03f);
        element->setCaption(caption);
        m_layer->addChild(element);
        element->initialise();
        element->_update();
        return element;
    }

private:
    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    Ogre::SceneManager* m_scene = nullptr;
    Ogre::TexturePtr m_texture;
    Ogre::OverlayContainer* m_layer = nullptr;
};

/** A world for one run of a benchmark; null (and the run skipped) without a display. */
std::unique_ptr<cl_TextWorld> MakeWorld(benchmark::State& state)
{
    std::unique_ptr<cl_TextWorld> world;
    if (std::getenv("DISPLAY"))
        world = std::make_unique<cl_TextWorld>();
    if (!world || !world->Ready())
    {
        state.SkipWithError("needs a display: run under xvfb-run");
        world.reset();
    }
    return world;
}

/** About 1,000 glyphs of German text in one line, "ä", "ö", "ü" and "ß" among them. */
Ogre::DisplayString LongCaption()
{
    std::string text;
    while (text.size() < 1200)
        text += "Grüße aus Marrowick: schöne Äpfel, süße Öfen, große Füße. ";
    return Ogre::DisplayString(text);
}

void Layout(benchmark::State& state, const char* type, const char* name)
{
    std::unique_ptr<cl_TextWorld> world = MakeWorld(state);
    if (!world)
        return;
    const Ogre::DisplayString caption = LongCaption();
    Ogre::TextAreaOverlayElement* element = world->Make(type, name, caption);
    for (auto _ : state)
    {
        element->setCaption(caption);
        element->_update();
    }
    state.counters["code_points"] = static_cast<double>(caption.length_Characters());
}

void BM_OgreTextAreaLayout(benchmark::State& state)
{
    Layout(state, "TextArea", "bench/ogre");
}
BENCHMARK(BM_OgreTextAreaLayout)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_VrelTextAreaLayout(benchmark::State& state)
{
    Layout(state, "VrelTextArea", "bench/vrel");
}
BENCHMARK(BM_VrelTextAreaLayout)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_VrelTextAreaGetTextWidth(benchmark::State& state)
{
    std::unique_ptr<cl_TextWorld> world = MakeWorld(state);
    if (!world)
        return;
    std::string text;
    while (text.size() < 200)
        text += "Die Händlerin grüßt. ";
    text.resize(200);
    auto* element = static_cast<cl_VrelTextAreaOverlayElement*>(
        world->Make("VrelTextArea", "bench/width", Ogre::DisplayString(text)));
    float width = 0.0f;
    for (auto _ : state)
    {
        width = element->GetTextWidth();
        benchmark::DoNotOptimize(width);
    }
    state.counters["width"] = width;
}
BENCHMARK(BM_VrelTextAreaGetTextWidth)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);
}  // namespace
