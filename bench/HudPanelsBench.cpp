// The HUD's panels: the dialog panel's five option lines beside five of Ogre's own text areas made
// and captioned alike; one GUI tick of the panels with the dialog panel sliding and the bar open
// with 16 icons, one of them popping; and the HUD's hover pick over a party of four and 16 icons.
// Needs a display (run under xvfb-run).
#include "HudBenchWorld.h"

#include <OgreStringConverter.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using hudbench::cl_HudWorld;
using hudbench::FIVE_OPTIONS;
using hudbench::MakeWorld;

void BM_DialogBuildOptionLinesFive(benchmark::State& state)
{
    std::unique_ptr<cl_HudWorld> world = MakeWorld(state);
    if (!world)
        return;
    cl_DialogGui* dialog = world->Hud().GetDialogGui();
    for (auto _ : state)
        dialog->BuildOptionLines();
    dialog->ClearOptionLines();
}
BENCHMARK(BM_DialogBuildOptionLinesFive)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

/** Five of Ogre's text areas made, formatted, captioned and measured in a panel, then destroyed, as the lines are. */
void BM_OgreTextAreasFive(benchmark::State& state)
{
    std::unique_ptr<cl_HudWorld> world = MakeWorld(state);
    if (!world)
        return;
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    Ogre::OverlayContainer* panel = world->Hud().GetDialogGui()->GetPanel();
    std::vector<Ogre::TextAreaOverlayElement*> lines;
    for (auto _ : state)
    {
        for (Ogre::TextAreaOverlayElement* line : lines)
        {
            panel->removeChild(line->getName());
            overlays.destroyOverlayElement(line);
        }
        lines.clear();
        float y = 0.02f;
        for (size_t i = 0; i < FIVE_OPTIONS.size(); ++i)
        {
            auto* line = static_cast<Ogre::TextAreaOverlayElement*>(
                overlays.createOverlayElement("TextArea", "ogre" + Ogre::StringConverter::toString(i)));
            line->setMetricsMode(Ogre::GMM_RELATIVE);
            line->setDimensions(0.86f, 0.0f);
            line->setPosition(0.02f, y);
            world->Hud().ApplyTextFormat(line);
            line->setCaption(FIVE_OPTIONS[i]);
            panel->addChild(line);
            line->show();
            line->initialise();
            line->_update();
            y += line->getCharHeight() + 0.01f;
            lines.push_back(line);
        }
    }
    for (Ogre::TextAreaOverlayElement* line : lines)
    {
        panel->removeChild(line->getName());
        overlays.destroyOverlayElement(line);
    }
}
BENCHMARK(BM_OgreTextAreasFive)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_HudPanelsGuiTick(benchmark::State& state)
{
    std::unique_ptr<cl_HudWorld> world = MakeWorld(state);
    if (!world)
        return;
    cl_IngameMenu& hud = world->Hud();
    cl_DialogGui* dialog = hud.GetDialogGui();
    cl_InventoryGui* bar = hud.GetInventoryGui();
    bar->SetOpen(true);
    for (int i = 0; i < 40; ++i)
        bar->Update(0.05f);
    // The last item pops; the choice query's lines slide open.
    world->Inventory().RemoveItem("item15", "member0");
    world->Inventory().AddItem("member0", "item15");
    dialog->OnChoiceQueryStarted();
    dialog->Update(0.0f);
    // A microsecond of game time a tick keeps both running for many thousand ticks.
    const float dt = 1e-6f;
    for (auto _ : state)
    {
        hud.SetClock(hud.GetClock() + dt);
        bar->Update(dt);
        dialog->Update(dt);
        if (dialog->GetPanel()->getHeight() >= dialog->GetTargetHeight() || bar->GetIcons().back().popTimer <= 0.0f)
        {
            state.PauseTiming();
            dialog->Hide();
            dialog->Update(0.0f);
            world->Inventory().RemoveItem("item15", "member0");
            world->Inventory().AddItem("member0", "item15");
            state.ResumeTiming();
        }
    }
    dialog->OnChoiceQueryEnded();
}
BENCHMARK(BM_HudPanelsGuiTick)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_GetHudObjectAtPartyOfFourSixteenIcons(benchmark::State& state)
{
    std::unique_ptr<cl_HudWorld> world = MakeWorld(state);
    if (!world)
        return;
    cl_IngameMenu& hud = world->Hud();
    cl_InventoryGui* bar = hud.GetInventoryGui();
    bar->SetOpen(true);
    for (int i = 0; i < 40; ++i)
        bar->Update(0.05f);
    // Over the eleventh icon, as the pointer rests on it: the portraits miss, the bar hits.
    const st_InventoryIcon& icon = bar->GetIcons()[10];
    const float x = bar->GetX() + static_cast<float>(icon.element->getLeft() + icon.element->getWidth() * 0.5f);
    const float y = bar->GetY() + static_cast<float>(icon.element->getTop() + icon.element->getHeight() * 0.5f);
    Ogre::String id;
    for (auto _ : state)
    {
        id = hud.GetHudObjectAt(x, y);
        benchmark::DoNotOptimize(id);
    }
    if (id != "item10")
        state.SkipWithError(("the pick found '" + id + "'").c_str());
}
BENCHMARK(BM_GetHudObjectAtPartyOfFourSixteenIcons)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);
}  // namespace
