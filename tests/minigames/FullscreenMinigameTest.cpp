// A full-screen minigame in the headless scene world with a recording host: its own scene
// manager, camera and root node while it runs, and the window's camera, the HUD and the
// application's time flow as they should be afterwards.
#include "MinigameWorld.h"

#include "minigames/FullscreenMinigame.h"

#include <gtest/gtest.h>

#include <OgreSceneManager.h>

namespace
{
// The world is a base class, so each test gets a new one with its fixture object and reaches
// m_host, m_minigames and the other members by name.
class FullscreenMinigameTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    // Puts the location's camera in the window before each test. The later checks that
    // m_host.shown is m_camera then prove that the minigame gave it back.
    void SetUp() override { m_host.shown = m_camera; }
    cl_IngameMenu& Hud() { return *m_gui->GetIngameMenu(); }
    float DefaultFlow() { return m_world->m_clock.GetTimeGroup("default").timeflow; }
    // The cast gives null both when nothing runs and when the running minigame is of another kind,
    // so a caller must check the result before using it.
    cl_FullscreenMinigame* Running() { return dynamic_cast<cl_FullscreenMinigame*>(m_minigames->GetCurrentMinigame()); }
};
} // namespace

TEST_F(FullscreenMinigameTest, WhileRunningItHasItsOwnSceneCameraAndRootNode)
{
    // The id "zz" comes back as the ending of the names checked below: "minigame_zz",
    // "MinigameCam_zz" and "_root_zz".
    m_minigames->StartMinigame("zz", nullptr);
    cl_FullscreenMinigame* running = Running();
    ASSERT_NE(running, nullptr);
    ASSERT_NE(running->GetSceneManager(), nullptr);
    EXPECT_EQ(running->GetSceneManager()->getName(), "minigame_zz");
    EXPECT_EQ(running->GetCamera()->getName(), "MinigameCam_zz");
    EXPECT_EQ(m_host.shown, running->GetCamera());
    EXPECT_EQ(running->GetRootNode()->getName(), "_root_zz");
    EXPECT_EQ(running->GetRootNode()->getParent(), running->GetSceneManager()->getRootSceneNode());
    EXPECT_EQ(running->GetRootNode()->numChildren(), 0u) << "the default minigame shows nothing";
    EXPECT_EQ(running->GetSceneManager()->getAmbientLight(), Ogre::ColourValue(1, 1, 1, 1));
    const Ogre::Vector3 position = running->GetCamera()->getDerivedPosition();
    // From z = -100 the camera looks along +Z, towards the origin. An Ogre camera looks along -Z
    // unless it is turned, so position and direction have to be set together.
    EXPECT_FLOAT_EQ(position.z, -100.0f);
    EXPECT_TRUE(running->GetCamera()->getDerivedDirection().positionEquals(Ogre::Vector3::UNIT_Z, 1e-4f));
    EXPECT_FLOAT_EQ(running->GetCamera()->getFOVy().valueDegrees(), 45.0f);
    EXPECT_FLOAT_EQ(running->GetCamera()->getNearClipDistance(), 5.0f);

    m_minigames->StopMinigame();
    // The pointer is used after the stop on purpose: the minigame object outlives its run, while
    // its scene manager does not.
    EXPECT_EQ(running->GetSceneManager(), nullptr);
    EXPECT_FALSE(HasOgreScene("minigame_zz"));
    EXPECT_EQ(m_host.shown, m_camera);
    // A previous camera kept here would be the minigame's own, which went away with its scene
    // manager.
    EXPECT_EQ(m_host.previous, nullptr);
}

TEST_F(FullscreenMinigameTest, TheHudComesBackOnlyWhenItWasShownAndTheWaitPointerGoes)
{
    // Both passes share one world, so the second also shows that a finished run leaves nothing
    // behind that upsets the next.
    for (const bool shown : {true, false})
    {
        if (shown)
            Hud().ShowHud();
        else
            Hud().HideHud();
        // Set before the start, so that the false read below must come from the minigame taking
        // over.
        Hud().SetWaitPointer(true);
        m_minigames->StartMinigame("default", nullptr);
        EXPECT_FALSE(Hud().IsHudShown()) << shown;
        EXPECT_FALSE(Hud().GetWaitPointer()) << shown;
        EXPECT_EQ(Hud().GetPointerName(), "mp_none") << shown;
        m_minigames->StopMinigame();
        // The state before the start counts: a HUD that was hidden has to stay hidden.
        EXPECT_EQ(Hud().IsHudShown(), shown);
    }
}

TEST_F(FullscreenMinigameTest, AFlowTheApplicationSetMeanwhileStays)
{
    struct st_FlowCase
    {
        float before;
        float meanwhile; // negative: unchanged
        float after;
    };
    // In the second case the flow is 1 at the start and set to 0 during the run. A stop that wrote
    // the old 1 back would fail here, and the third case checks the same the other way round.
    const st_FlowCase cases[] = {{1.0f, -1.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 1.0f}};
    for (const st_FlowCase& c : cases)
    {
        m_world->SetGameFlow(c.before);
        m_minigames->StartMinigame("easy", nullptr);
        EXPECT_FLOAT_EQ(DefaultFlow(), c.before) << "taking over changes no flow";
        // Zero is a real flow (time stands still) and must be set, so only a negative value means
        // no change.
        if (c.meanwhile >= 0.0f)
            m_world->SetGameFlow(c.meanwhile);
        m_minigames->StopMinigame();
        EXPECT_FLOAT_EQ(DefaultFlow(), c.after) << c.before << " " << c.meanwhile;
    }
}

TEST_F(FullscreenMinigameTest, AMovieShownMeanwhileLeavesTheWindowWithTheLocationCamera)
{
    m_minigames->StartMinigame("default", nullptr);
    // Made in m_ogre and not in the minigame's scene manager, so it survives the stop.
    Ogre::Camera* movie = m_ogre->createCamera("VideoCam");
    // The video player shows its camera and gives the minigame's back, keeping nothing.
    m_host.SetCamera(movie);
    // Showing the movie made the minigame's camera the previous one, so this line puts that camera
    // back into the window.
    m_host.SetCamera(m_host.previous);
    // With the previous camera cleared, the stop cannot find the location's camera in the host,
    // and the window must still get it back.
    m_host.ClearPreviousCamera();
    m_minigames->StopMinigame();
    EXPECT_EQ(m_host.shown, m_camera);
    EXPECT_EQ(m_host.previous, nullptr);
}

TEST_F(FullscreenMinigameTest, EscapeEndsEasyAtTheNextTick)
{
    m_minigames->StartMinigame("easy", nullptr);
    // A key other than Escape comes first, followed by a whole tick, to show that an arbitrary key
    // does not end the run.
    m_minigames->GetCurrentMinigame()->OnKeyPressed(cl_Minigame::KEY_CHEAT);
    Tick();
    ASSERT_NE(m_minigames->GetCurrentMinigame(), nullptr) << "only Escape ends it";
    m_minigames->GetCurrentMinigame()->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
    EXPECT_NE(m_minigames->GetCurrentMinigame(), nullptr) << "the tick ends it";
    Tick();
    EXPECT_EQ(m_minigames->GetCurrentMinigame(), nullptr);
    EXPECT_EQ(m_host.shown, m_camera);
    // An Escape still remembered from the first run would end this one at its first tick.
    m_minigames->StartMinigame("easy", nullptr);
    Tick();
    EXPECT_NE(m_minigames->GetCurrentMinigame(), nullptr) << "a new start forgets the Escape";
}

// The screens set the HUD as they need it and give it back: the placeholder keeps the inventory
// bar shut while it runs; the splash (its picture takes the whole window) and the screensaver leave
// the HUD's own pillar boxes of 4:3 to 16:10 behind them, whatever range was set before.
TEST_F(FullscreenMinigameTest, TheScreensSetTheHudsInventorySwitchAndPillarBoxesAndGiveThemBack)
{
    ParseSections(R"(<minigame name="d" type="dummy"><name>Well</name><events><e>a</e></events></minigame>
        <minigame name="s" type="splash"><image/></minigame>
        <minigame name="screensaver"><image caption="one">a.png</image></minigame>)");
    // At 1920 x 1080 a 1:1 picture is 1080 wide and leaves bars of 420 / 1920 = 0.21875. At 16:10
    // it is 1728 wide and leaves 96 / 1920 = 0.05.
    Hud().SetViewportSize(1920, 1080);
    const struct
    {
        const char* name;
        bool inventoryWhileRunning;
        float sideBarAfter; // after a range of (1, 1) before the start: 0.21875
    } cases[] = {{"d", false, 0.21875f}, {"s", true, 0.05f}, {"screensaver", true, 0.05f}};
    for (const auto& c : cases)
    {
        // Set again in each pass, because the splash and the screensaver leave a different range
        // behind.
        Hud().SetPillarBoxAspectRange(1.0f, 1.0f);
        ASSERT_NEAR(Hud().GetSideBar(), 0.21875f, 1e-5f);
        m_minigames->StartMinigame(c.name, Owner());
        ASSERT_NE(m_minigames->GetCurrentMinigame(), nullptr) << c.name;
        EXPECT_EQ(Hud().GetInventoryMayOpen(), c.inventoryWhileRunning) << c.name;
        if (std::string(c.name) == "screensaver")
        {
            EXPECT_NEAR(Hud().GetSideBar(), 0.05f, 1e-5f) << "its frame lies between the HUD's own boxes";
        }
        m_minigames->StopMinigame();
        // Checked for all three screens: for "d" the switch must come back on, for the other two
        // it must never have been left off.
        EXPECT_TRUE(Hud().GetInventoryMayOpen()) << c.name;
        EXPECT_NEAR(Hud().GetSideBar(), c.sideBarAfter, 1e-5f) << c.name;
    }
}
