/*
 * Passes keyboard and mouse input on to the in-game HUD, the main menu and a minigame, runs the
 * script commands sent to the receiver "gui", and ticks the GUI parts once per update. The HUD
 * sees pointer moves and presses in every state, while the main menu, when shown, takes precedence
 * over the minigame. Pointer positions are handed on as fractions of the window, not as pixels.
 * Init registers the object with the script system and the game time, and the destructor takes it
 * out again before it deletes the two menus, which it owns.
 */
#include "gui/GUISystem.h"

#include "common/Command.h"
#include "common/GameTime.h"
#include "common/ScriptSystem.h"
#include "gui/DialogGui.h"
#include "gui/IGuiHost.h"
#include "gui/IMinigameInput.h"
#include "gui/IngameMenu.h"
#include "gui/InventoryGui.h"
#include "gui/MainMenu.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"

namespace
{
const char* const RECEIVER_NAME = "gui";

/** The digit a numeric-keypad key types, null for other keys. */
const char* KeypadDigit(int key)
{
    switch (key)
    {
    case OIS::KC_NUMPAD7: return "7";
    case OIS::KC_NUMPAD8: return "8";
    case OIS::KC_NUMPAD9: return "9";
    case OIS::KC_NUMPAD4: return "4";
    case OIS::KC_NUMPAD5: return "5";
    case OIS::KC_NUMPAD6: return "6";
    case OIS::KC_NUMPAD1: return "1";
    case OIS::KC_NUMPAD2: return "2";
    case OIS::KC_NUMPAD3: return "3";
    case OIS::KC_NUMPAD0: return "0";
    default: return nullptr;
    }
}

/** One code point as UTF-8. */
Ogre::String Utf8(unsigned int c)
{
    Ogre::String text;
    // The ranges need one to four bytes: the lead byte carries the top bits, each following byte
    // six more. U+00E9 becomes C3 A9, U+20AC becomes E2 82 AC.
    if (c < 0x80)
        text += static_cast<char>(c);
    else if (c < 0x800)
    {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        text += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

/** The pointer as fractions of the window; 0 for a window without size. */
void PointerFractions(const OIS::MouseState& state, float& x, float& y)
{
    // In a window 1920 pixels wide, X = 480 gives 0.25.
    x = state.width > 0 ? static_cast<float>(state.X.abs) / static_cast<float>(state.width) : 0.0f;
    y = state.height > 0 ? static_cast<float>(state.Y.abs) / static_cast<float>(state.height) : 0.0f;
}

// True only when the number, the order and the exact types all match. Nothing is converted, so an
// int where a double is listed fails.
bool HasTypes(const cl_ArgList& arguments, std::initializer_list<int> types)
{
    if (arguments.GetCount() != static_cast<int>(types.size()))
        return false;
    int index = 0;
    for (int type : types)
    {
        if (arguments.Get(index++)->GetType() != type)
            return false;
    }
    return true;
}
}  // namespace

// ExecuteCmd searches this table by exact, case-sensitive name; a new command needs a row here and
// a handler.
const cl_GUISystem::st_CommandEntry cl_GUISystem::ms_commands[] = {
    {"print", &cl_GUISystem::CmdPrint},
    {"bindkey", &cl_GUISystem::CmdBindKey},
    {"setfontsize", &cl_GUISystem::CmdSetFontSize},
    {"addCustomOverlay", &cl_GUISystem::CmdAddCustomOverlay},
    {"removeCustomOverlay", &cl_GUISystem::CmdRemoveCustomOverlay},
};

cl_GUISystem::cl_GUISystem() : cl_GUISystem(new cl_IngameMenu, new cl_MainMenu) {}

cl_GUISystem::cl_GUISystem(cl_IngameMenu* hud, cl_MainMenu* mainMenu) : m_ingameMenu(hud), m_mainMenu(mainMenu) {}

cl_GUISystem::~cl_GUISystem()
{
    // Unregistering comes first, so that neither a tick nor a script command can reach the object
    // while its menus are being deleted. Without Init there is nothing to take back.
    if (m_initialised)
    {
        if (cl_GameTime* time = cl_GameTime::GetSingletonPtr())
            time->RemoveListener(this);
        if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
            scripts->UnRegisterCmdReceiver(RECEIVER_NAME);
    }
    m_ingameMenu->Shutdown();
    delete m_ingameMenu;
    m_mainMenu->DestroyCamera();
    delete m_mainMenu;
    m_keyBindings.clear();
}

void cl_GUISystem::RegisterElementTypes()
{
    cl_VrelTextAreaOverlayElementFactory::Register();
}

void cl_GUISystem::Init(Ogre::SceneManager*, Ogre::RenderWindow*, lua_State*)
{
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->RegisterCmdReceiver(RECEIVER_NAME, this);
    if (cl_GameTime* time = cl_GameTime::GetSingletonPtr())
        time->AddListener(this, RECEIVER_NAME, 0);
    // Set even when one of the two systems was absent; the destructor looks each of them up again.
    m_initialised = true;
    m_ingameMenu->Init();
}

bool cl_GUISystem::ExecuteCmd(cl_Command& command)
{
    const std::string_view name = command.Name();
    for (const st_CommandEntry& entry : ms_commands)
    {
        // The result is the handler's own and does not tell whether the command took effect:
        // bindkey, for one, returns false with matching and with wrong arguments alike.
        if (name == entry.name)
            return (this->*entry.handler)(command);
    }
    return false;
}

bool cl_GUISystem::CmdPrint(cl_Command&)
{
    return true;
}

bool cl_GUISystem::CmdBindKey(cl_Command& command)
{
    const cl_ArgList& arguments = command.GetArguments();
    // Arguments that do not match are ignored without a message, and the old binding stays.
    if (HasTypes(arguments, {cl_Argument::TYPE_INT, cl_Argument::TYPE_STRING}))
        BindKey(arguments.Get(0)->GetInt(), arguments.Get(1)->GetString());
    return false;
}

bool cl_GUISystem::CmdSetFontSize(cl_Command& command)
{
    const cl_ArgList& arguments = command.GetArguments();
    if (HasTypes(arguments, {cl_Argument::TYPE_DOUBLE}))
        m_ingameMenu->SetFontSize(static_cast<float>(arguments.Get(0)->GetDouble()));
    return false;
}

bool cl_GUISystem::CmdAddCustomOverlay(cl_Command& command)
{
    // The types are not checked: the getters warn and give "" or 0 for a wrong one.
    const cl_ArgList& arguments = command.GetArguments();
    // The exact count guarantees that Get(0) to Get(5) exist.
    if (arguments.GetCount() != 6)
        return false;
    m_ingameMenu->AddCustomOverlay(arguments.Get(0)->GetString(), arguments.Get(1)->GetString(),
                                   static_cast<float>(arguments.Get(2)->GetDouble()),
                                   static_cast<float>(arguments.Get(3)->GetDouble()),
                                   static_cast<float>(arguments.Get(4)->GetDouble()),
                                   static_cast<float>(arguments.Get(5)->GetDouble()));
    return false;
}

bool cl_GUISystem::CmdRemoveCustomOverlay(cl_Command& command)
{
    const cl_ArgList& arguments = command.GetArguments();
    if (arguments.GetCount() == 1)
        m_ingameMenu->RemoveCustomOverlay(arguments.Get(0)->GetString());
    return false;
}

void cl_GUISystem::BindKey(int key, const Ogre::String& command)
{
    // A key holds one command; binding it again replaces the earlier one.
    m_keyBindings[key] = command;
}

void cl_GUISystem::RunBoundCommand(int key)
{
    const auto found = m_keyBindings.find(key);
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    // An unbound key or a missing script system makes this do nothing.
    if (found != m_keyBindings.end() && scripts)
        scripts->ExecuteString(found->second);
}

Ogre::String cl_GUISystem::GetBoundCommand(int key) const
{
    // An unbound key and a key bound to an empty command both give an empty string.
    const auto found = m_keyBindings.find(key);
    return found != m_keyBindings.end() ? found->second : Ogre::String();
}

bool cl_GUISystem::IsMainMenuShown() const
{
    return m_mainMenu->IsShown();
}

void cl_GUISystem::ShowHotSpots()
{
    cl_IngameMenu* hud = m_ingameMenu;
    if (hud->AreHotSpotsAllowed())
    {
        hud->SetHotSpotsShown(true);
        // Update adds dt to this clock on each tick, so from here it counts the time since the
        // markers were shown.
        hud->SetClock(0.0f);
        hud->ShowHotSpotMarkers();
    }
    else
        hud->ShowHotSpotHint();
    // The current hint is shown in both cases, whether or not hot spots are allowed.
    hud->ShowCurrentHint();
}

void cl_GUISystem::TypeOnMainMenu(const OIS::KeyEvent& event)
{
    m_mainMenu->KeyPressed(event.key);
    // Control characters lie below 32 and are not typed: Backspace (8) or Enter (13) reaches the
    // menu only as a key code, through the call above.
    if (event.text >= 32)
        m_mainMenu->TypeText(Utf8(event.text));
    // The keypad types its digits also when the event carries no text character.
    if (const char* digit = KeypadDigit(event.key))
        m_mainMenu->TypeText(digit);
}

bool cl_GUISystem::KeyPressed(const OIS::KeyEvent& event)
{
    // While the markers are up, another press of the space bar does not restart their clock.
    if (m_ingameMenu->IsHudShown() && event.key == KEY_SPACE && !m_ingameMenu->AreHotSpotsShown())
        ShowHotSpots();
    if (IsMainMenuShown())
        TypeOnMainMenu(event);
    return true;
}

bool cl_GUISystem::KeyReleased(const OIS::KeyEvent& event)
{
    if (m_ingameMenu->IsHudShown())
        m_ingameMenu->OnKeyReleased(event.key);
    return true;
}

bool cl_GUISystem::MouseMoved(const OIS::MouseEvent& event)
{
    const OIS::MouseState& state = event.state;
    PointerFractions(state, m_pointerX, m_pointerY);
    // The movement is signed and scaled like the position: -96 pixels in a width of 1920 give
    // -0.05.
    m_pointerDeltaX = state.width > 0 ? static_cast<float>(state.X.rel) / static_cast<float>(state.width) : 0.0f;
    m_pointerDeltaY = state.height > 0 ? static_cast<float>(state.Y.rel) / static_cast<float>(state.height) : 0.0f;
    m_ingameMenu->OnPointerMoved(m_pointerX, m_pointerY);
    // Only one of the two gets the move; the wheel movement goes to the main menu alone.
    if (IsMainMenuShown())
        m_mainMenu->MouseMoved(m_pointerX, m_pointerY, static_cast<float>(state.Z.rel));
    else if (m_minigameInput)
        m_minigameInput->MinigameMouseMoved(m_pointerX, m_pointerY);
    return true;
}

bool cl_GUISystem::MousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    float x = 0.0f;
    float y = 0.0f;
    // Local values are used, so the stored pointer position remains that of the last move.
    PointerFractions(event.state, x, y);
    m_ingameMenu->OnPointerPressed();
    // A minigame that the main menu has paused gets no presses, as it gets no moves or releases.
    if (!IsMainMenuShown() && m_minigameInput)
        m_minigameInput->MinigameMousePressed(x, y, static_cast<int>(button));
    return true;
}

bool cl_GUISystem::MouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID button)
{
    // The pointer returns to its normal size on the release of any button: through the host for a
    // hardware cursor, otherwise through the HUD.
    if (m_ingameMenu->GetHardwareCursor())
    {
        if (m_host)
            m_host->SetSmallCursor(false);
    }
    else
        m_ingameMenu->RestorePointerSize();
    if (IsMainMenuShown())
        m_mainMenu->MouseReleased(static_cast<int>(button));
    return true;
}

void cl_GUISystem::Update(float dt)
{
    cl_IngameMenu* hud = m_ingameMenu;
    // The clock advances before the markers are updated, so they work with this tick's time.
    hud->SetClock(hud->GetClock() + dt);
    if (hud->AreHotSpotsShown())
        hud->UpdateHotSpotMarkers();
    hud->UpdatePointer();
    hud->GetInventoryGui()->Update(dt);
    // The dialog panel's slide and the rebuilding of its options depend on this call; without it
    // the panel would stay at its present height.
    hud->GetDialogGui()->Update(dt);
    m_mainMenu->Update(dt);
}
