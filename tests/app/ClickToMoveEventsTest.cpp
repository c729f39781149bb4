/*
 * Sends left-button releases through the application's mouse handler and reads from script globals
 * whether the character's state chart heard of the click and of the walk's end. The fixture first
 * writes a small chapter to disk and installs a game state that makes "hero" the current
 * character. Each test then compares the counter "moves", and the first also "moved", with what
 * the character was given to do.
 */
#include "AppFixture.h"

#include "assets/GameState.h"
#include "common/Argument.h"
#include "common/ScriptSystem.h"
#include "common/XmlHelpers.h"

namespace
{
// A global that is missing or nil counts as 0, so a test can expect 0 before anything has set it.
int LuaCount(const char* name)
{
    cl_Argument value;
    if (!cl_ScriptSystem::GetSingletonPtr()->GetGlobal(name, &value) || value.IsNil())
        return 0;
    return value.GetInt();
}
}

/** The controlled character "hero" has a chart; the pools come from a chapter folder in the work folder. */
class ClickToMoveEventsTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        namespace fs = boost::filesystem;
        const std::string chapter = m_folders.Work() + "chapter/";
        fs::create_directories(chapter + "charts");
        fs::create_directories(m_folders.Work() + "common");
        fs::copy_file(VREL_TEST_DATA "/walker/walker.scxml", chapter + "charts/walker.scxml");
        // The stream is a temporary: it is closed at the end of the statement, so the file is
        // complete before the state is given the folder.
        std::ofstream(chapter + "characters.xml")
            << "<assetpool><asset id=\"hero\"><logic statechart=\"charts/walker.scxml\"/></asset></assetpool>";
        cl_GameState* state = cl_GameState::GetSingletonPtr();
        state->SetBasePath(chapter, m_folders.Work() + "common/", nullptr);
        pugi::xml_document document;
        // The characterid must equal the asset id written to characters.xml above, or the current
        // character would not be the one with the chart.
        ParseXml(document, "<gamestate><items/><scenes/><topics/><currentcharacter characterid=\"hero\"/></gamestate>");
        state->InstallDocument(XmlFirstElement(document));
        ShowScene();
    }
};

TEST_F(ClickToMoveEventsTest, AClickOnTheGroundTellsTheChartBeforeTheWalkAndAfterIt)
{
    // OIS events keep a reference to the mouse state, so it has to outlive the call that handles
    // the event.
    const OIS::MouseState state = [] {
        OIS::MouseState s;
        s.width = 800;
        s.height = 600;
        s.X.abs = 100;
        s.Y.abs = 500;
        return s;
    }();
    m_app->mouseReleased(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
    EXPECT_EQ(LuaCount("moves"), 1);
    EXPECT_EQ(LuaCount("moved"), 0) << "the walk has not ended yet";
    ASSERT_NE(m_game->m_character.m_initiator, nullptr);

    // The walk is ended by hand, without ticking, and with a failure code to show that "moved"
    // does not depend on success.
    m_game->m_character.m_initiator->OnDone(IActionInitiator::DONE_FAILED);
    EXPECT_EQ(LuaCount("moved"), 1) << "whatever the code, the end of the walk is told";
}

TEST_F(ClickToMoveEventsTest, AHeldPartyStillTellsTheChartOfTheClickButDoesNotWalk)
{
    m_game->m_allowed = false;
    OIS::MouseState state;
    state.width = 800;
    state.height = 600;
    m_app->mouseReleased(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
    EXPECT_EQ(LuaCount("moves"), 1);
    EXPECT_FALSE(m_game->m_character.m_initiator);
}
