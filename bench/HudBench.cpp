// The HUD over a location: one frame of the market's HUD (the pointer over an item, its text and
// 30 pulsing hot-spot markers) beside a bare Ogre overlay frame of the same elements, the HUD's
// tick alone, a subtitle of 200 characters, and the pointer's update when nothing changed.
// Needs a display (run under xvfb-run).
#include "HudBenchWorld.h"
#include "graphics/Scene.h"
#include "gui/VrelTextAreaOverlayElement.h"

#include <OgreMath.h>
#include <OgreRenderTarget.h>
#include <OgreStringConverter.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using hudbench::cl_HudWorld;
using hudbench::MakeWorld;

constexpr int MARKERS = 30;
const char* const ITEM_TEXT = "Eine schwere Truhe mit rostigem Schloss";

/** The HUD over a market of 30 hot spots in a grid. */
class cl_MarketHud : public cl_IngameMenu
{
protected:
    void CollectHotSpots(std::vector<st_HotSpot>& hotSpots) const override
    {
        static const char* const MODES[] = {"examine", "take", "use", "talk"};
        for (int i = 0; i < MARKERS; ++i)
        {
            st_HotSpot spot;
            spot.x = 0.1f + 0.8f * static_cast<float>(i % 6) / 5.0f;
            spot.y = 0.15f + 0.6f * static_cast<float>(i / 6) / 4.0f;
            spot.interactionMode = MODES[i % 4];
            spot.assetId = "items_market_" + std::to_string(i);
            hotSpots.push_back(spot);
        }
    }
};

/** The world with the market's HUD shown, Space held, and the pointer over an item to take. */
std::unique_ptr<cl_HudWorld> MakeMarket(benchmark::State& state)
{
    std::unique_ptr<cl_HudWorld> world = MakeWorld(state, std::make_unique<cl_MarketHud>());
    if (!world)
        return world;
    cl_IngameMenu& hud = world->Hud();
    hud.ShowHud();
    hud.ShowPointer();
    hud.SetTakePointer(true);
    hud.SetHotSpotsShown(true);
    hud.SetClock(0.0f);
    hud.ShowHotSpotMarkers();
    hud.OnPointerMoved(0.4f, 0.4f);
    hud.SetMouseOverText(ITEM_TEXT);
    world->Target()->update();
    if (hud.GetHotSpotMarkers().size() != static_cast<size_t>(MARKERS))
    {
        state.SkipWithError("the markers were not made");
        world.reset();
    }
    return world;
}

/** One HUD tick as the GUI runs it a frame, plus the pointer moving over the item and its text. */
void HudTick(cl_IngameMenu& hud, int frame)
{
    const float dt = 1.0f / 60.0f;
    const float wobble = 0.001f * static_cast<float>(frame % 8);
    hud.OnPointerMoved(0.4f + wobble, 0.4f);
    hud.SetMouseOverText(ITEM_TEXT);
    hud.SetClock(hud.GetClock() + dt);
    if (hud.AreHotSpotsShown())
        hud.UpdateHotSpotMarkers();
    hud.UpdatePointer();
}

void BM_HudMarketFrame(benchmark::State& state)
{
    std::unique_ptr<cl_HudWorld> world = MakeMarket(state);
    if (!world)
        return;
    int frame = 0;
    for (auto _ : state)
    {
        HudTick(world->Hud(), ++frame);
        world->Target()->update();
    }
}
BENCHMARK(BM_HudMarketFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->Teardown(EndBenchRoot);

void BM_HudMarketTick(benchmark::State& state)
{
    std::unique_ptr<cl_HudWorld> world = MakeMarket(state);
    if (!world)
        return;
    int frame = 0;
    for (auto _ : state)
        HudTick(world->Hud(), ++frame);
}
BENCHMARK(BM_HudMarketTick)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

/**
 * The same elements as the market's HUD frame straight through Ogre, the HUD's own overlays hidden:
 * 30 pulsing marker panels, the pointer panel and one text area with the item's text.
 */
void BM_BareOverlayMarketFrame(benchmark::State& state)
{
    std::unique_ptr<cl_HudWorld> world = MakeWorld(state);
    if (!world)
        return;
    Ogre::OverlayManager& manager = Ogre::OverlayManager::getSingleton();
    for (Ogre::OverlayManager::OverlayMapIterator it = manager.getOverlayIterator(); it.hasMoreElements();)
        it.getNext()->hide();
    Ogre::Overlay* overlay = manager.create("bare_market");
    overlay->setZOrder(640);
    auto* root = static_cast<Ogre::OverlayContainer*>(manager.createOverlayElement("Panel", "bare_market_root"));
    root->setMetricsMode(Ogre::GMM_RELATIVE);
    root->setDimensions(1.0f, 1.0f);
    overlay->add2D(root);
    std::vector<Ogre::OverlayElement*> markers;
    for (int i = 0; i < MARKERS; ++i)
    {
        Ogre::OverlayElement* marker = manager.createOverlayElement("Panel", "bare_marker" + std::to_string(i));
        marker->setMetricsMode(Ogre::GMM_RELATIVE);
        marker->setMaterialName("gui/hs_take");
        root->addChild(marker);
        markers.push_back(marker);
    }
    Ogre::OverlayElement* pointer = manager.createOverlayElement("Panel", "bare_pointer");
    pointer->setMetricsMode(Ogre::GMM_RELATIVE);
    pointer->setDimensions(0.04f, 0.04f * 4.0f / 3.0f);
    pointer->setMaterialName("gui/mp_take");
    root->addChild(pointer);
    auto* text = static_cast<Ogre::TextAreaOverlayElement*>(manager.createOverlayElement("TextArea", "bare_text"));
    text->setMetricsMode(Ogre::GMM_RELATIVE);
    text->setDimensions(0.6f, 0.05f);
    world->Hud().ApplyTextFormat(text);
    root->addChild(text);
    overlay->show();

    float clock = 0.0f;
    int frame = 0;
    for (auto _ : state)
    {
        ++frame;
        clock += 1.0f / 60.0f;
        const float pulse = 1.0f + 0.2f * std::sin(clock * 2.0f * Ogre::Math::PI);
        for (int i = 0; i < MARKERS; ++i)
        {
            const float x = 0.1f + 0.8f * static_cast<float>(i % 6) / 5.0f;
            const float y = 0.15f + 0.6f * static_cast<float>(i / 6) / 4.0f;
            const float width = 0.04f * pulse;
            const float height = 0.04f * pulse * 4.0f / 3.0f;
            markers[static_cast<size_t>(i)]->setDimensions(width, height);
            markers[static_cast<size_t>(i)]->setPosition(x - width * 0.5f, y - height * 0.5f);
        }
        pointer->setPosition(0.4f + 0.001f * static_cast<float>(frame % 8), 0.4f);
        text->setCaption(ITEM_TEXT);
        text->setPosition(0.3f, 0.92f);
        world->Target()->update();
    }
    overlay->remove2D(root);
    manager.destroy(overlay);
    for (Ogre::OverlayElement* marker : markers)
        root->removeChild(marker->getName());
    root->removeChild(pointer->getName());
    root->removeChild(text->getName());
    for (Ogre::OverlayElement* marker : markers)
        manager.destroyOverlayElement(marker);
    manager.destroyOverlayElement(pointer);
    manager.destroyOverlayElement(text);
    manager.destroyOverlayElement(root);
}
BENCHMARK(BM_BareOverlayMarketFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->Teardown(EndBenchRoot);

/** A line of about 200 characters in words, as a speaker says it. */
Ogre::String LongLine(char variant)
{
    Ogre::String line;
    while (line.size() < 200)
        line += "Die Truhe dort gehört mir seit vielen Jahren, ";
    line.resize(199);
    line += variant;
    return line;
}

void BM_ShowSubtitleTwoHundred(benchmark::State& state)
{
    std::unique_ptr<cl_HudWorld> world = MakeWorld(state);
    if (!world)
        return;
    cl_IngameMenu& hud = world->Hud();
    hud.SetSubtitles(true);
    const Ogre::String lines[2] = {LongLine('a'), LongLine('b')};
    hud.ShowSubtitle(lines[0], "trader");
    auto* element = static_cast<cl_VrelTextAreaOverlayElement*>(
        Ogre::OverlayManager::getSingleton().getOverlayElement("st_trader"));
    world->Target()->update();
    int i = 0;
    for (auto _ : state)
    {
        // The speaker's place as ShowSubtitle takes it from a character in the scene.
        hud.ShowSubtitle(lines[++i % 2], "trader");
        hud.PlaceText(element, 0.85f, 0.45f);
    }
    if (element->getTop() < 0.0f || !element->isVisible())
        state.SkipWithError("the subtitle was not placed");
}
BENCHMARK(BM_ShowSubtitleTwoHundred)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_UpdatePointerUnchanged(benchmark::State& state)
{
    std::unique_ptr<cl_HudWorld> world = MakeWorld(state);
    if (!world)
        return;
    cl_IngameMenu& hud = world->Hud();
    hud.ShowHud();
    hud.ShowPointer();
    hud.SetTakePointer(true);
    hud.UpdatePointer();
    for (auto _ : state)
        hud.UpdatePointer();
    if (hud.GetPointerMaterial() != "gui/mp_take")
        state.SkipWithError(("the pointer is " + hud.GetPointerMaterial()).c_str());
}
BENCHMARK(BM_UpdatePointerUnchanged)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);
}  // namespace
