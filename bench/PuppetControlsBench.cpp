// A controlled puppet's frame with eight controls on the demo figure (body,
// head and hat on twenty bones; Ogre headless, software buffers): the steady
// frame with the idle active beside Ogre's own animation update of the
// figure, the frame in which a special animation takes the channels from the
// idle, the heap allocations of steady frames, and the auto-animation's
// entry search.
#include "HeapAllocations.h"

#include "common/XmlHelpers.h"
#include "graphics/items/SceneItem.h"
#include "graphics/items/SceneItemLoader.h"
#include "graphics/puppet/AutoAnimationControl.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/SpecialAnimationControl.h"
#include "support/HeadlessChapterRuntime.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Seven benchmarks each build their own world, which starts Ogre, loads one item made of the
// figure and the controls listed here, and steps its puppet until the idle stands. That happens
// before the timed loop, so loading and settling stay out of the results. The loops then drive the
// puppet through its frame, through its control passes alone, or through a single control, while
// one poses the same entities with Ogre directly. The last two add a generated graph of animation
// groups to the puppet and time the search for an entry into it.
const char* kEightControls = R"(<controls>
    <idlectrl name="idle"><idle path="skeletal/idle/idle"/></idlectrl>
    <idlectrl name="idle_windy"><idle path="skeletal/idle/idle_look" mode="windy"/></idlectrl>
    <specialctrl name="special"/>
    <specialctrl name="special_hands"/>
    <autoactionctrl name="action" triggertime="1000000"><action type="animation" path="skeletal/idle/idle_look"/></autoactionctrl>
    <autoactionctrl name="action_windy" auto="false"><action type="animation" path="skeletal/idle/idle_look" mode="windy"/></autoactionctrl>
    <autoanimctrl name="graph"><group name="g"><visualstate name="windy" enter="true" supported="true"/>
      <animation path="skeletal/walk/run/run" nextgroup="g"/></group></autoanimctrl>
    <autoanimctrl name="graph_calm"><group name="g"><visualstate name="calm" enter="true"/>
      <animation path="skeletal/walk/run/run" nextgroup="g"/></group></autoanimctrl>
  </controls>)";

// Owns the item and lends out the puppet: m_puppet is a plain pointer taken from m_item and is
// valid only as long as m_item holds the item.
class cl_PuppetBenchWorld : public cl_HeadlessChapterRuntime
{
public:
    cl_PuppetBenchWorld()
    {
        // Comes first because m_root and the resource group manager used below exist only once
        // Ogre runs.
        StartOgre("puppet-bench.log", nullptr);
        m_ogre = m_root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_game");
        m_ogre->getRootSceneNode()->createChildSceneNode("_game");
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(VREL_SOURCE_DIR "/data/common", "FileSystem", "General");
        groups.initialiseResourceGroup("General");
        pugi::xml_document figure;
        LoadXmlFile(figure, VREL_SOURCE_DIR "/tests/graphics/data/figure_puppet.xml");
        pugi::xml_document document;
        // The loader expects one item element, so the figure's and the controls' root elements are
        // copied under it. The copies are deep and do not depend on the documents they were parsed
        // from.
        pugi::xml_node item = document.append_child("item");
        item.append_attribute("assetref").set_value("figure");
        item.append_copy(figure.document_element());
        pugi::xml_document controls;
        ParseXml(controls, kEightControls);
        item.append_copy(controls.document_element());
        m_item.reset(cl_SceneItemLoader::Load(m_ogre, document.document_element()));
        m_puppet = m_item->GetControlledPuppet();
        // The twenty steps that follow add up to 20 * 0.016 = 0.32 s of puppet time.
        m_item->SetActive(true);
        // Settle: the idle is granted and faded in.
        for (int frame = 0; frame < 20; ++frame)
            m_puppet->Update(0.016f);
    }

    ~cl_PuppetBenchWorld()
    {
        // The item goes first, since it was loaded into m_ogre. Left to the member's own
        // destructor it would be released only after this body, when the scene manager and Ogre
        // are gone.
        m_item.reset();
        m_root->destroySceneManager(m_ogre);
        StopOgre();
    }

    Ogre::SceneManager* m_ogre = nullptr;
    std::unique_ptr<cl_SceneItem> m_item;
    cl_ControlledPuppet* m_puppet = nullptr;
};

void BM_ControlledPuppetFrameEightControlsIdleActive(benchmark::State& state)
{
    cl_PuppetBenchWorld world;
    for (auto _ : state)
        world.m_puppet->Update(0.016f);
    state.SetLabel("target: at most 3 us and 15 % of BM_OgreAnimationUpdateOfTheFigure");
}
BENCHMARK(BM_ControlledPuppetFrameEightControlsIdleActive)->Unit(benchmark::kMicrosecond);

void BM_OgreAnimationUpdateOfTheFigure(benchmark::State& state)
{
    cl_PuppetBenchWorld world;
    // The puppet stands still meanwhile: only Ogre moves the idle's state and poses the figure.
    world.m_item->SetActive(false);
    // Gathered before the loop, so that walking the puppet's map is not part of the reference
    // time.
    std::vector<Ogre::Entity*> entities;
    for (const auto& part : world.m_puppet->GetSubMeshMap())
        entities.push_back(part.second.entity);
    Ogre::AnimationState* idle = entities.front()->getAnimationState("idle");
    idle->setEnabled(true);
    idle->setWeight(1.0f);
    // Looping wraps the time position at the animation's end, so the pose keeps changing however
    // many iterations run. Without it the time would stop at the last pose.
    idle->setLoop(true);
    for (auto _ : state)
    {
        // Moving an enabled state marks the animation as changed. Ogre skips posing an entity
        // whose states have not changed since its last update, so without this step the loop would
        // time little more than that check.
        idle->addTime(0.016f);
        for (Ogre::Entity* entity : entities)
            entity->_updateAnimation();
    }
    state.SetLabel("the reference of the controlled-puppet frame: body, head and hat");
}
BENCHMARK(BM_OgreAnimationUpdateOfTheFigure)->Unit(benchmark::kMicrosecond);

void BM_ControlPassesOfTheFrame(benchmark::State& state)
{
    cl_PuppetBenchWorld world;
    cl_ControlledPuppet* puppet = world.m_puppet;
    for (auto _ : state)
    {
        // Only the last of the four control passes carries time, so an iteration still advances
        // the controls by one frame of 0.016 s and not by four.
        puppet->UpdateControls(0.0f);
        puppet->UpdateControls(0.0f);
        puppet->ProcessRequests();
        puppet->UpdateControls(0.0f);
        puppet->ProcessRequests();
        puppet->UpdateControls(0.016f);
    }
    state.SetLabel("the frame without the puppet's own update: the protocol's share");
}
BENCHMARK(BM_ControlPassesOfTheFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameInWhichASpecialAnimationTakesTheChannelsFromTheIdle(benchmark::State& state)
{
    cl_PuppetBenchWorld world;
    // The cast is unchecked: it relies on "special" being declared as a specialctrl in
    // kEightControls. Changing the type or the name there means changing this line too.
    auto* special = static_cast<cl_SpecialAnimationControl*>(world.m_puppet->GetControl("special"));
    for (auto _ : state)
    {
        // The request itself is made with the clock stopped; only the one Update that answers it
        // is timed.
        state.PauseTiming();
        special->PlayAnimation("skeletal/turn/turn_left");
        state.ResumeTiming();
        world.m_puppet->Update(0.016f);
        state.PauseTiming();
        // Stopping and three more frames (3 * 0.016 = 0.048 s) run untimed, to let the idle come
        // back before the next iteration takes the channels again.
        special->StopAnimation();
        for (int frame = 0; frame < 3; ++frame)
            world.m_puppet->Update(0.016f);
        state.ResumeTiming();
    }
    state.SetLabel("target: at most 6 us");
}
BENCHMARK(BM_FrameInWhichASpecialAnimationTakesTheChannelsFromTheIdle)->Unit(benchmark::kMicrosecond);

void BM_SteadyFramesHeapAllocations(benchmark::State& state)
{
    cl_PuppetBenchWorld world;
    long allocations = 0;
    for (auto _ : state)
    {
        // The counter is read directly around Update, so what the loop or the benchmark library
        // allocates between frames is not counted.
        const long before = g_heapAllocations.load();
        world.m_puppet->Update(0.016f);
        allocations += g_heapAllocations.load() - before;
    }
    // An average over all frames: 5 allocations in 1000 iterations show as 0.005. Both sides are
    // cast first, because an integer division would turn such a rare allocation into 0.
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetLabel("target: 0 allocations in frames without a new request");
}
BENCHMARK(BM_SteadyFramesHeapAllocations)->Unit(benchmark::kMicrosecond);

/** 20 groups of 5 animations in a ring; only the last group supports "stormy", so the entry needs the route. */
std::string RingGraph()
{
    std::string graph = "<autoanimctrl>";
    for (int group = 0; group < 20; ++group)
    {
        graph += "<group name=\"g" + std::to_string(group) + "\">";
        // Entering and supporting the state are split between the two ends of the numbering. With
        // steps of one or two groups, the shortest way from g0 to g19 takes 10 steps: nine of two
        // and one of one.
        if (group == 0)
            graph += "<visualstate name=\"stormy\" enter=\"true\"/>";
        if (group == 19)
            graph += "<visualstate name=\"stormy\" supported=\"true\"/>";
        for (int animation = 0; animation < 5; ++animation)
        {
            // Even animations lead to the next group and odd ones skip one: from group 3,
            // animations 0, 2 and 4 go to g4, and 1 and 3 to g5. The outer modulo closes the ring,
            // so group 19 leads to g0 and g1.
            const int next = (group + 1 + animation % 2) % 20;
            graph += "<animation path=\"skeletal/turn/" + std::string(animation % 2 ? "turn_left" : "turn_right") +
                     "\" nextgroup=\"g" + std::to_string(next) + "\"/>";
        }
        graph += "</group>";
    }
    return graph + "</autoanimctrl>";
}

void BM_AutoAnimationEntrySearchAfterTheFirst(benchmark::State& state)
{
    cl_PuppetBenchWorld world;
    auto* graph = new cl_AutoAnimationControl();
    world.m_puppet->AddControl("ring", graph);
    pugi::xml_document document;
    ParseXml(document, RingGraph());
    graph->FromXml(document.document_element());
    // This check is also the untimed first search, so the loop measures only repeated ones. Any
    // number of candidates other than one ends the benchmark with an error before a pass is timed.
    if (graph->GetEntryCandidates("stormy").size() != 1)
        state.SkipWithError("the ring graph should need the shortest route");
    for (auto _ : state)
        benchmark::DoNotOptimize(graph->GetEntryCandidates("stormy").size());
    state.SetLabel("20 groups, 100 animations; target: at most 2 us a pass");
}
BENCHMARK(BM_AutoAnimationEntrySearchAfterTheFirst)->Unit(benchmark::kMicrosecond);

void BM_AutoAnimationFirstEntrySearch(benchmark::State& state)
{
    cl_PuppetBenchWorld world;
    auto* graph = new cl_AutoAnimationControl();
    world.m_puppet->AddControl("ring", graph);
    pugi::xml_document document;
    ParseXml(document, RingGraph());
    graph->FromXml(document.document_element());
    for (auto _ : state)
    {
        state.PauseTiming();
        // Attaching again with the clock stopped puts the control back to having nothing cached.
        // Without it only the first iteration would build the route, and the rest would time the
        // cached search.
        graph->OnAttach(world.m_puppet);
        state.ResumeTiming();
        benchmark::DoNotOptimize(graph->GetEntryCandidates("stormy").size());
    }
    state.SetLabel("the same search with nothing cached: paths resolved, the route built");
}
BENCHMARK(BM_AutoAnimationFirstEntrySearch)->Unit(benchmark::kMicrosecond);
} // namespace
