#pragma once
/**
 * The render-engine frame of the program: it owns the Ogre root, the render
 * window, the game scene manager with its camera and the OIS devices, and
 * sets them up in a fixed sequence of steps that the application overrides
 * where it needs its own. Other subsystems reach the application through
 * this class's singleton.
 */
#include <OgreFrameListener.h>
#include <OgrePrerequisites.h>
#include <OgreSingleton.h>

#include "app/PointerTrack.h"

#include <Bites/OgreWindowEventUtilities.h>

#include <OISKeyboard.h>
#include <OISMouse.h>

#include <string>

namespace OIS
{
class InputManager;
}
namespace Ogre
{
class Overlay;
class OverlaySystem;
}

class BaseApplication : public Ogre::FrameListener,
                        public OgreBites::WindowEventListener,
                        public OIS::KeyListener,
                        public OIS::MouseListener,
                        public Ogre::Singleton<BaseApplication>
{
public:
    BaseApplication();
    ~BaseApplication() override;

    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;

    /** Sets up and runs until the window closes; false when the set-up failed. */
    virtual bool Run();
    /** The set-up steps in their order; false when the render system cannot be configured. */
    virtual bool Setup();
    virtual bool Configure();
    virtual void ChooseSceneManager();
    virtual void CreateRoot();
    virtual void CreateCamera();
    virtual void CreateInput();
    virtual void CreateScene() {}
    virtual void DestroyScene() {}
    virtual void CreateViewports();
    virtual void InitSystems() {}
    virtual void SetupResources() {}
    virtual void LoadResources();
    virtual void UpdateStats();
    /** The program's icon file for the window (platform/WindowIcon.h); "" for none. */
    virtual std::string GetIconFile() const { return ""; }

    void windowResized(Ogre::RenderWindow* window) override;
    void windowClosed(Ogre::RenderWindow* window) override;

    Ogre::Root* GetRoot() const { return m_root; }
    Ogre::RenderWindow* GetWindow() const { return m_window; }
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }
    Ogre::Camera* GetCamera() const { return m_camera; }
    Ogre::OverlaySystem* GetOverlaySystem() const { return m_overlaySystem; }
    OIS::Keyboard* GetKeyboard() const { return m_keyboard; }
    OIS::Mouse* GetMouse() const { return m_mouse; }

    /** The render system the program draws with. */
    static const char* const RENDER_SYSTEM;
    static const char* const WINDOW_TITLE;

protected:
    /** Captures the keyboard and then the mouse, whose listeners are called meanwhile. */
    void CaptureInput();
    /**
     * Gives an event of the application's own mouse the pointer's place at
     * that event (cl_PointerTrack), past the window's edges too; the handlers
     * read it from the event's state. Events of other devices keep theirs.
     */
    void PlaceAtEvent(const OIS::MouseEvent& event) const;
    /** Destroys the OIS devices and the input system. */
    void DestroyInput();
    /** Gives the window the icon of GetIconFile; a warning when it cannot be read or set. */
    void SetWindowIcon();

    Ogre::Root* m_root = nullptr;
    Ogre::Camera* m_camera = nullptr;
    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::RenderWindow* m_window = nullptr;
    Ogre::Overlay* m_debugOverlay = nullptr;
    Ogre::String m_debugText;
    OIS::InputManager* m_inputManager = nullptr;
    OIS::Mouse* m_mouse = nullptr;
    OIS::Keyboard* m_keyboard = nullptr;
    /** The pointer's place at the mouse's events, which the device's own absolute place is not. */
    cl_PointerTrack m_pointerTrack;
    bool m_bufferedKeys = true;
    bool m_bufferedMouse = true;
    /** Created before the root so that the root writes into the program's own log file. */
    Ogre::LogManager* m_logManager = nullptr;
    /** Draws the overlays of every scene manager it is added to. */
    Ogre::OverlaySystem* m_overlaySystem = nullptr;
};
