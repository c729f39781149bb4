#pragma once
/**
 * A render engine started for tests and benchmarks: RenderSystem_GL and a
 * small hidden window (under Xvfb).
 */
#include "common/OgreWorkQueue.h"

#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>

#include <string>

/**
 * Gives the root RenderSystem_GL, no work-queue thread and a small hidden
 * window: the window, or null with the reason in the error.
 */
inline Ogre::RenderWindow* StartGlWindow(Ogre::Root& root, std::string& error, const char* windowName = "vrel-tests")
{
    try
    {
        root.loadPlugin("/usr/lib/x86_64-linux-gnu/OGRE/RenderSystem_GL");
        const Ogre::RenderSystemList& renderers = root.getAvailableRenderers();
        if (renderers.empty())
        {
            error = "no render system";
            return nullptr;
        }
        root.setRenderSystem(renderers.front());
        KeepOgreWorkOnMainThread(root);
        root.initialise(false);
        Ogre::NameValuePairList options;
        options["hidden"] = "true";
        return root.createRenderWindow(windowName, 64, 64, false, &options);
    }
    catch (const Ogre::Exception& e)
    {
        error = e.getFullDescription();
        return nullptr;
    }
}
