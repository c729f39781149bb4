/*
 * Sends "game" commands through Lua's sendcmd and checks what they change, what they refuse and
 * what the queries return. cl_CommandWorld supplies the assets that the arguments name. The first
 * test runs a table of commands in fresh worlds, most of them a second time with the last argument
 * cut off; the second runs calls whose lookups or types fail. Both compare the saved state before
 * and after a refused call. The last test keeps one world for all its steps, so their order
 * matters there. Calls to the scene side end in m_host, which records them as text.
 */
#include "gamecomponents/GameWorld.h"

#include "assets/CharacterAsset.h"
#include "assets/ItemAsset.h"
#include "assets/SceneAsset.h"
#include "assets/TopicAsset.h"
#include "gamecomponents/VideoPlayer.h"

#include <gtest/gtest.h>

#include <functional>

using world::Asset;
using world::Logic;

namespace
{
// A chart with one state and no transitions, so topic and dialog events reach its owner without
// any effect on a test.
constexpr const char* kSilentTopic = R"xml(<scxml initialstate="idle"><state id="idle"/></scxml>)xml";

/** A box whose logic names a sequence, a text, a minigame and a topic; a trader with one topic. */
class cl_CommandWorld : public cl_GameWorld
{
public:
    cl_CommandWorld()
    {
        m_chapter.Write("charts/silent.scxml", kSilentTopic);
        // The key "nothing" points to a text that is in no pool, and items.bare has no logic at
        // all. The failing calls of the second test need both, so neither may be completed.
        WritePool("items", Asset("items.box", Logic("seqcaller.scxml", "seq=sequences.wait text=texts.a "
                                                                          "game=dance topic=topics.hello "
                                                                          "nothing=texts.none")) +
                               Asset("items.key") + Asset("items.bare"));
        WritePool("characters", Asset("characters.anna", Logic("seqcaller.scxml")) +
                                    Asset("characters.ben", Logic("seqcaller.scxml")) +
                                    Asset("characters.trader", Logic("silent.scxml", "sub=topics.hello") +
                                                                   "<topics><topic topicref=\"topics.hello\"/></topics>"));
        WritePool("topics", Asset("topics.hello", Logic("silent.scxml"), " parentref=\"none\""));
        WritePool("texts", Asset("texts.a", "<content>Ay</content>"));
        WritePool("scenes", Asset("scenes.hall") + Asset("scenes.cellar"));
        // No test here ticks the world, so a sequence that has been started is still running when
        // it is checked.
        WritePool("sequences", Asset("sequences.wait", "<action type=\"WaitAction\" duration=\"5\"/>"));
        // The state names a current scene, yet scene calls reach the host only once a test sets
        // m_hasScene.
        Begin("<gamestate><items/><scenes><scene idref=\"scenes.hall\"/><scene idref=\"scenes.cellar\"/></scenes>"
              "<topics><topic idref=\"topics.hello\" active=\"true\"/></topics>"
              "<currentscene sceneid=\"scenes.hall\"/>"
              "<currentcharacter characterid=\"characters.anna\"/></gamestate>");
        TakeNotes();
        // Keeps a _globals table that already exists and makes one only if there is none.
        Lua("_globals = _globals or {} _globals.difficulty = 1");
    }
    // Puts the receiver in front: the arguments "UseItem", "items.key" become sendcmd("game",
    // "UseItem", "items.key").
    std::string Call(const std::string& arguments) { return "sendcmd(\"game\", " + arguments + ")"; }
};

// One line of the command table: a call, what must hold after it, and whether its shorter form is
// a command too.
struct st_CommandRow
{
    /** The command's arguments as Lua text, the name first. */
    std::string arguments;
    // Runs right after the call, in the world that received it, and may send further commands
    // there.
    std::function<void(cl_CommandWorld&)> check;
    /** Whether dropping the last argument leaves a form that is still valid. */
    bool shortFormValid = false;
};

// Cuts at the last comma followed by a blank: from "AddChoice", "items.box", "k", "text" the
// "text" goes. The table must therefore be written with ", " between arguments and not within one.
// A lone command name comes back unchanged.
std::string WithoutLastArgument(const std::string& arguments)
{
    const size_t comma = arguments.rfind(", ");
    return comma == std::string::npos ? arguments : arguments.substr(0, comma);
}
} // namespace

// A new command needs only a new row. Set shortFormValid if the call is still accepted without its
// last argument, otherwise the second half of the loop expects a warning.
TEST(GameCommands, EveryCommandFromLuaDoesWhatItSaysAndOneArgumentShortNothing)
{
    const std::vector<st_CommandRow> rows = {
        {R"("AbortSequence", -1)", [](cl_CommandWorld& w) { EXPECT_FALSE(w.Player().IsForegroundBusy()); }},
        {R"("AddChoice", "items.box", "k", "text")",
         [](cl_CommandWorld& w) { EXPECT_EQ("texts.a", w.Dialog().GetChoices().at("k")); }},
        {R"("AddQuestText", "items.box", "q1", "text")",
         [](cl_CommandWorld& w) {
             // Compares the whole quest log, so it also shows that the quest is created on first
             // use and that nothing else is written.
             EXPECT_EQ("<questlog><quest id=\"q1\"><texts><text textref=\"texts.a\"/></texts></quest></questlog>",
                       world::Print(XmlFirstElement(w.m_gameState.GetDocument(), "questlog")));
         }},
        {R"("CharacterInDialog", "characters.trader")", [](cl_CommandWorld& w) {}},
        {R"("DeleteQuest", "q1")", [](cl_CommandWorld& w) {}},
        {R"("PlaySequence", "items.box", "seq")",
         [](cl_CommandWorld& w) {
             // An ASSERT inside a lambda leaves only the lambda; the loop over the rows goes on.
             ASSERT_TRUE(w.Player().IsForegroundBusy());
             // Channel -1 is the foreground. The caller is the asset whose logic named the
             // sequence, not the sequence.
             EXPECT_EQ("string:items.box", w.Value(R"(sendcmd("game", "GetSequenceCaller", -1))"));
             EXPECT_EQ("string:item", w.Value(R"(sendcmd("game", "GetSequenceCallerType", -1))"));
             EXPECT_EQ(1, w.anna->m_busy) << "a foreground sequence locks the avatar";
         }},
        {R"("EnqueueSequence", "items.box", "seq")",
         [](cl_CommandWorld& w) { EXPECT_TRUE(w.Player().IsForegroundBusy()); }},
        {R"("PlayBackgroundSequence", "items.box", "seq", 3)",
         [](cl_CommandWorld& w) {
             EXPECT_EQ("string:items.box", w.Value(R"(sendcmd("game", "GetSequenceCaller", 3))"));
             // A background channel leaves the foreground free and does not lock the avatar, in
             // contrast to PlaySequence.
             EXPECT_FALSE(w.Player().IsForegroundBusy());
             EXPECT_EQ(0, w.anna->m_busy);
         }},
        {R"("EnqueueBackgroundSequence", "items.box", "seq", 4)",
         [](cl_CommandWorld& w) { EXPECT_EQ("string:items.box", w.Value(R"(sendcmd("game", "GetSequenceCaller", 4))")); }},
        {R"("QueryChoice", "items.box")", [](cl_CommandWorld& w) { EXPECT_TRUE(w.Dialog().IsChoiceQueryActive()); }},
        {R"("SetCurrentCharacter", "characters.ben")",
         [](cl_CommandWorld& w) { EXPECT_EQ("string:characters.ben", w.Value(R"(sendcmd("game", "GetCurrentCharacter"))")); }},
        {R"("SetQuestSlotText", "items.box", "q2", "s1", "text", true)",
         [](cl_CommandWorld& w) {
             EXPECT_EQ("<questlog><quest id=\"q2\"><slots><slot id=\"s1\" textref=\"texts.a\" done=\"true\"/></slots>"
                       "</quest></questlog>",
                       world::Print(XmlFirstElement(w.m_gameState.GetDocument(), "questlog")));
         }},
        {R"("SetQuestTitle", "items.box", "q3", "text")",
         [](cl_CommandWorld& w) {
             EXPECT_EQ("<questlog><quest id=\"q3\" titleref=\"texts.a\"/></questlog>",
                       world::Print(XmlFirstElement(w.m_gameState.GetDocument(), "questlog")));
         }},
        {R"("SetNavmesh", "nm_upper", "scenes.cellar")",
         [](cl_CommandWorld& w) {
             // With a scene named, the navmesh is stored in that scene's asset, even though the
             // scene is not the current one. Without it the command is still valid and means the
             // current scene.
             EXPECT_EQ("nm_upper", static_cast<cl_SceneAsset*>(w.Find("scenes.cellar"))->GetNavmeshRef());
         },
         true},
        {R"("SetLocalSurfaceId", "x", 7, 10, 0, 0, 1, 1, 2)",
         [](cl_CommandWorld& w) { EXPECT_EQ("", w.m_host.Take()) << "no scene is current"; }},
        {R"("UseItem", "items.key")",
         [](cl_CommandWorld& w) { EXPECT_EQ(w.Find("items.key"), static_cast<cl_Asset*>(w.m_game.GetHeldItem())); }},
        {R"("StartDialog", "characters.trader")",
         [](cl_CommandWorld& w) {
             // The cast gives both sides the same pointer type, which the comparison needs.
             EXPECT_EQ(w.Find("characters.trader"), static_cast<cl_Asset*>(w.Dialog().GetPartner()));
             EXPECT_EQ("boolean:true", w.Value(R"(sendcmd("game", "CharacterInDialog", "characters.trader"))"));
         }},
        {R"("StartSubDialog", "characters.trader", "sub")",
         [](cl_CommandWorld& w) {
             // hello has no sub-topics: the dialog climbs to the top level at once.
             EXPECT_EQ(w.Find("characters.trader"), static_cast<cl_Asset*>(w.Dialog().GetPartner()));
             EXPECT_EQ(nullptr, w.Dialog().GetCurrentTopic());
         }},
        {R"("StartMinigame", "items.box", "game")",
         [](cl_CommandWorld& w) {
             // "dance" is the value behind the box's key "game", and "owned" marks a minigame
             // started through an asset. The form with one argument takes it as the name itself.
             EXPECT_EQ("StartMinigame dance owned", w.m_host.Take());
             EXPECT_EQ("boolean:true", w.Value(R"(sendcmd("game", "IsMinigameActive"))"));
         },
         true},
        {R"("StartMovie", "intro.ogv")",
         [](cl_CommandWorld& w) { EXPECT_EQ("intro.ogv", w.m_game.GetVideoPlayer()->GetLastFile()); }, true},
        {R"("UnlockChapter", "ch02")", [](cl_CommandWorld& w) {}},
        {R"("StartChapter", "ch02")", [](cl_CommandWorld& w) { EXPECT_EQ("ch02", w.m_game.GetPendingChapter()); }},
        {R"("SetCurrentChapter", "sec1")",
         [](cl_CommandWorld& w) {
             EXPECT_EQ("sec1", w.m_gameState.GetCurrentChapter());
             EXPECT_EQ(1, w.m_log.Count("Entering chapter/section 'sec1'"));
         }},
        {R"("SetCurrentHint", "texts.a", "characters.anna")",
         [](cl_CommandWorld& w) { EXPECT_EQ("texts.a", w.m_gameState.GetCurrentHintId()); }},
        {R"("AddCharacterToParty", "characters.ben")",
         [](cl_CommandWorld& w) { EXPECT_TRUE(w.m_game.GetParty()->IsMember("characters.ben")); }},
        {R"("RemoveCharacterFromParty", "characters.ben")", [](cl_CommandWorld& w) {}},
        {R"("SetPartyTag", "characters.anna", "lead")", [](cl_CommandWorld& w) {}},
    };
    for (const st_CommandRow& row : rows)
    {
        SCOPED_TRACE(row.arguments);
        {
            // The inner block destroys this world before the second one is built, so the two never
            // exist side by side.
            cl_CommandWorld w;
            ASSERT_TRUE(w.Lua(w.Call(row.arguments)));
            EXPECT_EQ("", w.m_log.Complaints());
            row.check(w);
        }
        if (row.shortFormValid)
            continue;
        cl_CommandWorld w;
        // Taken before the refused call and compared after it, so any change to the saved state
        // shows up, whichever command caused it.
        const std::string before = w.Save();
        // A refused command writes a warning but raises no Lua error, so the script around it
        // would carry on.
        ASSERT_TRUE(w.Lua(w.Call(WithoutLastArgument(row.arguments))));
        EXPECT_NE("", w.m_log.Complaints()) << "one argument short is refused with a warning";
        EXPECT_EQ(before, w.Save());
        EXPECT_FALSE(w.Dialog().IsActive());
        EXPECT_EQ("", w.m_game.GetPendingChapter());
        EXPECT_EQ(nullptr, w.m_game.GetHeldItem());
        EXPECT_FALSE(w.Player().IsForegroundBusy());
        // Channel 3 is the one that the PlayBackgroundSequence row uses.
        EXPECT_EQ(nullptr, w.Player().GetCaller(3));
    }
}

// Each call fails at one point of the way from argument to value. In all cases a complaint is
// logged and nothing changes.
TEST(GameCommands, FailedLookupsAndWrongTypesChangeNothing)
{
    // The kinds of failure are an unknown asset, an unknown key, a key whose target does not
    // exist, an asset without logic, a key that leads to the wrong kind of asset, and an argument
    // of the wrong type, such as 5 for a key or "x" for a channel.
    const std::vector<std::string> calls = {
        R"("AddChoice", "items.nosuch", "k", "text")",      R"("AddChoice", "items.box", "k", "nokey")",
        R"("AddChoice", "items.box", "k", "nothing")",      R"("AddChoice", "items.bare", "k", "text")",
        R"("AddQuestText", "items.nosuch", "q", "text")",   R"("AddQuestText", "items.bare", "q", "text")",
        R"("PlaySequence", "items.nosuch", "seq")",         R"("PlaySequence", "items.box", "text")",
        R"("PlaySequence", "items.box", 5)",                R"("PlayBackgroundSequence", "items.box", "seq", "x")",
        R"("QueryChoice", "items.bare")",                   R"("SetQuestSlotText", "items.nosuch", "q", "s", "t", true)",
        R"("SetQuestTitle", "items.bare", "q", "text")",    R"("SetNavmesh", "nm", "scenes.nosuch")",
        R"("StartSubDialog", "characters.nosuch", "sub")",  R"("StartSubDialog", "characters.trader", "nokey")",
        R"("StartMinigame", "items.nosuch", "game")",       R"("StartMinigame", "items.box", "nokey")",
        R"("StartDialog", "characters.nosuch")",            R"("AbortSequence", "one")",
        R"("SetLocalSurfaceId", "x", 7, 10, 0, 0, 1, "a", 2)",
    };
    for (const std::string& call : calls)
    {
        SCOPED_TRACE(call);
        cl_CommandWorld w;
        // With a scene present, calls such as SetLocalSurfaceId could reach the host. The empty
        // record below thus shows that the bad argument stopped them, and not the lack of a scene.
        w.m_host.m_hasScene = true;
        const std::string before = w.Save();
        ASSERT_TRUE(w.Lua(w.Call(call)));
        EXPECT_NE("", w.m_log.Complaints());
        EXPECT_EQ(before, w.Save());
        EXPECT_TRUE(w.Dialog().GetChoices().empty());
        EXPECT_FALSE(w.Dialog().IsActive());
        EXPECT_FALSE(w.Player().IsForegroundBusy());
        EXPECT_EQ("", w.m_host.Take());
    }
}

TEST(GameCommands, QueriesOnEmptyChannelsAndOddFormsGiveNothing)
{
    cl_CommandWorld w;
    EXPECT_EQ("nil:nil", w.Value(R"(sendcmd("game", "GetSequenceCaller", -1))"));
    // Nothing was ever played on this channel; asking about it gives nil, as does the idle
    // foreground.
    EXPECT_EQ("nil:nil", w.Value(R"(sendcmd("game", "GetSequenceCallerType", 7))"));
    EXPECT_EQ("boolean:false", w.Value(R"(sendcmd("game", "IsDialogActive"))"));
    EXPECT_EQ("string:scenes.hall", w.Value(R"(sendcmd("game", "GetCurrentScene"))"));
    EXPECT_EQ("string:", w.Value(R"(sendcmd("game", "GetCurrentSceneName"))"));
    EXPECT_EQ("nil:nil", w.Value(R"(sendcmd("game", "NoSuchCommand"))"));

    // From here on the host has a scene, so the commands below are recorded there.
    w.m_host.m_hasScene = true;
    ASSERT_TRUE(w.Lua(R"(sendcmd("game", "SetNavmesh", "nm_a", "scenes.hall", "extra"))"));
    EXPECT_EQ("", w.m_host.Take()) << "three arguments do nothing";
    // With one argument the navmesh goes to the scene that is active in the host and not to an
    // asset.
    ASSERT_TRUE(w.Lua(R"(sendcmd("game", "SetNavmesh", "nm_a"))"));
    EXPECT_EQ("SetActiveNavmesh nm_a", w.m_host.Take());
    // The recorder prints only the 7, the 10 and the final 2; the name and the numbers in between
    // do not show in its text.
    ASSERT_TRUE(w.Lua(R"(sendcmd("game", "SetLocalSurfaceId", "x", 7, 10, 0, 0, 1, 1, 2))"));
    EXPECT_EQ("SetSurfaceInBox 7 10 2", w.m_host.Take());
    ASSERT_TRUE(w.Lua(R"(sendcmd("game", "StartMinigame", "items.box", "game", "x"))"));
    // With three arguments the first is taken as the minigame's own name: items.box is not looked
    // up, and "owned" is missing.
    EXPECT_EQ("StartMinigame items.box", w.m_host.Take()) << "only two arguments pick the asset form";
    // Without an argument the command falls back to a default movie.
    ASSERT_TRUE(w.Lua(R"(sendcmd("game", "StartMovie"))"));
    EXPECT_EQ("quab_teaser_high.ogv", w.m_game.GetVideoPlayer()->GetLastFile());
    // Both commands run in one script: the first puts the key in hand, so the null below must come
    // from the second.
    ASSERT_TRUE(w.Lua(R"(sendcmd("game", "UseItem", "items.key") sendcmd("game", "UseItem", "items.nosuch"))"));
    EXPECT_EQ(nullptr, w.m_game.GetHeldItem()) << "an unknown item drops the held one";

    // With a scene and an avatar the scene manager performs the change.
    ASSERT_TRUE(w.Lua(R"(sendcmd("game", "SetCurrentCharacter", "characters.ben"))"));
    EXPECT_EQ("SwitchAvatar characters.ben", w.m_host.Take());
    // Still anna: the command only passes the request to the host, and this host just records it.
    // Without a scene, as in the command table, the same call changes the current character
    // directly.
    EXPECT_EQ("string:characters.anna", w.Value(R"(sendcmd("game", "GetCurrentCharacter"))"));
}
