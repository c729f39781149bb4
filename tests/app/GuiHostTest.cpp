// The application's side of the user interface: cursor parking, the previous camera and the
// running minigame's pointer input.
#include "AppFixture.h"

#include "app/GuiHost.h"

namespace
{
class cl_PointerMinigame : public cl_RecordingMinigame
{
public:
    explicit cl_PointerMinigame(Events& events) : cl_RecordingMinigame(events), m_events(events) {}
    void OnMouseMoved(float x, float y) override
    {
        m_events.push_back("minigame.MouseMoved " + std::to_string(x) + " " + std::to_string(y));
    }
    void OnMousePressed(float x, float y, int button) override
    {
        m_events.push_back("minigame.MousePressed " + std::to_string(x) + " " + std::to_string(y) + " " +
                           std::to_string(button));
    }

private:
    Events& m_events;
};

class GuiHostTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_host = std::make_unique<cl_GuiHost>(m_app);
    }
    std::unique_ptr<cl_GuiHost> m_host;
};
}  // namespace

TEST_F(GuiHostTest, ParkedCursorPairComesBackOnce)
{
    VrelApp::st_CursorPair pair;
    m_app->SetCurrentCursorPair(&pair);
    m_host->ParkCursor();
    EXPECT_EQ(m_app->GetCurrentCursorPair(), nullptr);
    EXPECT_EQ(m_app->GetSavedCursorPair(), &pair);
    // Parking again keeps the pair aside: no pair is current to park.
    m_host->ParkCursor();
    EXPECT_EQ(m_app->GetSavedCursorPair(), &pair);
    m_host->RestoreCursor();
    EXPECT_EQ(m_app->GetCurrentCursorPair(), &pair);
    EXPECT_EQ(m_app->GetSavedCursorPair(), nullptr);
    m_host->RestoreCursor();
    EXPECT_EQ(m_app->GetCurrentCursorPair(), &pair);

    m_host->SetSmallCursor(true);
    EXPECT_TRUE(m_app->GetSmallCursor());
    m_host->SetSmallCursor(false);
    EXPECT_FALSE(m_app->GetSmallCursor());
}

TEST_F(GuiHostTest, PreviousCameraIsReadAndCleared)
{
    Ogre::Camera* camera = reinterpret_cast<Ogre::Camera*>(&m_events);
    m_app->SetPreviousCamera(camera);
    EXPECT_EQ(m_host->GetPreviousCamera(), camera);
    m_host->ClearPreviousCamera();
    EXPECT_EQ(m_app->GetPreviousCamera(), nullptr);
}

TEST_F(GuiHostTest, PointerInputReachesOnlyARunningMinigame)
{
    m_host->MinigameMouseMoved(0.5f, 0.25f);
    m_host->MinigameMousePressed(0.5f, 0.25f, 1);
    EXPECT_TRUE(m_events.empty());

    cl_MinigameManager::GetSingletonPtr()->RegisterMinigame("pointer", new cl_PointerMinigame(m_events));
    cl_MinigameManager::GetSingletonPtr()->StartMinigame("pointer", nullptr);
    m_events.clear();
    m_host->MinigameMouseMoved(0.5f, 0.25f);
    m_host->MinigameMousePressed(0.5f, 0.25f, 1);
    EXPECT_EQ(m_events, Events({"minigame.MouseMoved 0.500000 0.250000", "minigame.MousePressed 0.500000 0.250000 1"}));
}

TEST_F(GuiHostTest, StatesAndQuitGoToTheApplication)
{
    m_host->SetAppState(VrelApp::STATE_LOADING);
    EXPECT_EQ(m_app->GetAppState(), VrelApp::STATE_LOADING);
    EXPECT_EQ(m_host->GetAppState(), VrelApp::STATE_LOADING);
    m_host->RequestQuit();
    EXPECT_TRUE(m_app->IsQuitRequested());

    cl_GuiHost without(nullptr);
    without.RequestQuit();
    without.ParkCursor();
    EXPECT_EQ(without.GetAppState(), VrelApp::STATE_NONE);
    EXPECT_EQ(without.GetPreviousCamera(), nullptr);
}
