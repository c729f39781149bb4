// The root of the user interface: the receiver "gui" from Lua, the fan-out of keys and mouse
// events to the HUD, the main menu and the running minigame, and the tick on channel "gui",
// with recording doubles of the HUD, its panels, the main menu and the host.
#include "common/GameTime.h"
#include "common/LuaTestFixture.h"
#include "gui/DialogGui.h"
#include "gui/GUISystem.h"
#include "gui/IGuiHost.h"
#include "gui/IMinigameInput.h"
#include "gui/IngameMenu.h"
#include "gui/InventoryGui.h"
#include "gui/MainMenu.h"

#include <OgreStringConverter.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Events = std::vector<std::string>;

// Ogre's conversion rounds to a few significant digits, so 0.1f becomes "0.1" and the expected
// events can be written as plain literals.
std::string Number(float value)
{
    return Ogre::StringConverter::toString(value);
}

// One Update overrides that of both base classes, so the same double can be handed out as
// inventory panel or as dialog panel. The name given to it tells the two apart in the events.
class cl_RecordingPanel : public cl_InventoryGui, public cl_DialogGui
{
public:
    cl_RecordingPanel(Events& events, const std::string& name) : m_events(events), m_name(name) {}
    void Update(float dt) override { m_events.push_back(m_name + ".Update " + Number(dt)); }

private:
    // A reference to the fixture's one list, shared by the doubles, so the order of entries is the
    // order of calls across HUD, panels, menu, host and minigame.
    Events& m_events;
    std::string m_name;
};

// Records the calls that cl_GUISystem makes. Visibility, the marker flag, the clock and the
// hardware cursor flag keep the code of cl_IngameMenu, because the tests set and read them as real
// state.
class cl_RecordingHud : public cl_IngameMenu
{
public:
    explicit cl_RecordingHud(Events& events)
        : m_events(events), m_inventoryPanel(events, "inventory"), m_dialogPanel(events, "dialog")
    {
    }
    void Init() override { Record("hud.Init"); }
    void Shutdown() override { Record("hud.Shutdown"); }
    void SetFontSize(float height) override { Record("hud.SetFontSize " + Number(height)); }
    // The bars keep empty arguments visible: an empty name and material with zeros give
    // "||0|0|0|0.5".
    void AddCustomOverlay(const Ogre::String& name, const Ogre::String& material, float x, float y, float width,
                          float height) override
    {
        Record("hud.AddCustomOverlay " + name + "|" + material + "|" + Number(x) + "|" + Number(y) + "|" +
               Number(width) + "|" + Number(height));
    }
    void RemoveCustomOverlay(const Ogre::String& name) override { Record("hud.RemoveCustomOverlay " + name); }
    void OnPointerMoved(float x, float y) override { Record("hud.OnPointerMoved " + Number(x) + " " + Number(y)); }
    void OnPointerPressed() override { Record("hud.OnPointerPressed"); }
    void OnKeyReleased(int key) override { Record("hud.OnKeyReleased " + std::to_string(key)); }
    void RestorePointerSize() override { Record("hud.RestorePointerSize"); }
    // The question is recorded as well as answered, so a test sees when it is asked and that it is
    // not asked on a hidden HUD.
    bool AreHotSpotsAllowed() override
    {
        Record("hud.AreHotSpotsAllowed");
        return m_allowed;
    }
    void ShowHotSpotMarkers() override { Record("hud.ShowHotSpotMarkers"); }
    void ShowHotSpotHint() override { Record("hud.ShowHotSpotHint"); }
    void ShowCurrentHint() override { Record("hud.ShowCurrentHint"); }
    // The clock has advanced when the markers are updated.
    void UpdateHotSpotMarkers() override { Record("hud.UpdateHotSpotMarkers clock " + Number(GetClock())); }
    void UpdatePointer() override { Record("hud.UpdatePointer"); }
    // Hands out the recording panels, so that the tick's calls on them land in the same list.
    cl_InventoryGui* GetInventoryGui() override { return &m_inventoryPanel; }
    cl_DialogGui* GetDialogGui() override { return &m_dialogPanel; }

    // The answer of AreHotSpotsAllowed, set by each key case.
    bool m_allowed = true;

private:
    void Record(const std::string& what) { m_events.push_back(what); }
    Events& m_events;
    cl_RecordingPanel m_inventoryPanel;
    cl_RecordingPanel m_dialogPanel;
};

// Show and Hide are not replaced, so whether the menu is visible is the real state of cl_MainMenu;
// what reaches it is recorded and has no further effect.
class cl_RecordingMenu : public cl_MainMenu
{
public:
    explicit cl_RecordingMenu(Events& events) : m_events(events) {}
    void Update(float dt) override { Record("menu.Update " + Number(dt)); }
    void MouseMoved(float x, float y, float wheel) override
    {
        Record("menu.MouseMoved " + Number(x) + " " + Number(y) + " " + Number(wheel));
    }
    void MouseReleased(int button) override { Record("menu.MouseReleased " + std::to_string(button)); }
    void KeyPressed(int key) override { Record("menu.KeyPressed " + std::to_string(key)); }
    // The text follows after one blank, so a typed blank shows as two blanks at the end of the
    // entry.
    void TypeText(const Ogre::String& text) override { Record("menu.TypeText " + text); }
    void DestroyCamera() override { Record("menu.DestroyCamera"); }

private:
    void Record(const std::string& what) { m_events.push_back(what); }
    Events& m_events;
};

// The setters leave an entry; the two getters answer with fixed values and leave none.
class cl_RecordingHost : public IGuiHost
{
public:
    explicit cl_RecordingHost(Events& events) : m_events(events) {}
    void GetCursor(const Ogre::String& name) override { Record("host.GetCursor " + name); }
    // A bool becomes 0 or 1 here, so going back to the normal cursor reads "host.SetSmallCursor
    // 0".
    void SetSmallCursor(bool small) override { Record("host.SetSmallCursor " + std::to_string(small)); }
    void ParkCursor() override { Record("host.ParkCursor"); }
    void RestoreCursor() override { Record("host.RestoreCursor"); }
    void SetAppState(int state) override { Record("host.SetAppState " + std::to_string(state)); }
    int GetAppState() const override { return 0; }
    void RequestQuit() override { Record("host.RequestQuit"); }
    void SetCamera(Ogre::Camera*) override { Record("host.SetCamera"); }
    Ogre::Camera* GetPreviousCamera() const override { return nullptr; }
    void ClearPreviousCamera() override { Record("host.ClearPreviousCamera"); }

private:
    void Record(const std::string& what) { m_events.push_back(what); }
    Events& m_events;
};

// Says that a minigame is running at all times, so in the mouse cases the visible menu is what
// keeps events from it.
class cl_RecordingMinigameInput : public IMinigameInput
{
public:
    explicit cl_RecordingMinigameInput(Events& events) : m_events(events) {}
    bool IsMinigameRunning() const override { return true; }
    void MinigameMouseMoved(float x, float y) override
    {
        m_events.push_back("minigame.MouseMoved " + Number(x) + " " + Number(y));
    }
    void MinigameMousePressed(float x, float y, int button) override
    {
        m_events.push_back("minigame.MousePressed " + Number(x) + " " + Number(y) + " " + std::to_string(button));
    }
    void AdjustMinigameHotspots(std::vector<st_HotSpot>&) override {}

private:
    Events& m_events;
};

// Its own clock stands still, so time passes just by the step a test hands to Update.
class cl_TestTime : public cl_GameTime
{
public:
    float GetElapsed() override { return 0.0f; }
    float GetLastUpdateMilliseconds() override { return 0.0f; }
    uint32_t GetTimerMilliseconds() override { return 0; }
};

// Positions and movements are pixels in a window of 800 x 600. At (400, 150) the pointer is at 400
// / 800 = 0.5 and 150 / 600 = 0.25, and a movement of (8, -6) is 0.01 and -0.01.
OIS::MouseState MouseAt(int x, int y, int dx = 0, int dy = 0, int wheel = 0)
{
    OIS::MouseState state;
    state.width = 800;
    state.height = 600;
    state.X.abs = x;
    state.Y.abs = y;
    state.X.rel = dx;
    state.Y.rel = dy;
    state.Z.rel = wheel;
    return state;
}

// Builds a complete cl_GUISystem on the doubles, with the Lua state of the base fixture for the
// script commands.
class GUISystemTest : public LuaTest
{
protected:
    // The members are initialised in the order of their declaration, so m_events exists before the
    // doubles bind to it and m_time before the GUI is created. The HUD and the menu go to
    // cl_GUISystem as raw pointers and the fixture does not delete them.
    GUISystemTest()
        : m_hud(new cl_RecordingHud(m_events)), m_menu(new cl_RecordingMenu(m_events)), m_host(m_events),
          m_minigame(m_events), m_gui(new cl_GUISystem(m_hud, m_menu))
    {
        m_gui->SetHost(&m_host);
        m_gui->SetMinigameInput(&m_minigame);
        m_gui->Init(nullptr, nullptr, nullptr);
        // Drops what Init has recorded, so each test begins with an empty list.
        m_events.clear();
    }
    // Runs before the members are destroyed, so the host, the minigame input, the clock and the
    // event list still exist while the GUI shuts down. The destructor test leaves a null pointer
    // here, which delete accepts.
    ~GUISystemTest() override { delete m_gui; }

    void ShowMenu(bool shown)
    {
        if (shown)
            m_menu->Show("");
        else
            m_menu->Hide();
    }
    void ShowHud(bool shown)
    {
        if (shown)
            m_hud->ShowHud();
        else
            m_hud->HideHud();
    }

    // Stays the first member: the objects below keep references to it, so it has to be created
    // before them and destroyed after them.
    Events m_events;
    cl_TestTime m_time;
    cl_RecordingHud* m_hud;
    cl_RecordingMenu* m_menu;
    cl_RecordingHost m_host;
    cl_RecordingMinigameInput m_minigame;
    cl_GUISystem* m_gui;
};

// One call from Lua with its expected traces. The cases run in order on the same GUI, so a binding
// made by one row is still there in the next.
struct st_CommandCase
{
    const char* what;
    const char* arguments;  // after sendcmd("gui", ...
    Events events;
    const char* binding;  // the command bound to key 57 afterwards
    // Log entries expected from this call alone, since the log is cleared before it.
    int warnings;
};
}  // namespace

// A wrong number of arguments is refused without a log entry, whereas wrong types in
// addCustomOverlay are logged one by one and replaced by an empty string or zero. In that row
// name, material, x, y and width are wrong, which makes five, and the height of 0.5 still comes
// through.
TEST_F(GUISystemTest, ScriptCommandsOfReceiverGui)
{
    // Key 57 is bound to x and then to y. Each refused binding tries z, so a y in the later rows
    // shows that the old command was kept; moving the rows changes what has to be expected.
    const st_CommandCase cases[] = {
        {"print", "'print'", {}, "", 0},
        {"print with arguments", "'print', 1, 'x'", {}, "", 0},
        {"bindkey stores", "'bindkey', 57, 'x'", {}, "x", 0},
        {"a second binding replaces the first", "'bindkey', 57, 'y'", {}, "y", 0},
        {"bindkey with a double key is refused", "'bindkey', 57.5, 'z'", {}, "y", 0},
        {"bindkey with three arguments is refused", "'bindkey', 57, 'z', 1", {}, "y", 0},
        {"setfontsize with an int is refused", "'setfontsize', 1", {}, "y", 0},
        {"setfontsize with a double", "'setfontsize', 0.05", {"hud.SetFontSize 0.05"}, "y", 0},
        {"addCustomOverlay with five arguments is refused", "'addCustomOverlay', 'a', 'm', 0.1, 0.2, 0.3", {}, "y",
         0},
        {"addCustomOverlay", "'addCustomOverlay', 'a', 'm', 0.1, 0.2, 0.3, 0.4",
         {"hud.AddCustomOverlay a|m|0.1|0.2|0.3|0.4"}, "y", 0},
        {"addCustomOverlay with wrong types", "'addCustomOverlay', 1, 2, 'x', 'y', true, 0.5",
         {"hud.AddCustomOverlay ||0|0|0|0.5"}, "y", 5},
        {"removeCustomOverlay", "'removeCustomOverlay', 'a'", {"hud.RemoveCustomOverlay a"}, "y", 0},
        {"removeCustomOverlay with two arguments is refused", "'removeCustomOverlay', 'a', 'b'", {}, "y", 0},
        {"an unknown command", "'nothing', 1", {}, "y", 0},
    };
    for (const st_CommandCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_events.clear();
        m_log.Clear();
        // select('#', ...) counts the returned values, so int:0 means that sendcmd gives nothing
        // back to the script, not even nil.
        EXPECT_EQ(Values(std::string("select('#', sendcmd('gui', ") + c.arguments + "))"),
                  std::vector<std::string>{"int:0"});
        EXPECT_EQ(m_events, c.events);
        EXPECT_EQ(m_gui->GetBoundCommand(57), c.binding);
        EXPECT_EQ(m_log.Count("") , c.warnings) << m_log.Complaints();
    }
}

// The return value does not tell whether a command was carried out: the known commands answer
// false just like the unknown x. They are sent without arguments here.
TEST_F(GUISystemTest, OnlyPrintAnswersTrue)
{
    for (const char* name : {"print", "bindkey", "setfontsize", "addCustomOverlay", "removeCustomOverlay", "x"})
    {
        cl_Command command(name);
        EXPECT_EQ(m_gui->ExecuteCmd(command), std::string(name) == "print") << name;
    }
}

TEST_F(GUISystemTest, BoundCommandRunsThroughTheScriptSystem)
{
    m_gui->BindKey(57, "bound_value = 42");
    // Key 58 has no binding. Running it must do nothing, which the next line checks through the
    // global that is still unset.
    m_gui->RunBoundCommand(58);
    // rawget goes past any metatable on _G, so asking for a global that is not set gives nil and
    // cannot set off a handler.
    EXPECT_EQ(Values("type(rawget(_G, 'bound_value'))"), std::vector<std::string>{"string:nil"});
    m_gui->RunBoundCommand(57);
    // The command is run as a piece of Lua code in the same state, so its assignment can be read
    // back here.
    EXPECT_EQ(Values("rawget(_G, 'bound_value')"), std::vector<std::string>{"int:42"});
}

// The first four flags describe the state before the key press, the rest the key and the calls it
// should cause, in order.
struct st_KeyCase
{
    const char* what;
    bool hudShown;
    bool markersShown;
    bool allowed;
    bool menuShown;
    OIS::KeyCode key;
    // The character code that comes with the key, 0 for none. Codes above 127 reach the menu as
    // UTF-8: 0xE4 is split into 0xC0 + 3 and 0x80 + 0x24, the bytes C3 A4.
    unsigned int text;
    Events events;
};

// The HUD and the menu are served independently, the HUD first; with both visible a single space
// key reaches both. On the HUD the key counts just while no markers are shown.
TEST_F(GUISystemTest, KeyPressesReachTheHotSpotsAndTheMenu)
{
    const st_KeyCase cases[] = {
        {"space shows the markers", true, false, true, false, OIS::KC_SPACE, 32,
         {"hud.AreHotSpotsAllowed", "hud.ShowHotSpotMarkers", "hud.ShowCurrentHint"}},
        {"space shows the hint when markers are not allowed", true, false, false, false, OIS::KC_SPACE, 32,
         {"hud.AreHotSpotsAllowed", "hud.ShowHotSpotHint", "hud.ShowCurrentHint"}},
        {"space on a hidden HUD", false, false, true, false, OIS::KC_SPACE, 32, {}},
        {"space again while the markers show", true, true, true, false, OIS::KC_SPACE, 32, {}},
        {"another key on the HUD", true, false, true, false, OIS::KC_A, 'a', {}},
        {"the menu gets the key and its text", false, false, true, true, OIS::KC_A, 'a',
         {"menu.KeyPressed 30", "menu.TypeText a"}},
        {"space types a blank on the menu", false, false, true, true, OIS::KC_SPACE, 32,
         {"menu.KeyPressed 57", "menu.TypeText  "}},
        {"a control character types nothing", false, false, true, true, OIS::KC_BACK, 8, {"menu.KeyPressed 14"}},
        {"an umlaut types as UTF-8", false, false, true, true, OIS::KC_APOSTROPHE, 0xE4,
         {"menu.KeyPressed 40", "menu.TypeText \xC3\xA4"}},
        {"the keypad types its digit without a text character", false, false, true, true, OIS::KC_NUMPAD7, 0,
         {"menu.KeyPressed 71", "menu.TypeText 7"}},
        {"the keypad types its digit besides the text character", false, false, true, true, OIS::KC_NUMPAD0, '0',
         {"menu.KeyPressed 82", "menu.TypeText 0", "menu.TypeText 0"}},
        {"keypad minus types nothing of its own", false, false, true, true, OIS::KC_SUBTRACT, 0,
         {"menu.KeyPressed 74"}},
        {"space on HUD and menu", true, false, true, true, OIS::KC_SPACE, 32,
         {"hud.AreHotSpotsAllowed", "hud.ShowHotSpotMarkers", "hud.ShowCurrentHint", "menu.KeyPressed 57",
          "menu.TypeText  "}},
    };
    // Each case sets all of the state anew, so unlike the script commands these rows do not depend
    // on their order.
    for (const st_KeyCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        ShowHud(c.hudShown);
        ShowMenu(c.menuShown);
        m_hud->SetHotSpotsShown(c.markersShown);
        // Any value other than zero will do: it makes a restart of the clock visible.
        m_hud->SetClock(5.0f);
        m_hud->m_allowed = c.allowed;
        m_events.clear();
        // The answer is true even where nothing reacted to the key.
        EXPECT_TRUE(m_gui->KeyPressed(OIS::KeyEvent(nullptr, c.key, c.text)));
        EXPECT_EQ(m_events, c.events);
        // Markers appear when the HUD is visible, shows none yet, allows them and the key is
        // space. Just then is the clock set back to zero; where the hint is shown instead it keeps
        // its 5.
        const bool markersAppear = c.hudShown && !c.markersShown && c.allowed && c.key == OIS::KC_SPACE;
        EXPECT_EQ(m_hud->AreHotSpotsShown(), c.markersShown || markersAppear);
        EXPECT_EQ(m_hud->GetClock(), markersAppear ? 0.0f : 5.0f);
    }
}

TEST_F(GUISystemTest, KeypadCodesTypeTheirDigits)
{
    ShowMenu(true);
    // The digits do not follow the order of the key codes, so each key is paired with its own
    // digit.
    const std::pair<OIS::KeyCode, const char*> keys[] = {
        {OIS::KC_NUMPAD7, "7"}, {OIS::KC_NUMPAD8, "8"}, {OIS::KC_NUMPAD9, "9"}, {OIS::KC_NUMPAD4, "4"},
        {OIS::KC_NUMPAD5, "5"}, {OIS::KC_NUMPAD6, "6"}, {OIS::KC_NUMPAD1, "1"}, {OIS::KC_NUMPAD2, "2"},
        {OIS::KC_NUMPAD3, "3"}, {OIS::KC_NUMPAD0, "0"}};
    for (const auto& key : keys)
    {
        m_events.clear();
        // Text 0 leaves the key code as the sole source of the digit.
        m_gui->KeyPressed(OIS::KeyEvent(nullptr, key.first, 0));
        EXPECT_EQ(m_events, Events({"menu.KeyPressed " + std::to_string(key.first),
                                    std::string("menu.TypeText ") + key.second}));
    }
}

TEST_F(GUISystemTest, KeyReleasesReachOnlyAVisibleHud)
{
    for (bool shown : {true, false})
    {
        ShowHud(shown);
        // The menu is visible in both rounds and still gets nothing: key releases are not passed
        // on to it.
        ShowMenu(true);
        m_events.clear();
        EXPECT_TRUE(m_gui->KeyReleased(OIS::KeyEvent(nullptr, OIS::KC_SPACE, 32)));
        EXPECT_EQ(m_events, shown ? Events({"hud.OnKeyReleased 57"}) : Events());
    }
}

// The three lists hold what a movement, a press and a release cause in the same state of menu and
// cursor.
struct st_MouseCase
{
    const char* what;
    bool menuShown;
    // Decides who brings the pointer back to its normal size on release: the host with a hardware
    // cursor, otherwise the HUD.
    bool hardwareCursor;
    Events moved;
    Events pressed;
    Events released;
};

// The HUD hears of movements and presses in every row. The menu, when visible, takes the movement
// and the release but no press, while the minigame takes the movement and the press but no
// release, and neither while the menu is visible.
TEST_F(GUISystemTest, MouseEventsReachTheHudTheMenuAndTheMinigame)
{
    const st_MouseCase cases[] = {
        {"menu hidden", false, false,
         {"hud.OnPointerMoved 0.5 0.25", "minigame.MouseMoved 0.5 0.25"},
         {"hud.OnPointerPressed", "minigame.MousePressed 0.5 0.25 1"},
         {"hud.RestorePointerSize"}},
        {"menu shown", true, false,
         {"hud.OnPointerMoved 0.5 0.25", "menu.MouseMoved 0.5 0.25 120"},
         {"hud.OnPointerPressed"},
         {"hud.RestorePointerSize", "menu.MouseReleased 1"}},
        {"hardware cursor, menu hidden", false, true,
         {"hud.OnPointerMoved 0.5 0.25", "minigame.MouseMoved 0.5 0.25"},
         {"hud.OnPointerPressed", "minigame.MousePressed 0.5 0.25 1"},
         {"host.SetSmallCursor 0"}},
        {"hardware cursor, menu shown", true, true,
         {"hud.OnPointerMoved 0.5 0.25", "menu.MouseMoved 0.5 0.25 120"},
         {"hud.OnPointerPressed"},
         {"host.SetSmallCursor 0", "menu.MouseReleased 1"}},
    };
    for (const st_MouseCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        ShowMenu(c.menuShown);
        m_hud->SetHardwareCursor(c.hardwareCursor);
        // The event keeps a reference to its state.
        const OIS::MouseState state = MouseAt(400, 150, 8, -6, 120);
        const OIS::MouseEvent event(nullptr, state);

        // Cleared before each of the three events, so every list holds the calls of one event. The
        // wheel value of 120 reaches the menu but is not part of the minigame's call.
        m_events.clear();
        EXPECT_TRUE(m_gui->MouseMoved(event));
        EXPECT_EQ(m_events, c.moved);
        EXPECT_FLOAT_EQ(m_gui->GetPointerX(), 0.5f);
        EXPECT_FLOAT_EQ(m_gui->GetPointerY(), 0.25f);
        // 8 of 800 pixels and -6 of 600: each axis is divided by its own window size.
        EXPECT_FLOAT_EQ(m_gui->GetPointerDeltaX(), 0.01f);
        EXPECT_FLOAT_EQ(m_gui->GetPointerDeltaY(), -0.01f);

        m_events.clear();
        EXPECT_TRUE(m_gui->MousePressed(event, OIS::MB_Right));
        EXPECT_EQ(m_events, c.pressed);

        m_events.clear();
        EXPECT_TRUE(m_gui->MouseReleased(event, OIS::MB_Right));
        EXPECT_EQ(m_events, c.released);
    }
}

// The press comes from (80, 60), which would be 0.1 and 0.1. The pointer keeps the place of the
// last movement instead.
TEST_F(GUISystemTest, APressDoesNotMoveThePointer)
{
    m_gui->MouseMoved(OIS::MouseEvent(nullptr, MouseAt(400, 150)));
    m_gui->MousePressed(OIS::MouseEvent(nullptr, MouseAt(80, 60)), OIS::MB_Left);
    EXPECT_FLOAT_EQ(m_gui->GetPointerX(), 0.5f);
    EXPECT_FLOAT_EQ(m_gui->GetPointerY(), 0.25f);
}

// The order matters for the markers: the clock moves on before they are updated, so their entry
// already shows the new time.
TEST_F(GUISystemTest, TheTickRunsOnChannelGuiInItsOrder)
{
    st_TimeGroup& gui = m_time.GetTimeGroup("gui");
    gui.timeflow = 1.0f;
    // The step of 0.5 is cut to 0.1, which is the value the panels and the menu receive.
    gui.maxcap = 0.1f;
    m_hud->SetClock(1.0f);
    for (bool markers : {true, false})
    {
        SCOPED_TRACE(markers);
        m_hud->SetHotSpotsShown(markers);
        m_events.clear();
        m_time.Update(0.5f);  // capped to the channel's longest step
        // Without markers the tick consists of these four calls; with them the marker update comes
        // in front.
        Events expected = {"hud.UpdatePointer", "inventory.Update 0.1", "dialog.Update 0.1", "menu.Update 0.1"};
        if (markers)
            expected.insert(expected.begin(), "hud.UpdateHotSpotMarkers clock 1.1");
        EXPECT_EQ(m_events, expected);
    }
    // The clock also runs while no markers are shown: 1.0 plus two capped steps of 0.1.
    EXPECT_FLOAT_EQ(m_hud->GetClock(), 1.2f);
}

TEST_F(GUISystemTest, TheDestructorShutsTheHudBeforeTheMenuAndLeavesTheClockAndTheScripts)
{
    delete m_gui;
    // Keeps the fixture's destructor from deleting the same object again.
    m_gui = nullptr;
    EXPECT_EQ(m_events, Events({"hud.Shutdown", "menu.DestroyCamera"}));
    m_events.clear();
    // The clock outlives the GUI here. A GUI still attached to the channel would be called after
    // its end, so nothing may arrive.
    m_time.Update(0.05f);
    EXPECT_TRUE(m_events.empty());
    // The name is free again.
    cl_TestReceiver other(m_lua);
    // Registering succeeds because the destructor has given the name back.
    EXPECT_TRUE(m_lua.RegisterCmdReceiver("gui", &other));
    // The receiver is a local object and the Lua system lives longer, so it has to be taken off
    // before the test returns.
    m_lua.UnRegisterCmdReceiver("gui");
}
