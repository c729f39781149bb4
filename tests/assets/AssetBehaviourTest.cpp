// How items, characters, topics and scenes behave with running charts: the
// triggers of a logic, the interaction test against the held item's chart,
// hover texts, used-by sequences, the choice of what "talk" plays, topic
// activation and choice, and the scene state's placements.
#include "LuaWorld.h"

#include "assets/AssetLogic.h"
#include "assets/CharacterAsset.h"
#include "assets/ISceneStateListener.h"
#include "assets/ItemAsset.h"
#include "assets/SceneAsset.h"
#include "assets/ScenePool.h"
#include "assets/TopicAsset.h"
#include "assets/TopicPool.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using world::Asset;
using world::kDocument;
using world::Logic;
using world::Print;

namespace
{
// Three triggers whose notes reveal what was evaluated and in which order. The first condition
// leaves a note of its own and is true whatever note returns, because of "or true"; the second
// depends on a global the test can set; the third has no condition.
std::string Triggers()
{
    return "<trigger name=\"noted\" condition=\"note('condition ' .. this) or true\">note('noted')</trigger>"
           "<trigger name=\"flag\" condition=\"_globals.flag == true\">note('flag')</trigger>"
           "<trigger name=\"always\">note('always')</trigger>";
}

// Writes the charts and pools first, since Start works on what is there, and then throws away the
// notes and log lines of the start-up. A test therefore sees only what its own steps cause.
std::unique_ptr<cl_LuaWorld> MakeWorld()
{
    auto w = std::make_unique<cl_LuaWorld>();
    w->UseChart("recorder.scxml");
    w->UseChart("house.scxml");
    // The items differ in what stands behind them: the lamp has triggers, the house its own chart,
    // the stone no logic at all, and items.chartless a logic that names no chart.
    w->WritePool("items", Asset("items.lamp", Logic("recorder.scxml", "", Triggers())) +
                              Asset("items.door", Logic("recorder.scxml")) +
                              Asset("items.key", Logic("recorder.scxml")) +
                              Asset("items.house", Logic("house.scxml")) +
                              Asset("items.stone") + Asset("items.chartless", Logic("")));
    // The exit topic stands first in the character's list, so a result that shows it last must
    // come from the ordering in CollectTopics and not from the list.
    w->WritePool("characters",
                 Asset("characters.anna", Logic("recorder.scxml") +
                                              "<topics><topic topicref=\"topics.bye\"/><topic topicref=\"topics.hello\"/>"
                                              "<topic topicref=\"topics.news\"/><topic topicref=\"topics.hello.more\"/>"
                                              "<topic topicref=\"topics.forben\"/></topics>") +
                     Asset("characters.ben"));
    // Three properties are mixed here: topics.hello.more is the only one below another topic,
    // topics.bye the only exit topic, and topics.forben the only one bound to a player character.
    // A player character of "none" or a missing one means no restriction.
    w->WritePool("topics",
                 Asset("topics.bye", "", " parentref=\"none\" exittopic=\"True\"") +
                     Asset("topics.hello", Logic("recorder.scxml"), " parentref=\"none\"") +
                     Asset("topics.news", "", " parentref=\"none\" playercharref=\"none\"") +
                     Asset("topics.hello.more", "", " parentref=\"topics.hello\"") +
                     Asset("topics.forben", "", " parentref=\"none\" playercharref=\"characters.ben\""));
    w->WritePool("scenes", Asset("scenes.hall") + Asset("scenes.cellar"));
    w->Start(kDocument);
    w->TakeNotes();
    w->m_log.Clear();
    return w;
}

// Also finds characters, which the tests then cast with static_cast to cl_CharacterAsset. That
// cast is unchecked, so it is valid only for ids from the characters pool.
cl_ItemAsset* Item(cl_LuaWorld& w, const char* id)
{
    return w.m_pools.FindItem(id);
}

// Goes through the script command, as a game script would. The assertion only leaves this helper,
// so a failed send is reported but the calling test runs on.
void Send(cl_LuaWorld& w, const char* id, const char* event)
{
    ASSERT_TRUE(w.Lua(std::string("sendcmd('poolmanager', 'SendToAsset', '") + id + "', '" + event + "', '')"));
}
} // namespace

TEST(AssetLogicTriggers, RunAfterAnEventThatEnteredAStateInListOrderEveryTime)
{
    std::unique_ptr<cl_LuaWorld> w = MakeWorld();
    cl_AssetLogic* logic = Item(*w, "items.lamp")->GetLogic();
    // The flag marks a state entered since the last evaluation. False here means the triggers have
    // used it up, so the next event starts from a clean count.
    EXPECT_FALSE(logic->m_stateChanged) << "game.Started has evaluated the triggers";

    // The chart handles the event and notes it, but stays where it is; handling an event is not
    // enough to run the triggers.
    Send(*w, "items.lamp", "poke");
    EXPECT_EQ(w->TakeNotes(), "items.lamp poke string:") << "no state entered, no trigger";

    // The condition is evaluated before its action, giving "condition" and then "noted". The flag
    // trigger stays silent because the global is not yet true.
    Send(*w, "items.lamp", "go");
    EXPECT_EQ(w->TakeNotes(), "condition items.lamp | noted | always");
    // Set between two events, so the only difference in the next notes is "flag", placed between
    // "noted" and "always" as in the list.
    ASSERT_TRUE(w->Lua("_globals = {flag = true}"));
    Send(*w, "items.lamp", "back");
    EXPECT_EQ(w->TakeNotes(), "condition items.lamp | noted | flag | always")
        << "a true condition fires at every evaluation, not only when it changes";
    EXPECT_EQ(w->m_log.Count("could not be evaluated"), 0) << "a trigger without condition just fires";
}

TEST(AssetLogicTriggers, AreEvaluatedAfterGameStartedWhenTheStartEnteredAState)
{
    std::unique_ptr<cl_LuaWorld> w = MakeWorld();
    w->Install(kDocument);
    const std::string notes = w->TakeNotes();
    // Searched for and not compared whole, because other assets start as well and leave notes of
    // their own around these.
    EXPECT_NE(notes.find("items.lamp started | condition items.lamp | noted | always"), std::string::npos)
        << notes;
}

TEST(AssetLogicLifecycle, StartingTwiceRestartsFromTheSavedConfigurationOrTheInitialState)
{
    std::unique_ptr<cl_LuaWorld> w = MakeWorld();
    cl_ItemAsset* house = Item(*w, "items.house");
    Send(*w, "items.house", "enter");
    // The house is in the hall and nothing has been saved, so a start on a running logic drops the
    // hall and enters the initial state. The notes show that entry as an ordinary one.
    house->StartLogic();
    EXPECT_TRUE(house->GetLogic()->IsInState("outside")) << "nothing saved: the initial state";
    EXPECT_EQ(w->TakeNotes(), "items.house entered hall | items.house entered outside");

    Send(*w, "items.house", "enter");
    Send(*w, "items.house", "up");
    // The save holds the configuration reached by "enter" and "up". The "leave" after it moves the
    // live chart on, so finding attic.dark again can only come from the saved one.
    w->Save();
    Send(*w, "items.house", "leave");
    house->StartLogic();
    EXPECT_TRUE(house->GetLogic()->IsInState("attic.dark")) << "the saved configuration";

    house->StopLogic();
    EXPECT_FALSE(house->GetLogic()->IsInState("attic.dark"));
    // An event sent to a stopped logic must not bring it back to life, so even the state that
    // "leave" could lead to is not active.
    Send(*w, "items.house", "leave");
    EXPECT_FALSE(house->GetLogic()->IsInState("outside")) << "a stopped logic has no configuration";
}

TEST(AssetLogicInteractions, TheHeldItemsChartDecidesConditionalEntries)
{
    std::unique_ptr<cl_LuaWorld> w = MakeWorld();
    cl_AssetLogic* door = Item(*w, "items.door")->GetLogic();
    // The entries live in the door's logic, but each condition names a state of the held item's
    // chart. One without a condition accepts the item in any state, even an item such as the stone
    // that has no chart.
    door->AddInteractionItem("items.key", "glowing");
    door->AddInteractionItem("items.stone", "");
    door->AddInteractionItem("items.chartless", "idle");
    door->AddInteractionItem("items.chartless", "idle");
    // An entry without "item" never matches.
    XmlAppendElement(door->GetStateElement(), "interactionitem")
        .append_attribute("condition")
        .set_value("idle");

    // The rows run in order and share the key's chart: it is refused at first, accepted after
    // "glow" and refused again after "dim". The item without a chart can never be in "idle", the
    // lamp has no entry, and an empty hand is refused.
    const struct
    {
        const char* held;
        const char* keyEvent; // sent to the key first; "" for none
        bool accepted;
    } cases[] = {
        {"items.key", "", false},       {"items.key", "glow", true},
        {"items.key", "dim", false},    {"items.stone", "", true},
        {"items.chartless", "", false}, {"items.lamp", "", false},
        {nullptr, "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.held ? c.held : "no held item") + " after '" + c.keyEvent + "'");
        if (*c.keyEvent)
            Send(*w, "items.key", c.keyEvent);
        EXPECT_EQ(door->AcceptsInteractionItem(c.held ? Item(*w, c.held) : nullptr), c.accepted);
    }
    // Counts the XML elements directly, because a duplicate entry would not change any answer of
    // AcceptsInteractionItem.
    const auto entries = [&] {
        int count = 0;
        for (pugi::xml_node e = XmlFirstElement(door->GetStateElement(), "interactionitem"); e;
             e = XmlNextElement(e, "interactionitem"))
            ++count;
        return count;
    };
    // The four are the key, the stone, items.chartless once although it was added twice, and the
    // entry without an item that was appended by hand.
    EXPECT_EQ(entries(), 4) << "an equal entry is added once";

    // The condition is part of what identifies an entry. The key has only its "glowing" one, so
    // nothing is removed and the count stays at 4.
    door->RemoveInteractionItem("items.key", "");
    EXPECT_EQ(entries(), 4) << "without a condition only an unconditional entry goes";
    door->RemoveInteractionItem("items.key", "glowing");
    // Empty arguments do not act as a wildcard, nor do they match the entry without an item, which
    // carries a condition. Only the key's entry has gone, so 4 becomes 3.
    door->RemoveInteractionItem("", "");
    EXPECT_EQ(entries(), 3);
    EXPECT_FALSE(door->AcceptsInteractionItem(Item(*w, "items.key")));
    EXPECT_TRUE(door->AcceptsInteractionItem(Item(*w, "items.stone")));
}

TEST(ItemHoverTexts, FollowFlagsTheHeldItemAndItsChart)
{
    std::unique_ptr<cl_LuaWorld> w = MakeWorld();
    cl_ItemAsset* door = Item(*w, "items.door");
    cl_ItemAsset* key = Item(*w, "items.key");
    // The door has to accept the key first. A hover text for a held item is given only for an
    // accepted one, as the stone shows further down.
    door->GetLogic()->AddInteractionItem("items.key", "");
    door->SetMouseOverText("texts.door", "", "");
    // The conditional text wins while the key's chart is in the named state; the unconditional one
    // for the same item is the fallback, and the text without an item serves the empty hand.
    door->SetMouseOverText("texts.glowingkey", "items.key", "glowing");
    door->SetMouseOverText("texts.key", "items.key", "");

    struct st_Case
    {
        const char* name;
        const char* keyEvent;
        int flags;
        bool held;
        const char* text;
    };
    // Order matters, as the key stays glowing until the "dim" row. The last two rows set the flag
    // that silences every text, with or without a held item.
    const st_Case cases[] = {
        {"no held item", "", 0, false, "texts.door"},
        {"a held item without its state", "", 0, true, "texts.key"},
        {"a held item in the condition's state", "glow", 0, true, "texts.glowingkey"},
        {"a held item that left the state", "dim", 0, true, "texts.key"},
        {"no hover text flag", "", cl_ItemAsset::FLAG_NO_MOUSEOVER, false, ""},
        {"no hover text flag with a held item", "", cl_ItemAsset::FLAG_NO_MOUSEOVER, true, ""},
    };
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (*c.keyEvent)
            Send(*w, "items.key", c.keyEvent);
        door->SetInteractionFlags(c.flags);
        EXPECT_EQ(door->GetCurrentMouseOverTextId(c.held ? key : nullptr), c.text);
    }
    EXPECT_EQ(w->m_log.Count("MouseOver-Text"), 0);

    EXPECT_EQ(door->GetCurrentMouseOverTextId(Item(*w, "items.stone")), "")
        << "an item the door does not accept";
    EXPECT_EQ(w->m_log.Count("MouseOver-Text"), 0) << "is no error";
    // With no held item and no text ever set there is nothing to fall back on, which is logged as
    // an error. An item that is merely not accepted, as above, gives the same empty answer without
    // a log line.
    EXPECT_EQ(key->GetCurrentMouseOverTextId(nullptr), "");
    EXPECT_EQ(w->m_log.Count("Current MouseOver-Text couldn't be retrieved for item-asset 'items.key'. State corrupted?"), 1);

    // Clearing a text keeps its entry. The general text and the unconditional one are stored as
    // "none", while the conditional one keeps an empty textref.
    door->SetMouseOverText("", "", "");
    door->SetMouseOverText("", "items.key", "");
    door->SetMouseOverText("", "items.key", "glowing");
    // The flags value is FLAG_NO_MOUSEOVER, left by the last row of the loop. The accepted key is
    // absent because it is kept in the state element of the logic, which is separate from the
    // item's.
    EXPECT_EQ(Print(door->GetStateElement()),
              "<item idref=\"items.door\" interactionmode=\"none\" visualisation=\"default\" mouseoverref=\"none\" "
              "interactionflags=\"131072\"><interactmouseover itemref=\"items.key\" condition=\"glowing\" textref=\"\"/>"
              "<interactmouseover itemref=\"items.key\" textref=\"none\"/></item>");
}

TEST(ItemInteractions, InteractivityAndSequences)
{
    std::unique_ptr<cl_LuaWorld> w = MakeWorld();
    cl_ItemAsset* stone = Item(*w, "items.stone");
    // Mode and flags both have a say: "none" is never interactive here, and either of the bits
    // 0x10000 and 0x20000 switches an otherwise usable item off. Bit 1 alone does no harm, and in
    // 0x10001 it does not outweigh the higher bit.
    const struct
    {
        const char* mode;
        int flags;
        bool interactive;
    } cases[] = {
        {"none", 0, false},          {"use", 0, true},         {"use", 1, true},
        {"use", 0x10000, false},     {"use", 0x20000, false},  {"examine", 0x10001, false},
    };
    for (const auto& c : cases)
    {
        stone->SetInteractionMode(c.mode);
        stone->SetInteractionFlags(c.flags);
        EXPECT_EQ(stone->IsInteractive(), c.interactive) << c.mode << " " << c.flags;
    }

    EXPECT_EQ(stone->GetInteractionSequence("use"), "none") << "no element is \"none\"";
    stone->SetInteractionSequence("use", "sequences.use");
    EXPECT_EQ(stone->GetInteractionSequence("use"), "sequences.use");

    cl_ItemAsset* key = Item(*w, "items.key");
    // Here too the entry whose condition holds goes before the general one, although it was added
    // second. No matching entry gives an empty string, unlike the "none" of
    // GetInteractionSequence, so callers have to test for different values.
    stone->SetUsedByInteractionSequence("items.key", "sequences.any", "");
    stone->SetUsedByInteractionSequence("items.key", "sequences.glowing", "glowing");
    EXPECT_EQ(stone->GetUsedBySequence(key), "sequences.any");
    Send(*w, "items.key", "glow");
    EXPECT_EQ(stone->GetUsedBySequence(key), "sequences.glowing");
    EXPECT_EQ(stone->GetUsedBySequence(Item(*w, "items.door")), "");
    EXPECT_EQ(stone->GetUsedBySequence(nullptr), "");
}

TEST(CharacterTalk, PlaysTheNoTopicSequenceUntilATopLevelTopicOpens)
{
    std::unique_ptr<cl_LuaWorld> w = MakeWorld();
    auto* anna = static_cast<cl_CharacterAsset*>(Item(*w, "characters.anna"));
    cl_TopicPool& topics = w->m_pools.GetTopicPool();
    // No topic is active yet, but without a no-topic sequence there is nothing to play instead, so
    // the dialogue is the answer.
    anna->SetInteractionSequence("talk", "sequences.dialogue");
    EXPECT_EQ(anna->GetInteractionSequence("talk"), "sequences.dialogue") << "no no-topic sequence yet";

    // An empty character id makes this the sequence for everyone; the next call adds one that
    // takes precedence for a single player character.
    anna->SetNoTopicSequence("sequences.notopic", "");
    anna->SetNoTopicSequence("sequences.notopic.ben", "characters.ben");
    EXPECT_EQ(anna->GetInteractionSequence("talk"), "sequences.notopic");
    w->m_gameState.SetCurrentCharacter("characters.ben");
    EXPECT_EQ(anna->GetInteractionSequence("talk"), "sequences.notopic.ben") << "the controlled character's own";
    // Switched back because the topic rows depend on it: topics.forben would count if its own
    // character were still the one being played.
    w->m_gameState.SetCurrentCharacter("characters.anna");

    // Activated topics stay active, so the rows add up. After three rows an exit topic, a
    // sub-topic and another character's topic are all open and still do not count; topics.news is
    // the first that does.
    const struct
    {
        const char* topic;
        const char* talk; // what "talk" plays once the topic is active
    } cases[] = {
        {"topics.bye", "sequences.notopic"},       // exit topics do not count
        {"topics.hello.more", "sequences.notopic"}, // nor sub-topics
        {"topics.forben", "sequences.notopic"},     // nor topics for another character
        {"topics.news", "sequences.dialogue"},
    };
    for (const auto& c : cases)
    {
        topics.FindTopic(c.topic)->SetActive(true);
        EXPECT_EQ(anna->GetInteractionSequence("talk"), c.talk) << c.topic;
    }
    EXPECT_EQ(anna->GetInteractionSequence("examine"), "none") << "other modes as for items";
}

TEST(CharacterTopics, CollectTopicsListsExitTopicsLast)
{
    std::unique_ptr<cl_LuaWorld> w = MakeWorld();
    auto* anna = static_cast<cl_CharacterAsset*>(Item(*w, "characters.anna"));
    cl_TopicPool& topics = w->m_pools.GetTopicPool();
    // Every topic is made active, so what the collected lists leave out is due to parent or player
    // character alone.
    for (const char* id : {"topics.bye", "topics.hello", "topics.news", "topics.hello.more", "topics.forben"})
        topics.FindTopic(id)->SetActive(true);

    // Joins the ids in the order they were collected, so one comparison checks both choice and
    // order. A null parent asks for the top-level topics.
    const auto collect = [&](const char* character, const char* parent) {
        std::list<cl_TopicAsset*> out;
        anna->CollectTopics(character, parent ? topics.FindTopic(parent) : nullptr, out);
        std::string ids;
        for (const cl_TopicAsset* topic : out)
            ids += topic->GetId() + " ";
        return ids;
    };
    EXPECT_EQ(collect("characters.anna", nullptr), "topics.hello topics.news topics.bye ");
    // The restricted topic joins in its list position, after topics.news, and the exit topic still
    // comes last.
    EXPECT_EQ(collect("characters.ben", nullptr), "topics.hello topics.news topics.forben topics.bye ");
    EXPECT_EQ(collect("characters.anna", "topics.hello"), "topics.hello.more ");
    // Fewer than the three topics collected for the same arguments: the exit topic is listed but
    // not counted, which is why it alone does not open a dialogue.
    EXPECT_EQ(anna->CountActiveSubTopics("characters.anna", nullptr), 2);

    topics.FindTopic("topics.news")->SetActive(false);
    EXPECT_EQ(collect("characters.anna", nullptr), "topics.hello topics.bye ");
}

TEST(TopicAssets, ActivationTellsTheOwnerAndChoosingDrivesTheTopicsChart)
{
    std::unique_ptr<cl_LuaWorld> w = MakeWorld();
    cl_TopicPool& topics = w->m_pools.GetTopicPool();
    cl_TopicAsset* hello = topics.FindTopic("topics.hello");
    hello->SetActive(true);
    hello->SetActive(false);
    // The notes come from the chart of the character whose list names the topic, not from the
    // topic's own chart, and carry the topic's id as the event's argument.
    EXPECT_EQ(w->TakeNotes(), "characters.anna activated string:topics.hello | "
                              "characters.anna deactivated string:topics.hello");
    EXPECT_EQ(Print(hello->GetStateElement()), "<topic idref=\"topics.hello\" active=\"false\"/>");

    // Written straight into the XML, past SetActive, so the check shows that IsActive reads the
    // state element and keeps no copy of its own.
    XmlSetAttribute(hello->GetStateElement(), "active", "TRUE");
    EXPECT_TRUE(hello->IsActive()) << "compared lower-cased";
    EXPECT_TRUE(topics.FindTopic("topics.bye")->IsExitTopic());

    // Choosing, in contrast to activating, sends its event to the topic's own chart, so a topic
    // without a logic does nothing.
    hello->Choose();
    EXPECT_EQ(w->TakeNotes(), "topics.hello chosen");
    EXPECT_TRUE(hello->GetLogic()->IsInState("chosen"));
    topics.FindTopic("topics.news")->Choose(); // no logic: nothing
    EXPECT_EQ(w->TakeNotes(), "");

    // A topic without a player character and one with "none" suit everyone. Otherwise the id must
    // match exactly, capitals included, as the "characters.Ben" row shows.
    const struct
    {
        const char* topic;
        const char* character;
        bool forCharacter;
    } cases[] = {
        {"topics.hello", "characters.ben", true}, // no player character
        {"topics.news", "characters.ben", true},  // "none"
        {"topics.forben", "characters.ben", true},
        {"topics.forben", "characters.anna", false},
        {"topics.forben", "characters.Ben", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(topics.FindTopic(c.topic)->IsForCharacter(c.character), c.forCharacter)
            << c.topic << " for " << c.character;
}

namespace
{
// Adds each call with its arguments to one string, so a single comparison covers the kind, order
// and number of calls. Nodes are printed inside the call, which for a removal also shows that the
// element is still intact at that moment.
class cl_SceneRecorder : public ISceneStateListener
{
public:
    void OnItemAdded(pugi::xml_node e) override { calls += "added " + Print(e) + "; "; }
    void OnItemRemoved(pugi::xml_node e) override { calls += "removed " + Print(e) + "; "; }
    void OnCharacterAdded(pugi::xml_node e) override { calls += "puppet " + Print(e) + "; "; }
    void OnCharacterRemoved(pugi::xml_node e) override { calls += "unpuppet " + Print(e) + "; "; }
    void OnStateBound() override { calls += "bound; "; }
    void OnStateUnbinding() override { calls += "binding; "; }
    void OnStateSaving() override { calls += "saving; "; }
    void OnItemMoved(const Ogre::String& id, const Ogre::String& from, const Ogre::String& to) override
    {
        calls += "moved " + id + " " + from + ">" + to + "; ";
    }
    void OnCharacterMoved(const Ogre::String& id, const Ogre::String& from,
                                    const Ogre::String& to) override
    {
        calls += "walked " + id + " " + from + ">" + to + "; ";
    }
    std::string calls;
};
} // namespace

TEST(SceneAssets, PlacementsChangeTheStateAndTellTheLoadedScene)
{
    std::unique_ptr<cl_LuaWorld> w = MakeWorld();
    auto* hall = static_cast<cl_SceneAsset*>(w->m_pools.GetScenePool().Find("scenes.hall"));
    cl_SceneRecorder scene;
    hall->AddListener(&scene);

    // Each step builds on the state left by the one before. A character moved with false changes
    // place silently: the later walk starts at "stairs", although no call reported that move.
    // Removing a character with false is silent as well, and so is removing an item that has
    // already gone.
    const struct
    {
        std::function<void()> step;
        const char* calls;
    } steps[] = {
        {[&] { hall->SetItemLocation("items.lamp", "table"); },
         "added <sceneobject itemref=\"items.lamp\" locationref=\"table\"/>; "},
        {[&] { hall->SetItemLocation("items.lamp", "shelf"); }, "moved items.lamp table>shelf; "},
        {[&] { hall->SetCharacterLocation("characters.anna", "door", false); },
         "puppet <puppet characterref=\"characters.anna\" locationref=\"door\"/>; "},
        {[&] { hall->SetCharacterLocation("characters.anna", "stairs", false); }, ""},
        {[&] { hall->SetCharacterLocation("characters.anna", "hearth", true); },
         "walked characters.anna stairs>hearth; "},
        {[&] { hall->RemoveCharacter("characters.anna", false); }, ""},
        {[&] { hall->RemoveItem("items.lamp"); },
         "removed <sceneobject itemref=\"items.lamp\" locationref=\"shelf\"/>; "},
        {[&] { hall->RemoveItem("items.lamp"); }, ""},
        {[&] { w->Save(); }, "saving; "},
        {[&] { w->Install(kDocument); }, "binding; bound; "},
    };
    for (const auto& s : steps)
    {
        // Emptied before the step, so a silent step has to leave an empty string and no call of an
        // earlier step can be mistaken for its own.
        scene.calls.clear();
        s.step();
        EXPECT_EQ(scene.calls, s.calls);
    }

    hall->SetItemLocation("items.key", "floor");
    // A scene has one navmesh entry, so the second call replaces the first, and the printed state
    // holds a single element with "upper". The lamp and the character are gone from it as well.
    hall->SetNavmeshRef("main");
    hall->SetNavmeshRef("upper");
    EXPECT_EQ(hall->GetLocationOf("items.key"), "floor");
    EXPECT_EQ(hall->GetNavmeshRef(), "upper");
    EXPECT_EQ(Print(w->m_gameState.GetSceneState("scenes.hall")),
              "<scene idref=\"scenes.hall\"><sceneobject itemref=\"items.key\" locationref=\"floor\"/>"
              "<navmesh navmeshref=\"upper\"/></scene>");
    // The recorder is declared after the world and so is destroyed before it; left registered, the
    // scene would keep a pointer to a dead object.
    hall->RemoveListener(&scene);

    auto* cellar = static_cast<cl_SceneAsset*>(w->m_pools.GetScenePool().Find("scenes.cellar"));
    cellar->SetItemLocation("items.key", "floor");
    EXPECT_EQ(cellar->GetLocationOf("items.key"), "") << "a scene without state element is silent";
    // A missing element comes back as pugixml's null node, which converts to false; placing an
    // item must not create one as a side effect.
    EXPECT_FALSE(w->m_gameState.GetSceneState("scenes.cellar")) << "and never gets one";
}
