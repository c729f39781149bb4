// The application's side of the user interface: cursor parking, the previous camera, the
// application states and quitting.
#include "AppFixture.h"

#include "app/GuiHost.h"

namespace
{
// Each test gets a fresh host over the fixture's application, so a change made through m_host can
// be checked on m_app directly.
class GuiHostTest : public AppTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the host is built from m_app on the next line.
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
    // With nothing saved, a second restore must leave the current pair alone; copying the empty
    // saved pointer over it would lose the cursor.
    m_host->RestoreCursor();
    EXPECT_EQ(m_app->GetCurrentCursorPair(), &pair);

    m_host->SetSmallCursor(true);
    EXPECT_TRUE(m_app->GetSmallCursor());
    m_host->SetSmallCursor(false);
    EXPECT_FALSE(m_app->GetSmallCursor());
}

TEST_F(GuiHostTest, PreviousCameraIsReadAndCleared)
{
    // No real camera is needed: the address of m_events serves as a distinct non-null pointer that
    // is only compared, so nothing on this path may dereference it.
    Ogre::Camera* camera = reinterpret_cast<Ogre::Camera*>(&m_events);
    m_app->SetPreviousCamera(camera);
    EXPECT_EQ(m_host->GetPreviousCamera(), camera);
    m_host->ClearPreviousCamera();
    EXPECT_EQ(m_app->GetPreviousCamera(), nullptr);
}

TEST_F(GuiHostTest, StatesAndQuitGoToTheApplication)
{
    m_host->SetAppState(VrelApp::STATE_LOADING);
    EXPECT_EQ(m_app->GetAppState(), VrelApp::STATE_LOADING);
    EXPECT_EQ(m_host->GetAppState(), VrelApp::STATE_LOADING);
    m_host->RequestQuit();
    EXPECT_TRUE(m_app->IsQuitRequested());

    // A host without an application must accept requests quietly and answer with neutral values:
    // STATE_NONE and a null camera.
    cl_GuiHost without(nullptr);
    without.RequestQuit();
    without.ParkCursor();
    EXPECT_EQ(without.GetAppState(), VrelApp::STATE_NONE);
    EXPECT_EQ(without.GetPreviousCamera(), nullptr);
}
