// Where the application's mouse events happen: a capture hands over all the
// events queued since the last one, and each move, press and release acts at
// the place the pointer had when it happened, not where it stands when the
// capture is handled, past the window's edges too.
#include "AppFixture.h"

#include <string>
#include <vector>

namespace
{
/** An event as the X server queued it: a move to a place of the window, or a button going down or up. */
struct st_XEvent
{
    enum Kind
    {
        MOVE,
        PRESS,
        RELEASE
    } kind;
    int x = 0;
    int y = 0;
    OIS::MouseButtonID button = OIS::MB_Left;
};

st_XEvent MoveTo(int x, int y)
{
    return {st_XEvent::MOVE, x, y};
}
st_XEvent Press(OIS::MouseButtonID button = OIS::MB_Left)
{
    return {st_XEvent::PRESS, 0, 0, button};
}
st_XEvent Release(OIS::MouseButtonID button = OIS::MB_Left)
{
    return {st_XEvent::RELEASE, 0, 0, button};
}

/**
 * A buffered mouse that hands the queued events over at its capture the way
 * OIS's X mouse does without its grab: the relative motion is summed from
 * the capture's start, each move counted from the last place seen (the first
 * from (6, 6)); buttons are reported at once, the moves in one event at the
 * capture's end. Its own absolute place it leaves at a place of its own, as
 * the application must not rely on it.
 */
class cl_ReplayMouse : public OIS::Mouse
{
public:
    cl_ReplayMouse() : OIS::Mouse("replay", true, 0, nullptr)
    {
        mState.width = 1280;
        mState.height = 1024;
    }
    void setBuffered(bool) override {}
    OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
    void _initialize() override {}

    void capture() override
    {
        mState.X.rel = mState.Y.rel = mState.Z.rel = 0;
        bool moved = false;
        for (const st_XEvent& event : m_queued)
        {
            mState.X.abs = mState.Y.abs = 3;
            if (event.kind == st_XEvent::MOVE)
            {
                mState.X.rel += event.x - m_lastX;
                mState.Y.rel += event.y - m_lastY;
                m_lastX = event.x;
                m_lastY = event.y;
                moved = true;
            }
            else if (event.kind == st_XEvent::PRESS)
                mListener->mousePressed(OIS::MouseEvent(this, mState), event.button);
            else
                mListener->mouseReleased(OIS::MouseEvent(this, mState), event.button);
        }
        m_queued.clear();
        if (moved)
            mListener->mouseMoved(OIS::MouseEvent(this, mState));
    }

    std::vector<st_XEvent> m_queued;

private:
    int m_lastX = 6;
    int m_lastY = 6;
};

class MousePlacesTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_app->m_mouse = &m_mouse;
        m_mouse.setEventCallback(m_app);
    }
    void TearDown() override
    {
        m_app->m_mouse = nullptr;
        AppTest::TearDown();
    }

    cl_ReplayMouse m_mouse;
};

struct st_CaptureCase
{
    const char* what;
    std::vector<st_XEvent> queued;
    std::vector<std::string> places;
};
} // namespace

// The captures follow each other, each one's places counted on from the one before.
TEST_F(MousePlacesTest, EveryEventOfACaptureActsAtThePlaceItHappenedAt)
{
    const st_CaptureCase captures[] = {
        {"the first move, from where the device starts counting", {MoveTo(51, 61)}, {"moved 51,61"}},
        {"a click, then the pointer moved away before the game took the capture",
         {MoveTo(210, 210), Press(), Release(), MoveTo(4, 1020)},
         {"pressed 210,210", "released 210,210", "moved 4,1020"}},
        {"moves between the press and the release",
         {MoveTo(300, 250), MoveTo(320, 270), Press(OIS::MB_Right), MoveTo(340, 290), Release(OIS::MB_Right),
          MoveTo(350, 300)},
         {"pressed 320,270", "released 340,290", "moved 350,300"}},
        {"a press without a move stays where the last capture left the pointer", {Press()}, {"pressed 350,300"}},
        {"dragged out of the window: past its edges, not stopped at them",
         {MoveTo(1400, 1100), MoveTo(-30, 1200)},
         {"moved -30,1200"}},
        {"released out there", {Release()}, {"released -30,1200"}},
        {"back inside", {MoveTo(640, 512)}, {"moved 640,512"}},
    };
    for (const st_CaptureCase& capture : captures)
    {
        SCOPED_TRACE(capture.what);
        m_gui->m_places.clear();
        m_mouse.m_queued = capture.queued;
        m_app->CaptureInput();
        EXPECT_EQ(m_gui->m_places, capture.places);
    }
}

// The click of the fault's sequence walks the player to where it was, not to the corner.
TEST_F(MousePlacesTest, AClickToMoveActsAtTheClicksPlaceWhenThePointerMovedOnInTheSameCapture)
{
    ShowScene();
    m_mouse.m_queued = {MoveTo(640, 256), Press(), Release(), MoveTo(4, 1020)};
    m_app->CaptureInput();
    EXPECT_FLOAT_EQ(m_scene->m_clickX, 0.5f);
    EXPECT_FLOAT_EQ(m_scene->m_clickY, 0.25f);
    EXPECT_EQ(m_events,
              Events({"gui.MousePressed", "game.LeftClick", "scene.HandleEdgeClick", "scene.PickScreenRay 4",
                      "character.WalkToPoint", "gui.MouseReleased 0", "gui.MouseMoved"}));
}
