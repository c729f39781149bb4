// Saving and loading the game state with running charts: the charts'
// configurations and histories, the Lua table _globals and the pending
// delayed events go into the document when a game is saved and come back
// when it is installed again.
#include "LuaWorld.h"

#include "assets/Asset.h"
#include "assets/AssetLogic.h"
#include "common/ArgTable.h"

#include <gtest/gtest.h>

#include <memory>

using world::Asset;
using world::Logic;
using world::Print;

namespace
{
// Two charts serve four assets: items.house and characters.anna each run house.scxml with their
// own state, and the key and the bell run recorder.scxml. Only the key gets the parameter
// door=items.house, which is why "door" in an interaction list is saved as items.house. The charts
// don't run until the caller calls Start.
std::unique_ptr<cl_LuaWorld> MakeHouseWorld()
{
    auto w = std::make_unique<cl_LuaWorld>();
    w->UseChart("house.scxml");
    w->UseChart("recorder.scxml");
    w->WritePool("items", Asset("items.house", Logic("house.scxml")) +
                              Asset("items.key", Logic("recorder.scxml", "door=items.house")) +
                              Asset("items.bell", Logic("recorder.scxml")));
    w->WritePool("characters", Asset("characters.anna", Logic("house.scxml")));
    return w;
}

// An unknown asset or one without logic counts as not being in the state, so a check fails instead
// of dereferencing null. Parent states match too: anna in attic.dark is also in house.
bool InState(cl_LuaWorld& w, const char* id, const char* state)
{
    const cl_Asset* asset = w.m_pools.FindAsset(id);
    return asset && asset->GetLogic() && asset->GetLogic()->IsInState(state);
}

// Brings each kind of saved data into being. The house goes up to attic.lit and then leaves, so it
// ends in outside with attic.lit in its history; anna stays inside in attic.dark. The five delayed
// events carry an int, a string, a table, a bool and a double, with rising delays so that their
// order of delivery is fixed.
constexpr const char* kBuildState = R"lua(
local function send(id, event) sendcmd("poolmanager", "SendToAsset", id, event, "") end
send("items.house", "enter") send("items.house", "up") send("items.house", "light")
send("items.house", "leave")
send("characters.anna", "enter") send("characters.anna", "up")
send("items.key", "glow")
sendcmd("poolmanager", "AddItemToInteractionList", "items.key", "door", "glowing")
_globals = {difficulty = 2, name = "anna", flags = {open = true}}
local function later(data, delay) sendcmd("poolmanager", "SendToAssetDelayed", "items.bell", "poke", data, delay) end
later(5, 1.5) later("five", 2) later({a = 1}, 2.5) later(true, 3) later(0.25, 3.5)
)lua";
} // namespace

TEST(GameStateRoundTrip, ChartsGlobalsAndDelayedEventsComeBackAfterAReset)
{
    std::unique_ptr<cl_LuaWorld> w = MakeHouseWorld();
    w->Start();
    ASSERT_TRUE(w->Lua(kBuildState));
    // Half a second passes before the save, so the document must hold the time remaining and not
    // the delay first asked for: 1.5 becomes 1, and 3.5 becomes 3.
    w->Tick(0.5f);
    const std::string saved = w->Save();
    // Taking the notes also empties them, so the check after the load sees nothing from before it.
    w->TakeNotes();

    pugi::xml_document document;
    ParseXml(document, saved);
    pugi::xml_node root = XmlFirstElement(document);
    ASSERT_TRUE(root) << saved;
    pugi::xml_node logics = XmlFirstElement(root, "logics");
    // Only the innermost state is written, both for the configuration and for the history; the
    // parents follow from it.
    EXPECT_NE(Print(logics).find("<logic idref=\"items.house\"><state stateid=\"outside\"/>"
                                 "<history stateid=\"house.history\"><state stateid=\"attic.lit\"/>"
                                 "</history></logic>"),
              std::string::npos)
        << Print(logics);
    EXPECT_NE(Print(logics).find("<logic idref=\"items.key\"><interactionitem item=\"items.house\" "
                                 "condition=\"glowing\"/><state stateid=\"glowing\"/></logic>"),
              std::string::npos)
        << "interaction items first, then the states:\n" << Print(logics);
    EXPECT_NE(Print(logics).find("<logic idref=\"characters.anna\"><state stateid=\"attic.dark\"/></logic>"),
              std::string::npos)
        << Print(logics);
    std::vector<std::string> delayed;
    for (pugi::xml_node e = XmlFirstElement(root, "delayedevent"); e;
         e = XmlNextElement(e, "delayedevent"))
        delayed.push_back(Print(e));
    // A string is the one type written without eventdatatype. A table leaves the eventdata
    // attribute empty and puts its pairs in a child element.
    EXPECT_EQ(delayed,
              (std::vector<std::string>{
                  "<delayedevent receiver=\"items.bell\" eventstring=\"poke\" eventdata=\"5\" delay=\"1\" eventdatatype=\"int\"/>",
                  "<delayedevent receiver=\"items.bell\" eventstring=\"poke\" eventdata=\"five\" delay=\"1.5\"/>",
                  "<delayedevent receiver=\"items.bell\" eventstring=\"poke\" eventdata=\"\" delay=\"2\" eventdatatype=\"table\">"
                  "<eventdata type=\"table\"><pair><key type=\"string\">a</key><value type=\"int\">1</value></pair></eventdata></delayedevent>",
                  "<delayedevent receiver=\"items.bell\" eventstring=\"poke\" eventdata=\"true\" delay=\"2.5\" eventdatatype=\"bool\"/>",
                  "<delayedevent receiver=\"items.bell\" eventstring=\"poke\" eventdata=\"0.25\" delay=\"3\" eventdatatype=\"double\"/>",
              }));

    // Everything the running game holds is thrown away before the load.
    w->m_gameState.Reset();
    // Emptying _globals and sending the key another event makes the live values differ from the
    // saved ones, so the checks below can't pass on leftovers.
    ASSERT_TRUE(w->Lua("_globals = {} sendcmd('poolmanager', 'SendToAsset', 'items.key', 'dim', '')"));
    w->Install(saved);

    // Entry content would have left a note such as "items.house entered outside"; the exact
    // comparison shows that there is none.
    EXPECT_EQ(w->TakeNotes(), "items.bell started | items.house started outside | items.key started glowing | "
                              "characters.anna started in the house")
        << "restored states run no entry content; every chart gets game.Started";
    EXPECT_TRUE(InState(*w, "items.house", "outside"));
    EXPECT_TRUE(InState(*w, "characters.anna", "attic.dark"));
    EXPECT_TRUE(InState(*w, "characters.anna", "house"));
    EXPECT_TRUE(InState(*w, "items.key", "glowing"));
    EXPECT_EQ(w->Value("_globals"), "{difficulty=number:2,flags={open=boolean:true},name=string:anna}");

    // From outside, this event follows the history transition. With no history it would lead to
    // hall, so attic.lit proves that the saved one was used.
    ASSERT_TRUE(w->Lua("sendcmd('poolmanager', 'SendToAsset', 'items.house', 'return', '')"));
    EXPECT_TRUE(InState(*w, "items.house", "attic.lit")) << "the deep history came back";

    EXPECT_EQ(XmlFirstElement(w->m_gameState.GetDocument(), "delayedevent"), nullptr)
        << "the loaded events leave the document";
    const std::list<st_DelayedEvent>& pending = w->m_pools.GetDelayedEvents();
    // Exactly five: the events that were pending before the load are not delivered alongside the
    // loaded ones.
    ASSERT_EQ(pending.size(), 5u);
    std::vector<int> types;
    for (const st_DelayedEvent& e : pending)
        types.push_back(e.eventdata.GetType());
    // The types must survive as well as the text, or the chart would get the string "5" where the
    // script had sent a number.
    EXPECT_EQ(types, (std::vector<int>{cl_Argument::TYPE_INT, cl_Argument::TYPE_STRING, cl_Argument::TYPE_TABLE,
                                       cl_Argument::TYPE_BOOL, cl_Argument::TYPE_DOUBLE}));
    // The loaded delays run from 1 to 3 seconds. Five ticks reach 2.5, and the sixth reaches 3.0,
    // when the last event is due. Steps of 0.5 are exact in binary, so no rounding pushes an event
    // into a later tick.
    for (int i = 0; i < 5; ++i)
        w->Tick(0.5f);
    w->Tick(0.5f);
    EXPECT_EQ(w->TakeNotes(), "items.bell poke number:5 | items.bell poke string:five | items.bell poke {a=number:1} | "
                              "items.bell poke boolean:true | items.bell poke number:0.25");
}

// The inner scope destroys the first world before the second is built, so the state can travel
// only through the saved text. No tick runs in either world, which keeps the delays equal and lets
// the two saves be compared as whole strings.
TEST(GameStateRoundTrip, AFreshProgramLoadsTheSaveAndSavesItAgainUnchanged)
{
    std::string saved;
    {
        std::unique_ptr<cl_LuaWorld> w = MakeHouseWorld();
        w->Start();
        ASSERT_TRUE(w->Lua(kBuildState));
        saved = w->Save();
    }
    std::unique_ptr<cl_LuaWorld> w = MakeHouseWorld();
    w->Start(saved);
    EXPECT_TRUE(InState(*w, "items.house", "outside"));
    EXPECT_TRUE(InState(*w, "characters.anna", "attic.dark"));
    EXPECT_EQ(w->Save(), saved);
}

TEST(GameStateRoundTrip, SavesWithoutDataTypesLoadTheirDataAsText)
{
    std::unique_ptr<cl_LuaWorld> w = MakeHouseWorld();
    // Five events, each testing one thing: no type, no delay, an unreadable delay, text that
    // doesn't fit its type, and no receiver.
    w->Start("<gamestate><items/><scenes/><topics/>"
             "<delayedevent receiver=\"items.bell\" eventstring=\"poke\" eventdata=\"5\" delay=\"0.5\"/>"
             "<delayedevent receiver=\"items.bell\" eventstring=\"poke\" eventdata=\"no delay\"/>"
             "<delayedevent receiver=\"items.bell\" eventstring=\"poke\" eventdata=\"bad delay\" delay=\"soon\"/>"
             "<delayedevent receiver=\"items.bell\" eventstring=\"poke\" eventdata=\"x\" delay=\"1\" eventdatatype=\"int\"/>"
             "<delayedevent eventstring=\"poke\" eventdata=\"nobody\" delay=\"0.5\"/>"
             "</gamestate>");
    w->TakeNotes();
    // A tiny step delivers what has a delay of 0 and leaves the event at 0.5 waiting.
    w->Tick(0.01f);
    EXPECT_EQ(w->TakeNotes(), "items.bell poke string:no delay | items.bell poke string:bad delay")
        << "a missing or unreadable delay is 0";
    w->Tick(0.5f);
    EXPECT_EQ(w->TakeNotes(), "items.bell poke string:5") << "without a type the data is the text";
    // The ticks now add up to 1.01 seconds, just past the delay of 1.
    w->Tick(0.5f);
    EXPECT_EQ(w->TakeNotes(), "items.bell poke string:x") << "data that does not match its type stays text";
    // The event without a receiver left no note and isn't waiting either.
    EXPECT_TRUE(w->m_pools.GetDelayedEvents().empty());
}

// Each case loads a different logic element for the house and then sends "return", which shows
// whether a history was restored: hall is where the chart goes without one.
TEST(GameStateRoundTrip, SavedConfigurationsDecideHowAChartStarts)
{
    struct st_Case
    {
        const char* name;
        const char* logic; // content of the house's logic element
        // Whether the note "items.house entered outside" is expected among the start notes.
        bool entryContentRuns;
        const char* startedNote;
        const char* activeAfterReturn;
    };
    // The last two cases both hold a history; only the last also holds a state. Without the state
    // the history is dropped and "return" leads to hall, with it to attic.dark.
    const st_Case cases[] = {
        {"nothing saved starts from the initial state with its entry content", "", true,
         "items.house started outside", "hall"},
        {"a saved state is re-entered without entry content", "<state stateid=\"attic.lit\"/>", false,
         "items.house started in the house", "attic.lit"},
        {"histories without states are ignored",
         "<history stateid=\"house.history\"><state stateid=\"attic.lit\"/></history>", true,
         "items.house started outside", "hall"},
        {"a saved history decides where the history transition goes",
         "<state stateid=\"outside\"/><history stateid=\"house.history\"><state stateid=\"attic.dark\"/></history>",
         false, "items.house started outside", "attic.dark"},
    };
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new world for each case, so no history or note carries over from the one before.
        std::unique_ptr<cl_LuaWorld> w = MakeHouseWorld();
        w->Start(std::string("<gamestate><items/><scenes/><topics/><logics><logic idref=\"items.house\">") +
                 c.logic + "</logic></logics></gamestate>");
        const std::string notes = w->TakeNotes();
        // Compares two booleans, so entry content that runs when it shouldn't fails just like
        // entry content that is missing.
        EXPECT_EQ(notes.find("items.house entered outside") != std::string::npos, c.entryContentRuns) << notes;
        EXPECT_NE(notes.find(c.startedNote), std::string::npos) << notes;
        ASSERT_TRUE(w->Lua("sendcmd('poolmanager', 'SendToAsset', 'items.house', 'return', '')"));
        EXPECT_TRUE(InState(*w, "items.house", c.activeAfterReturn));
    }
}

TEST(GameStateRoundTrip, SavingTwiceReplacesTheWrittenStates)
{
    std::unique_ptr<cl_LuaWorld> w = MakeHouseWorld();
    w->Start();
    ASSERT_TRUE(w->Lua(kBuildState));
    const std::string first = w->Save();
    // A save that appended its states to those already written would make the second text longer
    // than the first.
    EXPECT_EQ(w->Save(), first);
    ASSERT_TRUE(w->Lua("sendcmd('poolmanager', 'SendToAsset', 'characters.anna', 'light', '')"));
    // Called for its effect on the document, which is read next; anna has moved from attic.dark to
    // attic.lit, and only the new state may be there.
    w->Save();
    EXPECT_EQ(Print(w->LogicState("characters.anna")),
              "<logic idref=\"characters.anna\"><state stateid=\"attic.lit\"/></logic>");
}

TEST(GameStateRoundTrip, CommandsBetweenAResetAndTheNextLoadChangeNoNewState)
{
    std::unique_ptr<cl_LuaWorld> w = MakeHouseWorld();
    w->Start();
    w->m_gameState.Reset();
    // The assets are still bound to the reset document; scripts may run meanwhile.
    ASSERT_TRUE(w->Lua(R"(sendcmd("poolmanager", "SetInteractionMode", "items.key", "use")
        sendcmd("poolmanager", "AddItemToInteractionList", "items.key", "door", "")
        sendcmd("poolmanager", "SendToAsset", "items.house", "enter", ""))"));
    // None of the three commands brought a document back into being.
    EXPECT_FALSE(w->m_gameState.GetDocument());

    w->Install(cl_LuaWorld::kEmptyDocument);
    // The mode is none and not the "use" set in between, and below, the key's logic element has no
    // interaction item.
    EXPECT_EQ(Print(w->ItemState("items.key")),
              "<item idref=\"items.key\" interactionmode=\"none\" visualisation=\"default\"/>");
    EXPECT_EQ(Print(w->LogicState("items.key")), "<logic idref=\"items.key\"/>");
    // The "enter" sent before the install has no effect on the new game: the chart starts again
    // from its initial state.
    EXPECT_TRUE(InState(*w, "items.house", "outside"));
}
