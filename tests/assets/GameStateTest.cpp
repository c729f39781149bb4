/*
 * Checks cl_GameState, the XML document behind a running game, by installing documents, reading
 * and writing entries and listening to its notifications. The fixture parses a literal and hands
 * it to the state; the tests then compare the printed XML or a trace that several listeners share,
 * so order counts as much as content. Some getters only look while others append a missing
 * element, and the tests tell the two apart. Tests that need texts also create a pool manager,
 * which must exist before the base path is set, because the path change fills it.
 */
#include "assets/GameState.h"
#include "assets/IGameStateListener.h"
#include "assets/PoolManager.h"
#include "common/TempFolder.h"
#include "common/XmlHelpers.h"
#include "support/LogCapture.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Several recorders write into one trace held by reference, so it shows the order across listeners
// and not only within one. The trace must outlive them.
struct st_RecordingListener : IGameStateListener
{
    st_RecordingListener(std::string name, std::vector<std::string>& trace)
        : m_name(std::move(name)), m_trace(trace)
    {
    }
    void OnReset() override { m_trace.push_back(m_name + ".OnReset"); }
    void OnPathChanged() override { m_trace.push_back(m_name + ".OnPathChanged"); }
    void OnBeforeLoad() override { m_trace.push_back(m_name + ".OnBeforeLoad"); }
    void OnLoad(cl_GameState& state) override
    {
        // The entry carries the scene read during the call, which shows that the new document is
        // already in place when OnLoad runs.
        m_trace.push_back(m_name + ".OnLoad:" + state.GetCurrentScene());
    }
    void NotifyGameStateSaving(cl_GameState&) override { m_trace.push_back(m_name + ".Saving"); }

    std::string m_name;
    std::vector<std::string>& m_trace;
};

std::string Print(pugi::xml_node element)
{
    return XmlToString(element);
}

class GameStateTest : public ::testing::Test
{
protected:
    // The parsed document dies on return, so what the tests read from the state afterwards cannot
    // live in it.
    void Install(const char* xml)
    {
        pugi::xml_document document;
        ParseXml(document, xml);
        m_state.InstallDocument(XmlFirstElement(document));
    }

    cl_LogCapture m_log;
    cl_GameState m_state;
};
} // namespace

TEST_F(GameStateTest, ListenersHearEveryBeforeLoadBeforeAnyLoadInRegistrationOrder)
{
    std::vector<std::string> trace;
    st_RecordingListener inventory("inventory", trace), pools("pools", trace);
    m_state.AddListener(&inventory);
    m_state.AddListener(&pools);

    // Loading runs in two rounds: both listeners hear OnBeforeLoad before the first OnLoad, so
    // none loads while another has yet to hear that a load is coming.
    Install("<gamestate><currentscene sceneid='scenes.hall'/></gamestate>");
    m_state.NotifySaving();
    m_state.Reset();

    const std::vector<std::string> expected = {
        "inventory.OnBeforeLoad", "pools.OnBeforeLoad", "inventory.OnLoad:scenes.hall",
        "pools.OnLoad:scenes.hall", "inventory.Saving", "pools.Saving",
        "inventory.OnReset", "pools.OnReset"};
    EXPECT_EQ(trace, expected);
    // The listeners are locals and the state belongs to the fixture, which outlives them, so they
    // are taken out before they go out of scope.
    m_state.RemoveListener(&inventory);
    m_state.RemoveListener(&pools);
}

TEST_F(GameStateTest, SetBasePathNotifiesOnlyWhenThePathChanges)
{
    std::vector<std::string> trace;
    st_RecordingListener listener("l", trace);
    m_state.AddListener(&listener);

    m_state.SetBasePath("data/ch01/", "data/common/", nullptr);
    m_state.SetBasePath("data/ch01/", "data/common/", nullptr);
    EXPECT_EQ(trace, std::vector<std::string>{"l.OnPathChanged"});
    EXPECT_EQ(m_state.GetBasePath(), "data/ch01/");

    m_state.Reset();
    EXPECT_EQ(m_state.GetBasePath(), "data/ch01/") << "the base path is not reset with the document";
    m_state.RemoveListener(&listener);
}

TEST_F(GameStateTest, GettersGiveTheirEmptyValuesWithoutADocumentOrElement)
{
    EXPECT_EQ(m_state.GetCurrentScene(), "");
    EXPECT_EQ(m_state.GetCurrentBackdrop(), "default");
    EXPECT_EQ(m_state.GetCurrentCharacter(), "");
    EXPECT_EQ(m_state.GetCurrentChapter(), "");
    EXPECT_EQ(m_state.GetCurrentHintId(), "");
    // An empty pugi node converts to false. Without a root element there is nowhere to append, so
    // getters that otherwise create elements return an empty node.
    EXPECT_FALSE(m_state.GetItemState("items.key"));
    EXPECT_FALSE(m_state.GetLogicNode("items.key"));
    EXPECT_FALSE(m_state.GetDatabindingNode());

    Install("<gamestate/>");
    EXPECT_EQ(m_state.GetCurrentScene(), "");
    EXPECT_EQ(m_state.GetCurrentBackdrop(), "default");
    // A root exists now, so a getter that creates would show in the print below. This one only
    // looks, unlike GetItemState.
    EXPECT_FALSE(m_state.GetSceneState("scenes.hall"));
    EXPECT_EQ(Print(m_state.GetDocument()), "<gamestate/>")
        << "a scene state is never created";
}

TEST_F(GameStateTest, SettersCreateTheirElementsAtTheEnd)
{
    Install("<gamestate><items/></gamestate>");
    m_state.SetCurrentScene("scenes.hall");
    // Scene and backdrop share one element: the call before appended currentscene, this one adds
    // an attribute to it.
    m_state.SetCurrentBackdrop("night");
    m_state.SetCurrentCharacter("characters.anna");
    m_state.SetCurrentChapter("ch01");
    m_state.SetCurrentChapter("ch02");

    EXPECT_EQ(Print(m_state.GetDocument()),
              "<gamestate><items/><currentscene sceneid=\"scenes.hall\" backdrop=\"night\"/>"
              "<currentcharacter characterid=\"characters.anna\"/>"
              "<currentchapter>ch02</currentchapter></gamestate>");
    EXPECT_EQ(m_state.GetCurrentScene(), "scenes.hall");
    EXPECT_EQ(m_state.GetCurrentBackdrop(), "night");
    EXPECT_EQ(m_state.GetCurrentChapter(), "ch02");
}

TEST_F(GameStateTest, AnExistingChapterElementWithoutTextStaysUnchanged)
{
    Install("<gamestate><currentchapter/></gamestate>");
    // The element exists but has no text child. The setter neither adds one nor replaces the
    // element, so the getter stays empty.
    m_state.SetCurrentChapter("ch01");
    EXPECT_EQ(m_state.GetCurrentChapter(), "");
}

TEST_F(GameStateTest, SetCurrentHintKeepsOneTextPerCharacter)
{
    Install("<gamestate><currentcharacter characterid='characters.anna'/></gamestate>");
    m_state.SetCurrentHint("characters.anna", "texts.hint1");
    m_state.SetCurrentHint("characters.anna", "texts.hint2");
    m_state.SetCurrentHint("characters.ben", "texts.hint3");

    EXPECT_EQ(Print(XmlFirstElement(m_state.GetDocument(), "currenthint")),
              "<currenthint><characters.anna>texts.hint2</characters.anna>"
              "<characters.ben>texts.hint3</characters.ben></currenthint>");
    // The id is looked up under the current character, so the hint set last, for characters.ben,
    // does not show.
    EXPECT_EQ(m_state.GetCurrentHintId(), "texts.hint2");
}

TEST_F(GameStateTest, AHintForAnIdThatIsNoElementNameIsRefusedAndTheStateStaysReadable)
{
    Install("<gamestate/>");
    // The id becomes an element name, so each of these would spoil the printed XML: empty, with a
    // blank, starting with a digit, with markup in it.
    for (const char* id : {"", "player 1", "1st", "a<b"})
    {
        SCOPED_TRACE(id);
        m_log.Clear();
        m_state.SetCurrentHint(id, "texts.hint");
        EXPECT_EQ(m_log.Count("is not stored: the id is no valid XML element name."), 1);
    }
    m_state.SetCurrentHint("characters.anna", "texts.hint");
    pugi::xml_document reread;
    // The print must parse again after the refused ids, and the exact text below shows that none
    // of them left an element.
    EXPECT_TRUE(ParseXml(reread, Print(m_state.GetDocument()))) << Print(m_state.GetDocument());
    EXPECT_EQ(Print(m_state.GetDocument()),
              "<gamestate><currenthint><characters.anna>texts.hint</characters.anna></currenthint></gamestate>");
}

TEST_F(GameStateTest, TheCurrentHintIsTheTextItsIdNames)
{
    // Created before SetBasePath, whose path change makes it read texts.xml. The state then finds
    // the text of the hint id through it.
    cl_PoolManager pools;
    cl_TempFolder chapter, common;
    chapter.Write("texts.xml",
                  "<assetpool><asset id='texts.hint'><content>Try the key</content></asset></assetpool>");
    m_state.SetBasePath(chapter.Path(), common.Path(), nullptr);
    Install("<gamestate><currentcharacter characterid='characters.anna'/></gamestate>");

    m_state.SetCurrentHint("characters.anna", "texts.hint");
    EXPECT_EQ(m_state.GetCurrentHint(), "Try the key");
    m_state.SetCurrentHint("characters.anna", "texts.none");
    EXPECT_EQ(m_state.GetCurrentHint(), "") << "an id that names no text shows nothing";
}

TEST_F(GameStateTest, EmptyPathsEmptyThePoolsAndLoadNothingFromTheWorkingFolder)
{
    cl_PoolManager pools;
    cl_TempFolder chapter, common;
    chapter.Write("texts.xml", "<assetpool><asset id='texts.hint'><content>Try</content></asset></assetpool>");
    m_state.SetBasePath(chapter.Path(), common.Path(), nullptr);
    // Proves that the text was loaded; otherwise the nullptr check at the end would pass without
    // testing anything.
    ASSERT_NE(pools.FindAsset("texts.hint"), nullptr);

    // The working folder holds pool files of its own, as the game's folder does.
    const boost::filesystem::path working = boost::filesystem::current_path();
    // With empty paths a name such as texts.xml would be relative to the working folder. Moving
    // into the chapter folder puts a matching file there, so a stray load would be noticed.
    boost::filesystem::current_path(chapter.Path());
    m_state.SetBasePath("", "", nullptr);
    // Put back before the checks, because the working folder belongs to the whole process.
    boost::filesystem::current_path(working);
    EXPECT_EQ(pools.FindAsset("texts.hint"), nullptr);
    EXPECT_EQ(m_state.GetBasePath(), "");
    EXPECT_EQ(m_state.GetCommonPath(), "");
}

TEST_F(GameStateTest, AMissingItemStateIsCreatedWithItsDefaultsAndLoggedOnceForItems)
{
    Install("<gamestate><items><item idref='items.lamp' interactionmode='use'/></items></gamestate>");

    EXPECT_STREQ(XmlAttribute(m_state.GetItemState("items.lamp"), "interactionmode"), "use");
    EXPECT_EQ(m_log.Count("No State found"), 0);

    pugi::xml_node key = m_state.GetItemState("items.key");
    EXPECT_EQ(Print(key), "<item idref=\"items.key\" interactionmode=\"none\" visualisation=\"default\"/>");
    // The second request finds the element the first one appended, which keeps the log count below
    // at 1.
    EXPECT_EQ(m_state.GetItemState("items.key"), key);
    EXPECT_EQ(m_log.Count("No State found for item 'items.key'. Creating an empty one."), 1);
    EXPECT_EQ(m_log.Bits().back(), LOG_ERROR);

    m_state.GetItemState("characters.anna");
    EXPECT_EQ(m_log.Count("characters.anna"), 0) << "characters keep item states silently";
}

TEST_F(GameStateTest, AMissingTopicStateIsCreatedAndLogged)
{
    Install("<gamestate><topics/></gamestate>");
    pugi::xml_node topic = m_state.GetTopicState("topics.weather");
    EXPECT_EQ(Print(topic), "<topic idref=\"topics.weather\"/>");
    EXPECT_EQ(m_state.GetTopicState("topics.weather"), topic);
    EXPECT_EQ(m_log.Count("No State found for topic 'topics.weather'. Creating an empty one."), 1);
}

TEST_F(GameStateTest, GetLogicNodeCreatesLogicsAndTheLogic)
{
    Install("<gamestate/>");
    // Both levels are missing: the logics container is appended first, then the entry inside it.
    pugi::xml_node logic = m_state.GetLogicNode("items.lamp");
    EXPECT_EQ(Print(m_state.GetDocument()),
              "<gamestate><logics><logic idref=\"items.lamp\"/></logics></gamestate>");
    EXPECT_EQ(m_state.GetLogicNode("items.lamp"), logic);
}

TEST_F(GameStateTest, NamedNodesAreFoundOrAppended)
{
    Install("<gamestate><party/></gamestate>");
    // The existing element is returned. The three calls below find nothing and append in call
    // order, which is the order printed.
    pugi::xml_node party = m_state.GetPartyNode();
    EXPECT_EQ(party, XmlFirstElement(m_state.GetDocument(), "party"));
    m_state.GetDatabindingNode();
    m_state.GetInventoryNode();
    m_state.GetQuestlogNode();
    EXPECT_EQ(Print(m_state.GetDocument()),
              "<gamestate><party/><databinding/><inventory/><questlog/></gamestate>");
}

TEST_F(GameStateTest, TheOldDocumentLivesUntilEveryListenerHasLoaded)
{
    Install("<gamestate><currentscene sceneid='old'/></gamestate>");
    // A pugi node is a handle that does not own its document, so reading through it is valid only
    // while the old document lives.
    pugi::xml_node old = m_state.GetDocument();

    struct st_Checker : IGameStateListener
    {
        void OnLoad(cl_GameState& state) override
        {
            m_sawNew = state.GetCurrentScene() == "new";
            // Reads the old document inside OnLoad, when the state already answers from the new
            // one. A listener can therefore still use old nodes at that point.
            m_oldScene = XmlAttribute(XmlFirstElement(m_old, "currentscene"), "sceneid", nullptr);
        }
        pugi::xml_node m_old;
        bool m_sawNew = false;
        std::string m_oldScene;
    } checker;
    checker.m_old = old;
    m_state.AddListener(&checker);
    Install("<gamestate><currentscene sceneid='new'/></gamestate>");
    m_state.RemoveListener(&checker);

    EXPECT_TRUE(checker.m_sawNew);
    EXPECT_EQ(checker.m_oldScene, "old");
}
