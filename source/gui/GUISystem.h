#pragma once
/**
 * The root of the user interface: owns the HUD and the main menu, answers
 * the script receiver "gui", ticks the interface on the time channel "gui"
 * and fans out the key and mouse events the application has seen to the
 * HUD, the main menu and the running minigame. The application creates it
 * with its other singletons, gives it its host and initialises it in the
 * set-up; the other subsystems reach the HUD through FindIngameMenu.
 */
#include "common/ICommandReceiver.h"
#include "common/IGameTimeListener.h"
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

#include <OISKeyboard.h>
#include <OISMouse.h>

#include <map>

struct lua_State;
class IGuiHost;
class IMinigameInput;
class cl_IngameMenu;
class cl_MainMenu;

class cl_GUISystem : public ICommandReceiver, public IGameTimeListener, public ISingleton<cl_GUISystem>
{
public:
    /** OIS key code of Space, which shows the hot-spot markers. */
    static constexpr int KEY_SPACE = 57;

    cl_GUISystem();
    /** Takes the HUD and the main menu it is given (tests hand in their doubles). */
    cl_GUISystem(cl_IngameMenu* hud, cl_MainMenu* mainMenu);
    ~cl_GUISystem() override;

    /** The commands of receiver "gui": "print" answers true, every other command false. */
    bool ExecuteCmd(cl_Command& command) override;
    /** Stores the script command under the OIS key code, replacing an earlier binding. */
    virtual void BindKey(int key, const Ogre::String& command);
    /** Runs the command bound to the key through the script system; nothing for an unbound key. */
    virtual void RunBoundCommand(int key);
    /**
     * Registers the receiver "gui" and the tick on channel "gui" and builds the
     * HUD. The arguments are not read. The application registers the text
     * element type before (RegisterElementTypes).
     */
    virtual void Init(Ogre::SceneManager* sceneManager, Ogre::RenderWindow* window, lua_State* lua);
    /** Hands Ogre's overlay manager (which must exist) the element type "VrelTextArea", once. */
    static void RegisterElementTypes();

    // The fan-out of the input the application has seen; every one answers true.
    virtual bool KeyPressed(const OIS::KeyEvent& event);
    virtual bool KeyReleased(const OIS::KeyEvent& event);
    virtual bool MouseMoved(const OIS::MouseEvent& event);
    virtual bool MousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button);
    virtual bool MouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button);

    /** The tick of channel "gui": the HUD's clock, markers and pointer, the panels, the main menu. */
    void Update(float dt) override;

    /** The way up to the application; null until the application sets it. */
    void SetHost(IGuiHost* host) { m_host = host; }
    IGuiHost* GetHost() const { return m_host; }
    /** The way to the running minigame; the minigame manager sets itself while it exists. */
    void SetMinigameInput(IMinigameInput* input) { m_minigameInput = input; }
    IMinigameInput* GetMinigameInput() const { return m_minigameInput; }

    cl_IngameMenu* GetIngameMenu() const { return m_ingameMenu; }
    /** The HUD of the running interface; null while there is none. */
    static cl_IngameMenu* FindIngameMenu()
    {
        cl_GUISystem* gui = GetSingletonPtr();
        return gui ? gui->GetIngameMenu() : nullptr;
    }
    cl_MainMenu* GetMainMenu() const { return m_mainMenu; }
    /** The command bound to the key, "" for none. */
    Ogre::String GetBoundCommand(int key) const;

    /** The pointer as fractions of the window at the last move (0 until the first). */
    float GetPointerX() const { return m_pointerX; }
    float GetPointerY() const { return m_pointerY; }
    /** The last move's motion as fractions of the window's width and height. */
    float GetPointerDeltaX() const { return m_pointerDeltaX; }
    float GetPointerDeltaY() const { return m_pointerDeltaY; }

private:
    using CommandHandler = bool (cl_GUISystem::*)(cl_Command&);
    struct st_CommandEntry
    {
        const char* name;
        CommandHandler handler;
    };
    static const st_CommandEntry ms_commands[];
    bool CmdPrint(cl_Command& command);
    bool CmdBindKey(cl_Command& command);
    bool CmdSetFontSize(cl_Command& command);
    bool CmdAddCustomOverlay(cl_Command& command);
    bool CmdRemoveCustomOverlay(cl_Command& command);

    bool IsMainMenuShown() const;
    /** Space on a visible HUD shows the markers, or the hint that they are not allowed. */
    void ShowHotSpots();
    void TypeOnMainMenu(const OIS::KeyEvent& event);

    float m_pointerX = 0.0f;
    float m_pointerY = 0.0f;
    float m_pointerDeltaX = 0.0f;
    float m_pointerDeltaY = 0.0f;
    cl_IngameMenu* m_ingameMenu = nullptr;
    cl_MainMenu* m_mainMenu = nullptr;
    std::map<int, Ogre::String> m_keyBindings;
    IGuiHost* m_host = nullptr;
    IMinigameInput* m_minigameInput = nullptr;
    bool m_initialised = false;
};
