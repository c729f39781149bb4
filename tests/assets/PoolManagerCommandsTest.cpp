// The "poolmanager" commands as the game's scripts use them: every call goes
// from Lua through sendcmd into the pool manager, and the effect is read from
// the game-state document, the notes of the charts and the Lua results.
#include "LuaWorld.h"

#include "assets/AssetLogic.h"
#include "assets/CharacterAsset.h"
#include "assets/CharacterPool.h"
#include "assets/ItemAsset.h"
#include "assets/TopicAsset.h"
#include "assets/TopicPool.h"
#include "common/ArgTable.h"
#include "common/Command.h"
#include "common/IDataLoadListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using world::Asset;
using world::kDocument;
using world::Logic;
using world::Print;

namespace
{
/** A small chapter: two charted items, a character with topics, and one asset per other pool. */
std::unique_ptr<cl_LuaWorld> MakeWorld()
{
    // Words such as key, seq or me are parameters of an asset's logic, and many commands take such
    // a key and look it up there to get an id. Here key leads to an item with a logic, plain to
    // one without, and me back to the character itself, so one world serves both the accepted and
    // the refused calls.
    auto w = std::make_unique<cl_LuaWorld>();
    w->UseChart("recorder.scxml");
    w->WritePool("items",
                 Asset("items.door",
                       "<tags>door red</tags>" +
                           Logic("recorder.scxml", "key=items.key seq=sequences.open text=texts.door "
                                                   "heldtext=texts.doorkey usedseq=sequences.unlock "
                                                   "plain=items.plain")) +
                     Asset("items.plain", "<tags>door red</tags>"));
    // A folder file, so that GetAsset has a source to print.
    w->m_chapter.Write("items/key.xml",
                       Asset("items.key", "<tags>red</tags>" + Logic("recorder.scxml", "door=items.door"),
                             " hash=\"77\""));
    // Four topics hang on characters.anna and none on characters.ben, who has no logic either. The
    // commands about characters and topics use that difference.
    w->WritePool("characters",
                 Asset("characters.anna",
                       Logic("recorder.scxml", "me=characters.anna name=texts.anna scene=scenes.hall "
                                               "seq=sequences.talk ben=characters.ben forbid=sequences.no "
                                               "topic=topics.weather") +
                           "<topics><topic topicref=\"topics.weather\"/><topic topicref=\"topics.rain\"/>"
                           "<topic topicref=\"topics.sun\"/><topic topicref=\"topics.bye\"/></topics>") +
                     Asset("characters.ben", "<tags>door red</tags>"));
    // topics.weather has a logic without a chart, which is enough to look up keys. topics.rain and
    // topics.sun lie below it, and topics.sun is tied to characters.ben. topics.bye is an exit
    // topic, and topics.nologic is listed by no character.
    w->WritePool("topics",
                 Asset("topics.weather", Logic("", "seq=sequences.weather title=texts.weather"),
                       " parentref=\"none\"") +
                     Asset("topics.rain", "", " parentref=\"topics.weather\"") +
                     Asset("topics.sun", "", " parentref=\"topics.weather\" playercharref=\"characters.ben\"") +
                     Asset("topics.bye", "", " parentref=\"none\" exittopic=\"TRUE\"") +
                     Asset("topics.nologic"));
    // The tags door and red are spread over five pools, in both orders, for the tag search.
    w->WritePool("scenes", Asset("scenes.hall", "<tags>door red</tags>"));
    w->WritePool("texts", Asset("texts.door", "<tags>red door</tags><content>A door</content>"));
    w->WritePool("sequences", Asset("sequences.open"));
    w->WritePool("tasks", Asset("tasks.open", "<tags>door red wood</tags>"));
    w->Start(kDocument);
    // Whatever starting the world noted or logged is dropped, so that a case sees only its own
    // effects.
    w->TakeNotes();
    w->m_log.Clear();
    return w;
}

std::string ItemState(cl_LuaWorld& w, const char* id)
{
    // Asking for an item's state creates it with default values, so an untouched item prints that
    // element and not a null.
    return Print(w.ItemState(id));
}

std::string Interactions(cl_LuaWorld& w, const char* id)
{
    std::string text;
    // The logic entry is created when missing, so an asset without interactions gives an empty
    // string. A check that must see whether the entry exists has to look in the document itself.
    for (pugi::xml_node entry = XmlFirstElement(w.LogicState(id), "interactionitem"); entry;
         entry = XmlNextElement(entry, "interactionitem"))
        text += Print(entry);
    return text;
}

// One row of the table below: a script, the expected r and a check of the world. Either of the
// last two may be left out.
struct st_CommandCase
{
    const char* name;
    // Lua run in a fresh world; what it leaves in r is compared with result.
    const char* lua;
    // Compared with what show prints, which gives type and value and sorts table keys: the list
    // {5, "x"} becomes {1=number:5,2=string:x}. A command without results leaves no entry, so r
    // prints as {}. nullptr skips the comparison.
    const char* result;
    std::function<void(cl_LuaWorld&)> check;
};

const std::vector<st_CommandCase>& CommandCases()
{
    // Built once, on the first call. The lambdas capture nothing, as the world they check is made
    // later, anew for each row.
    static const std::vector<st_CommandCase> cases = {
        // Finding assets
        {"GetAssetType by id", R"(r = {sendcmd("poolmanager", "GetAssetType", "characters.anna")})",
         "{1=string:character}", nullptr},
        {"GetAssetType of an unknown id", R"(r = {sendcmd("poolmanager", "GetAssetType", "items.none")})",
         "{}", nullptr},
        {"GetAsset prints the source element without its hash",
         R"(r = {sendcmd("poolmanager", "GetAsset", "items.key")})", nullptr,
         [](cl_LuaWorld& w) {
             // Value goes through show, which puts the type in front, so the element is searched
             // for and not compared as a whole.
             const std::string text = w.Value("r[1]");
             EXPECT_NE(text.find("<asset id=\"items.key\"><tags>red</tags><logic"), std::string::npos) << text;
             // items/key.xml does carry a hash attribute, so its absence here means that the
             // command left it out.
             EXPECT_EQ(text.find("hash"), std::string::npos) << text;
         }},
        {"GetAsset of an unknown id logs an error",
         R"(r = {sendcmd("poolmanager", "GetAsset", "items.none")})", "{}",
         [](cl_LuaWorld& w) { EXPECT_EQ(w.m_log.Count("Asset 'items.none' not found."), 1); }},
        {"GetTaggedAssets needs every tag",
         R"(r = {sendcmd("poolmanager", "GetTaggedAssets", "door red")})",
         "{1={characters.ben=string:characters.ben,items.door=string:items.door,items.plain=string:"
         "items.plain,scenes.hall=string:scenes.hall,tasks.open=string:tasks.open,texts.door=string:texts.door}}",
         nullptr},
        {"GetTaggedAssets with a list and no tags gives the list",
         R"(r = {sendcmd("poolmanager", "GetTaggedAssets", "", {"a", "b", "a"})})",
         "{1={a=string:a,b=string:b}}", nullptr},
        {"GetTaggedAssets takes a table's values and drops repeats",
         R"(r = {sendcmd("poolmanager", "GetTaggedAssets", "wood", {x = "items.door", y = "tasks.open"})})",
         "{1={items.door=string:items.door,tasks.open=string:tasks.open}}", nullptr},
        {"GetTaggedAssets with a leading blank looks for one tag with a blank",
         R"(r = {sendcmd("poolmanager", "GetTaggedAssets", " door red")})", "{1={}}", nullptr},
        {"GetParam resolves a key", R"(r = {sendcmd("poolmanager", "GetParam", "items.door", "key"),
                                           sendcmd("poolmanager", "GetParam", "items.door", "nokey")})",
         "{1=string:items.key,2=string:}", nullptr},
        {"GetParam of an asset without logic gives nothing",
         R"(r = {sendcmd("poolmanager", "GetParam", "items.plain", "key")})", "{}", nullptr},
        {"AssetInState", R"(sendcmd("poolmanager", "SendToAsset", "items.key", "glow", "")
            r = {sendcmd("poolmanager", "AssetInState", "items.key", "glowing"),
                 sendcmd("poolmanager", "AssetInState", "items.key", "idle"),
                 sendcmd("poolmanager", "AssetInState", "items.plain", "idle")})",
         "{1=boolean:true,2=boolean:false}", nullptr},

        // Events at once
        {"SendToAsset delivers int data at once",
         R"(r = {sendcmd("poolmanager", "SendToAsset", "items.door", "poke", 5)} note("after"))", "{}",
         [](cl_LuaWorld& w) { EXPECT_EQ(w.TakeNotes(), "items.door poke number:5 | after"); }},
        {"SendToAsset delivers table data",
         R"(sendcmd("poolmanager", "SendToAsset", "characters.anna", "poke", {a = 1, b = {"x"}}))", nullptr,
         [](cl_LuaWorld& w) {
             EXPECT_EQ(w.TakeNotes(), "characters.anna poke {a=number:1,b={1=string:x}}");
         }},
        {"SendToAsset without data", R"(sendcmd("poolmanager", "SendToAsset", "items.door", "poke"))",
         nullptr, [](cl_LuaWorld& w) { EXPECT_EQ(w.TakeNotes(), "items.door poke string:"); }},
        {"SendToAsset to an unknown asset or one without logic is dropped silently",
         R"(sendcmd("poolmanager", "SendToAsset", "items.none", "poke", 1)
            sendcmd("poolmanager", "SendToAsset", "items.plain", "poke", 1))", nullptr,
         [](cl_LuaWorld& w) {
             EXPECT_EQ(w.TakeNotes(), "");
             // Lines()[0] in the message is evaluated only when the check fails, and then there is
             // a line to show.
             EXPECT_EQ(w.m_log.Lines().size(), 0u) << w.m_log.Lines()[0];
         }},
        {"A nested send is processed after the outer event, each with its own data",
         R"(sendcmd("poolmanager", "SendToAsset", "items.door", "ping", "outer"))", nullptr,
         [](cl_LuaWorld& w) {
             // Handling ping sends pong to the same asset. The note made after that send comes
             // first and still shows outer, so pong waited until ping was finished and did not
             // overwrite its data.
             EXPECT_EQ(w.TakeNotes(), "items.door ping string:outer | items.door ping after send string:outer"
                                      " | items.door pong {n=number:2}");
         }},
        {"SendToAssetDelayed with delay 0 sends at once",
         R"(sendcmd("poolmanager", "SendToAssetDelayed", "items.door", "poke", "now", 0))", nullptr,
         [](cl_LuaWorld& w) {
             EXPECT_EQ(w.TakeNotes(), "items.door poke string:now");
             // Delay 0 bypasses the queue, so nothing is left for the next tick.
             EXPECT_TRUE(w.m_pools.GetDelayedEvents().empty());
         }},
        {"A delay that is no number counts as 0",
         R"(sendcmd("poolmanager", "SendToAssetDelayed", "items.door", "poke", "now", "soon"))", nullptr,
         [](cl_LuaWorld& w) { EXPECT_EQ(w.TakeNotes(), "items.door poke string:now"); }},

        // Delayed events
        {"SendToAssetDelayed delivers when the game time has passed the delay",
         R"(sendcmd("poolmanager", "SendToAssetDelayed", "items.door", "poke", 7, 0.5))", nullptr,
         [](cl_LuaWorld& w) {
             EXPECT_EQ(w.TakeNotes(), "");
             // 0.5 minus 0.3 leaves 0.2, so the event still waits.
             w.Tick(0.3f);
             EXPECT_EQ(w.TakeNotes(), "");
             // The second 0.3 takes the delay below zero, to about -0.1, and the event is
             // delivered.
             w.Tick(0.3f);
             EXPECT_EQ(w.TakeNotes(), "items.door poke number:7");
             w.Tick(1.0f);
             EXPECT_EQ(w.TakeNotes(), "") << "delivered once";
         }},
        {"An int delay counts in seconds",
         R"(sendcmd("poolmanager", "SendToAssetDelayed", "items.door", "poke", "x", 2))", nullptr,
         [](cl_LuaWorld& w) {
             w.Tick(1.0f);
             EXPECT_EQ(w.TakeNotes(), "");
             // 2 minus 1 minus 1 is exactly 0, which already counts as due.
             w.Tick(1.0f);
             EXPECT_EQ(w.TakeNotes(), "items.door poke string:x");
         }},
        {"Delayed events stand still while the game is paused",
         R"(sendcmd("poolmanager", "SendToAssetDelayed", "items.door", "poke", "late", 0.5))", nullptr,
         [](cl_LuaWorld& w) {
             // With a flow of 0 the game time stands still however often the clock ticks.
             w.SetGameFlow(0.0f);
             for (int i = 0; i < 5; ++i)
                 w.Tick(1.0f);
             EXPECT_EQ(w.TakeNotes(), "");
             // front() of an empty container is undefined, so the test stops here if the event is
             // gone.
             ASSERT_EQ(w.m_pools.GetDelayedEvents().size(), 1u);
             EXPECT_FLOAT_EQ(w.m_pools.GetDelayedEvents().front().delay, 0.5f);
             w.SetGameFlow(1.0f);
             w.Tick(0.5f);
             EXPECT_EQ(w.TakeNotes(), "items.door poke string:late");
         }},
        {"Two delayed sends of one event both deliver, in order",
         R"(sendcmd("poolmanager", "SendToAssetDelayed", "items.door", "poke", 1, 0.5)
            sendcmd("poolmanager", "SendToAssetDelayed", "items.door", "poke", 2, 0.5))", nullptr,
         [](cl_LuaWorld& w) {
             // Both reach zero in the same tick and arrive in the order they were sent: the plain
             // delayed send does not replace an equal one.
             w.Tick(0.5f);
             EXPECT_EQ(w.TakeNotes(), "items.door poke number:1 | items.door poke number:2");
         }},
        {"An event its own handler sends again within one step waits for the next tick",
         R"(sendcmd("poolmanager", "SendToAssetDelayed", "items.door", "tick", 1, 0.01))", nullptr,
         [](cl_LuaWorld& w) {
             // Handling tick sends tick again with a delay of 0.01. The step of 0.1 could hold ten
             // of those, yet one is delivered per tick, so an asset that keeps sending to itself
             // cannot hold up the step.
             w.Tick(0.1f);
             EXPECT_EQ(w.TakeNotes(), "items.door tick number:1");
             w.Tick(0.1f);
             EXPECT_EQ(w.TakeNotes(), "items.door tick number:2");
             ASSERT_EQ(w.m_pools.GetDelayedEvents().size(), 1u);
             // The newly queued event keeps its full 0.01, because this tick's countdown covered
             // only events that were waiting before it.
             EXPECT_FLOAT_EQ(w.m_pools.GetDelayedEvents().front().delay, 0.01f) << "not counted down in its own tick";
         }},
        {"SendToAssetDelayedOnce keeps only the newest of that receiver and event",
         R"(sendcmd("poolmanager", "SendToAssetDelayed", "items.door", "poke", 1, 0.5)
            sendcmd("poolmanager", "SendToAssetDelayed", "items.key", "poke", 2, 0.5)
            sendcmd("poolmanager", "SendToAssetDelayed", "items.door", "go", 3, 0.5)
            sendcmd("poolmanager", "SendToAssetDelayedOnce", "items.door", "poke", 4, 1))", nullptr,
         [](cl_LuaWorld& w) {
             // The last send removed only poke 1 of items.door. The poke of items.key and the go
             // of items.door differ in receiver or event, so they stayed and are due now.
             w.Tick(0.5f);
             EXPECT_EQ(w.TakeNotes(), "items.key poke number:2");
             EXPECT_TRUE(w.m_pools.FindAsset("items.door")->GetLogic()->IsInState("busy"));
             // 1 minus two steps of 0.5 is 0, so the poke that replaced the first one arrives, and
             // the busy state receives it.
             w.Tick(0.5f);
             EXPECT_EQ(w.TakeNotes(), "items.door busy poke number:4");
             w.Tick(5.0f);
             EXPECT_EQ(w.TakeNotes(), "");
         }},
        {"SendToAssetDelayedOnce with delay 0 removes the pending ones and sends at once",
         R"(sendcmd("poolmanager", "SendToAssetDelayed", "items.door", "poke", 1, 0.5)
            sendcmd("poolmanager", "SendToAssetDelayedOnce", "items.door", "poke", 2, 0))", nullptr,
         [](cl_LuaWorld& w) {
             // The pending poke 1 is removed even though the new one is not queued, so only 2 is
             // ever noted.
             EXPECT_EQ(w.TakeNotes(), "items.door poke number:2");
             w.Tick(1.0f);
             EXPECT_EQ(w.TakeNotes(), "");
         }},
        {"A delayed event to an asset without logic is dropped at delivery",
         R"(sendcmd("poolmanager", "SendToAssetDelayed", "items.plain", "poke", 1, 0.5))", nullptr,
         [](cl_LuaWorld& w) {
             // The send is accepted, and only the delivery finds no logic. The event must leave
             // the queue all the same, or it would stay due in every later tick.
             w.Tick(1.0f);
             EXPECT_TRUE(w.m_pools.GetDelayedEvents().empty());
             EXPECT_EQ(w.TakeNotes(), "");
         }},

        // Interaction lists
        {"AddItemToInteractionList resolves the item key",
         R"(sendcmd("poolmanager", "AddItemToInteractionList", "items.door", "key", "")
            sendcmd("poolmanager", "AddItemToInteractionList", "items.door", "key", "")
            sendcmd("poolmanager", "AddItemToInteractionList", "items.door", "key", "glowing"))", nullptr,
         [](cl_LuaWorld& w) {
             // Three calls give two entries: the same item with the same condition is stored once,
             // and another condition makes another entry. An empty condition is left out of the
             // element.
             EXPECT_EQ(Interactions(w, "items.door"),
                       "<interactionitem item=\"items.key\"/>"
                       "<interactionitem item=\"items.key\" condition=\"glowing\"/>");
         }},
        {"AddItemToInteractionListCrossreferenced adds both ways",
         R"(sendcmd("poolmanager", "AddItemToInteractionListCrossreferenced", "items.door", "key", "glowing"))",
         nullptr,
         [](cl_LuaWorld& w) {
             EXPECT_EQ(Interactions(w, "items.door"), "<interactionitem item=\"items.key\" condition=\"glowing\"/>");
             // The way back names items.door by its id. The key was looked up once, in the logic
             // of items.door.
             EXPECT_EQ(Interactions(w, "items.key"), "<interactionitem item=\"items.door\" condition=\"glowing\"/>");
         }},
        {"AddItemToInteractionList on an asset without logic warns and changes nothing",
         R"(sendcmd("poolmanager", "AddItemToInteractionList", "items.plain", "key", ""))", nullptr,
         [](cl_LuaWorld& w) {
             EXPECT_EQ(w.m_log.Count("needs an asset with a logic; 'items.plain' has none"), 1);
             // Searches the printed logics and does not call Interactions, which would itself
             // create the entry that must be absent.
             EXPECT_EQ(Print(XmlFirstElement(w.m_gameState.GetDocument(), "logics")).find("items.plain"),
                       std::string::npos);
         }},
        {"Interaction commands naming an item without logic warn and change nothing",
         R"(sendcmd("poolmanager", "AddItemToInteractionList", "items.door", "plain", "")
            sendcmd("poolmanager", "RemoveItemFromInteractionList", "items.plain", "door")
            sendcmd("poolmanager", "AddItemToInteractionListCrossreferenced", "items.door", "plain", "")
            sendcmd("poolmanager", "RemoveItemFromInteractionListCrossreferenced", "items.door", "plain"))",
         nullptr,
         [](cl_LuaWorld& w) {
             // Four calls, three warnings. The first only puts items.plain into the list of
             // items.door, which has a logic. The others would have to change a list of
             // items.plain and are refused.
             EXPECT_EQ(w.m_log.Count("'items.plain' has none"), 3);
             // The last call is refused as a whole: the entry in items.door stays, although that
             // side has a logic.
             EXPECT_EQ(Interactions(w, "items.door"), "<interactionitem item=\"items.plain\"/>")
                 << "only the plain add, whose target has a logic";
         }},
        {"RemoveItemFromInteractionList takes the condition only as third of exactly three",
         R"(sendcmd("poolmanager", "AddItemToInteractionList", "items.door", "key", "")
            sendcmd("poolmanager", "AddItemToInteractionList", "items.door", "key", "glowing")
            sendcmd("poolmanager", "RemoveItemFromInteractionList", "items.door", "key", "glowing", "extra"))",
         nullptr,
         [](cl_LuaWorld& w) {
             // The call had four arguments, so glowing was not read as a condition and the entry
             // without one was removed. The call below has exactly three and removes the other.
             EXPECT_EQ(Interactions(w, "items.door"), "<interactionitem item=\"items.key\" condition=\"glowing\"/>");
             w.Lua(R"(sendcmd("poolmanager", "RemoveItemFromInteractionList", "items.door", "key", "glowing"))");
             EXPECT_EQ(Interactions(w, "items.door"), "");
         }},
        {"RemoveItemFromInteractionListCrossreferenced removes both ways",
         R"(sendcmd("poolmanager", "AddItemToInteractionListCrossreferenced", "items.door", "key", "")
            sendcmd("poolmanager", "RemoveItemFromInteractionListCrossreferenced", "items.door", "key"))",
         nullptr,
         [](cl_LuaWorld& w) {
             EXPECT_EQ(Interactions(w, "items.door"), "");
             EXPECT_EQ(Interactions(w, "items.key"), "");
         }},
        {"ClearInteractionList", R"(sendcmd("poolmanager", "AddItemToInteractionList", "characters.anna", "ben", "")
            sendcmd("poolmanager", "AddItemToInteractionList", "characters.anna", "me", "x")
            sendcmd("poolmanager", "ClearInteractionList", "characters.anna"))",
         nullptr, [](cl_LuaWorld& w) { EXPECT_EQ(Interactions(w, "characters.anna"), ""); }},

        // Hover texts, flags, modes and sequences of items
        {"SetCurrentMouseOverText without a held item",
         R"(sendcmd("poolmanager", "SetCurrentMouseOverText", "items.door", "text", "", ""))", nullptr,
         [](cl_LuaWorld& w) {
             // The std::string on the right makes this a comparison of text. Two char pointers
             // would be compared by address.
             EXPECT_EQ(XmlAttribute(w.ItemState("items.door"), "mouseoverref", nullptr), std::string("texts.door"));
             EXPECT_EQ(static_cast<cl_ItemAsset*>(w.m_pools.FindItem("items.door"))->GetCurrentMouseOverTextId(nullptr),
                       "texts.door");
         }},
        {"SetCurrentMouseOverText with a held item and a condition",
         R"(sendcmd("poolmanager", "SetCurrentMouseOverText", "items.door", "heldtext", "key", "glowing"))",
         nullptr,
         [](cl_LuaWorld& w) {
             // With a held item the text goes into a child element that names that item, and the
             // item's own mouseoverref stays unset.
             EXPECT_EQ(ItemState(w, "items.door"),
                       "<item idref=\"items.door\" interactionmode=\"none\" visualisation=\"default\">"
                       "<interactmouseover itemref=\"items.key\" condition=\"glowing\" textref=\"texts.doorkey\"/>"
                       "</item>");
         }},
        {"SetCurrentMouseOverTextCrossreferenced sets both items",
         R"(sendcmd("poolmanager", "SetCurrentMouseOverTextCrossreferenced", "items.door", "heldtext", "key", ""))",
         nullptr,
         [](cl_LuaWorld& w) {
             EXPECT_NE(ItemState(w, "items.door").find("<interactmouseover itemref=\"items.key\" textref=\"texts.doorkey\"/>"),
                       std::string::npos);
             // Both items get the same text. Only the logic of items.door has the key heldtext, so
             // it is looked up there for both sides.
             EXPECT_NE(ItemState(w, "items.key").find("<interactmouseover itemref=\"items.door\" textref=\"texts.doorkey\"/>"),
                       std::string::npos);
         }},
        {"SetInteractionFlags", R"(sendcmd("poolmanager", "SetInteractionFlags", "items.plain", 65536))", nullptr,
         [](cl_LuaWorld& w) {
             EXPECT_EQ(XmlAttribute(w.ItemState("items.plain"), "interactionflags", nullptr), std::string("65536"));
             // The item takes its flags from the state just written, and with this value it is not
             // interactive.
             EXPECT_FALSE(w.m_pools.FindItem("items.plain")->IsInteractive());
         }},
        {"SetInteractionMode takes the mode as it stands",
         R"(sendcmd("poolmanager", "SetInteractionMode", "items.plain", "key"))", nullptr,
         [](cl_LuaWorld& w) {
             // items.plain has no logic to look up a key in, and none is needed: the mode is
             // stored word for word, though key names a parameter of other assets.
             EXPECT_EQ(XmlAttribute(w.ItemState("items.plain"), "interactionmode", nullptr), std::string("key"));
         }},
        {"SetInteractionSequence resolves the sequence key",
         R"(sendcmd("poolmanager", "SetInteractionSequence", "items.door", "examine", "seq")
            sendcmd("poolmanager", "SetInteractionSequence", "items.door", "examine", "text"))", nullptr,
         [](cl_LuaWorld& w) {
             // The second call replaced sequences.open. A key that leads to a text is accepted
             // too, since the lookup only yields an id and the kind of asset is not checked.
             EXPECT_EQ(w.m_pools.FindItem("items.door")->GetInteractionSequence("examine"), "texts.door");
             EXPECT_EQ(ItemState(w, "items.door"),
                       "<item idref=\"items.door\" interactionmode=\"none\" visualisation=\"default\">"
                       "<interaction mode=\"examine\" sequenceref=\"texts.door\"/></item>")
                 << "one element per mode";
         }},
        {"SetUsedByInteractionSequence with a condition",
         R"(sendcmd("poolmanager", "SetUsedByInteractionSequence", "items.door", "key", "usedseq", "glowing"))",
         nullptr,
         [](cl_LuaWorld& w) {
             EXPECT_EQ(ItemState(w, "items.door"),
                       "<item idref=\"items.door\" interactionmode=\"none\" visualisation=\"default\">"
                       "<interaction mode=\"used_by\" item=\"items.key\" condition=\"glowing\" "
                       "sequenceref=\"sequences.unlock\"/></item>");
         }},
        {"SetUsedByInteractionSequence with three arguments has an empty condition",
         R"(sendcmd("poolmanager", "SetUsedByInteractionSequence", "items.door", "key", "usedseq"))", nullptr,
         [](cl_LuaWorld& w) {
             // An empty condition is written out here, whereas interactionitem and
             // interactmouseover leave the attribute away.
             EXPECT_NE(ItemState(w, "items.door").find("item=\"items.key\" condition=\"\" sequenceref"),
                       std::string::npos);
         }},
        {"SetUsedByInteractionSequenceCrossreferenced",
         R"(sendcmd("poolmanager", "SetUsedByInteractionSequenceCrossreferenced", "items.door", "plain", "usedseq", ""))",
         nullptr,
         [](cl_LuaWorld& w) {
             const cl_ItemAsset* door = w.m_pools.FindItem("items.door");
             const cl_ItemAsset* plain = w.m_pools.FindItem("items.plain");
             // items.plain can take part although it has no logic, because plain and usedseq are
             // both looked up in items.door. The cross-referenced interaction lists refuse the
             // same pair.
             EXPECT_EQ(door->GetUsedBySequence(plain), "sequences.unlock");
             EXPECT_EQ(plain->GetUsedBySequence(door), "sequences.unlock");
         }},

        // Characters
        {"GetCurrentSceneOfCharacter and SetCurrentSceneOfCharacter",
         R"(r = {sendcmd("poolmanager", "GetCurrentSceneOfCharacter", "characters.anna"),
                 sendcmd("poolmanager", "GetCurrentSceneOfCharacter", "characters.none")}
            sendcmd("poolmanager", "SetCurrentSceneOfCharacter", "characters.anna", "scene")
            r[3] = sendcmd("poolmanager", "GetCurrentSceneOfCharacter", "characters.anna"))",
         "{1=string:,2=string:none,3=string:scenes.hall}", nullptr},
        {"SetCurrentCharacterName", R"(sendcmd("poolmanager", "SetCurrentCharacterName", "characters.anna", "name"))",
         nullptr,
         [](cl_LuaWorld& w) {
             // The name is stored as the id of a text, and the character's entry is reached in the
             // same way as an item's.
             EXPECT_EQ(XmlAttribute(w.ItemState("characters.anna"), "nameref", nullptr), std::string("texts.anna"));
         }},
        {"SetNotAllowedInteractionSequence",
         R"(sendcmd("poolmanager", "SetNotAllowedInteractionSequence", "characters.anna", "forbid"))", nullptr,
         [](cl_LuaWorld& w) {
             // FindItem returns the common base of items and characters. The cast holds because
             // this id lives in the character pool.
             auto* anna = static_cast<cl_CharacterAsset*>(w.m_pools.FindItem("characters.anna"));
             EXPECT_EQ(anna->GetNotAllowedInteractionSequence(), "sequences.no");
         }},
        {"SetNoTopicSequence for everyone and for one character",
         R"(sendcmd("poolmanager", "SetNoTopicSequence", "characters.anna", "seq")
            sendcmd("poolmanager", "SetNoTopicSequence", "characters.anna", "forbid", "ben"))", nullptr,
         [](cl_LuaWorld& w) {
             const cl_ItemAsset* anna = w.m_pools.FindItem("characters.anna");
             // The qualified call runs the base version even if the character class overrides it,
             // so the stored entry itself is read.
             EXPECT_EQ(anna->cl_ItemAsset::GetInteractionSequence("notopic"), "sequences.talk");
             // The entry for one character is kept under notopic_ plus that character's id, here
             // found through the key ben.
             EXPECT_EQ(anna->cl_ItemAsset::GetInteractionSequence("notopic_characters.ben"), "sequences.no");
         }},
        {"SetAsset rereads a character's description",
         R"(sendcmd("poolmanager", "SetAsset", "characters.anna", '<asset id="characters.anna" speechcolor="0,255,0"/>'))",
         nullptr,
         [](cl_LuaWorld& w) {
             auto* anna = static_cast<cl_CharacterAsset*>(w.m_pools.FindItem("characters.anna"));
             // 0,255,0 on a scale up to 255 becomes 0, 1, 0 on Ogre's scale up to 1.
             EXPECT_EQ(anna->GetSpeechColour(), Ogre::ColourValue::Green);
         }},
        {"SetAsset of an unknown id logs an error",
         R"(sendcmd("poolmanager", "SetAsset", "characters.none", "<asset/>"))", nullptr,
         [](cl_LuaWorld& w) { EXPECT_EQ(w.m_log.Count("Asset 'characters.none' not found."), 1); }},

        // Topics
        {"SetTopicActive writes the state and tells the owning character",
         R"(sendcmd("poolmanager", "SetTopicActive", "topics.weather", true)
            sendcmd("poolmanager", "SetTopicActive", "topics.rain", false))", nullptr,
         [](cl_LuaWorld& w) {
             // characters.anna lists both topics, so her chart gets the event with the topic id as
             // data. topics.rain was not switched on before in this world, and the deactivation is
             // still reported.
             EXPECT_EQ(w.TakeNotes(), "characters.anna activated string:topics.weather | "
                                      "characters.anna deactivated string:topics.rain");
             EXPECT_TRUE(w.m_pools.GetTopicPool().FindTopic("topics.weather")->IsActive());
         }},
        {"SetTopicActive with three arguments does nothing",
         R"(sendcmd("poolmanager", "SetTopicActive", "topics.weather", true, true))", nullptr,
         [](cl_LuaWorld& w) {
             // The command acts on exactly two arguments. A third one makes it leave both the
             // state and the chart alone.
             EXPECT_FALSE(w.m_pools.GetTopicPool().FindTopic("topics.weather")->IsActive());
             EXPECT_EQ(w.TakeNotes(), "");
         }},
        {"SetTopicSequence and SetTopicTitle resolve keys of the topic's logic",
         R"(sendcmd("poolmanager", "SetTopicSequence", "topics.weather", "seq")
            sendcmd("poolmanager", "SetTopicTitle", "topics.weather", "title"))", nullptr,
         [](cl_LuaWorld& w) {
             EXPECT_EQ(Print(w.m_gameState.GetTopicState("topics.weather")),
                       "<topic idref=\"topics.weather\" sequenceref=\"sequences.weather\" titleref=\"texts.weather\"/>");
         }},
        {"SetTopicTitle of a topic without logic warns and changes nothing",
         R"(sendcmd("poolmanager", "SetTopicTitle", "topics.nologic", "title"))", nullptr,
         [](cl_LuaWorld& w) {
             EXPECT_EQ(w.m_log.Count("'topics.nologic' has none"), 1);
             // This is the bare entry that asking for the topic state creates, without a titleref.
             EXPECT_EQ(Print(w.m_gameState.GetTopicState("topics.nologic")), "<topic idref=\"topics.nologic\"/>");
         }},
        {"GetActiveSubTopicCount counts the open top-level topics and the sub-topics",
         R"(for _, id in ipairs({"topics.weather", "topics.rain", "topics.sun", "topics.bye"}) do
              sendcmd("poolmanager", "SetTopicActive", id, true)
            end
            r = {sendcmd("poolmanager", "GetActiveSubTopicCount", "characters.anna", "me", ""),
                 sendcmd("poolmanager", "GetActiveSubTopicCount", "characters.anna", "me", "topic"),
                 sendcmd("poolmanager", "GetActiveSubTopicCount", "characters.anna", "ben", "topic")})",
         "{1=number:1,2=number:1,3=number:0}",
         [](cl_LuaWorld& w) {
             // The third count is 0 because characters.ben exists but lists no topics. The first
             // is 1, as topics.weather counts and the exit topic does not. The second is 1 as
             // well: topics.rain counts, while topics.sun asks for characters.ben and
             // characters.anna is in control.
             EXPECT_EQ(w.m_log.Count("character with id 'characters.ben' not found"), 0)
                 << "ben is a character without logic";
         }},
        {"GetActiveSubTopicCount of an unknown character or without logic gives -1",
         R"(r = {sendcmd("poolmanager", "GetActiveSubTopicCount", "characters.anna", "nokey", ""),
                 sendcmd("poolmanager", "GetActiveSubTopicCount", "items.plain", "me", "")})",
         "{1=number:-1,2=number:-1}",
         [](cl_LuaWorld& w) { EXPECT_EQ(w.m_log.Count("character with id '' not found"), 1); }},

        {"An unknown command does nothing", R"(r = {sendcmd("poolmanager", "Explode", "items.door")})", "{}",
         [](cl_LuaWorld& w) { EXPECT_EQ(w.m_log.Count("unknown command 'Explode'"), 1); }},
    };
    return cases;
}
} // namespace

TEST(PoolManagerCommands, EveryCommandWorksFromLua)
{
    for (const st_CommandCase& c : CommandCases())
    {
        SCOPED_TRACE(c.name);
        // A fresh world per row, so that states, queued events and notes of one row cannot reach
        // the next.
        std::unique_ptr<cl_LuaWorld> w = MakeWorld();
        // r starts as an empty table, so a script that does not set it still has something to
        // print. A Lua error ends the whole test here, and the rows after it do not run.
        ASSERT_TRUE(w->Lua(std::string("r = {}\n") + c.lua)) << w->m_log.Lines().back();
        // Reading r leaves the notes alone, so the check below can still take them.
        if (c.result)
        {
            EXPECT_EQ(w->Value("r"), c.result);
        }
        // Calling an empty std::function would throw, so a row without a check is passed over.
        if (c.check)
            c.check(*w);
    }
}

TEST(PoolManagerCommands, TooFewArgumentsWarnAndChangeNothing)
{
    // Each call is one argument short of what the command reads.
    const char* const calls[] = {
        R"("AddItemToInteractionList", "items.door", "key")",
        R"("AddItemToInteractionListCrossreferenced", "items.door", "key")",
        R"("ClearInteractionList")",
        R"("GetActiveSubTopicCount", "characters.anna", "me")",
        R"("GetCurrentSceneOfCharacter")",
        R"("RemoveItemFromInteractionList", "items.door")",
        R"("RemoveItemFromInteractionListCrossreferenced", "items.door")",
        R"("GetAsset")",
        R"("GetTaggedAssets")",
        R"("SendToAsset", "items.door")",
        R"("SendToAssetDelayed", "items.door", "poke", 1)",
        R"("SendToAssetDelayedOnce", "items.door", "poke", 1)",
        R"("SetAsset", "characters.anna")",
        R"("SetCurrentCharacterName", "characters.anna")",
        R"("SetCurrentMouseOverText", "items.door", "text", "key")",
        R"("SetCurrentMouseOverTextCrossreferenced", "items.door", "text", "key")",
        R"("SetCurrentSceneOfCharacter", "characters.anna")",
        R"("SetInteractionFlags", "items.door")",
        R"("SetInteractionMode", "items.door")",
        R"("SetInteractionSequence", "items.door", "examine")",
        R"("SetNotAllowedInteractionSequence", "characters.anna")",
        R"("SetTopicActive", "topics.weather")",
        R"("SetTopicSequence", "topics.weather")",
        R"("SetTopicTitle", "topics.weather")",
        R"("SetUsedByInteractionSequence", "items.door", "key")",
        R"("SetUsedByInteractionSequenceCrossreferenced", "items.door", "key")",
        R"("SetNoTopicSequence", "characters.anna")",
        R"("GetParam", "items.door")",
        R"("AssetInState", "items.door")",
        R"("GetAssetType")",
    };
    // One world serves for all calls: as none of them may change anything, a later call finds the
    // same world as the first.
    std::unique_ptr<cl_LuaWorld> w = MakeWorld();
    // Save first lets the listeners write their parts, so the comparison covers what they hold as
    // well as the document.
    const std::string before = w->Save();
    for (const char* call : calls)
    {
        SCOPED_TRACE(call);
        w->m_log.Clear();
        // Too few arguments give a warning in the log and no Lua error, so the script itself must
        // succeed.
        ASSERT_TRUE(w->Lua(std::string("r = {sendcmd(\"poolmanager\", ") + call + ")}"));
        EXPECT_EQ(w->Value("r"), "{}");
        EXPECT_EQ(w->m_log.Count("arguments but got"), 1);
        EXPECT_EQ(w->TakeNotes(), "");
        // Two calls in the list are delayed sends that lack their delay. Had one been queued with
        // a short delay, this tick would bring it out.
        w->Tick(5.0f);
        EXPECT_EQ(w->TakeNotes(), "") << "nothing was queued";
        EXPECT_EQ(w->Save(), before);
    }
}

TEST(PoolManagerCommands, TaggedAssetsComeInPoolOrderThenIdOrder)
{
    std::unique_ptr<cl_LuaWorld> w = MakeWorld();
    // Sent as a command object and not from Lua: pairs has no fixed order and show sorts the keys,
    // so the order of the result would be lost there.
    cl_Command command("GetTaggedAssets");
    // Get(-1) appends an argument and returns it, so this one becomes index 0 and the list below
    // index 1. Most of the assets carry these tags the other way round, which must not matter.
    command.GetArguments().Get(-1)->SetString("red door");
    command.GetArguments().Get(-1)->SetEmptyList();
    // extra names no asset. Ids given in the list are passed on as they are, without a look at
    // their tags.
    command.GetArguments().Get(1)->GetList()->Get(-1)->SetString("extra");
    command.GetArguments().Get(1)->GetList()->Get(-1)->SetString("tasks.open");
    EXPECT_TRUE(w->m_pools.ExecuteCmd(command));

    ASSERT_EQ(command.GetResults().GetCount(), 1);
    const cl_ArgTable* table = command.GetResults().Get(0)->GetTable();
    std::vector<std::string> ids;
    for (int i = 0; i < table->GetCount(); ++i)
    {
        // Each pair has the id as key and as value, so a script can test for an id as well as go
        // through them all.
        EXPECT_EQ(table->GetPair(i)->key.GetText(), table->GetPair(i)->value.GetText());
        ids.push_back(table->GetPair(i)->value.GetText());
    }
    // The given ids come first, in their own order, then the matches pool by pool: items, texts,
    // scenes, characters. tasks.open has both tags too, but was in the list already and is not
    // repeated.
    EXPECT_EQ(ids, (std::vector<std::string>{"extra", "tasks.open", "items.door", "items.plain",
                                              "texts.door", "scenes.hall", "characters.ben"}));
}

TEST(PoolManagerCommands, FindAssetSearchesEveryPoolAndFindItemOnlyItemsAndCharacters)
{
    std::unique_ptr<cl_LuaWorld> w = MakeWorld();
    const struct
    {
        const char* id;
        const char* type; // "" when FindAsset finds nothing
        bool item;
    } cases[] = {
        {"items.door", "item", true},       {"characters.anna", "character", true},
        {"topics.weather", "topic", false}, {"scenes.hall", "scene", false},
        {"texts.door", "text", false},      {"sequences.open", "sequence", false},
        {"tasks.open", "task", false},      {"items.none", "", false},
        {"", "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        const cl_Asset* asset = w->m_pools.FindAsset(c.id);
        // An unknown id and the empty id both give a null pointer, which the row expresses as an
        // empty type.
        EXPECT_EQ(asset ? asset->GetTypeName() : "", c.type);
        EXPECT_EQ(w->m_pools.FindItem(c.id) != nullptr, c.item);
    }
}

TEST(PoolManagerLookups, FindAssetPrefersTheEarlierPoolAndSeesAssetsAddedLater)
{
    cl_LuaWorld w;
    w.WritePool("items", Asset("shared") + Asset("items.lamp"));
    w.WritePool("characters", Asset("shared"));
    w.Start();
    // The id is in both pools, and the character wins in both lookups although the item pool was
    // written first.
    EXPECT_EQ(w.m_pools.FindAsset("shared")->GetTypeName(), "character");
    EXPECT_EQ(w.m_pools.FindItem("shared")->GetTypeName(), "character");
    // Looked up before it exists. If this miss were remembered, the lookup after the creation
    // would fail.
    EXPECT_FALSE(w.m_pools.FindAsset("items.new"));

    cl_Asset* created = w.m_pools.GetItemPool().CreateEmptyAsset("items.new");
    ASSERT_TRUE(created);
    EXPECT_EQ(w.m_pools.FindAsset("items.new"), created);

    // The order here is common folder, then chapter folder, the reverse of SetBasePath. The pools
    // are read from the files again, so an asset made at run time is gone, and created is not to
    // be used from here on.
    w.m_pools.ReloadAll(nullptr, w.m_common.Path(), w.m_chapter.Path());
    EXPECT_FALSE(w.m_pools.FindAsset("items.new")) << "gone with the reload";
    EXPECT_TRUE(w.m_pools.FindAsset("items.lamp"));
}

namespace
{
// Takes the place of the hover text's owner and counts how often it is told to refresh.
class cl_HoverCounter : public IHoverTextOwner
{
public:
    void UpdateHoverText() override { ++refreshes; }
    int refreshes = 0;
};

// Turns the callbacks into one string, so a single comparison covers their number and their order.
// Three steps would give "started 3... finished".
class cl_LoadSteps : public IDataLoadListener
{
public:
    void OnDataLoadStarted(int stepCount) override { steps += "started " + std::to_string(stepCount); }
    void OnDataLoadStep() override { steps += "."; }
    void OnDataLoadFinished() override { steps += " finished"; }
    std::string steps;
};
} // namespace

TEST(PoolManagerCommands, MouseOverCommandsRefreshTheHoverTextOncePerItemSet)
{
    std::unique_ptr<cl_LuaWorld> w = MakeWorld();
    cl_HoverCounter hud;
    // The pool manager gets a pointer to a local. hud is declared after the world and so destroyed
    // before it, which is why the pointer is taken back at the end.
    w->m_pools.SetHoverTextOwner(&hud);
    const struct
    {
        const char* call;
        int refreshes;
    } cases[] = {
        {R"("SetCurrentMouseOverText", "items.door", "text", "", "")", 1},
        {R"("SetCurrentMouseOverTextCrossreferenced", "items.door", "heldtext", "key", "")", 2},
        {R"("SetCurrentMouseOverText", "items.none", "text", "", "")", 0},
        {R"("SetCurrentMouseOverText", "items.plain", "text", "", "")", 0},
    };
    for (const auto& c : cases)
    {
        hud.refreshes = 0;
        ASSERT_TRUE(w->Lua(std::string("sendcmd(\"poolmanager\", ") + c.call + ")"));
        // One refresh is due for each item whose text was set, so the cross-referenced call gives
        // two. The last two rows give none: items.none does not exist, and items.plain has no
        // logic in which text could be looked up.
        EXPECT_EQ(hud.refreshes, c.refreshes) << c.call;
    }
    w->m_pools.SetHoverTextOwner(nullptr);
}

TEST(PoolManagerLoading, ANewChapterPathReloadsEveryPoolAndReportsTenSteps)
{
    // Start is not called, because it would set the path without the listener, and the call below
    // would then change nothing.
    cl_LuaWorld w;
    w.WritePool("items", Asset("items.lamp"));
    // items.lamp is in both folders, but only the common one gives it a tag, which tells the two
    // definitions apart.
    w.m_common.Write("items.xml", world::Pool(Asset("items.lamp", "<tags>common</tags>") + Asset("items.coin")));
    cl_LoadSteps steps;
    w.m_gameState.SetBasePath(w.m_chapter.Path(), w.m_common.Path(), &steps);
    EXPECT_EQ(steps.steps, "started 10.......... finished");
    // The chapter's definition replaces the common one as a whole; a merge would leave the tag
    // behind.
    EXPECT_TRUE(w.m_pools.FindAsset("items.lamp")->GetTags().empty()) << "the chapter's definition wins";
    EXPECT_TRUE(w.m_pools.FindAsset("items.coin"));

    steps.steps.clear();
    // Loading hangs on the path change, so the listener hears nothing now, not even a start and a
    // finish.
    w.m_gameState.SetBasePath(w.m_chapter.Path(), w.m_common.Path(), &steps);
    EXPECT_EQ(steps.steps, "") << "the same path reloads nothing";
}
