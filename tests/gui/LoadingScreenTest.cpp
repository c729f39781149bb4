// The loading screens' progress: n + 1 steps per group of n scripts or
// resources, the data share split over the data steps, a window redrawn
// once per event (at most once a display frame), and the game screen's bar
// of 0.8 at the end.
#include "common/OgreTestFixture.h"
#include "gui/ChapterLoadingScreen.h"
#include "gui/GameLoadingScreen.h"
#include "support/LogCapture.h"

#include <OgreRenderWindow.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <functional>
#include <memory>

namespace
{
/** A window that only counts its redraws and the buffer swaps among them. */
class cl_CountingWindow : public Ogre::RenderWindow
{
public:
    void update(bool swap) override
    {
        ++updates;
        swaps += swap ? 1 : 0;
        if (onUpdate)
            onUpdate();
    }
    void create(const Ogre::String&, unsigned int, unsigned int, bool, const Ogre::NameValuePairList*) override {}
    void destroy() override {}
    void resize(unsigned int, unsigned int) override {}
    void reposition(int, int) override {}
    bool isClosed() const override { return false; }
    void copyContentsToMemory(const Ogre::Box&, const Ogre::PixelBox&, FrameBuffer) override {}
    bool requiresTextureFlipping() const override { return false; }

    int updates = 0;
    int swaps = 0;
    /** What a redraw does besides being counted (a test's clock moving on). */
    std::function<void()> onUpdate;
};

void ParseGroup(cl_LoadingScreen& screen, size_t scripts)
{
    screen.resourceGroupScriptingStarted("group", scripts);
    for (size_t i = 0; i < scripts; ++i)
    {
        bool skip = false;
        screen.scriptParseStarted("script", skip);
        screen.scriptParseEnded("script", false);
    }
    screen.resourceGroupScriptingEnded("group");
}

void LoadGroup(cl_LoadingScreen& screen, size_t resources)
{
    screen.resourceGroupLoadStarted("group", resources);
    for (size_t i = 0; i < resources; ++i)
    {
        screen.resourceLoadStarted(Ogre::ResourcePtr());
        screen.resourceLoadEnded();
    }
    screen.resourceGroupLoadEnded("group");
}

class LoadingScreenTest : public OgreTestFixture
{
protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
    }
    void TearDown() override
    {
        m_overlays.reset();
        OgreTestFixture::TearDown();
    }

    /** A game screen expecting seven script groups and three resource groups. */
    static void Prepare(cl_GameLoadingScreen& screen, cl_CountingWindow* window)
    {
        screen.SetWindow(window);
        screen.SetProgress(0.0f);
        screen.SetScriptGroupCount(7);
        screen.SetResourceGroupCount(3);
    }

    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
};
} // namespace

TEST_F(LoadingScreenTest, GameStartFillsTheBarToItsFullWidthAtTheLastGroupsEnd)
{
    cl_GameLoadingScreen screen;
    Prepare(screen, nullptr);
    screen.OnStart();
    ASSERT_NE(screen.GetBar(), nullptr);
    EXPECT_FLOAT_EQ(screen.GetBar()->getWidth(), 0.0f);
    EXPECT_FLOAT_EQ(screen.GetBar()->getTop(), 0.9f);
    EXPECT_FLOAT_EQ(screen.GetBar()->getLeft(), 0.1f);
    EXPECT_FLOAT_EQ(screen.GetBar()->getHeight(), 0.05f);
    for (size_t count : {3, 0, 1, 12, 0, 2, 5})
        ParseGroup(screen, count);
    EXPECT_NEAR(screen.GetProgress(), 0.7f, 1e-5f) << "script parsing takes its share";
    for (size_t count : {4, 0, 9})
        LoadGroup(screen, count);
    EXPECT_NEAR(screen.GetProgress(), 1.0f, 1e-5f);
    EXPECT_NEAR(screen.GetBar()->getWidth(), 0.8f, 1e-5f);

    // One group more than expected: the progress counts on, what is shown stops at the end.
    LoadGroup(screen, 2);
    EXPECT_GT(screen.GetProgress(), 1.05f);
    EXPECT_FLOAT_EQ(screen.GetShownProgress(), 1.0f);
    EXPECT_FLOAT_EQ(screen.GetBar()->getWidth(), 0.8f);
    screen.OnEnd();
    EXPECT_FALSE(Ogre::OverlayManager::getSingleton().getByName("GameLoadScreen"));
    EXPECT_FALSE(Ogre::OverlayManager::getSingleton().hasOverlayElement("GameLoadScreen/Screen/Bar/Progress"));
}

TEST_F(LoadingScreenTest, EveryCallbackRedrawsTheWindowOnceAndTheDataCountDoesNot)
{
    cl_CountingWindow window;
    cl_ChapterLoadingScreen screen("ch01_title", nullptr, "", "");
    screen.SetWindow(&window);
    // Every event comes a second after the one before.
    double now = 0.0;
    screen.SetRedrawClock([&] { return now; });
    screen.SetDataShare(0.5f);
    screen.SetScriptGroupCount(2);
    screen.SetLoadGroupCount(2);
    screen.SetDataPhaseCount(1);
    struct st_Case
    {
        const char* what;
        std::function<void()> call;
        int redraws;
        /** A started step shows nothing new on a screen without status text: rendered, not swapped. */
        int swaps;
    };
    bool skip = false;
    const st_Case cases[] = {
        {"scripting started", [&] { screen.resourceGroupScriptingStarted("g", 2); }, 1, 0},
        {"script started", [&] { screen.scriptParseStarted("s", skip); }, 1, 0},
        {"script ended", [&] { screen.scriptParseEnded("s", false); }, 1, 1},
        {"scripting ended", [&] { screen.resourceGroupScriptingEnded("g"); }, 1, 1},
        {"loading started", [&] { screen.resourceGroupLoadStarted("g", 2); }, 1, 0},
        {"resource started", [&] { screen.resourceLoadStarted(Ogre::ResourcePtr()); }, 1, 0},
        {"resource ended", [&] { screen.resourceLoadEnded(); }, 1, 1},
        {"world stage started", [&] { screen.worldGeometryStageStarted("stage"); }, 1, 0},
        {"world stage ended", [&] { screen.worldGeometryStageEnded(); }, 1, 1},
        {"loading ended", [&] { screen.resourceGroupLoadEnded("g"); }, 1, 1},
        {"data load started", [&] { screen.OnDataLoadStarted(4); }, 0, 0},
        {"data step", [&] { screen.OnDataLoadStep(); }, 1, 1},
        {"data load finished", [&] { screen.OnDataLoadFinished(); }, 0, 0},
    };
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int before = window.updates;
        const int swapsBefore = window.swaps;
        now += 1.0;
        c.call();
        EXPECT_EQ(window.updates - before, c.redraws);
        EXPECT_EQ(window.swaps - swapsBefore, c.swaps);
    }
    EXPECT_EQ(screen.GetStatusText(), "stage");
    screen.SetWindow(nullptr);
}

// Steps that come quicker than the display's frames are shown by the next redraw a frame later;
// each of them still moves the bar, and the end of the load reaches the window.
TEST_F(LoadingScreenTest, TheWindowIsRedrawnAtMostOnceADisplayFrameAndShowsTheLastStep)
{
    cl_CountingWindow window;
    cl_GameLoadingScreen screen;
    Prepare(screen, &window);
    double now = 100.0;
    screen.SetRedrawClock([&] { return now; });
    screen.OnStart();
    ASSERT_NE(screen.GetBar(), nullptr);

    ParseGroup(screen, 3);
    EXPECT_EQ(window.updates, 1) << "the first redraw is drawn, the rest of the frame's steps are not";
    EXPECT_GT(screen.GetBar()->getWidth(), 0.0f) << "each step still moves the bar";
    const float shown = screen.GetBar()->getWidth();

    now += cl_LoadingScreen::kRedrawInterval * 0.99;
    screen.resourceGroupScriptingStarted("group", 1);
    EXPECT_EQ(window.updates, 1) << "still within the frame";
    bool skip = false;
    now += cl_LoadingScreen::kRedrawInterval * 0.02;
    screen.scriptParseStarted("script", skip);
    EXPECT_EQ(window.updates, 2) << "a frame after the last redraw";
    EXPECT_EQ(window.swaps, 1) << "a started step's redraw also swaps the finished steps left out before";
    screen.scriptParseEnded("script", false);
    screen.resourceGroupScriptingEnded("group");
    EXPECT_EQ(window.updates, 2);
    EXPECT_GT(screen.GetBar()->getWidth(), shown);

    // The load's end draws the last step once, swapped, since its redraw was left out.
    screen.OnEnd();
    EXPECT_EQ(window.updates, 3);
    EXPECT_EQ(window.swaps, 2);

    // Nothing left out: the end draws nothing more.
    cl_CountingWindow second;
    cl_GameLoadingScreen drawn;
    Prepare(drawn, &second);
    drawn.SetRedrawClock([&] { return now; });
    drawn.OnStart();
    const std::function<void()> events[] = {
        [&] { drawn.resourceGroupScriptingStarted("group", 1); },
        [&] { drawn.scriptParseStarted("script", skip); },
        [&] { drawn.scriptParseEnded("script", false); },
        [&] { drawn.resourceGroupScriptingEnded("group"); },
    };
    for (const std::function<void()>& event : events)
    {
        now += 1.0;
        event();
    }
    EXPECT_EQ(second.updates, 4) << "one per event a second apart";
    drawn.OnEnd();
    EXPECT_EQ(second.updates, 4);
    screen.SetWindow(nullptr);
    drawn.SetWindow(nullptr);
}

// A redraw that takes longer than a display frame, as on a busy machine, makes the next one wait
// until the redraws have taken a tenth of the time; the steps in between still move the bar.
TEST_F(LoadingScreenTest, SlowRedrawsTakeATenthOfTheLoadingTime)
{
    cl_CountingWindow window;
    double now = 0.0;
    window.onUpdate = [&] { now += 0.1; };
    cl_GameLoadingScreen screen;
    Prepare(screen, &window);
    screen.SetRedrawClock([&] { return now; });
    screen.OnStart();
    struct st_Case
    {
        /** The time of the step after the last redraw's end. */
        double after;
        int updates;
    };
    screen.resourceGroupLoadStarted("group", 10);
    ASSERT_EQ(window.updates, 1);
    double lastEnd = now;
    // Each redraw takes 0.1 s: the next one is due 0.9 s after its end.
    const st_Case cases[] = {{0.5, 1}, {0.85, 1}, {0.95, 2}, {0.3, 2}, {1.0, 3}};
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(c.after);
        now = lastEnd + c.after;
        const int before = window.updates;
        screen.resourceLoadEnded();
        EXPECT_EQ(window.updates, c.updates);
        if (window.updates != before)
            lastEnd = now;
    }
    EXPECT_GT(screen.GetProgress(), 0.0f);
    screen.SetWindow(nullptr);
}

TEST_F(LoadingScreenTest, ChapterDataStepsTakeTheSecondHalf)
{
    cl_ChapterLoadingScreen screen("ch01_title", nullptr, "", "");
    screen.SetDataShare(0.5f);
    screen.SetScriptGroupCount(2);
    screen.SetLoadGroupCount(2);
    screen.SetDataPhaseCount(1);
    ParseGroup(screen, 4);
    ParseGroup(screen, 1);
    LoadGroup(screen, 6);
    LoadGroup(screen, 0);
    EXPECT_NEAR(screen.GetProgress(), 0.5f, 1e-5f);
    screen.OnDataLoadStarted(10);
    for (int i = 0; i < 10; ++i)
        screen.OnDataLoadStep();
    screen.OnDataLoadFinished();
    EXPECT_NEAR(screen.GetProgress(), 1.0f, 1e-5f);

    // A data load without steps, or with a negative count, adds nothing and stays finite.
    for (int count : {0, -3})
    {
        screen.OnDataLoadStarted(count);
        screen.OnDataLoadStep();
        EXPECT_NEAR(screen.GetProgress(), 1.0f, 1e-5f) << count;
    }
}

TEST_F(LoadingScreenTest, DataStepsOnTheGameScreenAreLoggedAndAddNothing)
{
    cl_LogCapture log;
    cl_CountingWindow window;
    cl_GameLoadingScreen screen;
    Prepare(screen, &window);
    ParseGroup(screen, 2);
    const float before = screen.GetProgress();
    const int redraws = window.updates;
    screen.OnDataLoadStarted(10);
    EXPECT_EQ(window.updates, redraws);
    screen.OnDataLoadStep();
    screen.OnDataLoadStep();
    EXPECT_EQ(log.Count("Not prepared to load additional data!"), 1);
    ASSERT_FALSE(log.Complaints().empty());
    EXPECT_NE(log.Complaints().find("Not prepared to load additional data!"), std::string::npos)
        << "logged as an error";
    EXPECT_FLOAT_EQ(screen.GetProgress(), before);
    screen.SetWindow(nullptr);
}

TEST_F(LoadingScreenTest, ATakenOverlayNameIsLoggedAndTheScreenShowsNothing)
{
    cl_LogCapture log;
    Ogre::Overlay* taken = Ogre::OverlayManager::getSingleton().create("GameLoadScreen");
    cl_GameLoadingScreen screen;
    Prepare(screen, nullptr);
    screen.OnStart();
    EXPECT_EQ(log.Count("Cannot create loading overlay"), 1);
    EXPECT_EQ(screen.GetBar(), nullptr);
    ParseGroup(screen, 3);
    screen.OnEnd();
    EXPECT_EQ(Ogre::OverlayManager::getSingleton().getByName("GameLoadScreen"), taken) << "not someone else's to remove";
    Ogre::OverlayManager::getSingleton().destroy(taken);
}
