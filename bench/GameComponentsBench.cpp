// The game components' hot paths: a dialogue choice round trip (the topic's
// "choosen" transition and its sequence, until the listeners hear that the
// options changed), a left click on an item until its walk is handed to the
// character, and a "game" query from Lua.
#include "SmallWorld.h"

#include "assets/CharacterAsset.h"
#include "assets/GameState.h"
#include "assets/ItemAsset.h"
#include "assets/PoolManager.h"
#include "assets/SceneAsset.h"
#include "assets/TopicAsset.h"
#include "assets/IActionInitiator.h"
#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/IStageCharacter.h"
#include "assets/sequences/IStageObject.h"
#include "assets/sequences/SequencePool.h"
#include "common/Logger.h"
#include "common/LuaScriptSystem.h"
#include "common/OgreGameTime.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/ICharacterDirectory.h"
#include "gamecomponents/IDialogSystemListener.h"
#include "gamecomponents/SequencePlayer.h"
#include "statechart/StateChartSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// One entry into Lua runs this many queries, so the cost of the entry itself is spread thin. The
// per_call counter multiplies by the same number.
constexpr int kQueriesPerIteration = 1000;

/** A character that takes every walk and never arrives; it counts the walks handed to it. */
class cl_Walker : public IStageCharacter, public IStageObject
{
public:
    const Ogre::String& GetCharacterId() const override { return m_id; }
    // The walker is character and stage object in one, so a lookup by either role ends at the same
    // walk counter.
    IStageObject* GetStageObject() override { return this; }
    int GetBusyCount() const override { return m_busy; }
    void SetBusyCount(int count) override { m_busy = count; }
    float GetIdleTimer() const override { return 0.0f; }
    void SetIdleTimer(float) override {}
    IActionInitiator* GetCurrentInitiator() const override { return m_initiator; }
    void SetCurrentInitiator(IActionInitiator* initiator) override { m_initiator = initiator; }
    float GetExamineDistance() const override { return 0.0f; }
    Ogre::SceneNode* GetPuppetNode() const override { return nullptr; }
    // The initiator is cleared before it is told. If OnDone starts the next walk at once, Walk
    // finds the place free and its new initiator is not wiped afterwards. With no walk pending the
    // call does nothing.
    void ActionDone(int code) override
    {
        IActionInitiator* initiator = m_initiator;
        m_initiator = nullptr;
        if (initiator)
            initiator->OnDone(code);
    }
    // Examine, MoveTo and MoveToAnimOrigin all lead to Walk, so a click counts as one walk
    // whichever of them it ends in.
    void Examine(IActionInitiator* initiator, Ogre::SceneNode*, const Ogre::String&, float) override { Walk(initiator); }
    void MoveTo(IActionInitiator* initiator, Ogre::SceneNode*, float, float) override { Walk(initiator); }
    void MoveToAnimOrigin(bool, IActionInitiator* initiator, const Ogre::String&) override { Walk(initiator); }
    void LockFocusOn(IStageCharacter*, float) override {}
    void ReleaseFocus() override {}
    void StoreLocation() override {}
    void NewAction(IActionInitiator*, int) override {}
    bool TurnTowards(const Ogre::Vector3&, float) override { return false; }
    void FocusOn(IStageObject*, IActionInitiator*, bool, float, float) override {}
    void FocusOnPoint(const Ogre::Vector3&, bool, IActionInitiator*, float, float) override {}
    bool ActivateEmotionTemporary(const Ogre::String&, float, float, float, float) override { return false; }
    bool SetEyeSweepAngle(float) override { return false; }

    Ogre::SceneNode* GetSceneNode() const override { return nullptr; }
    void UpdateAttachment() override {}
    void SetActive(bool) override {}
    bool SetLocation(Ogre::SceneNode*) override { return false; }
    bool SetLocation(const Ogre::String&) override { return false; }
    void SetLocation(Ogre::SceneNode*, const Ogre::Vector3&, const Ogre::Quaternion&) override {}
    Ogre::SceneNode* PlaceAnimationOrigin(const Ogre::String&) override { return nullptr; }
    void SetQueryFlags(Ogre::uint32) override {}

    // Grows by one for each call of Walk and is never reset, so a reader compares it with an
    // earlier value.
    long m_walks = 0;

private:
    // Takes the walk and leaves it pending, as nothing here ever reports an arrival. The initiator
    // must not be null, because OnActionStarted is called on it. It is stored before that call, so
    // GetCurrentInitiator already names it inside the callback.
    void Walk(IActionInitiator* initiator)
    {
        // A walk from another initiator ends the pending one with code 1. The same initiator
        // asking again is not told that its earlier walk ended; it only gets another
        // OnActionStarted.
        if (m_initiator && m_initiator != initiator)
            ActionDone(1);
        m_initiator = initiator;
        initiator->OnActionStarted();
        ++m_walks;
    }
    // Must stay equal to the id in characters.xml, in the game state and in
    // cl_Stage::FindStageCharacter.
    Ogre::String m_id = "characters.walker";
    int m_busy = 0;
    IActionInitiator* m_initiator = nullptr;
};

// One object plays both the stage of the sequences and the character directory of the game. Most
// lookups answer with the single walker whatever id they get; FindStageCharacter is the one that
// compares the id.
class cl_Stage : public ISequenceStage, public ICharacterDirectory
{
public:
    IStageCharacter* GetCurrentCharacter() override { return &m_walker; }
    IStageCharacter* GetCharacter(const Ogre::String&) override { return &m_walker; }
    IStageObject* FindSceneObject(const Ogre::String&) override { return &m_walker; }
    IStageObject* GetItemObject(const Ogre::String&) override { return &m_walker; }
    cl_SceneAsset* GetCurrentSceneAsset() override { return m_scene; }
    Ogre::SceneNode* GetInteractionNode(const Ogre::String&) override { return Node(); }
    Ogre::SceneNode* GetSceneNode(const Ogre::String&) override { return Node(); }
    bool PlaceItem(const Ogre::String&, const Ogre::String&) override { return false; }
    bool IsInCurrentInventory(const Ogre::String&) override { return false; }
    void UseExit(const Ogre::String&) override {}
    cl_Character* FindCharacter(const Ogre::String&) override { return nullptr; }
    IStageCharacter* FindStageCharacter(const Ogre::String& id) override
    {
        return id == "characters.walker" ? &m_walker : nullptr;
    }

    cl_Walker m_walker;
    // Null until cl_World::Start has looked the scene up. The stage only points to it.
    cl_SceneAsset* m_scene = nullptr;

private:
    // The walks only hand the node on; it is never read.
    Ogre::SceneNode* Node() { return reinterpret_cast<Ogre::SceneNode*>(&m_node); }
    // Only the address matters: it gives Node a pointer that is not null without any scene
    // manager. Nothing may call a method through that pointer.
    char m_node = 0;
};

// Counts the changes of the options; the other dialogue events are ignored.
struct st_TopicsHeard : IDialogSystemListener
{
    void OnChoiceQueryStarted() override {}
    void OnChoiceQueryEnded() override {}
    void OnDialogStarted() override {}
    void OnDialogEnded() override {}
    void OnTopicsChanged() override { ++heard; }
    long heard = 0;
};

/** The gameplay model with the game components in the application's order, over a temporary chapter. */
class cl_World : public bench::cl_SmallWorld<>
{
public:
    cl_World()
    {
        // The transition names no target, so the chart stays in idle and can take the event again
        // at the next choice. The script counts in Lua: chosen is nil at first, so it goes to 1,
        // then 2. The event name must keep this spelling.
        Write("charts/topic.scxml", "<scxml initialstate=\"idle\"><state id=\"idle\">"
                                    "<transition event=\"choosen\"><script>chosen = (chosen or 0) + 1</script>"
                                    "</transition></state></scxml>");
        Write("charts/none.scxml", "<scxml initialstate=\"idle\"><state id=\"idle\"/></scxml>");
        Write("items.xml", "<assetpool><asset id=\"items.box\"><logic statechart=\"charts/none.scxml\"/></asset>"
                           "</assetpool>");
        // The trader's topics.ask stands before the exit topic, here and in the game state. The
        // dialogue benchmark selects option 0 and expects the conversation to go on.
        Write("characters.xml",
              "<assetpool><asset id=\"characters.walker\"><logic statechart=\"charts/none.scxml\"/></asset>"
              "<asset id=\"characters.trader\"><logic statechart=\"charts/none.scxml\"/><topics>"
              "<topic topicref=\"topics.ask\"/><topic topicref=\"topics.bye\"/></topics></asset></assetpool>");
        Write("topics.xml", "<assetpool><asset id=\"topics.ask\" parentref=\"none\"><logic "
                            "statechart=\"charts/topic.scxml\"/></asset><asset id=\"topics.bye\" "
                            "parentref=\"none\" exittopic=\"true\"/></assetpool>");
        // A single script action that waits for nothing, so the player needs no passing time to
        // finish it.
        Write("sequences.xml", "<assetpool><asset id=\"sequences.answer\"><action type=\"VrelScriptAction\" "
                               "id=\"say\">answered = true</action></asset></assetpool>");
        Write("scenes.xml", "<assetpool><asset id=\"scenes.hall\"/></assetpool>");
        m_game.SetCharacterDirectory(&m_stage);
    }
    // m_stage is declared last and therefore destroyed first, while the game and the pools still
    // exist. Both have to drop their pointers to it here, before the members go.
    ~cl_World()
    {
        m_game.SetCharacterDirectory(nullptr);
        m_pools.GetSequencePool().SetStage(nullptr);
    }
    // Call it once before using the world. The state is installed first, then the stage gets its
    // scene, and only then is the stage given to the sequence pool and the current character set.
    void Start()
    {
        InstallState("<gamestate><items><item idref=\"items.box\" interactionmode=\"examine\"/></items>"
                     "<scenes><scene idref=\"scenes.hall\"/></scenes><topics>"
                     "<topic idref=\"topics.ask\" active=\"true\" sequenceref=\"sequences.answer\"/>"
                     "<topic idref=\"topics.bye\" active=\"true\"/></topics>"
                     "<currentcharacter characterid=\"characters.walker\"/></gamestate>");
        m_stage.m_scene = static_cast<cl_SceneAsset*>(m_pools.FindAsset("scenes.hall"));
        m_pools.GetSequencePool().SetStage(&m_stage);
        m_game.SetCurrentCharacter("characters.walker");
    }

    cl_GameComponents m_game;
    cl_StateChartSystem m_charts;
    cl_PoolManager m_pools;
    cl_Stage m_stage;
};

// Each round selects the first option, lets the player run the answer sequence and checks that the
// listener heard the options change.
void BM_DialogChoiceRoundTrip(benchmark::State& state)
{
    cl_World world;
    world.Start();
    cl_DialogSystem& dialog = *world.m_game.GetDialogSystem();
    st_TopicsHeard heard;
    dialog.GetListeners().push_back(&heard);
    dialog.StartDialog(static_cast<cl_CharacterAsset*>(world.m_pools.FindAsset("characters.trader")));
    cl_SequencePlayer& player = *world.m_game.GetSequencePlayer();
    for (auto _ : state)
    {
        // Taken anew each round, because the check asks only whether the count moved, not by how
        // much.
        const long before = heard.heard;
        dialog.SelectOption(0);
        // A step of zero seconds is enough, and it keeps waiting time out of the measurement.
        player.Update(0.0f);
        // A missing partner means that the dialogue has ended, and then later rounds would measure
        // nothing.
        if (heard.heard == before || !dialog.GetPartner())
        {
            state.SkipWithError("the choice did not come back to the options");
            break;
        }
    }
    // The options can come back while a sequence is still running, so this confirms after the last
    // round that none is left over.
    if (player.IsForegroundBusy())
        state.SkipWithError("the topic sequences did not finish");
}
BENCHMARK(BM_DialogChoiceRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_LeftClickOnItemUntilTheWalkIsHanded(benchmark::State& state)
{
    cl_World world;
    world.Start();
    world.m_game.SetHoveredItem(world.m_pools.FindItem("items.box"));
    // Starts from the present count, so walks made while the world was set up do no harm. From 0,
    // the third click must find exactly 3; a click that hands over no walk, or two, ends the run.
    long expected = world.m_stage.m_walker.m_walks;
    for (auto _ : state)
    {
        // The previous click's walk is still pending from the second round on, so the measured
        // path includes a click on a character that is already walking.
        world.m_game.OnLeftClick();
        if (world.m_stage.m_walker.m_walks != ++expected)
        {
            state.SkipWithError("the click did not hand a walk to the character");
            break;
        }
    }
}
BENCHMARK(BM_LeftClickOnItemUntilTheWalkIsHanded)->Unit(benchmark::kMicrosecond);

void BM_IsDialogActiveFromLua(benchmark::State& state)
{
    cl_World world;
    world.Start();
    // Defined once, outside the timed loop, so that compiling the script is not measured.
    world.m_scripts.ExecuteString("function AskLoop(n) local active = 0 for i = 1, n do"
                                  "  if sendcmd('game', 'IsDialogActive') then active = active + 1 end end"
                                  " return active end");
    lua_State* L = world.m_scripts.GetLuaState();
    for (auto _ : state)
    {
        lua_getglobal(L, "AskLoop");
        lua_pushinteger(L, kQueriesPerIteration);
        // One argument, one result and no message handler: on failure the error text is on top of
        // the stack, where lua_tostring reads it.
        if (lua_pcall(L, 1, 1, 0) != 0)
        {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        // Takes the result off again; otherwise the Lua stack would grow by one slot each
        // iteration.
        lua_pop(L, 1);
    }
    // The rate divides the number of queries by the time, and the inversion turns that into
    // seconds per query. For example, 10 iterations make 10,000 queries; if they take 2 ms
    // together, the counter shows 200 ns.
    state.counters["per_call"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kQueriesPerIteration,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IsDialogActiveFromLua)->Unit(benchmark::kMicrosecond);
} // namespace
