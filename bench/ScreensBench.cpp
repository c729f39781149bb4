// The screens' costs beside what Ogre or Lua alone would need: a frame of the screensaver and of
// the credits on a 1280 x 1024 target against a bare frame of the same picture on one full-screen
// overlay panel, their own updates, the object viewer's page change over 2,000 materials against
// a plain walk of the material manager, and the recipe sheet's Start with 20 conditions against
// the same conditions run through the Lua script system. Each frame is drawn whole and waited for.
// Beside the bare frames, the same frame with what the screen draws over its picture as well (the
// screensaver's caption, the credits' text): the cost of that second draw is the renderer's.
#include "FullScreenBenchWorld.h"
#include "common/ArgList.h"
#include "common/LuaScriptSystem.h"
#include "gui/VrelTextAreaOverlayElement.h"
#include "minigames/Credits.h"
#include "minigames/MGRecipe.h"
#include "minigames/MGTest.h"
#include "minigames/Screensaver.h"
#include "statechart/StateChartSystem.h"

#include <OgreCamera.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <cstdio>
#include <memory>
#include <string>

namespace
{
// The program's data group, in the global pool as the program has it.
const char* const kGroup = "GAMEDATA";

/** The shared root with the overlays, the text element, the screens' materials, fonts and pictures. */
class cl_ScreensWorld : public fullscreenbench::cl_FullScreenWorld
{
public:
    bool Start(benchmark::State& state)
    {
        return cl_FullScreenWorld::Start(
            state, kGroup, {"interface/materials", "interface/textures", "screensaver", "fonts"},
            fullscreenbench::GROUP_IN_GLOBAL_POOL | fullscreenbench::TEXT_AREAS | fullscreenbench::FULL_FRAME_TARGET);
    }
};

void Read(cl_Minigame& minigame, pugi::xml_document& document, const char* xml)
{
    document.load_string(xml);
    minigame.FromXml(document.first_child());
}

const char* const kScreensaver = R"(<minigame defaultduration="100000" fadetime="1">
  <image caption="The market" texsize="1024" width="1024" height="640">screensaver_1.png</image>
  <image caption="The alley" texsize="1024" width="1024" height="640">screensaver_2.png</image></minigame>)";
const char* const kCredits = R"(<minigame duration="100000"><music>none</music>
  <credits width="512" height="2048" offset="0">credits_text.png</credits>
  <image time="100000" fadetime="2" width="1024" height="512">credits_1.png</image>
  <image>credits_2.png</image></minigame>)";

// What a bare frame draws besides its picture.
enum en_Over
{
    OVER_NOTHING = 0,
    OVER_CAPTION = 1, // the screensaver's first caption, in its font, size and place
    OVER_TEXT = 2,    // the credits' text at its start, on a panel of its size, blended
    UNDER_NEXT = 4    // the next picture underneath, the picture at half alpha over it
};

/** A material of one picture without lighting or depth check, blended or not. */
Ogre::MaterialPtr BareMaterial(const char* name, const char* picture, bool blended)
{
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(name, kGroup);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setDepthCheckEnabled(false);
    pass->createTextureUnitState(picture);
    if (blended)
        pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    return material;
}

/** The same picture on one full-screen overlay panel of a bare scene manager, and what is over it. */
void BarePanelFrames(benchmark::State& state, const char* picture, const char* uv, int over = OVER_NOTHING)
{
    cl_ScreensWorld world;
    if (!world.Start(state))
        return;
    world.DrawOnce();
    Ogre::Root& root = Ogre::Root::getSingleton();
    Ogre::SceneManager* scene = root.createSceneManager();
    Ogre::Camera* camera = scene->createCamera("screensbench/bare");
    Ogre::MaterialPtr bare = BareMaterial("screensbench/bare", picture, (over & UNDER_NEXT) != 0);
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    Ogre::Overlay* overlay = overlays.create("screensbench/bare");
    if (over & UNDER_NEXT)
    {
        bare->getTechnique(0)->getPass(0)->getTextureUnitState(0)->setAlphaOperation(
            Ogre::LBX_MODULATE, Ogre::LBS_MANUAL, Ogre::LBS_TEXTURE, 0.5f);
        BareMaterial("screensbench/next", "screensaver_2.png", false);
        auto* next = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "screensbench/next"));
        next->setMetricsMode(Ogre::GMM_RELATIVE);
        next->setDimensions(1.0f, 1.0f);
        next->setMaterialName("screensbench/next");
        next->setParameter("uv_coords", uv);
        overlay->add2D(next);
    }
    auto* panel = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "screensbench/panel"));
    panel->setMetricsMode(Ogre::GMM_RELATIVE);
    panel->setDimensions(1.0f, 1.0f);
    panel->setMaterialName("screensbench/bare");
    panel->setParameter("uv_coords", uv);
    overlay->add2D(panel);
    if (over & OVER_CAPTION)
    {
        Ogre::OverlayElement* caption = overlays.createOverlayElement("VrelTextArea", "screensbench/caption");
        caption->setMetricsMode(Ogre::GMM_RELATIVE);
        caption->setParameter("font_name", "FormalOutline");
        caption->setParameter("char_height", "0.0375");
        caption->setParameter("spacing_offset", "-0.002");
        caption->setParameter("line_spacing", "1");
        caption->setColour(Ogre::ColourValue::White);
        static_cast<cl_VrelTextAreaOverlayElement*>(caption)->SetAdaptWrapWidth(false);
        caption->setCaption("The market");
        const float width = static_cast<cl_VrelTextAreaOverlayElement*>(caption)->GetTextWidth();
        caption->setDimensions(width, 0.0375f);
        caption->setPosition((1.0f - width) * 0.5f, 1.0f - 0.0375f);
        panel->addChild(caption);
    }
    if (over & OVER_TEXT)
    {
        Ogre::MaterialPtr material = BareMaterial("screensbench/text", "credits_text.png", true);
        Ogre::TextureUnitState* unit = material->getTechnique(0)->getPass(0)->getTextureUnitState(0);
        unit->setTextureVScale(2048.0f / float(cl_FullFrameTarget::HEIGHT));
        unit->setTextureVScroll(0.0f);
        auto* text = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "screensbench/text"));
        text->setMetricsMode(Ogre::GMM_PIXELS);
        text->setDimensions(512.0f, float(cl_FullFrameTarget::HEIGHT));
        text->setPosition(float(cl_FullFrameTarget::WIDTH - 512) * 0.5f, 0.0f);
        text->setMaterialName("screensbench/text");
        overlay->add2D(text);
    }
    overlay->show();
    world.Show(camera);
    for (auto _ : state)
        world.Frame();
    world.Hide();
    overlay->clear();
    for (const char* name : {"screensbench/caption", "screensbench/text", "screensbench/panel", "screensbench/next"})
    {
        if (overlays.hasOverlayElement(name))
            overlays.destroyOverlayElement(name);
    }
    overlays.destroy(overlay);
    root.destroySceneManager(scene);
    for (const char* name : {"screensbench/bare", "screensbench/text", "screensbench/next"})
    {
        if (Ogre::MaterialManager::getSingleton().getByName(name, kGroup))
            Ogre::MaterialManager::getSingleton().remove(name, kGroup);
    }
}

void BM_BareScreensaverPanelFrame(benchmark::State& state)
{
    BarePanelFrames(state, "screensaver_1.png", "0 0 1 0.625");
}
BENCHMARK(BM_BareScreensaverPanelFrame)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_BareScreensaverPanelWithCaptionFrame(benchmark::State& state)
{
    BarePanelFrames(state, "screensaver_1.png", "0 0 1 0.625", OVER_CAPTION);
}
BENCHMARK(BM_BareScreensaverPanelWithCaptionFrame)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

/**
 * A screen read from its description and started, then moved on by `step` seconds an iteration;
 * with `draw` each iteration's frame is drawn whole as well. `before` seconds pass once first.
 */
template <class Screen>
void ScreenIterations(benchmark::State& state, const char* xml, bool draw, float step, float before = 0.0f)
{
    cl_ScreensWorld world;
    if (!world.Start(state))
        return;
    world.DrawOnce();
    Screen screen;
    pugi::xml_document document;
    Read(screen, document, xml);
    screen.Start("screensbench");
    if (before > 0.0f)
        screen.Update(before);
    if (draw)
    {
        world.Show(screen.GetCamera());
        for (auto _ : state)
        {
            screen.Update(step);
            world.Frame();
        }
        world.Hide();
    }
    else
    {
        for (auto _ : state)
            benchmark::DoNotOptimize(screen.Update(step));
    }
    screen.Stop();
}

void BM_ScreensaverFrame(benchmark::State& state)
{
    ScreenIterations<cl_Screensaver>(state, kScreensaver, true, 0.001f);
}
BENCHMARK(BM_ScreensaverFrame)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_BareScreensaverCrossFadeFrame(benchmark::State& state)
{
    BarePanelFrames(state, "screensaver_1.png", "0 0 1 0.625", UNDER_NEXT | OVER_CAPTION);
}
BENCHMARK(BM_BareScreensaverCrossFadeFrame)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

/** Halfway through the first picture's cross-fade into the second, its alpha set at every frame. */
void BM_ScreensaverCrossFadeFrame(benchmark::State& state)
{
    ScreenIterations<cl_Screensaver>(state, kScreensaver, true, 0.0f, 100000.5f);
}
BENCHMARK(BM_ScreensaverCrossFadeFrame)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_ScreensaverUpdate(benchmark::State& state)
{
    ScreenIterations<cl_Screensaver>(state, kScreensaver, false, 0.001f);
}
BENCHMARK(BM_ScreensaverUpdate)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_BareCreditsPanelFrame(benchmark::State& state)
{
    BarePanelFrames(state, "credits_1.png", "0 0 1 1");
}
BENCHMARK(BM_BareCreditsPanelFrame)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_BareCreditsPanelWithTextFrame(benchmark::State& state)
{
    BarePanelFrames(state, "credits_1.png", "0 0 1 1", OVER_TEXT);
}
BENCHMARK(BM_BareCreditsPanelWithTextFrame)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_CreditsFrame(benchmark::State& state)
{
    ScreenIterations<cl_Credits>(state, kCredits, true, 0.001f);
}
BENCHMARK(BM_CreditsFrame)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_CreditsUpdate(benchmark::State& state)
{
    ScreenIterations<cl_Credits>(state, kCredits, false, 0.001f);
}
BENCHMARK(BM_CreditsUpdate)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

// ---- The object viewer's pages --------------------------------------------------------------

const char* const kPagesGroup = "SCREENSBENCH_PAGES";

/** 2,000 materials in a group of their own. */
void MakeMaterials()
{
    Ogre::ResourceGroupManager::getSingleton().createResourceGroup(kPagesGroup);
    char name[32];
    for (int i = 0; i < 2000; ++i)
    {
        std::snprintf(name, sizeof(name), "screensbench_%04i", i);
        Ogre::MaterialManager::getSingleton().create(name, kPagesGroup);
    }
}

void BM_WalkTwoThousandMaterials(benchmark::State& state)
{
    cl_ScreensWorld world;
    if (!world.Start(state))
        return;
    MakeMaterials();
    const std::string group = kPagesGroup;
    for (auto _ : state)
    {
        size_t names = 0;
        Ogre::ResourceManager::ResourceMapIterator it = Ogre::MaterialManager::getSingleton().getResourceIterator();
        while (it.hasMoreElements())
        {
            const Ogre::ResourcePtr resource = it.getNext();
            if (resource->getGroup() == group)
                names += resource->getName().size();
        }
        benchmark::DoNotOptimize(names);
    }
    Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(kPagesGroup);
}
BENCHMARK(BM_WalkTwoThousandMaterials)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_ViewerPageOverTwoThousandMaterials(benchmark::State& state)
{
    cl_ScreensWorld world;
    if (!world.Start(state))
        return;
    world.DrawOnce();
    MakeMaterials();
    {
        cl_MGTest viewer;
        viewer.Start("screensbench");
        viewer.SelectGroupByName(kPagesGroup);
        // To the last page, where the list walks every material before it.
        while (viewer.GetCurrentPage() < 199)
            viewer.OnMousePressed(0.14f, 0.465f, 0);
        bool back = true;
        for (auto _ : state)
        {
            // "<-" and "->" in turn: each fills the page and renumbers the page buttons.
            viewer.OnMousePressed(back ? 0.005f : 0.14f, 0.465f, 0);
            back = !back;
        }
        viewer.Stop();
    }
    Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(kPagesGroup);
}
BENCHMARK(BM_ViewerPageOverTwoThousandMaterials)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

// ---- The recipe sheet's conditions ----------------------------------------------------------

std::string RecipeConditions(int count)
{
    std::string xml = R"(<minigame assetid="recipe"><size width="0.8" height="1"/><bguv u1="0.78" v1="1"/>
      <checkboxstyle><size width="0.05" height="0.05"/><uv u1="1" v1="1"/>
      <checkedmaterial>Minigame/Rezept/Check</checkedmaterial></checkboxstyle>)";
    for (int i = 0; i < count; ++i)
        xml += "<checkbox x=\"0.1\" y=\"" + std::to_string(0.04 * i) + "\">recipe_steps[" + std::to_string(i + 1) +
               "] == true</checkbox>";
    return xml + "</minigame>";
}
const char* const kRecipeGlobals =
    "recipe = {} recipe_steps = {} for i = 1, 20 do recipe_steps[i] = (i % 2 == 0) end";

void BM_RecipeStartWithTwentyConditions(benchmark::State& state)
{
    cl_ScreensWorld world;
    if (!world.Start(state))
        return;
    world.DrawOnce();
    cl_LuaScriptSystem lua;
    cl_StateChartSystem charts;
    lua.ExecuteString(kRecipeGlobals);
    cl_MGRecipe recipe;
    pugi::xml_document document;
    const std::string xml = RecipeConditions(20);
    Read(recipe, document, xml.c_str());
    for (auto _ : state)
    {
        recipe.Start("screensbench");
        recipe.Stop();
    }
}
BENCHMARK(BM_RecipeStartWithTwentyConditions)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_TwentyConditionsThroughLua(benchmark::State& state)
{
    cl_LuaScriptSystem lua;
    lua.ExecuteString(kRecipeGlobals);
    std::vector<std::string> conditions;
    for (int i = 0; i < 20; ++i)
        conditions.push_back("return recipe_steps[" + std::to_string(i + 1) + "] == true");
    for (auto _ : state)
    {
        for (const std::string& condition : conditions)
        {
            cl_ArgList results;
            benchmark::DoNotOptimize(lua.ExecuteString(condition, &results));
        }
    }
}
BENCHMARK(BM_TwentyConditionsThroughLua)->Unit(benchmark::kMicrosecond);
} // namespace
