// The text element "VrelTextArea" beside Ogre's own text area on the same caption and font: the
// layout and vertices of a 1,000-glyph caption with umlauts (unwrapped: the element is wider
// than the caption), and the first line's width of a 200-character line. Needs a display (run
// under xvfb-run).
#include "gui/VrelTextAreaOverlayElement.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"
#include "support/GlWindow.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
/** Ogre with a hidden window, the overlay system, the game's font and one overlay for the texts. */
class cl_TextWorld
{
public:
    cl_TextWorld()
    {
        m_logs = std::make_unique<Ogre::LogManager>();
        m_logs->createLog("vrel-textarea-bench.log", true, false, true);
        m_root = std::make_unique<Ogre::Root>("", "", "");
        std::string error;
        m_window = StartGlWindow(*m_root, error, "textarea bench");
        if (!m_window)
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
    }
    ~cl_TextWorld()
    {
        m_overlays.reset();
        m_root.reset();
    }
    bool Ready() const { return m_window != nullptr; }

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
    std::unique_ptr<Ogre::LogManager> m_logs;
    std::unique_ptr<Ogre::Root> m_root;
    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    Ogre::RenderWindow* m_window = nullptr;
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
BENCHMARK(BM_OgreTextAreaLayout)->Unit(benchmark::kMicrosecond);

void BM_VrelTextAreaLayout(benchmark::State& state)
{
    Layout(state, "VrelTextArea", "bench/vrel");
}
BENCHMARK(BM_VrelTextAreaLayout)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_VrelTextAreaGetTextWidth)->Unit(benchmark::kMicrosecond);
}  // namespace
