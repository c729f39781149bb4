// The GUI system's pointer place and its way to the running minigame: moves and presses reach
// the minigame only while the main menu is hidden.
#include "gui/GUISystem.h"
#include "gui/IMinigameInput.h"
#include "gui/MainMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Records each forwarded call as one line of text, so a test can compare content and order at
// once. It reports a running minigame throughout, which leaves the main menu and the null input as
// the things that can silence it.
class cl_RecordingInput : public IMinigameInput
{
public:
    bool IsMinigameRunning() const override { return true; }
    void MinigameMouseMoved(float x, float y) override { calls.push_back("moved " + Text(x) + " " + Text(y)); }
    void MinigameMousePressed(float x, float y, int button) override
    {
        calls.push_back("pressed " + Text(x) + " " + Text(y) + " " + std::to_string(button));
    }
    void AdjustMinigameHotspots(std::vector<st_HotSpot>&) override {}

    // Turns a fraction into rounded hundredths, so 0.25 becomes 25 and the comparison does not
    // hang on float digits.
    static std::string Text(float value) { return std::to_string(static_cast<int>(value * 100.0f + 0.5f)); }
    std::vector<std::string> calls;
};

/** An OIS event holds its state by reference: the state lives beside it. */
struct st_Pointer
{
    // The event is bound to the state first and sees the numbers filled in afterwards. Used as a
    // temporary, the pair lives until the call that takes it returns.
    st_Pointer(int x, int y, int dx, int dy) : event(nullptr, state)
    {
        state.width = 800;
        state.height = 600;
        state.X.abs = x;
        state.Y.abs = y;
        state.X.rel = dx;
        state.Y.rel = dy;
    }
    operator const OIS::MouseEvent&() const { return event; }
    OIS::MouseState state;
    OIS::MouseEvent event;
};
} // namespace

TEST(GuiMinigameInput, MovesAndPressesReachTheMinigameOnlyWhileTheMainMenuIsHidden)
{
    cl_GUISystem gui;
    cl_RecordingInput minigame;
    gui.SetMinigameInput(&minigame);

    // Against the 800 x 600 window, 400 / 800 gives 0.5, 150 / 600 gives 0.25, and the step of 8,
    // -6 gives 0.01, -0.01.
    gui.MouseMoved(st_Pointer(400, 150, 8, -6));
    EXPECT_FLOAT_EQ(gui.GetPointerX(), 0.5f);
    EXPECT_FLOAT_EQ(gui.GetPointerY(), 0.25f);
    EXPECT_FLOAT_EQ(gui.GetPointerDeltaX(), 0.01f);
    EXPECT_FLOAT_EQ(gui.GetPointerDeltaY(), -0.01f);
    gui.MousePressed(st_Pointer(200, 300, 0, 0), OIS::MB_Right);
    EXPECT_EQ(minigame.calls, std::vector<std::string>({"moved 50 25", "pressed 25 50 1"}));

    minigame.calls.clear();
    gui.GetMainMenu()->Show("");
    gui.MouseMoved(st_Pointer(80, 60, 0, 0));
    gui.MousePressed(st_Pointer(80, 60, 0, 0), OIS::MB_Left);
    EXPECT_TRUE(minigame.calls.empty()) << "the paused minigame behind the menu hears nothing";
    EXPECT_FLOAT_EQ(gui.GetPointerX(), 0.1f) << "the pointer's place is kept all the same";

    gui.GetMainMenu()->Hide();
    // With the menu hidden again, only the null input keeps this press from the recorder, and the
    // press has to cope with it.
    gui.SetMinigameInput(nullptr);
    gui.MousePressed(st_Pointer(80, 60, 0, 0), OIS::MB_Left);
    EXPECT_TRUE(minigame.calls.empty());
}
