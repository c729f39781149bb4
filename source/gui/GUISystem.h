#pragma once
/**
 * The user interface: the HUD, the main menu and the overlay types of the
 * game. The application creates it, initialises it in the set-up and hands
 * it every key and mouse event last; its answer is the input listener's
 * result (true: input processing goes on). This form keeps the pointer's
 * place and passes moves and presses to the running minigame while the
 * main menu is hidden; the HUD and menu take no input yet.
 */
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

#include <OISKeyboard.h>
#include <OISMouse.h>

struct lua_State;
class cl_IngameMenu;
class cl_MainMenu;
class IMinigameInput;

class cl_GUISystem : public ISingleton<cl_GUISystem>
{
public:
    cl_GUISystem();
    ~cl_GUISystem() override;

    void Init(Ogre::SceneManager* sceneManager, Ogre::RenderWindow* window, lua_State* lua);

    virtual bool KeyPressed(const OIS::KeyEvent& event) { return true; }
    virtual bool KeyReleased(const OIS::KeyEvent& event) { return true; }
    /** Keeps the pointer's place and motion (window fractions); the running minigame gets it while the menu is hidden. */
    virtual bool MouseMoved(const OIS::MouseEvent& event);
    /** The running minigame gets the press only while the main menu is hidden, as with releases. */
    virtual bool MousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button);
    virtual bool MouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button) { return true; }

    cl_IngameMenu* GetIngameMenu() const { return m_ingameMenu; }
    /** The HUD of the running interface; null while there is none. */
    static cl_IngameMenu* FindIngameMenu()
    {
        cl_GUISystem* gui = GetSingletonPtr();
        return gui ? gui->GetIngameMenu() : nullptr;
    }
    cl_MainMenu* GetMainMenu() const { return m_mainMenu; }
    Ogre::RenderWindow* GetWindow() const { return m_window; }

    /** The way to the running minigame; the minigame manager sets itself while it exists. */
    void SetMinigameInput(IMinigameInput* input) { m_minigameInput = input; }
    IMinigameInput* GetMinigameInput() const { return m_minigameInput; }
    float GetPointerX() const { return m_pointerX; }
    float GetPointerY() const { return m_pointerY; }
    float GetPointerDeltaX() const { return m_pointerDeltaX; }
    float GetPointerDeltaY() const { return m_pointerDeltaY; }

private:
    bool IsMainMenuShown() const;

    float m_pointerX = 0.0f;
    float m_pointerY = 0.0f;
    float m_pointerDeltaX = 0.0f;
    float m_pointerDeltaY = 0.0f;
    IMinigameInput* m_minigameInput = nullptr;
    cl_IngameMenu* m_ingameMenu = nullptr;
    cl_MainMenu* m_mainMenu = nullptr;
    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::RenderWindow* m_window = nullptr;
    lua_State* m_lua = nullptr;
};
