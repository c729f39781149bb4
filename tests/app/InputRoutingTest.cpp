/*
 * Feeds hand-built OIS key and mouse events to the application and checks who receives them, and
 * in which order. The fixture's fakes write what reaches them into the shared log m_events, and a
 * test compares that log, or the application's state, with what it expects. Fakes, application and
 * log live on from one table row to the next, so a row sets its conditions first, clears the log,
 * and only then sends its event.
 */
#include "AppFixture.h"

#include "gui/IngameMenu.h"
#include "platform/Cursor.h"

namespace
{
// A pointer position in a window of 800 by 600, so (200, 150) lies a quarter of the way along both
// axes.
OIS::MouseState PointerAt(int x, int y)
{
    OIS::MouseState state;
    state.width = 800;
    state.height = 600;
    state.X.abs = x;
    state.Y.abs = y;
    return state;
}
}

class InputRoutingTest : public AppTest
{
protected:
    // Marks the key as held before sending the event, so that the application finds it down while
    // handling it. Nothing lifts it again: keys of successive calls add up to a chord until m_down
    // is cleared.
    void Press(OIS::KeyCode key)
    {
        m_keyboard.m_down.insert(key);
        m_app->keyPressed(OIS::KeyEvent(&m_keyboard, key, 0));
    }
    void Release(OIS::MouseButtonID button)
    {
        // OIS::MouseEvent keeps only a reference to the state, so the state must outlive the call.
        // The middle of the window is far from its borders.
        const OIS::MouseState state = PointerAt(400, 300);
        m_app->mouseReleased(OIS::MouseEvent(nullptr, state), button);
    }

    cl_FakeKeyboard m_keyboard;
};

// One row: the conditions before Escape is pressed, then the state and the log expected after it.
struct st_EscapeCase
{
    const char* what;
    int state;
    bool scene;
    bool movie;
    bool dialog;
    bool minigame;
    bool allowed;
    int stateAfter;
    const char* sideEffect; // the first event besides the key's own routing, or ""
};

TEST_F(InputRoutingTest, EscapeFollowsTheStateRules)
{
    const st_EscapeCase cases[] = {
        {"movie skipped, menu stays shut", VrelApp::STATE_INGAME, true, true, false, false, true, VrelApp::STATE_INGAME, "video.StopMovie"},
        {"menu without scene", VrelApp::STATE_MAINMENU, false, false, false, false, true, VrelApp::STATE_MAINMENU, ""},
        {"menu back to the game", VrelApp::STATE_MAINMENU, true, false, false, false, true, VrelApp::STATE_INGAME, ""},
        {"game opens the menu", VrelApp::STATE_INGAME, true, false, false, false, true, VrelApp::STATE_MAINMENU, ""},
        {"dialogue takes its exit topic", VrelApp::STATE_INGAME, true, false, true, false, true, VrelApp::STATE_INGAME, "dialog.ChooseExitTopic"},
        {"minigame keeps the menu shut", VrelApp::STATE_INGAME, true, false, false, true, true, VrelApp::STATE_INGAME, "minigame.KeyPressed 1"},
        {"party held keeps the menu shut", VrelApp::STATE_INGAME, true, false, false, false, false, VrelApp::STATE_INGAME, ""},
        {"loading ignores it", VrelApp::STATE_LOADING, true, false, false, false, true, VrelApp::STATE_LOADING, ""},
    };
    for (const st_EscapeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_scenes->m_scene = c.scene ? m_scene : nullptr;
        m_game->m_video.m_playing = c.movie;
        m_game->m_dialog.m_active = c.dialog;
        m_game->m_allowed = c.allowed;
        // Ends the puzzle of an earlier row; otherwise "party held" would run with the minigame of
        // the row before it.
        cl_MinigameManager::GetSingletonPtr()->StopMinigame();
        if (c.minigame)
            RunMinigame("puzzle");
        m_app->SetAppState(c.state);
        // Drops whatever the preparation logged, since the checks below read the first and the
        // last entry.
        m_events.clear();
        m_keyboard.m_down.clear();

        Press(OIS::KC_ESCAPE);
        EXPECT_EQ(m_app->GetAppState(), c.stateAfter);
        // back() on an empty vector is undefined, so this must stop the test rather than just
        // report.
        ASSERT_FALSE(m_events.empty());
        EXPECT_EQ(m_events.back(), "gui.KeyPressed");
        // With a single entry the front is the GUI's own, so the row expects "". The movie row
        // logs two, and the front is "video.StopMovie". The conditional yields a std::string, so
        // text is compared and not pointers.
        EXPECT_EQ(m_events.size() > 1 ? m_events.front() : "", c.sideEffect);
    }
}

TEST_F(InputRoutingTest, QuitNeedsQWithTheLeftWindowsKey)
{
    // The last two rows differ only in order: whichever key comes second completes the chord,
    // because the first is still held.
    const std::pair<std::vector<OIS::KeyCode>, bool> cases[] = {
        {{OIS::KC_Q}, false},
        {{OIS::KC_RWIN, OIS::KC_Q}, false},
        {{OIS::KC_LWIN}, false},
        {{OIS::KC_LWIN, OIS::KC_Q}, true},
        {{OIS::KC_Q, OIS::KC_LWIN}, true},
    };
    for (const auto& c : cases)
    {
        // Each row needs an application that has not been asked to quit; otherwise the last row
        // would pass on the request left by the one before it.
        delete m_app;
        delete m_gui;
        m_app = new cl_TestApp();
        m_gui = new cl_RecordingGUI(m_events);
        m_keyboard.m_down.clear();
        for (OIS::KeyCode key : c.first)
            Press(key);
        EXPECT_EQ(m_app->IsQuitRequested(), c.second) << "keys held: " << c.first.size();
    }
}

TEST_F(InputRoutingTest, KeysReachTheMinigameBeforeTheGui)
{
    RunMinigame("puzzle");
    // Held without an event of its own, so the log contains only Q, whose OIS key code is 16. The
    // chord requests the quit and the key is still passed on.
    m_keyboard.m_down.insert(OIS::KC_LWIN);
    Press(OIS::KC_Q);
    m_app->keyReleased(OIS::KeyEvent(&m_keyboard, OIS::KC_Q, 0));
    EXPECT_TRUE(m_app->IsQuitRequested());
    EXPECT_EQ(m_events, Events({"minigame.KeyPressed 16", "gui.KeyPressed", "minigame.KeyReleased 16", "gui.KeyReleased"}));
}

// One row: the conditions before the button is released, and the complete log expected from it.
struct st_ReleaseCase
{
    const char* what;
    OIS::MouseButtonID button;
    // Wins over a running minigame: the row that sets both expects the GUI's entry alone.
    bool menuShown;
    bool minigame;
    // What the fake game answers to a left click; true keeps the click from the scene.
    bool gameTakesClick;
    bool heldItem;
    bool edgeExit;
    bool hit;
    bool allowed;
    Events events;
};

TEST_F(InputRoutingTest, MouseReleaseGoesToMinigameGameSceneThenGui)
{
    // Only its address is used, as a held item that is not null. It is no cl_ItemAsset and must
    // never be read through that pointer.
    static char heldItem;
    const st_ReleaseCase cases[] = {
        {"walk", OIS::MB_Left, false, false, false, false, false, true, true,
         {"game.LeftClick", "scene.HandleEdgeClick", "scene.PickScreenRay 4", "character.WalkToPoint", "gui.MouseReleased 0"}},
        {"party held: no walk", OIS::MB_Left, false, false, false, false, false, true, false,
         {"game.LeftClick", "scene.HandleEdgeClick", "scene.PickScreenRay 4", "gui.MouseReleased 0"}},
        {"no ground hit", OIS::MB_Left, false, false, false, false, false, false, true,
         {"game.LeftClick", "scene.HandleEdgeClick", "scene.PickScreenRay 4", "gui.MouseReleased 0"}},
        {"edge exit walks nowhere", OIS::MB_Left, false, false, false, false, true, true, true,
         {"game.LeftClick", "scene.HandleEdgeClick", "gui.MouseReleased 0"}},
        {"held item: no walk", OIS::MB_Left, false, false, false, true, false, true, true,
         {"game.LeftClick", "gui.MouseReleased 0"}},
        {"game takes the click", OIS::MB_Left, false, false, true, false, false, true, true,
         {"game.LeftClick", "gui.MouseReleased 0"}},
        {"minigame gets the left", OIS::MB_Left, false, true, false, false, false, true, true,
         {"minigame.MouseReleased 0", "gui.MouseReleased 0"}},
        {"minigame gets the right", OIS::MB_Right, false, true, false, false, false, true, true,
         {"minigame.MouseReleased 1", "gui.MouseReleased 1"}},
        {"right click to the game", OIS::MB_Right, false, false, false, false, false, true, true,
         {"game.RightClick", "gui.MouseReleased 1"}},
        {"menu shown: only the gui", OIS::MB_Right, true, true, false, false, false, true, true,
         {"gui.MouseReleased 1"}},
        {"middle button", OIS::MB_Middle, false, false, false, false, false, true, true,
         {"gui.MouseReleased 2"}},
    };
    ShowScene();
    for (const st_ReleaseCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        cl_MinigameManager::GetSingletonPtr()->StopMinigame();
        if (c.minigame)
            RunMinigame("puzzle");
        // Both branches are needed, as the menu keeps its setting from row to row and "middle
        // button" follows the row that shows it.
        if (c.menuShown)
            m_gui->GetMainMenu()->Show("");
        else
            m_gui->GetMainMenu()->Hide();
        m_game->m_takesLeftClick = c.gameTakesClick;
        m_game->SetHeldItem(c.heldItem ? reinterpret_cast<cl_ItemAsset*>(&heldItem) : nullptr);
        m_game->m_allowed = c.allowed;
        m_scene->m_edgeExit = c.edgeExit;
        m_scene->m_hit = c.hit;
        m_events.clear();

        Release(c.button);
        // Compares the whole log, so a missing, additional or misplaced entry fails the row.
        EXPECT_EQ(m_events, c.events);
    }
}

// A press that ends the minigame it went to leaves its release to the GUI alone: the location
// that comes back neither walks the player nor takes it as a click on an exit.
TEST_F(InputRoutingTest, TheReleaseOfAPressThatEndedAMinigameIsNoClickOnTheLocation)
{
    ShowScene();
    m_game->m_allowed = true;
    m_scene->m_hit = true;
    const OIS::MouseState state = PointerAt(400, 300);
    RunMinigame("puzzle");
    m_app->mousePressed(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
    // The press has gone to the running puzzle; stopping it here stands for a press that ended it.
    cl_MinigameManager::GetSingletonPtr()->StopMinigame();
    m_events.clear();
    Release(OIS::MB_Left);
    EXPECT_EQ(m_events, (std::vector<std::string>{"gui.MouseReleased 0"}));

    // The next click, pressed over the location, walks as ever.
    m_app->mousePressed(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
    m_events.clear();
    Release(OIS::MB_Left);
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(m_events, (std::vector<std::string>{"game.LeftClick", "scene.HandleEdgeClick", "scene.PickScreenRay 4",
                                                  "character.WalkToPoint", "gui.MouseReleased 0"}));
}

TEST_F(InputRoutingTest, ClickToMoveWalksWithTheApplicationAsInitiator)
{
    ShowScene();
    Release(OIS::MB_Left);
    // The cast gives the address of the interface within the application, which is the pointer the
    // walk was given.
    EXPECT_EQ(m_game->m_character.m_initiator, static_cast<IActionInitiator*>(m_app));
}

TEST_F(InputRoutingTest, PointerPositionIsKeptOnlyOverAScene)
{
    m_app->mouseMoved(OIS::MouseEvent(nullptr, PointerAt(200, 150)));
    EXPECT_FLOAT_EQ(m_app->GetPointerX(), 0.0f);
    ShowScene();
    m_app->mouseMoved(OIS::MouseEvent(nullptr, PointerAt(200, 150)));
    EXPECT_FLOAT_EQ(m_app->GetPointerX(), 0.0f) << "a scene without backdrop is no location to hover in";
    m_scene->m_hasBackdrop = true;
    m_app->mouseMoved(OIS::MouseEvent(nullptr, PointerAt(200, 150)));
    // 200 / 800 and 150 / 600 both give 0.25.
    EXPECT_FLOAT_EQ(m_app->GetPointerX(), 0.25f);
    EXPECT_FLOAT_EQ(m_app->GetPointerY(), 0.25f);
    // The GUI hears of all three moves, including the two that left the position at 0.
    EXPECT_EQ(m_events, Events({"gui.MouseMoved", "gui.MouseMoved", "gui.MouseMoved"}));
}

TEST_F(InputRoutingTest, DesktopPointerHidesInsideTheWindowAndShowsOnItsBorder)
{
    // Peek at the display count: one step up and back down.
    auto count = []() {
        Platform::ShowCursor(true);
        return Platform::ShowCursor(false);
    };
    // Covers all four borders, with 800 and 600 themselves counting as border and (1, 1) as
    // inside. Three border moves follow each other, so a count raised by each of them would climb
    // above 0.
    const std::pair<OIS::MouseState, bool> moves[] = {
        {PointerAt(400, 300), false}, {PointerAt(0, 300), true},   {PointerAt(400, 300), false},
        {PointerAt(800, 10), true},   {PointerAt(10, 600), true},  {PointerAt(10, 0), true},
        {PointerAt(1, 1), false},
    };
    for (const auto& move : moves)
    {
        m_app->mouseMoved(OIS::MouseEvent(nullptr, move.first));
        // The desktop pointer is visible while the display count is 0 or more.
        EXPECT_EQ(count() >= 0, move.second) << move.first.X.abs << ", " << move.first.Y.abs;
    }
    m_app->mouseMoved(OIS::MouseEvent(nullptr, PointerAt(0, 0)));
    EXPECT_EQ(count(), 0) << "shown again at exactly 0, not above";
}

TEST_F(InputRoutingTest, HardwareCursorLeavesTheDesktopPointerAlone)
{
    // Starts on the border, where the pointer is shown, so that hiding it on the later move inside
    // would change the count.
    m_app->mouseMoved(OIS::MouseEvent(nullptr, PointerAt(0, 0)));
    m_gui->GetIngameMenu()->SetHardwareCursor(true);
    // The call returns the count after raising it, so one less is the count before; the next call
    // takes the step back.
    const int before = Platform::ShowCursor(true) - 1;
    Platform::ShowCursor(false);
    m_app->mouseMoved(OIS::MouseEvent(nullptr, PointerAt(400, 300)));
    const int after = Platform::ShowCursor(true) - 1;
    Platform::ShowCursor(false);
    EXPECT_EQ(after, before);
}
