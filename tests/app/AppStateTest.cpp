/*
 * Checks what a change of application state does to the menu, HUD, sound channels, clock and
 * running minigame, and when a state ends by itself. Tests set a state, request a quit or send a
 * key, and then call frameEnded by hand, which ticks the clock and carries out pending changes.
 * Recording minigames show pauses, starts and stops in the shared event list, while step recorders
 * on the clock's channels show how much time each channel received. The HUD and menu examined are
 * the application's own, not the recording GUI.
 */
#include "AppFixture.h"

#include "common/GameTime.h"
#include "common/IGameTimeListener.h"
#include "gui/IngameMenu.h"
#include "sound/Sound.h"
#include "sound/SoundChannel.h"

#include <OgreFrameListener.h>

namespace
{
// Gives both time fields the same value, so the outcome does not depend on which of them is read.
Ogre::FrameEvent Frame(float seconds)
{
    Ogre::FrameEvent event;
    event.timeSinceLastEvent = seconds;
    event.timeSinceLastFrame = seconds;
    return event;
}

// Keeps one entry per tick, so a stopped channel shows as a step of 0 and not as a missing one.
// The recorders are locals of the tests and must be removed from the clock before they go out of
// scope.
class cl_StepRecorder : public IGameTimeListener
{
public:
    void Update(float dt) override { m_steps.push_back(dt); }
    std::vector<float> m_steps;
};
}

class AppStateTest : public AppTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, as it creates m_app. Sound is initialised before a
        // test reads a channel's mute flag.
        AppTest::SetUp();
        m_app->m_sound->Init();
        m_hud = m_app->m_gui->GetIngameMenu();
        m_menu = m_app->m_gui->GetMainMenu();
    }
    bool Muted(int channel) const { return m_app->m_sound->GetChannel(channel)->IsMuted(); }
    float DefaultFlow() const { return m_app->m_gameTime->GetTimeGroup("default").timeflow; }

    cl_IngameMenu* m_hud = nullptr;
    cl_MainMenu* m_menu = nullptr;
};

// The minigame is started in the menu, so that entering the game has something to resume.
// RunMinigame has cleared its start entry, which leaves the resume as the only expected event.
TEST_F(AppStateTest, EnteringTheGameShowsTheHudAndStartsTheWorld)
{
    m_app->SetAppState(VrelApp::STATE_MAINMENU);
    EXPECT_TRUE(m_menu->IsShown());
    EXPECT_TRUE(m_menu->GetHistory().empty()) << "no scene is shown yet: the closed book";
    RunMinigame("puzzle");

    EXPECT_EQ(m_app->SetAppState(VrelApp::STATE_INGAME), VrelApp::STATE_INGAME);
    EXPECT_FALSE(m_menu->IsShown());
    EXPECT_TRUE(m_hud->IsHudShown());
    EXPECT_FLOAT_EQ(DefaultFlow(), 1.0f);
    EXPECT_FALSE(Muted(cl_Sound::CHANNEL_SPEECH));
    EXPECT_FALSE(Muted(cl_Sound::CHANNEL_SOUNDS));
    EXPECT_EQ(m_events, Events({"minigame.Resume"}));
}

// Only world sounds and speech fall silent in the menu; music and interface sounds stay audible.
// The running minigame is paused, not stopped.
TEST_F(AppStateTest, LeavingTheGameStopsTheWorldAndMutesWorldAndSpeech)
{
    m_app->SetAppState(VrelApp::STATE_INGAME);
    RunMinigame("puzzle");
    m_app->SetAppState(VrelApp::STATE_MAINMENU);

    EXPECT_FALSE(m_hud->IsHudShown());
    EXPECT_TRUE(m_menu->IsShown());
    EXPECT_FLOAT_EQ(DefaultFlow(), 0.0f);
    EXPECT_TRUE(Muted(cl_Sound::CHANNEL_SOUNDS));
    EXPECT_TRUE(Muted(cl_Sound::CHANNEL_SPEECH));
    EXPECT_FALSE(Muted(cl_Sound::CHANNEL_MUSIC));
    EXPECT_FALSE(Muted(cl_Sound::CHANNEL_INTERFACE));
    EXPECT_EQ(m_events, Events({"minigame.Pause"}));
}

// The title screen, reached from the set-up or a splash, is a menu the game was never left for:
// the world runs behind it (the chapter loaded there shows its scene), but its sequences wait
// (its intro and movie start when the game is entered), and then keep the world's time.
TEST_F(AppStateTest, TheTitleScreenHoldsTheSequencesUntilTheGameIsEntered)
{
    cl_StepRecorder sequences;
    m_app->m_gameTime->AddListener(&sequences, "sequences", 0);
    ASSERT_FLOAT_EQ(DefaultFlow(), 1.0f) << "the set-up lets the world run";
    cl_MinigameManager::GetSingletonPtr()->RegisterMinigame("startsplash", new cl_RecordingMinigame(m_events));
    m_app->SetAppState(VrelApp::STATE_STARTSPLASH);
    m_app->SetAppState(VrelApp::STATE_MAINMENU);
    // The two channels differ here: the default flow is 1, yet the sequences get a step of 0.
    m_app->m_gameTime->Update(0.05f);
    EXPECT_FLOAT_EQ(DefaultFlow(), 1.0f);
    EXPECT_FALSE(Muted(cl_Sound::CHANNEL_SOUNDS));

    m_app->SetAppState(VrelApp::STATE_INGAME);
    m_app->m_gameTime->Update(0.05f);
    m_app->SetAppState(VrelApp::STATE_MAINMENU);
    m_app->m_gameTime->Update(0.05f);
    m_app->SetAppState(VrelApp::STATE_INGAME);
    m_app->m_gameTime->Update(0.05f);
    m_app->m_gameTime->RemoveListener(&sequences);
    // Four ticks of 0.05 s: the title screen holds the sequences (0), the game lets them run
    // (0.05), the menu opened from the game stops them (0), and the return runs them again (0.05).
    EXPECT_EQ(sequences.m_steps, (std::vector<float>{0.0f, 0.05f, 0.0f, 0.05f}));
}

TEST_F(AppStateTest, MainMenuOpensAtMainPageWhileASceneIsShown)
{
    ShowScene();
    m_app->SetAppState(VrelApp::STATE_MAINMENU);
    ASSERT_FALSE(m_menu->GetHistory().empty());
    // Comparing the first 8 characters is a prefix test that gives 0 on a match, so whatever
    // follows "MainPage" in the entry does not matter.
    EXPECT_EQ(m_menu->GetHistory().back().compare(0, 8, "MainPage"), 0) << m_menu->GetHistory().back();
}

// One row per state that runs a minigame of its own: the name it must start, and whether the
// pointer is hidden meanwhile.
struct st_SplashCase
{
    int state;
    const char* minigame;
    bool hidesPointer;
    bool builtIn; // the manager's own minigame runs, not a recording one
};

TEST_F(AppStateTest, SplashAndDifficultyStatesRunTheirMinigame)
{
    const st_SplashCase cases[] = {
        {VrelApp::STATE_STARTSPLASH, "startsplash", true, false},
        {VrelApp::STATE_ENDSPLASH, "endsplash", true, false},
        {VrelApp::STATE_DIFFICULTY, "easy", false, true},
    };
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    for (const st_SplashCase& c : cases)
    {
        // The built-in minigame writes nothing to the list, so for its row only the manager's
        // current minigame and the pointer are checked.
        if (!c.builtIn)
            minigames->RegisterMinigame(c.minigame, new cl_RecordingMinigame(m_events));
        m_events.clear();
        m_app->SetAppState(c.state);
        EXPECT_EQ(minigames->GetCurrentMinigame(), minigames->FindMinigame(c.minigame)) << c.minigame;
        if (!c.builtIn)
        {
            EXPECT_EQ(m_events, Events({std::string("minigame.Start ") + c.minigame})) << c.minigame;
        }
        EXPECT_EQ(m_hud->IsPointerShown(), !c.hidesPointer) << c.minigame;

        m_events.clear();
        // Going back to the menu ends the state's minigame and also lets the next row begin with a
        // real change of state.
        m_app->SetAppState(VrelApp::STATE_MAINMENU);
        if (!c.builtIn)
        {
            EXPECT_EQ(m_events, Events({"minigame.Stop"})) << c.minigame;
        }
        EXPECT_TRUE(m_hud->IsPointerShown()) << c.minigame;
        EXPECT_EQ(minigames->GetCurrentMinigame(), nullptr);
    }
}

TEST_F(AppStateTest, SettingTheCurrentStateRunsNoActions)
{
    m_app->SetAppState(VrelApp::STATE_INGAME);
    RunMinigame("puzzle");
    // Hiding the HUD by hand makes a repeated entry visible: had the entry actions run again, the
    // HUD would be back and the list would hold a resume.
    m_hud->HideHud();
    EXPECT_EQ(m_app->SetAppState(VrelApp::STATE_INGAME), VrelApp::STATE_INGAME);
    EXPECT_TRUE(m_events.empty());
    EXPECT_FALSE(m_hud->IsHudShown());
}

// With no minigame registered as "endsplash", the request takes effect at the next frame end. Ogre
// leaves its render loop when frameEnded returns false.
TEST_F(AppStateTest, QuitWithoutEndSplashEndsAtTheFrameEnd)
{
    m_app->SetAppState(VrelApp::STATE_INGAME);
    EXPECT_TRUE(m_app->frameEnded(Frame(0.01f)));
    m_app->RequestQuit();
    EXPECT_FALSE(m_app->frameEnded(Frame(0.01f)));
}

TEST_F(AppStateTest, QuitGoesThroughTheEndSplashUntilItStops)
{
    m_app->SetAppState(VrelApp::STATE_INGAME);
    auto* splash = new cl_RecordingMinigame(m_events);
    cl_MinigameManager::GetSingletonPtr()->RegisterMinigame("endsplash", splash);
    m_app->RequestQuit();
    // The first frame end turns the request into the end splash state and still returns true, so
    // rendering goes on while the splash runs.
    EXPECT_TRUE(m_app->frameEnded(Frame(0.01f)));
    EXPECT_EQ(m_app->GetAppState(), VrelApp::STATE_ENDSPLASH);
    EXPECT_TRUE(m_app->frameEnded(Frame(0.01f))) << "a quit request during the end splash is ignored";

    // With m_done set, the splash's Update returns false at the next tick, and that same
    // frameEnded call must already return false, with no extra frame between.
    splash->m_done = true;
    EXPECT_FALSE(m_app->frameEnded(Frame(0.01f))) << "the splash ends in the frame's tick";
}

TEST_F(AppStateTest, StartSplashAndDifficultyReturnToTheMenuWhenTheirMinigameEnds)
{
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    auto* splash = new cl_RecordingMinigame(m_events);
    minigames->RegisterMinigame("startsplash", splash);
    for (int state : {VrelApp::STATE_STARTSPLASH, VrelApp::STATE_DIFFICULTY})
    {
        m_app->SetAppState(state);
        // A frame end with the minigame still running must leave the state alone; the one after it
        // has finished must change it.
        EXPECT_TRUE(m_app->frameEnded(Frame(0.01f)));
        EXPECT_EQ(m_app->GetAppState(), state) << "the minigame still runs";
        // The splash ends by itself; "easy" ends on Escape.
        if (state == VrelApp::STATE_STARTSPLASH)
            splash->m_done = true;
        else
            minigames->GetCurrentMinigame()->OnKeyPressed(OIS::KC_ESCAPE);
        EXPECT_TRUE(m_app->frameEnded(Frame(0.01f)));
        EXPECT_EQ(m_app->GetAppState(), VrelApp::STATE_MAINMENU);
        EXPECT_EQ(minigames->GetCurrentMinigame(), nullptr);
    }
}

TEST_F(AppStateTest, FrameEndTicksTheClockAndTheMenuStopsTheDefaultChannel)
{
    cl_StepRecorder world;
    cl_StepRecorder gui;
    cl_GameTime::GetSingletonPtr()->AddListener(&world, "sequences", 0);
    cl_GameTime::GetSingletonPtr()->AddListener(&gui, "gui", 0);
    // Limits a single step of the gui channel to 0.1 s, well below the 0.25 s frames used here.
    cl_GameTime::GetSingletonPtr()->GetTimeGroup("gui").maxcap = 0.1f;

    m_app->SetAppState(VrelApp::STATE_INGAME);
    m_app->frameEnded(Frame(0.25f));
    m_app->SetAppState(VrelApp::STATE_MAINMENU);
    m_app->frameEnded(Frame(0.25f));

    // The sequences get the full 0.25 s in the game and 0 in the menu. The gui channel gets
    // min(0.25, 0.1) = 0.1 both times, as the state does not touch it.
    EXPECT_EQ(world.m_steps, std::vector<float>({0.25f, 0.0f}));
    EXPECT_EQ(gui.m_steps, std::vector<float>({0.1f, 0.1f}));
    cl_GameTime::GetSingletonPtr()->RemoveListener(&world);
    cl_GameTime::GetSingletonPtr()->RemoveListener(&gui);
}

TEST_F(AppStateTest, OneLongFrameStepsEachChannelOfTheSetUpByItsOwnLongestStep)
{
    m_app->SetTimeChannels();
    cl_StepRecorder world;
    cl_StepRecorder gui;
    cl_StepRecorder effects;
    cl_GameTime* clock = cl_GameTime::GetSingletonPtr();
    clock->AddListener(&world, "default", 0);
    clock->AddListener(&gui, "gui", 0);
    clock->AddListener(&effects, "fx", 0);

    m_app->SetAppState(VrelApp::STATE_INGAME);
    m_app->frameEnded(Frame(2.5f));

    // One frame of 2.5 s is cut to 1.0, 0.1 and 0.2 s. Each list holds a single step, so the time
    // above the limit is dropped and not made up in further steps.
    EXPECT_EQ(world.m_steps, std::vector<float>({1.0f}));
    EXPECT_EQ(gui.m_steps, std::vector<float>({0.1f}));
    EXPECT_EQ(effects.m_steps, std::vector<float>({0.2f}));
    // The casts give the braced list one element type, without which it could not be deduced from
    // three pointers to cl_StepRecorder as a list of listeners.
    for (IGameTimeListener* listener : {static_cast<IGameTimeListener*>(&world), static_cast<IGameTimeListener*>(&gui),
                                        static_cast<IGameTimeListener*>(&effects)})
        clock->RemoveListener(listener);
}

TEST_F(AppStateTest, WithoutTheLocationCameraTheHoverPickClearsTheHoveredItem)
{
    // The address of a static byte stands for an item; the test only compares the pointer and
    // never looks behind it.
    static char item;
    cl_ItemAsset* hovered = reinterpret_cast<cl_ItemAsset*>(&item);
    ShowScene();
    m_scene->m_hasBackdrop = true;

    m_game->m_dialog.m_active = false;
    m_game->SetHoveredItem(hovered);
    m_app->frameEnded(Frame(0.01f));
    EXPECT_EQ(m_game->GetHoveredItem(), nullptr) << "no viewport shows the location camera";

    m_game->SetHoveredItem(hovered);
    m_game->m_dialog.m_active = true;
    m_app->frameEnded(Frame(0.01f));
    EXPECT_EQ(m_game->GetHoveredItem(), hovered) << "a dialogue keeps its item";
}

TEST_F(AppStateTest, TheDifficultyStateShowsEasyAndEscapeGivesTheMainMenuAtTheNextFrame)
{
    cl_FakeKeyboard keyboard;
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    m_app->SetAppState(VrelApp::STATE_DIFFICULTY);
    ASSERT_EQ(minigames->GetCurrentMinigame(), minigames->FindMinigame("easy"));
    // The key takes the whole route through the application here, not a direct call to the
    // minigame's OnKeyPressed.
    m_app->keyPressed(OIS::KeyEvent(&keyboard, OIS::KC_ESCAPE, 0));
    EXPECT_EQ(m_app->GetAppState(), VrelApp::STATE_DIFFICULTY) << "the key only marks it done";
    EXPECT_TRUE(m_app->frameEnded(Frame(0.01f)));
    EXPECT_EQ(m_app->GetAppState(), VrelApp::STATE_MAINMENU);
    EXPECT_TRUE(m_menu->IsShown());
    EXPECT_EQ(minigames->GetCurrentMinigame(), nullptr);
}

TEST_F(AppStateTest, AQuitDuringAFullScreenMinigameLeavesTheWorldStoppedBehindTheEndSplash)
{
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    m_app->SetAppState(VrelApp::STATE_INGAME);
    minigames->StartMinigame("zz", nullptr);
    // The manager answers the name "zz" with its "default" minigame. That one does not record, so
    // the end splash is the only source of later entries.
    ASSERT_EQ(minigames->GetCurrentMinigame(), minigames->FindMinigame("default"));
    ASSERT_FLOAT_EQ(DefaultFlow(), 1.0f);
    minigames->RegisterMinigame("endsplash", new cl_RecordingMinigame(m_events));
    m_events.clear();
    m_app->RequestQuit();
    EXPECT_TRUE(m_app->frameEnded(Frame(0.01f)));
    ASSERT_EQ(m_app->GetAppState(), VrelApp::STATE_ENDSPLASH);
    EXPECT_EQ(m_events, Events({"minigame.Start endsplash"})) << "the splash took over from the full-screen one";
    EXPECT_FLOAT_EQ(DefaultFlow(), 0.0f) << "the full-screen minigame gave back no flow of its own";
}

TEST_F(AppStateTest, EscapeEndingEasyInTheGameOpensTheMainMenuOnceItHasStopped)
{
    cl_FakeKeyboard keyboard;
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    m_app->SetAppState(VrelApp::STATE_INGAME);
    minigames->StartMinigame("easy", nullptr);
    m_app->keyPressed(OIS::KeyEvent(&keyboard, OIS::KC_ESCAPE, 0));
    EXPECT_EQ(m_app->GetAppState(), VrelApp::STATE_INGAME) << "no menu while the minigame runs";
    // Ticking the manager by hand stops the minigame before the frame end, which separates the
    // stop from the opening of the menu.
    minigames->Update(0.01f);
    ASSERT_EQ(minigames->GetCurrentMinigame(), nullptr);
    EXPECT_TRUE(m_app->frameEnded(Frame(0.01f)));
    EXPECT_EQ(m_app->GetAppState(), VrelApp::STATE_MAINMENU);
    EXPECT_TRUE(m_menu->IsShown());

    // Escape in any other minigame is the minigame's own: the game stays when it ends.
    m_app->SetAppState(VrelApp::STATE_INGAME);
    // The counter-case: the same key is sent, but after this minigame has stopped the frame end
    // keeps the game state.
    minigames->StartMinigame("zz", nullptr);
    m_app->keyPressed(OIS::KeyEvent(&keyboard, OIS::KC_ESCAPE, 0));
    minigames->StopMinigame();
    EXPECT_TRUE(m_app->frameEnded(Frame(0.01f)));
    EXPECT_EQ(m_app->GetAppState(), VrelApp::STATE_INGAME);
}
