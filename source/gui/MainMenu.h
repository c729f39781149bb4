#pragma once
/**
 * The main menu. The set-up gives it the menu scene manager "sm_menu"; the
 * application states show and hide it and read whether it is shown. This
 * form shows the title overlay "Vrel/MainMenu" of the interface data in
 * place of the menu's pages, which come with the user interface.
 */
#include <OgrePrerequisites.h>

class cl_MainMenu
{
public:
    cl_MainMenu() = default;
    virtual ~cl_MainMenu() = default;

    virtual void Init(Ogre::SceneManager* menuSceneManager);
    /** page "" is the start page, "MainPage" the page shown while a scene is loaded. */
    virtual void Show(const Ogre::String& page);
    virtual void Hide();
    /** The tick of the GUI system on channel "gui". */
    virtual void Update(float dt) {}
    /** Pointer input while the menu is shown: x and y as fractions of the window, the wheel's motion. */
    virtual void MouseMoved(float x, float y, float wheel) {}
    /** button is the OIS mouse button id. */
    virtual void MouseReleased(int button) {}
    /** Key input while the menu is shown: the OIS key code, then the text it types (UTF-8). */
    virtual void KeyPressed(int keyCode) {}
    virtual void TypeText(const Ogre::String& text) {}
    /** Gives up the menu's camera; the GUI system calls it before deleting the menu. */
    virtual void DestroyCamera() {}

    bool IsShown() const { return m_shown; }
    /** Shown with its title overlay, whose opaque screen hides every pixel of the window. */
    bool CoversWindow() const;
    const Ogre::String& GetPage() const { return m_page; }
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }

private:
    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::String m_page;
    bool m_shown = false;
};
