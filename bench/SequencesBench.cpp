// Sequences through the player: starting and completing a 20-action instant
// sequence until its caller hears "sequence.Done" (markers, then one-line
// scripts), a player frame with 50 running sequences each on a wait or a
// walk, and loading 200 sequence files of 20 actions into the pool.
#include "SmallWorld.h"

#include "assets/AssetLogic.h"
#include "assets/IActionInitiator.h"
#include "assets/SceneAsset.h"
#include "common/ArgList.h"
#include "assets/GameState.h"
#include "assets/ItemAsset.h"
#include "assets/PoolManager.h"
#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/IStageCamera.h"
#include "assets/sequences/IStageCharacter.h"
#include "assets/sequences/SequenceAsset.h"
#include "assets/sequences/SequencePool.h"
#include "common/Logger.h"
#include "common/LuaScriptSystem.h"
#include "common/OgreGameTime.h"
#include "common/StringHelpers.h"
#include "common/XmlHelpers.h"
#include "gamecomponents/SequencePlayer.h"
#include "statechart/StateChartSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
/** Swallows the warnings and errors of the worlds' set-up. */
class cl_SilentLog : public cl_Logger
{
public:
    cl_SilentLog() { SetMask(LOG_ERROR | LOG_WARNING); }
    bool Log(const Ogre::String&, int) override { return true; }
    void ClearHistory() override {}
    void WriteHistoryToXml(pugi::xml_node, int) override {}
};

/** A character that takes every walk and never arrives. */
class cl_SlowWalker : public IStageCharacter
{
public:
    const Ogre::String& GetCharacterId() const override { return m_id; }
    IStageObject* GetStageObject() override { return nullptr; }
    // The count is really stored, unlike the idle timer and the initiator, so code that raises and
    // later lowers it reads back its own value.
    int GetBusyCount() const override { return m_busy; }
    void SetBusyCount(int count) override { m_busy = count; }
    float GetIdleTimer() const override { return 0.0f; }
    void SetIdleTimer(float) override {}
    IActionInitiator* GetCurrentInitiator() const override { return nullptr; }
    void SetCurrentInitiator(IActionInitiator*) override {}
    float GetExamineDistance() const override { return 0.0f; }
    Ogre::SceneNode* GetPuppetNode() const override { return nullptr; }
    void ActionDone(int) override {}
    void NewAction(IActionInitiator*, int) override {}
    bool TurnTowards(const Ogre::Vector3&, float) override { return false; }
    void FocusOn(IStageObject*, IActionInitiator*, bool, float, float) override {}
    void FocusOnPoint(const Ogre::Vector3&, bool, IActionInitiator*, float, float) override {}
    void ReleaseFocus() override {}
    bool ActivateEmotionTemporary(const Ogre::String&, float, float, float, float) override { return false; }
    bool SetEyeSweepAngle(float) override { return false; }
    void Examine(IActionInitiator* initiator, Ogre::SceneNode*, const Ogre::String&, float) override
    {
        // The initiator hears of the start at once and nothing here ever reports an end, so an
        // action waiting on this character stays running. The two walks below answer the same way.
        initiator->OnActionStarted();
    }
    void MoveTo(IActionInitiator* initiator, Ogre::SceneNode*, float, float) override
    {
        initiator->OnActionStarted();
    }
    void MoveToAnimOrigin(bool, IActionInitiator* initiator, const Ogre::String&) override
    {
        initiator->OnActionStarted();
    }
    void LockFocusOn(IStageCharacter*, float) override {}
    void StoreLocation() override {}

private:
    Ogre::String m_id = "walker";
    int m_busy = 0;
};

// The smallest stage that keeps actions going: every character name gives the one walker, every
// object lookup gives null, and items are refused. Only the camera's shots and the patches' alphas
// hold state that actions can change.
class cl_Stage : public ISequenceStage
{
public:
    IStageCharacter* GetCurrentCharacter() override { return &m_walker; }
    IStageCharacter* GetCharacter(const Ogre::String&) override { return &m_walker; }
    IStageObject* FindSceneObject(const Ogre::String&) override { return nullptr; }
    IStageObject* GetItemObject(const Ogre::String&) override { return nullptr; }
    cl_SceneAsset* GetCurrentSceneAsset() override { return m_scene; }
    Ogre::SceneNode* GetInteractionNode(const Ogre::String&) override { return nullptr; }
    Ogre::SceneNode* GetSceneNode(const Ogre::String&) override
    {
        // The address of a one-byte member stands in for a scene node, so that a lookup gives
        // something other than null. It may be passed on and compared but never dereferenced. That
        // holds for the walker above, whose walks ignore the node they get.
        return reinterpret_cast<Ogre::SceneNode*>(&m_node);
    }
    bool PlaceItem(const Ogre::String&, const Ogre::String&) override { return false; }
    bool IsInCurrentInventory(const Ogre::String&) override { return false; }
    void UseExit(const Ogre::String&) override {}
    IStageCamera* GetCamera() override { return &m_camera; }
    bool SetPatchAlpha(const Ogre::String& name, float alpha) override
    {
        // A lookup by name each step, as the location's patches are found.
        const auto it = m_patches.find(name);
        // An unknown name is refused rather than added, so a benchmark has to put its patches into
        // the map before it plays a fade on them.
        if (it == m_patches.end())
            return false;
        it->second = alpha;
        return true;
    }

    /** Keeps the shots by name and the shot last applied. */
    struct st_Camera : IStageCamera
    {
        st_Shot GetShot(const Ogre::String& id) const override
        {
            // find() and not operator[], as the method is const and a lookup must not add a shot.
            // An unknown id gives the current shot, which makes ActivateShot on such an id change
            // nothing.
            const auto it = shots.find(id);
            return it == shots.end() ? current : it->second;
        }
        void ApplyShot(const st_Shot& shot) override { current = shot; }
        void ActivateShot(const Ogre::String& id) override { current = GetShot(id); }
        void SetDynamic(bool) override {}
        std::map<Ogre::String, st_Shot> shots;
        st_Shot current;
    };

    cl_SlowWalker m_walker;
    st_Camera m_camera;
    std::map<Ogre::String, float> m_patches;
    // Null until cl_World::Start has looked the scene up. The asset is borrowed, not owned.
    cl_SceneAsset* m_scene = nullptr;
    char m_node = 0;
};

// Builds the body of a sequence with ids a0 to a(count - 1). A kind other than "marker" gives
// scripts: for "script" and a count of 2 these are "x = 0" under a0 and "x = 1" under a1.
std::string Actions(const char* kind, int count)
{
    std::string actions;
    for (int i = 0; i < count; ++i)
    {
        if (std::string(kind) == "marker")
            actions += FormatString("<action type=\"MarkerAction\" id=\"a%i\" marker=\"m%i\"/>", i, i);
        else
            actions += FormatString("<action type=\"VrelScriptAction\" id=\"a%i\">x = %i</action>", i, i);
    }
    return actions;
}

/** The gameplay model in the application's order, over a temporary chapter folder. */
class cl_World : public bench::cl_SmallWorld<cl_SilentLog>
{
public:
    // Only writes the chapter's files. Start() installs the state and sets the stage, and is a
    // separate step because the loading benchmark needs neither.
    cl_World()
    {
        // The chart counts in the Lua global "done". It is nil before the first event, hence "done
        // or 0"; RunInstant reads the count back at the end.
        Write("charts/caller.scxml",
              "<scxml initialstate=\"idle\"><state id=\"idle\">"
              "<transition event=\"sequence.Done\"><script>done = (done or 0) + 1</script>"
              "</transition></state></scxml>");
        Write("items.xml", "<assetpool><asset id=\"items.caller\"><logic "
                           "statechart=\"charts/caller.scxml\"/></asset></assetpool>");
        Write("scenes.xml", "<assetpool><asset id=\"scenes.hall\"/></assetpool>");
    }
    // m_stage is declared after m_pools and so is destroyed before it. Taking the stage out here,
    // while all members still live, keeps the pool from holding a dangling pointer during its own
    // destruction.
    ~cl_World() { m_pools.GetSequencePool().SetStage(nullptr); }

    void Start()
    {
        InstallState("<gamestate><items/><scenes/><topics/></gamestate>");
        m_stage.m_scene = static_cast<cl_SceneAsset*>(m_pools.FindAsset("scenes.hall"));
        m_pools.GetSequencePool().SetStage(&m_stage);
    }

    // The world owns the sequence and the caller borrows it for as long as the world lives.
    // Further calls may grow the vector, but that moves only the owning pointers, so sequences
    // handed out earlier stay where they are.
    cl_SequenceAsset* Make(const std::string& id, const std::string& body)
    {
        pugi::xml_document document;
        ParseXml(document, "<asset id=\"" + id + "\">" + body + "</asset>");
        m_owned.emplace_back(m_pools.GetSequencePool().CreateSequence(document.document_element()));
        return m_owned.back().get();
    }

    cl_StateChartSystem m_charts;
    cl_PoolManager m_pools;
    cl_Stage m_stage;
    cl_SequencePlayer m_player;
    std::vector<std::unique_ptr<cl_SequenceAsset>> m_owned;
};

// Times one whole run for each iteration: set the caller, play, update once. Building the world
// and the sequence stays outside the loop.
void RunInstant(benchmark::State& state, const char* kind)
{
    cl_World world;
    world.Start();
    cl_SequenceAsset* sequence = world.Make("seq.instant", Actions(kind, 20));
    cl_AssetLogic* caller = world.m_pools.FindAsset("items.caller")->GetLogic();
    for (auto _ : state)
    {
        sequence->SetCallerLogic(caller);
        world.m_player.PlaySequence(sequence, -1, false);
        // A single update has to carry the sequence through all 20 actions and its event to the
        // caller; the count after the loop depends on it.
        world.m_player.Update(0.016f);
    }
    cl_ArgList results;
    world.m_scripts.ExecuteString("return done", &results);
    // One event is expected for each iteration: after 1,000 iterations "done" must be 1000. Fewer
    // or more turns the figure into an error, so a sequence that stalls cannot pass as a fast one.
    if (results.GetCount() == 0 || results.Get(0)->GetInt() != static_cast<int>(state.iterations()))
        state.SkipWithError("the caller did not hear every sequence.Done");
}

void BM_InstantMarkerSequence(benchmark::State& state)
{
    RunInstant(state, "marker");
}
BENCHMARK(BM_InstantMarkerSequence)->Unit(benchmark::kMicrosecond);

void BM_InstantScriptSequence(benchmark::State& state)
{
    RunInstant(state, "script");
}
BENCHMARK(BM_InstantScriptSequence)->Unit(benchmark::kMicrosecond);

void BM_PlayerFrameWithFiftyRunningSequences(benchmark::State& state)
{
    cl_World world;
    world.Start();
    for (int i = 0; i < 50; ++i)
    {
        // Even numbers walk and odd ones wait, 25 of each. The walker never arrives and the wait
        // is very long, so that all 50 are still running in every timed frame.
        const std::string body =
            i % 2 ? "<action type=\"WaitAction\" duration=\"1e9\"/>"
                  : "<action type=\"MoveToPositionAction\" locationref=\"spot\"/>";
        world.m_player.PlaySequence(world.Make(FormatString("seq.%i", i), body), i, false);
    }
    for (auto _ : state)
        world.m_player.Update(0.016f);
}
BENCHMARK(BM_PlayerFrameWithFiftyRunningSequences)->Unit(benchmark::kMicrosecond);

void BM_FrameWithHundredFadesAndACameraBlend(benchmark::State& state)
{
    cl_World world;
    world.Start();
    // The two shots must differ, or the blend would have nothing to change: one sets a zoom, the
    // other a target.
    world.m_stage.m_camera.shots["near"].zoom = 2.0f;
    world.m_stage.m_camera.shots["far"].target = Ogre::Vector3(100, 0, 0);
    for (int i = 0; i < 100; ++i)
    {
        // The patch has to exist before its fade plays, since SetPatchAlpha refuses unknown names.
        // It starts fully at 1, which the check after the loop relies on.
        world.m_stage.m_patches[FormatString("patch%i", i)] = 1.0f;
        world.m_player.PlaySequence(
            world.Make(FormatString("fade.%i", i),
                       FormatString("<action type=\"FadePatchAction\" patchname=\"patch%i\" "
                                    "fadetime=\"1e4\"/>",
                                    i)),
            i, false);
    }
    // The fades took the numbers 0 to 99, so the blend plays under 100.
    world.m_player.PlaySequence(
        world.Make("blend", "<action type=\"CameraControlAction\" shot1=\"near\" shot2=\"far\" "
                            "duration=\"1e6\" focustween=\"easeInOutQuad\"/>"),
        100, false);
    for (auto _ : state)
        world.m_player.Update(0.016f);
    // One patch is the sample for all. An alpha still at 1 means that the frames timed above moved
    // no fade.
    if (world.m_stage.m_patches["patch7"] >= 1.0f)
        state.SkipWithError(FormatString("the fades did not run: %g", world.m_stage.m_patches["patch7"]).c_str());
}
BENCHMARK(BM_FrameWithHundredFadesAndACameraBlend)->Unit(benchmark::kMicrosecond);

// Times the full round trip of one sequence: written to XML nodes, turned into text, parsed again
// and applied to the same sequence. Nothing is played.
void BM_GetThenSetFiftyLookActions(benchmark::State& state)
{
    // Each entry is a format string with exactly one %i, for the action's id. A new entry must
    // keep to that, and the modulus in the loop below must match the number of entries.
    static const char* const kinds[] = {
        "<action type=\"FocusAction\" id=\"a%i\" targetref=\"camera\" turn=\"true\"/>",
        "<action type=\"EmotionAction\" id=\"a%i\" emotion=\"glad\" temp=\"true\"/>",
        "<action type=\"PlayItemAnimationAction\" id=\"a%i\" item=\"box\" animationname=\"open\">"
        "<offset>1 2 3</offset><rotation angle=\"90\">0 1 0</rotation></action>",
        "<action type=\"FadeObjectAction\" id=\"a%i\" object=\"box\" subEntity=\"1\" fadetime=\"2\"/>",
        "<action type=\"CameraControlAction\" id=\"a%i\" shot1=\"a\" shot2=\"b\" duration=\"2\"/>",
    };
    std::string body;
    // The five kinds take turns, ten of each: i = 7 picks entry 2, the item animation, with the id
    // a7.
    for (int i = 0; i < 50; ++i)
        body += FormatString(kinds[i % 5], i);
    cl_World world;
    world.Start();
    cl_SequenceAsset* sequence = world.Make("look", body);
    cl_SequencePool& pool = world.m_pools.GetSequencePool();
    for (auto _ : state)
    {
        // Both documents are new in each iteration, so the text does not grow from one pass to the
        // next.
        pugi::xml_document written;
        pugi::xml_node element = written.append_child("asset");
        pool.WriteAsset(element, sequence);
        const std::string text = XmlToString(element);
        pugi::xml_document read;
        ParseXml(read, text);
        pool.UpdateAsset(sequence, read.document_element());
    }
}
BENCHMARK(BM_GetThenSetFiftyLookActions)->Unit(benchmark::kMicrosecond);

void BM_LoadTwoHundredSequenceFiles(benchmark::State& state)
{
    cl_World world;
    for (int i = 0; i < 200; ++i)
    {
        std::string chain;
        // One format serves both kinds, so each action carries a marker attribute and a script
        // text whichever it is. Even numbers are scripts, odd ones markers.
        for (int a = 0; a < 20; ++a)
            chain += FormatString("<action type=\"%s\" id=\"a%i\" marker=\"m%i\">x = 1</action>",
                                  a % 2 ? "MarkerAction" : "VrelScriptAction", a, a);
        world.Write(FormatString("sequences/seq%03i.xml", i),
                    FormatString("<asset id=\"seq.%03i\">", i) + chain + "</asset>");
    }
    cl_SequencePool& pool = world.m_pools.GetSequencePool();
    const std::string base = world.ChapterPath();
    for (auto _ : state)
    {
        // Emptying the pool first makes each pass load all 200 files into an empty pool. The
        // clearing is part of the measured time.
        pool.Clear();
        pool.LoadAssets(base);
    }
    // Looks at the pool as the last pass left it; files that failed to load would otherwise make
    // the figure too good.
    if (pool.GetCount() != 200)
        state.SkipWithError("not every sequence loaded");
}
BENCHMARK(BM_LoadTwoHundredSequenceFiles)->Unit(benchmark::kMillisecond);
} // namespace
