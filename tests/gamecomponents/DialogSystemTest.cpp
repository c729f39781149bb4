/*
 * Plays conversations and choice queries in a small trader world and checks the notes written by
 * the Lua charts, the listener events in st_DialogLog and the log's trace lines. cl_DialogWorld
 * writes charts and pools, loads a game state and only then attaches its log, so a test starts
 * without leftovers from the set-up. Taking notes or events empties them, so the next expectation
 * covers just what came after. The busy counts of anna and the trader are followed too, since a
 * hold that is not given back would leave a character locked.
 */
#include "gamecomponents/GameWorld.h"

#include "MovieFolder.h"
#include "common/OgreTestFixture.h"
#include "gamecomponents/VideoPlayer.h"

#include "assets/CharacterAsset.h"
#include "assets/TopicAsset.h"
#include "gamecomponents/IDialogSystemListener.h"

#include <gtest/gtest.h>

using world::Asset;
using world::Logic;

namespace
{
/** Notes every topic event; "topics.deep" opens a sub-dialog from its "choosen". */
constexpr const char* kTopicChart = R"xml(<scxml initialstate="idle">
  <state id="idle">
    <transition event="topic.Enter"><script>note(this .. " enter")</script></transition>
    <transition event="topic.Exit"><script>note(this .. " exit")</script></transition>
    <transition event="choosen"><script>note(this .. " choosen")
if this == "topics.deep" then sendcmd("game", "StartSubDialog", "characters.trader", "sub") end
if this == "topics.leave" then sendcmd("game", "ExitDialog") end</script></transition>
  </state>
</scxml>)xml";

// The events "a" and "b" are choice keys: the key chosen in a query reaches the caller's chart as
// an event of that name.
constexpr const char* kTraderChart = R"xml(<scxml initialstate="idle">
  <state id="idle">
    <transition event="character.DialogExit"><script>note(this .. " dialogexit")</script></transition>
    <transition event="a"><script>note(this .. " chose a")</script></transition>
    <transition event="b"><script>note(this .. " chose b")</script></transition>
  </state>
</scxml>)xml";

// Writes down the listener calls in the order they arrive, so a test can compare a whole run such
// as "started | topics" at once.
struct st_DialogLog : IDialogSystemListener, st_Notes
{
    void OnChoiceQueryStarted() override { Add("query started"); }
    void OnChoiceQueryEnded() override { Add("query ended"); }
    void OnDialogStarted() override { Add("started"); }
    void OnDialogEnded() override { Add("ended"); }
    void OnTopicsChanged() override { Add("topics"); }
};

// Builds the state entry of an active topic. The extra attributes decide whether it has a title
// and a sequence; with an empty string it has neither.
std::string TopicState(const std::string& id, const std::string& more)
{
    return "<topic idref=\"" + id + "\" active=\"true\" " + more + "/>";
}

/** A trader with a tree of topics: hello (with a sub-topic), deep, leave, and the exit topic bye. */
class cl_DialogWorld : public cl_GameWorld
{
public:
    // The first argument lists the trader's topics, separated by blanks; the second replaces the
    // default topic states when it is not empty. Charts and pools must be written before Begin()
    // loads the state that refers to them.
    explicit cl_DialogWorld(const std::string& topics = "topics.hello topics.sub topics.deep topics.leave topics.bye",
                            const std::string& states = "")
    {
        m_chapter.Write("charts/topic.scxml", kTopicChart);
        m_chapter.Write("charts/trader.scxml", kTraderChart);
        std::string list;
        std::istringstream ids(topics);
        // Extraction splits at white space, so "topics.hello topics.bye" gives two topic elements,
        // and an empty list gives none.
        for (std::string id; ids >> id;)
            list += "<topic topicref=\"" + id + "\"/>";
        // The trader's logic maps the key "sub" to topics.sub. StartSubDialog is given that key
        // and not the topic's id.
        WritePool("characters", Asset("characters.anna", Logic("seqcaller.scxml")) +
                                    Asset("characters.trader", Logic("trader.scxml", "sub=topics.sub") +
                                                                   "<topics>" + list + "</topics>"));
        WritePool("items", Asset("items.box", Logic("seqcaller.scxml", "text=texts.a")));
        // The parentref attributes make the tree: "none" puts a topic at the top level, and
        // topics.sub hangs below topics.hello. Only topics.bye is marked as an exit topic.
        WritePool("topics", Asset("topics.hello", Logic("topic.scxml"), " parentref=\"none\"") +
                                Asset("topics.sub", Logic("topic.scxml"), " parentref=\"topics.hello\"") +
                                Asset("topics.deep", Logic("topic.scxml"), " parentref=\"none\"") +
                                Asset("topics.leave", Logic("topic.scxml"), " parentref=\"none\"") +
                                Asset("topics.bye", Logic("topic.scxml"), " parentref=\"none\" exittopic=\"true\""));
        // Half a second is longer than a single step, so a test can look at the dialog while the
        // sequence still runs and then tick it to its end.
        WritePool("sequences", Asset("sequences.talk", "<action type=\"WaitAction\" duration=\"0.5\"/>") +
                                   Asset("sequences.bye", "<action type=\"WaitAction\" duration=\"0.5\"/>"));
        WritePool("texts", Asset("texts.hello", "<content>Hello</content>") +
                               Asset("texts.bye", "<content>Bye</content>") +
                               Asset("texts.a", "<content>Ay</content>"));
        m_stage.AddCharacter("characters.trader", false);
        trader = static_cast<cl_RecordingCharacter*>(m_stage.GetCharacter("characters.trader"));
        // By default only hello and bye have a sequence, and deep and leave have no title either.
        // The tests rely on this: choosing deep or leave must not make anybody busy through a
        // sequence.
        const std::string all =
            states.empty()
                ? TopicState("topics.hello", "titleref=\"texts.hello\" sequenceref=\"sequences.talk\"") +
                      TopicState("topics.sub", "titleref=\"texts.hello\"") +
                      TopicState("topics.deep", "") + TopicState("topics.leave", "") +
                      TopicState("topics.bye", "titleref=\"texts.bye\" sequenceref=\"sequences.bye\"")
                : states;
        Begin("<gamestate><items/><scenes><scene idref=\"scenes.hall\"/></scenes><topics>" + all +
              "</topics><currentcharacter characterid=\"characters.anna\"/></gamestate>");
        // Attached after Begin(), so events raised by loading the state do not reach the log; the
        // notes from loading are dropped in the next line.
        Dialog().GetListeners().push_back(&log);
        TakeNotes();
    }
    cl_TopicAsset* Topic(const std::string& id) { return static_cast<cl_TopicAsset*>(Find(id)); }
    cl_CharacterAsset* Trader() { return static_cast<cl_CharacterAsset*>(Find("characters.trader")); }
    std::string TopicIds()
    {
        std::string text;
        for (cl_TopicAsset* topic : Dialog().GetAvailableTopics())
            text += (text.empty() ? "" : " ") + topic->GetId();
        return text;
    }
    /** The level-32 lines, in order. */
    std::string Trace()
    {
        std::string text;
        for (size_t i = 0; i < m_log.Lines().size(); ++i)
        {
            // Bits() and Lines() run in parallel: entry i of the one is the level of line i in the
            // other.
            if (m_log.Bits()[i] == LOG_TRACE)
                text += (text.empty() ? "" : " | ") + m_log.Lines()[i];
        }
        return text;
    }
    // Ticks until the foreground channel is free. Call it before checking that a closed
    // conversation has let go, because the release waits for the closing sequence.
    bool SequencesDone()
    {
        return TickUntil([&] { return !Player().IsForegroundBusy(); });
    }

    cl_RecordingCharacter* trader = nullptr;
    st_DialogLog log;
};
} // namespace

TEST(DialogSystem, AConversationWalksTheTopicTreeAndStaysActiveUntilTheClosingSequenceEnds)
{
    cl_DialogWorld w;
    ASSERT_TRUE(w.Lua(R"(sendcmd("game", "StartDialog", "characters.trader"))"));
    EXPECT_EQ("started | topics", w.log.Take());
    // topics.sub is missing although it is active, because its parent hello has not been entered
    // yet.
    EXPECT_EQ("topics.hello topics.deep topics.leave topics.bye", w.TopicIds());
    // Starting the conversation holds each of the two characters once; the holds are counted, not
    // switched on and off.
    EXPECT_EQ(1, w.anna->m_busy);
    EXPECT_EQ(1, w.trader->m_busy);
    EXPECT_EQ(w.trader, w.anna->m_focus);
    EXPECT_EQ(40.0f, w.anna->m_focusValue);
    std::vector<Ogre::String> lines;
    w.Dialog().GetTopicTexts(lines);
    // Topics without a title give empty strings and are not left out, so position i in the texts
    // is still the index that SelectOption() expects. Here "Bye" stays at 3.
    EXPECT_EQ((std::vector<Ogre::String>{"Hello", "", "", "Bye"}), lines);

    w.Dialog().SelectOption(0); // hello: its sequence plays, its sub-topic is shown
    EXPECT_EQ("topics.hello choosen | topics.hello enter", w.TakeNotes());
    EXPECT_EQ("topics.sub", w.TopicIds());
    EXPECT_TRUE(w.Player().IsForegroundBusy());
    // The player may not skip a topic's sequence.
    EXPECT_FALSE(w.Player().IsForegroundInterruptible());
    ASSERT_TRUE(w.SequencesDone());

    w.Dialog().SelectOption(0); // sub has no sub-topics: the dialog climbs back to hello's level
    // hello is entered a second time without an exit in between, so a chart cannot count on enter
    // and exit coming in pairs.
    EXPECT_EQ("topics.sub choosen | topics.sub enter | topics.sub exit | topics.hello enter", w.TakeNotes());
    EXPECT_EQ("topics.sub", w.TopicIds());
    w.Dialog().SelectOption(-1); // no exit topic at this level: nothing
    EXPECT_EQ("", w.TakeNotes());
    // Leaving hello goes up to the top level, where its siblings are offered again.
    w.Dialog().LeaveTopic();
    EXPECT_EQ("topics.hello exit", w.TakeNotes());
    EXPECT_EQ("topics.hello topics.deep topics.leave topics.bye", w.TopicIds());

    w.Dialog().SelectOption(-1); // the exit topic ends the conversation behind its sequence
    // There is no "topics.bye enter" here: an exit topic hears that it was chosen, and then the
    // trader hears the end of the dialog.
    EXPECT_EQ("topics.bye choosen | characters.trader dialogexit", w.TakeNotes());
    // The partner is gone at once while the dialog still counts as active, so the one does not
    // tell the other until the sequence is over.
    EXPECT_EQ(nullptr, w.Dialog().GetPartner());
    EXPECT_EQ("boolean:true", w.Value(R"(sendcmd("game", "IsDialogActive"))"));
    EXPECT_EQ(2, w.anna->m_busy) << "the dialogue's hold and the closing sequence's";
    ASSERT_TRUE(w.SequencesDone());
    EXPECT_EQ("boolean:false", w.Value(R"(sendcmd("game", "IsDialogActive"))"));
    EXPECT_EQ(0, w.anna->m_busy);
    EXPECT_EQ(0, w.trader->m_busy);
    EXPECT_EQ(nullptr, w.anna->m_focus);
    // The trace is not emptied between steps and covers the whole conversation. hello and sub
    // share one title, so only the id in brackets tells them apart. The -1 that found no exit
    // topic left no line.
    EXPECT_EQ("DialogStart :: 'characters.anna' talks with 'characters.trader' | ChooseTopic :: Hello (topics.hello) | "
              "ChooseTopic :: Hello (topics.sub) | ChooseTopic :: Bye (topics.bye) | DialogExit",
              w.Trace());
}

TEST(DialogSystem, APartnerWithOnlyAnExitTopicTalksAndEndsAtOnce)
{
    cl_DialogWorld w("topics.bye");
    ASSERT_TRUE(w.Lua(R"(sendcmd("game", "StartDialog", "characters.trader"))"));
    // Only an exit topic: nothing is available at the top level, so it is not offered at all
    // (HasAvailableTopic is false) and the conversation never starts.
    EXPECT_EQ("", w.log.Take());
    // StartSubDialog lacks the check that turned StartDialog away, so the conversation begins and
    // ends inside this call.
    w.Dialog().StartSubDialog(w.Trader(), w.Topic("topics.bye"));
    // An exit topic is not entered: the level is left at once.
    EXPECT_EQ("characters.trader dialogexit", w.TakeNotes());
    // No "topics" event in between, as no level was ever offered.
    EXPECT_EQ("started | ended", w.log.Take());
    EXPECT_FALSE(w.Dialog().IsActive());
    EXPECT_EQ(0, w.anna->m_busy); // no topic sequence to wait for: the hold is given back at once
    EXPECT_EQ(0, w.trader->m_busy);
}

// Covers charts that call back into the dialog system while SelectOption() is still at work. After
// its "choosen" handler has changed the conversation, the outer step must not go on with the old
// topic.
TEST(DialogSystem, AChartHandlerThatReplacesOrEndsTheConversationStopsTheStep)
{
    cl_DialogWorld w;
    w.Dialog().StartDialog(w.Trader());
    w.log.Take();
    w.Dialog().SelectOption(1); // deep: its "choosen" starts a sub-dialog at "sub"
    // "topics.deep enter" is missing because the step stopped after the handler. The sub-dialog
    // began at sub, which has no sub-topics, and so climbed to hello, the current topic from then
    // on.
    EXPECT_EQ("topics.deep choosen | topics.sub enter | topics.sub exit | topics.hello enter", w.TakeNotes());
    EXPECT_EQ(w.Topic("topics.hello"), w.Dialog().GetCurrentTopic());
    EXPECT_EQ(1, w.anna->m_busy) << "the second conversation holds once";
    EXPECT_EQ(1, w.trader->m_busy);

    w.Dialog().ExitDialog();
    EXPECT_FALSE(w.Dialog().IsActive());
    EXPECT_EQ(0, w.anna->m_busy);
    EXPECT_EQ(0, w.trader->m_busy);

    w.Dialog().StartDialog(w.Trader());
    w.Dialog().SelectOption(2); // leave: its "choosen" runs "ExitDialog"
    // These notes also span the direct ExitDialog() above. Neither exit sends the trader a
    // dialogexit, unlike the choice of an exit topic.
    EXPECT_EQ("topics.leave choosen", w.TakeNotes());
    EXPECT_EQ(nullptr, w.Dialog().GetPartner());
    EXPECT_FALSE(w.Dialog().IsActive());
    EXPECT_EQ(0, w.anna->m_busy);
    EXPECT_EQ(0, w.trader->m_busy);
    EXPECT_EQ(0, w.m_log.Count("No State found for topic")) << w.m_log.Complaints();
}

TEST(DialogSystem, AnAbortedClosingSequenceEndsTheConversationAsAFinishedOneDoes)
{
    cl_DialogWorld w;
    w.Dialog().StartDialog(w.Trader());
    w.Dialog().ChooseExitTopic();
    EXPECT_TRUE(w.Dialog().IsActive());
    // No tick follows: the abort itself must release the conversation, not a later frame.
    w.Player().Abort(cl_SequencePlayer::FOREGROUND);
    EXPECT_FALSE(w.Dialog().IsActive());
    EXPECT_EQ(0, w.anna->m_busy);
    EXPECT_EQ(0, w.trader->m_busy);

    // A new conversation while the old one's release is pending gives the old hold back first.
    w.Dialog().StartDialog(w.Trader());
    w.Dialog().ChooseExitTopic();
    w.Dialog().StartDialog(w.Trader());
    // Anna has one hold from the new dialogue and one from the closing sequence that still runs;
    // with the old dialogue's hold left over it would be 3. The sequence does not hold the trader,
    // so he stays at 1.
    EXPECT_EQ(2, w.anna->m_busy) << "the new dialogue's hold and the closing sequence's";
    EXPECT_EQ(1, w.trader->m_busy);
    // Gives back the new dialogue's holds only. Anna's other hold lasts until the sequence is
    // done, hence the ticks before the final check.
    w.Dialog().ExitDialog();
    ASSERT_TRUE(w.SequencesDone());
    EXPECT_EQ(0, w.anna->m_busy);
    EXPECT_EQ(0, w.trader->m_busy);
}

TEST(DialogSystem, ChoicesAreOfferedInKeyOrderAndTheChosenKeyGoesToTheCaller)
{
    cl_DialogWorld w;
    // The keys are added as b, a, c on purpose, so that the order expected below cannot come from
    // the order of adding.
    ASSERT_TRUE(w.Lua(R"(sendcmd("game", "AddChoice", "items.box", "b", "text")
                         sendcmd("game", "AddChoice", "items.box", "a", "text")
                         sendcmd("game", "AddChoice", "items.box", "c", "text")
                         sendcmd("game", "QueryChoice", "characters.trader"))"));
    EXPECT_EQ("query started", w.log.Take());
    // A query holds the avatar just as a conversation does.
    EXPECT_EQ(1, w.anna->m_busy);
    std::vector<std::string> keys;
    for (const auto& choice : w.Dialog().GetChoices())
        keys.push_back(choice.first);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), keys);

    // A conversation may not start while the query runs; an index outside the choices does nothing.
    ASSERT_TRUE(w.Lua(R"(sendcmd("game", "StartDialog", "characters.trader"))"));
    // In a conversation -1 stands for the exit topic, but a query has none. With three choices the
    // valid indexes are 0 to 2, so 3 is the first one past the end.
    w.Dialog().SelectOption(-1);
    w.Dialog().SelectOption(3);
    EXPECT_EQ(nullptr, w.Dialog().GetPartner());
    EXPECT_TRUE(w.Dialog().IsChoiceQueryActive());

    w.Dialog().SelectOption(0);
    // Index 0 is "a", the first key in order, although "b" was added first. The event goes to the
    // trader who asked, not to items.box, which only supplied the text.
    EXPECT_EQ("characters.trader chose a", w.TakeNotes());
    EXPECT_EQ("query ended", w.log.Take());
    EXPECT_FALSE(w.Dialog().IsActive());
    EXPECT_EQ(0, w.anna->m_busy);
    EXPECT_EQ("ChooseChoice :: Ay (a)", w.Trace());

    // A query is ignored while a conversation runs.
    w.Dialog().StartDialog(w.Trader());
    w.Dialog().QueryChoice(w.Trader()->GetLogic());
    EXPECT_FALSE(w.Dialog().IsChoiceQueryActive());
}

TEST(DialogSystem, AResetLoadOrPathChangeEndsConversationAndQuery)
{
    cl_DialogWorld w;
    w.Dialog().StartDialog(w.Trader());
    // Choosing hello starts its sequence, so the reset has both a conversation and a busy
    // foreground channel to clear.
    w.Dialog().SelectOption(0);
    w.m_gameState.Reset();
    EXPECT_FALSE(w.Dialog().IsActive());
    EXPECT_EQ(nullptr, w.Dialog().GetPartner());
    EXPECT_TRUE(w.Dialog().GetAvailableTopics().empty());
    EXPECT_EQ(0, w.trader->m_busy);
    EXPECT_FALSE(w.Player().IsForegroundBusy());
}

namespace
{
// Only the tests that start a real movie need the Ogre fixture; the others in this suite run
// without it.
class DialogMovieTest : public OgreTestFixture
{
};
} // namespace

// A movie started while the trader talks ends the conversation: its partner
// goes, both characters are free, and the trader's chart hears the exit.
TEST_F(DialogMovieTest, AMovieStartedInADialogueEndsIt)
{
    // Declared before the world and so destroyed after it: the movie's folder is still there while
    // the world and its video player go down.
    cl_MovieFolder movies;
    movies.Write("talk.ogv", 160, 90, 25);
    cl_DialogWorld w;
    w.Dialog().StartDialog(w.Trader());
    ASSERT_TRUE(w.Dialog().IsActive());
    // Drops what the start of the dialog recorded, so that the "ended" found below can only come
    // from the movie.
    w.log.Take();
    w.TakeNotes();

    cl_VideoPlayer& player = *w.m_game.GetVideoPlayer();
    player.StartMovie("talk.ogv");
    ASSERT_TRUE(player.IsPlaying()) << w.m_log.Complaints();
    EXPECT_FALSE(w.Dialog().IsActive());
    EXPECT_EQ(nullptr, w.Dialog().GetPartner());
    EXPECT_EQ(0, w.anna->m_busy);
    EXPECT_EQ(0, w.trader->m_busy);
    // Searches for "ended" and does not compare the whole text, so other events around it do not
    // fail the test.
    EXPECT_NE(std::string::npos, w.log.Take().find("ended"));
    player.StopMovie();
}

// A movie of a game state that goes ends with it (a load from a script while
// it plays): the window's camera is given back before the next scene loads.
TEST_F(DialogMovieTest, AGameStateResetEndsTheRunningMovie)
{
    cl_MovieFolder movies;
    movies.Write("talk.ogv", 160, 90, 25);
    cl_DialogWorld w;
    cl_VideoPlayer& player = *w.m_game.GetVideoPlayer();
    player.StartMovie("talk.ogv");
    ASSERT_TRUE(player.IsPlaying()) << w.m_log.Complaints();
    // StopMovie() is not called in this test, so the reset alone has to end the movie.
    w.m_gameState.Reset();
    EXPECT_FALSE(player.IsPlaying());
}
