/*
 * Brings up Ogre and OIS for one window, runs Ogre's render loop and takes it all down again. Run
 * calls Setup, whose steps build on one another: root, render system and window, scene manager,
 * camera, viewport, input devices, resources, scene. CreateInput registers the object as frame
 * listener last; from then on frameStarted captures the devices, which calls the key and mouse
 * handlers, and frameEnded refreshes the statistics. The device pointers also serve as state:
 * DestroyInput sets them to null, and the methods that may run afterwards test them first.
 */
#include "app/BaseApplication.h"

#include "common/OgreWorkQueue.h"
#include "common/Logger.h"
#include "platform/Desktop.h"
#include "platform/WindowIcon.h"

#include <OgreCamera.h>
#include <OgreConfigFile.h>
#include <OgreLogManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <OISInputManager.h>

#include <algorithm>

template <> BaseApplication* Ogre::Singleton<BaseApplication>::msSingleton = nullptr;

const char* const BaseApplication::RENDER_SYSTEM = "OpenGL Rendering Subsystem";
const char* const BaseApplication::WINDOW_TITLE = "Marrowick: Die Stallrunde";

BaseApplication::BaseApplication() = default;

BaseApplication::~BaseApplication()
{
    // The window belongs to the root, so this has to happen before the root goes. It is null when
    // Configure failed before creating it.
    if (m_window)
        OgreBites::WindowEventUtilities::removeWindowEventListener(m_window, this);
    DestroyInput();
    if (m_root)
        m_root->removeFrameListener(this);
    // The overlay system's managers unregister from resource managers that the root owns, so it
    // must be deleted while the root is alive.
    delete m_overlaySystem;
    m_overlaySystem = nullptr;
    delete m_root;
    m_root = nullptr;
    // The root still logs while it shuts down, so a log manager held here has to outlive it.
    // Deleting null does nothing.
    delete m_logManager;
    m_logManager = nullptr;
}

bool BaseApplication::Run()
{
    if (!Setup())
        return false;
    // Blocks until a frame listener returns false, as frameStarted does once the window is closed.
    // DestroyScene then still finds the root and the scene manager alive.
    m_root->startRendering();
    DestroyScene();
    return true;
}

bool BaseApplication::Setup()
{
    CreateRoot();
    KeepOgreWorkOnMainThread(*m_root);
    // The log manager singleton is certain to exist only once there is a root, which creates one
    // if none was made before.
    Ogre::LogManager::getSingleton().logMessage("Setup Resources:");
    SetupResources();
    Ogre::LogManager::getSingleton().logMessage("Configure:");
    if (!Configure())
        return false;
    Ogre::LogManager::getSingleton().logMessage("Init Ogre:");
    ChooseSceneManager();
    CreateCamera();
    CreateViewports();
    // Applies to textures loaded from here on, so it has to precede LoadResources. The texture
    // manager itself exists only since Configure initialised the render system.
    Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(5);
    InitSystems();
    CreateInput();
    Ogre::LogManager::getSingleton().logMessage("Load Resources:");
    LoadResources();
    CreateScene();
    return true;
}

void BaseApplication::CreateRoot()
{
    m_root = new Ogre::Root();
    // Needs the root's managers, and must exist before the resource groups are initialised, or
    // overlay scripts would find no loader.
    m_overlaySystem = new Ogre::OverlaySystem();
}

bool BaseApplication::Configure()
{
    Ogre::RenderSystem* renderSystem = m_root->getRenderSystemByName(RENDER_SYSTEM);
    if (!renderSystem)
    {
        Ogre::LogManager::getSingleton().logMessage(
            Ogre::String("Render system not found: ") + RENDER_SYSTEM, Ogre::LML_CRITICAL);
        return false;
    }
    m_root->setRenderSystem(renderSystem);
    // True only if a saved configuration was read and it names this same render system; a
    // configuration for another one does not count.
    const bool restored = m_root->restoreConfig() && m_root->getRenderSystem() == renderSystem;
    // Repeated because restoreConfig may have selected a different render system.
    m_root->setRenderSystem(renderSystem);

    const Ogre::ConfigOptionMap& options = renderSystem->getConfigOptions();
    auto videoMode = options.find("Video Mode");
    // Copied, since setConfigOption below writes to the same options. Without a "Video Mode"
    // option both copies are empty, so no mode counts as offered.
    const Ogre::String remembered = videoMode != options.end() ? videoMode->second.currentValue : "";
    const Ogre::StringVector possible =
        videoMode != options.end() ? videoMode->second.possibleValues : Ogre::StringVector();
    auto offered = [&possible](const Ogre::String& mode) {
        return std::find(possible.begin(), possible.end(), mode) != possible.end();
    };

    // The GL render system names its modes "W x H", without the colour depth.
    const Platform::st_DesktopSize desktop = Platform::GetDesktopSize();
    // A desktop of 1920 by 1080 gives "1920 x 1080"; the text must match an offered mode exactly,
    // spaces included.
    const Ogre::String desktopMode =
        Ogre::StringConverter::toString(desktop.m_width) + " x " + Ogre::StringConverter::toString(desktop.m_height);

    renderSystem->setConfigOption("Full Screen", "Yes");
    // A remembered mode stays as long as it is still offered. Otherwise the desktop's mode is
    // taken if offered, and "800 x 600" if not.
    if (!restored || !offered(remembered))
        renderSystem->setConfigOption("Video Mode", offered(desktopMode) ? desktopMode : "800 x 600");
    m_root->saveConfig();

    // Creates the window from the options as they stand now, so they must all be set before this
    // call.
    m_window = m_root->initialise(true, WINDOW_TITLE);
    m_debugText = WINDOW_TITLE;
    SetWindowIcon();
    return true;
}

void BaseApplication::SetWindowIcon()
{
    const std::string file = GetIconFile();
    if (file.empty())
        return;
    // Ogre writes the handle through an untyped pointer, so the variable must have the width of an
    // X window id, an unsigned long.
    unsigned long window = 0;
    m_window->getCustomAttribute("WINDOW", &window);
    std::vector<Platform::st_IconImage> icon;
    // Filled by whichever of the two calls below fails; the second runs only if the first
    // succeeded.
    std::string error;
    // Without its icon the window still works: the window manager shows its own.
    if (!Platform::ReadIconFile(file, icon, error) || !Platform::SetWindowIcon(window, icon, error))
        LOG_W("The window has no icon (%s).", error.c_str());
}

void BaseApplication::ChooseSceneManager()
{
    m_sceneManager = m_root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_game");
    m_sceneManager->addRenderQueueListener(m_overlaySystem);
}

void BaseApplication::CreateCamera()
{
    m_camera = m_sceneManager->createCamera("PlayerCam");
    m_camera->setNearClipDistance(5);
}

void BaseApplication::CreateViewports()
{
    Ogre::Viewport* viewport = m_window->addViewport(m_camera);
    viewport->setBackgroundColour(Ogre::ColourValue(0, 0, 0));
    // The casts avoid an integer division: 1920 by 1080 gives about 1.78 instead of 1.
    m_camera->setAspectRatio(Ogre::Real(viewport->getActualWidth()) / Ogre::Real(viewport->getActualHeight()));
}

void BaseApplication::CreateInput()
{
    Ogre::LogManager::getSingleton().logMessage("*** Initializing OIS ***");
    size_t windowHandle = 0;
    m_window->getCustomAttribute("WINDOW", &windowHandle);
    OIS::ParamList parameters;
    // OIS takes its parameters as text, so the handle is passed as a decimal number.
    parameters.insert(std::make_pair("WINDOW", Ogre::StringConverter::toString(windowHandle)));
    // The game draws or hides the pointer itself and must not lock the player's keyboard
    // or pointer to its window.
    parameters.insert(std::make_pair("x11_mouse_grab", "false"));
    parameters.insert(std::make_pair("x11_mouse_hide", "false"));
    parameters.insert(std::make_pair("x11_keyboard_grab", "false"));
    m_inputManager = OIS::InputManager::createInputSystem(parameters);

    m_keyboard = static_cast<OIS::Keyboard*>(m_inputManager->createInputObject(OIS::OISKeyboard, m_bufferedKeys));
    // OIS's X keyboard hears the window's keys only from its first capture on: captured once now,
    // before it has a listener, it keeps the keys pressed while the game loads (a quit among them)
    // for the first frame to read.
    m_keyboard->capture();
    m_mouse = static_cast<OIS::Mouse*>(m_inputManager->createInputObject(OIS::OISMouse, m_bufferedMouse));
    m_mouse->setEventCallback(this);
    // A new mouse device starts with a fresh track, so no place from an earlier device carries
    // over.
    m_pointerTrack = cl_PointerTrack();
    m_keyboard->setEventCallback(this);

    // Called by hand because no resize event has come yet; until the size is set, OIS confines the
    // pointer to its small default area.
    windowResized(m_window);
    OgreBites::WindowEventUtilities::addWindowEventListener(m_window, this);
    if (m_debugOverlay)
        m_debugOverlay->hide();
    // Comes last, so that no frame callback runs before the devices are ready.
    m_root->addFrameListener(this);
}

void BaseApplication::LoadResources()
{
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
}

void BaseApplication::UpdateStats()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!overlays || !m_window)
        return;
    // The check comes first because getOverlayElement throws for an unknown name. The result
    // drives the && chain below.
    auto setCaption = [overlays](const char* name, const Ogre::String& caption) {
        if (!overlays->hasOverlayElement(name))
            return false;
        overlays->getOverlayElement(name)->setCaption(caption);
        return true;
    };
    const Ogre::RenderTarget::FrameStats& stats = m_window->getStatistics();
    using Ogre::StringConverter;
    // In this order; the first element that is missing ends the update.
    setCaption("Core/AverageFps", "Average FPS: " + StringConverter::toString(stats.avgFPS)) &&
        setCaption("Core/CurrFps", "Current FPS: " + StringConverter::toString(stats.lastFPS)) &&
        setCaption("Core/BestFps", "Best FPS: " + StringConverter::toString(stats.bestFPS) + " " +
                                       StringConverter::toString(stats.bestFrameTime) + " ms") &&
        setCaption("Core/WorstFps", "Worst FPS: " + StringConverter::toString(stats.worstFPS) + " " +
                                        StringConverter::toString(stats.worstFrameTime) + " ms") &&
        setCaption("Core/NumTris", "Triangle Count: " + StringConverter::toString(stats.triangleCount)) &&
        setCaption("Core/DebugText", m_debugText);
}

bool BaseApplication::frameStarted(const Ogre::FrameEvent& event)
{
    // Tested before the capture; returning false here is what ends startRendering, and with it
    // Run.
    if (!m_window || m_window->isClosed())
        return false;
    CaptureInput();
    return true;
}

void BaseApplication::CaptureInput()
{
    if (m_keyboard)
        m_keyboard->capture();
    if (!m_mouse)
        return;
    m_mouse->capture();
    const OIS::MouseState& state = m_mouse->getMouseState();
    // After the capture, rel holds its whole motion. OIS sums it up event by event: steps of 3 and
    // then 4 show the handlers 3 and 7, and 7 is passed on here.
    m_pointerTrack.EndCapture(state.X.rel, state.Y.rel);
}

void BaseApplication::PlaceAtEvent(const OIS::MouseEvent& event) const
{
    if (!m_mouse || event.device != m_mouse)
        return;
    // The handlers and the user interface read the place from the event's state, which is the
    // device's own: OIS adds each event's motion to whatever it holds.
    auto& state = const_cast<OIS::MouseState&>(event.state);
    state.X.abs = m_pointerTrack.EventX(state.X.rel);
    state.Y.abs = m_pointerTrack.EventY(state.Y.rel);
}

bool BaseApplication::frameEnded(const Ogre::FrameEvent& event)
{
    UpdateStats();
    return true;
}

void BaseApplication::windowResized(Ogre::RenderWindow* window)
{
    if (!m_mouse || !window)
        return;
    // OIS declares width and height mutable, so they can be set through the const state. They
    // bound the device's own absolute position.
    const OIS::MouseState& state = m_mouse->getMouseState();
    state.width = static_cast<int>(window->getWidth());
    state.height = static_cast<int>(window->getHeight());
}

void BaseApplication::windowClosed(Ogre::RenderWindow* window)
{
    // The devices are tied to this window's handle, so they go with it. The destructor's later
    // call to DestroyInput then finds nothing to do.
    if (window == m_window)
        DestroyInput();
}

void BaseApplication::DestroyInput()
{
    if (!m_inputManager)
        return;
    // The devices must go before the input system that created them.
    if (m_mouse)
        m_inputManager->destroyInputObject(m_mouse);
    if (m_keyboard)
        m_inputManager->destroyInputObject(m_keyboard);
    OIS::InputManager::destroyInputSystem(m_inputManager);
    m_inputManager = nullptr;
    m_mouse = nullptr;
    m_keyboard = nullptr;
}
