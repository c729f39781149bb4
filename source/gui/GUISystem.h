#pragma once
/**
 * The user interface: the HUD, the main menu and the overlay types of the
 * game. The application creates it, initialises it in the set-up and hands
 * it every key and mouse event last; its answer is the input listener's
 * result (true: input processing goes on). This form routes nothing
 * further: the HUD and menu take no input yet.
 */
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

#include <OISKeyboard.h>
#include <OISMouse.h>

struct lua_State;
class cl_IngameMenu;
class cl_MainMenu;

class cl_GUISystem : public ISingleton<cl_GUISystem>
{
public:
    cl_GUISystem();
    ~cl_GUISystem() override;

    void Init(Ogre::SceneManager* sceneManager, Ogre::RenderWindow* window, lua_State* lua);

    virtual bool KeyPressed(const OIS::KeyEvent& event) { return true; }
    virtual bool KeyReleased(const OIS::KeyEvent& event) { return true; }
    virtual bool MouseMoved(const OIS::MouseEvent& event) { return true; }
    virtual bool MousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button) { return true; }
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

private:
    cl_IngameMenu* m_ingameMenu = nullptr;
    cl_MainMenu* m_mainMenu = nullptr;
    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::RenderWindow* m_window = nullptr;
    lua_State* m_lua = nullptr;
};
