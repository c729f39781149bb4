// The measure for the game's start and exit: a bare Ogre program that opens
// the same window (RenderSystem_GL from the demo's plugins.cfg, full screen
// at 1280 x 1024), clears it to black every frame and ends at the first key
// pressed in it. Run in the demo's data folder by the start-and-exit benchmark.
#include "common/OgreWorkQueue.h"

#include <OgreCamera.h>
#include <OgreLogManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>
#include <Bites/OgreWindowEventUtilities.h>

#include <X11/Xlib.h>

int main()
{
    Ogre::LogManager logs;
    logs.createLog("vrel-bare-window.log", true, false, true);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    {
        Ogre::Root root("plugins.cfg", "", "");
        Ogre::RenderSystem* system = root.getRenderSystemByName("OpenGL Rendering Subsystem");
        if (!system)
            return 1;
        root.setRenderSystem(system);
        system->setConfigOption("Full Screen", "Yes");
        system->setConfigOption("Video Mode", "1280 x 1024");
        KeepOgreWorkOnMainThread(root);
        Ogre::RenderWindow* window = root.initialise(true, "bare window");
        Ogre::SceneManager* scene = root.createSceneManager();
        window->addViewport(scene->createCamera("bare"))->setBackgroundColour(Ogre::ColourValue(0.2f, 0.2f, 0.2f));
        unsigned long handle = 0;
        window->getCustomAttribute("WINDOW", &handle);
        // A second connection hears the window's keys beside Ogre's own.
        XSelectInput(display, handle, KeyPressMask);
        XFlush(display);
        for (bool quit = false; !quit;)
        {
            OgreBites::WindowEventUtilities::messagePump();
            root.renderOneFrame();
            while (XPending(display) > 0)
            {
                XEvent event;
                XNextEvent(display, &event);
                quit = quit || event.type == KeyPress;
            }
        }
    }
    XCloseDisplay(display);
    return 0;
}
