// The scroll map's and the dance's frames under the shared GL root, each beside the same Ogre
// work done bare:
// - one scroll step of a map of 64 tiles with a route of 200 segments, against moving 64 panels,
//   rebuilding 64 clip-space quads and one line strip of 800 vertices by hand;
// - the dance's Update with 30 falling and 30 judged pairs, against moving (and shrinking and
//   fading) the same 120 overlay elements by hand; and one key judgement (a chord's two presses).
#include "FullScreenBenchWorld.h"

#include "minigames/MGDance.h"
#include "minigames/MGScrollMap.h"

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Measures each minigame's work per update and the same number of Ogre calls made by hand, so the
// gap between the two timings is the minigame's own cost. Every benchmark first starts a
// cl_MapsWorld and returns at once if that fails. The minigames are fed XML built here as strings,
// brought to a steady state before the timed loop and stopped after it. The bare variants create
// named overlay elements and materials in Ogre's global managers, which refuse a second object of
// the same name, so they remove them again before returning. The timed loops draw no frame: they
// cover position, buffer and material updates only.
const char* const kGroup = "GAMEDATA";
const int kTiles = 64;
const int kSegments = 200;
// Pairs in one state, falling or judged. A dance therefore needs 2 * kPairs = 60 steps, and the
// bare version 4 * kPairs = 120 elements, two for each pair.
const int kPairs = 30;

/** The shared root with the overlays and the demo's interface (the dance's overlay script and pictures). */
class cl_MapsWorld : public fullscreenbench::cl_FullScreenWorld
{
public:
    // On false the caller must return before it touches an Ogre singleton.
    bool Start(benchmark::State& state)
    {
        if (!cl_FullScreenWorld::Start(state, kGroup,
                                       {"interface", "interface/materials", "interface/textures", "MGDance"},
                                       fullscreenbench::GROUP_IN_GLOBAL_POOL))
            return false;
        DrawOnce();
        return true;
    }
};

std::string EightByEightTiles()
{
    std::string xml = R"(<minigame SizeX="1" SizeY="1" xparts="8" yparts="8" ScrollSpeed="1" StartPosx="1"
        StartPosy="1" NumKlicks="3">)";
    // The 64 parts get the ids t0 to t63 and share four pictures in turn: t5 uses
    // scrollmap_tile_1.png, since 5 % 4 = 1.
    for (int i = 0; i < kTiles; ++i)
        xml += "<part ID=\"t" + std::to_string(i) + "\"><image U=\"1\" V=\"1\" Width=\"1\" Height=\"1\">" +
               "scrollmap_tile_" + std::to_string(i % 4) + ".png</image></part>";
    return xml + R"(<line color="1 1 0 1" Width="6"/><positionmarker U="1" V="1" Width="0.05" Height="0.05"
        GrowSpeed="1"><picture>scrollmap_marker.png</picture></positionmarker></minigame>)";
}

void BM_BareScrollStepOfSixtyFourTilesAndTheLineStrip(benchmark::State& state)
{
    cl_MapsWorld world;
    if (!world.Start(state))
        return;
    Ogre::SceneManager* scene = Ogre::Root::getSingleton().createSceneManager();
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create("mapsbench/tile", kGroup);
    // All quads and the line strip use this one material; the panels get none, as only their
    // movement is measured.
    material->getTechnique(0)->getPass(0)->createTextureUnitState("scrollmap_tile_0.png");
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    Ogre::Overlay* overlay = overlays.create("mapsbench/bare");
    auto* map = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "mapsbench/map"));
    overlay->add2D(map);
    std::vector<Ogre::OverlayElement*> panels;
    std::vector<Ogre::ManualObject*> quads;
    for (int i = 0; i < kTiles; ++i)
    {
        panels.push_back(overlays.createOverlayElement("Panel", "mapsbench/tile" + std::to_string(i)));
        map->addChild(panels.back());
        Ogre::ManualObject* quad = scene->createManualObject();
        // Must come before the first end(), which creates the vertex buffer with the usage chosen
        // here.
        quad->setDynamic(true);
        quad->begin("mapsbench/tile", Ogre::RenderOperation::OT_TRIANGLE_STRIP, kGroup);
        // Placeholder vertices. The first begin/end pair fixes the vertex layout (position and
        // texture coordinate) and the buffer size, and beginUpdate(0) in the loop rewrites that
        // same section with the same four vertices.
        for (int v = 0; v < 4; ++v)
        {
            quad->position(0.0f, 0.0f, 0.0f);
            quad->textureCoord(0.0f, 0.0f);
        }
        quad->end();
        scene->getRootSceneNode()->attachObject(quad);
        quads.push_back(quad);
    }
    Ogre::ManualObject* lines = scene->createManualObject();
    lines->setDynamic(true);
    lines->begin("mapsbench/tile", Ogre::RenderOperation::OT_TRIANGLE_STRIP, kGroup);
    // 4 * 200 = 800 vertices, as many as the loop writes, so the buffer need not grow while timed.
    for (int v = 0; v < 4 * kSegments; ++v)
        lines->position(0.0f, 0.0f, 0.0f);
    lines->end();
    scene->getRootSceneNode()->attachObject(lines);
    // Flips between +0.001 and -0.001, so each iteration hands over changed coordinates while the
    // tiles never drift away.
    float dx = -0.001f;
    for (auto _ : state)
    {
        dx = -dx;
        for (int i = 0; i < kTiles; ++i)
        {
            // Column i % 8 and row i / 8, an integer division on purpose. Tile 9 is column 1, row
            // 1: x = 0.75 + dx, y = 1 + dx.
            const float x = float(i % 8) * 0.75f + dx, y = float(i / 8) + dx;
            panels[size_t(i)]->setPosition(x, y);
            quads[size_t(i)]->beginUpdate(0);
            // Each row is x, y, u, v, in the order right top, right bottom, left top, left bottom,
            // which a triangle strip needs to fill the rectangle with two triangles.
            const float corners[4][4] = {{x + 0.75f, y, 1, 0}, {x + 0.75f, y + 1, 1, 1}, {x, y, 0, 0}, {x, y + 1, 0, 1}};
            for (const auto& c : corners)
            {
                // From screen coordinates (0 to 1, y down) to clip space (-1 to 1, y up): x = 0.75
                // becomes 0.5, y = 0 becomes 1 and y = 1 becomes -1.
                quads[size_t(i)]->position((c[0] - 0.5f) * 2.0f, (c[1] - 0.5f) * -2.0f, 0.0f);
                quads[size_t(i)]->textureCoord(c[2], c[3]);
            }
            quads[size_t(i)]->end();
        }
        lines->beginUpdate(0);
        for (int s = 0; s < kSegments; ++s)
        {
            Ogre::Vector2 p1((dx + 0.01f * float(s)) * 2.0f, (dx + 0.01f * float(s)) * -2.0f);
            Ogre::Vector2 p2 = p1 + Ogre::Vector2(0.02f, -0.02f);
            Ogre::Vector2 d = (p2 - p1).normalisedCopy();
            // The direction turned by 90 degrees, as half the line's width. The full width is
            // 12/1024 in clip space, which spans 2, so it is 6 pixels on a target 1024 pixels
            // wide.
            const Ogre::Vector2 offset = Ogre::Vector2(-d.y, d.x) * (6.0f / 1024.0f);
            // Two vertices at either side of the start, then two at the end. All segments share
            // one strip, so the triangles also run on from each segment to the next.
            for (const Ogre::Vector2& v : {p1 + offset, p1 - offset, p2 + offset, p2 - offset})
                lines->position(v.x, v.y, 0.0f);
        }
        lines->end();
    }
    // Children go first, then their container, then the overlay that holds it.
    for (Ogre::OverlayElement* panel : panels)
        overlays.destroyOverlayElement(panel);
    overlays.destroyOverlayElement(map);
    overlays.destroy(overlay);
    // Destroys the quads and the line strip too, which the scene manager owns. The material they
    // use is removed after them.
    Ogre::Root::getSingleton().destroySceneManager(scene);
    Ogre::MaterialManager::getSingleton().remove(material);
}
BENCHMARK(BM_BareScrollStepOfSixtyFourTilesAndTheLineStrip)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_ScrollMapStepOfSixtyFourTilesAndTwoHundredSegments(benchmark::State& state)
{
    cl_MapsWorld world;
    if (!world.Start(state))
        return;
    {
        cl_MGScrollMap map;
        pugi::xml_document document;
        document.load_string(EightByEightTiles().c_str());
        map.FromXml(document.first_child());
        map.Start("mapsbench");
        // Segment s runs from 0.01 * s to 0.01 * (s + 2) on both axes, so each overlaps half of
        // the next: 0 to 0.02, then 0.01 to 0.03.
        for (int s = 0; s < kSegments; ++s)
            map.AddRouteSegment(0.01f * float(s), 0.01f * float(s), 0.01f * float(s + 2), 0.01f * float(s + 2));
        // The markers have grown: only the scroll is left.
        map.Update(10.0f);
        bool right = false;
        for (auto _ : state)
        {
            // Right and left in turn: the map never reaches an edge.
            right = !right;
            map.OnMouseMoved(right ? 0.99f : 0.01f, 0.5f);
            map.Update(0.001f);
        }
        map.Stop();
    }
}
BENCHMARK(BM_ScrollMapStepOfSixtyFourTilesAndTwoHundredSegments)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

/** Pairs that never fall (speed 0) and a band that takes them all: every chord hits. */
std::string StandingDance(int steps)
{
    std::string xml = R"(<minigame picture="dance_bg.png" stuffmat="x" U="1" V="1" speed="0"
        fadeintimefaktor="0.001" fadeouttimefaktor="0.001" scene_object="nobody">
      <arrow ID="l"><image key="left" U0="0" V0="0" U1="0.25" V1="1" Width="0.3" Height="0.06">Minigame/Tanzen/Pfeile</image></arrow>
      <arrow ID="r"><image key="right" U0="0.25" V0="0" U1="0.5" V1="1" Width="0.3" Height="0.06">Minigame/Tanzen/Pfeile</image></arrow>
      <hitbound Position="0 -1" Size="1 100"/><sequence timeToWait="0">)";
    // One step names both arrows and so makes one pair, which the dance counts as a single part.
    // With no waiting time, pairs follow as fast as Update is called.
    for (int i = 0; i < steps; ++i)
        xml += R"(<step arrwos="l r" timeToWait="0"/>)";
    return xml + R"(</sequence><animations startanimation="s" failanimation="f"/></minigame>)";
}

// Both keys are down together before either is released, so the presses count as one chord. Each
// call moves one pair from the active to the judged parts; the releases leave the keys ready for
// the next call.
void Chord(cl_MGDance& dance)
{
    dance.OnKeyPressed(cl_MGDance::KEY_LEFT);
    dance.OnKeyPressed(cl_MGDance::KEY_RIGHT);
    dance.OnKeyReleased(cl_MGDance::KEY_LEFT);
    dance.OnKeyReleased(cl_MGDance::KEY_RIGHT);
}

void BM_BareThirtyMovingAndThirtyShrinkingPairs(benchmark::State& state)
{
    cl_MapsWorld world;
    if (!world.Start(state))
        return;
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    Ogre::Overlay* overlay = overlays.create("mapsbench/dance");
    auto* panel = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "mapsbench/bg"));
    overlay->add2D(panel);
    std::vector<Ogre::OverlayElement*> elements;
    std::vector<Ogre::TextureUnitState*> units;
    Ogre::MaterialPtr source = Ogre::MaterialManager::getSingleton().getByName("Minigame/Tanzen/Pfeile", kGroup);
    for (int i = 0; i < 4 * kPairs; ++i)
    {
        elements.push_back(overlays.createOverlayElement("Panel", "mapsbench/pair" + std::to_string(i)));
        panel->addChild(elements.back());
        // One clone for each pair, set on its even element. A separate material lets every pair
        // fade by itself, as a shared one would carry a single alpha for all.
        if (i % 2 == 0)
        {
            Ogre::MaterialPtr clone = source->clone("mapsbench/mat" + std::to_string(i), true, kGroup);
            clone->load();
            units.push_back(clone->getTechnique(0)->getPass(0)->getTextureUnitState(0));
            elements.back()->setMaterialName(clone->getName(), kGroup);
        }
    }
    // Grows by a millionth per iteration, so every call gets a new value while the sizes hardly
    // change: after 100000 iterations t is about 0.1, the width 0.295 and the alpha 0.9.
    float t = 0.0f;
    for (auto _ : state)
    {
        t += 0.000001f;
        for (int i = 0; i < 2 * kPairs; ++i)
            elements[size_t(i)]->setPosition(0.2f + float(i % 2) * 0.3f, t);
        // The second half of the elements stands for the judged pairs: they shrink as well as
        // move.
        for (int i = 2 * kPairs; i < 4 * kPairs; ++i)
        {
            elements[size_t(i)]->setDimensions(0.3f - 0.05f * t, 0.06f - 0.05f * t);
            elements[size_t(i)]->setPosition(0.2f + float(i % 2) * 0.3f + t, t);
        }
        for (Ogre::TextureUnitState* unit : units)
            unit->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, 1.0f - t);
    }
    for (Ogre::OverlayElement* element : elements)
        overlays.destroyOverlayElement(element);
    overlays.destroyOverlayElement(panel);
    overlays.destroy(overlay);
    // Steps by two because only even elements were given a clone.
    for (int i = 0; i < 4 * kPairs; i += 2)
        Ogre::MaterialManager::getSingleton().remove("mapsbench/mat" + std::to_string(i), kGroup);
}
BENCHMARK(BM_BareThirtyMovingAndThirtyShrinkingPairs)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_DanceUpdateWithThirtyMovingAndThirtyJudgedPairs(benchmark::State& state)
{
    cl_MapsWorld world;
    if (!world.Start(state))
        return;
    {
        cl_MGDance dance;
        pugi::xml_document document;
        document.load_string(StandingDance(2 * kPairs).c_str());
        dance.FromXml(document.first_child());
        dance.Start("dancebench");
        // Ends only when all 60 pairs of the sequence are active at once. The tiny time step lets
        // them appear without the dance's clock moving noticeably.
        while (dance.GetActiveParts().size() < size_t(2 * kPairs))
            dance.Update(0.000001f);
        for (int i = 0; i < kPairs; ++i)
            Chord(dance);
        // Guards the measurement: had a chord missed, the timing would belong to another mix of
        // pairs. After SkipWithError the timed loop is not entered, but Stop still runs.
        if (dance.GetActiveParts().size() != size_t(kPairs) || dance.GetJudgedParts().size() != size_t(kPairs))
            state.SkipWithError("the pairs are not 30 and 30");
        for (auto _ : state)
            dance.Update(0.000001f);
        dance.Stop();
    }
}
BENCHMARK(BM_DanceUpdateWithThirtyMovingAndThirtyJudgedPairs)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_DanceKeyJudgement(benchmark::State& state)
{
    cl_MapsWorld world;
    if (!world.Start(state))
        return;
    {
        cl_MGDance dance;
        pugi::xml_document document;
        // A long supply, as each iteration uses up one pair.
        document.load_string(StandingDance(100000).c_str());
        dance.FromXml(document.first_child());
        dance.Start("dancebench");
        int ready = 0;
        for (auto _ : state)
        {
            if (ready == 0)
            {
                // Fifty pairs to judge, the judged ones gone, outside the timing.
                state.PauseTiming();
                // The long step lets the judged pairs fade out and go; the updates with zero time
                // after it only bring in new pairs.
                dance.Update(2.0f);
                for (int i = 0; i < 50; ++i)
                    dance.Update(0.0f);
                // Takes the real count instead of assuming fifty, so that the countdown matches
                // the pairs waiting.
                ready = int(dance.GetActiveParts().size());
                state.ResumeTiming();
            }
            dance.OnKeyPressed(cl_MGDance::KEY_LEFT);
            dance.OnKeyPressed(cl_MGDance::KEY_RIGHT);
            // The releases must happen before the next chord but are not part of the judgement, so
            // they stay outside the timing. This is why Chord is not used here.
            state.PauseTiming();
            dance.OnKeyReleased(cl_MGDance::KEY_LEFT);
            dance.OnKeyReleased(cl_MGDance::KEY_RIGHT);
            --ready;
            state.ResumeTiming();
        }
        dance.Stop();
    }
}
BENCHMARK(BM_DanceKeyJudgement)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);
} // namespace
