#pragma once
/**
 * What the chapter-data loader needs of the chapter loading screen: set it
 * up, show it, hand it to the resource system and the asset pools as their
 * progress listener, and take it down. The user interface's chapter loading
 * screen implements it; the application creates it for the loader
 * (IChapterHost::CreateChapterLoadingScreen).
 */
#include <OgrePrerequisites.h>

class IDataLoadListener;
namespace Ogre
{
class ResourceGroupListener;
}

class IChapterLoadingScreen
{
public:
    virtual void SetProgress(float progress) = 0;
    /** The window to redraw at each step; null detaches the screen from it. */
    virtual void SetWindow(Ogre::RenderWindow* window) = 0;
    /** The share of the progress that the data steps (the asset pools) take. */
    virtual void SetDataShare(float share) = 0;
    virtual void SetScriptGroupCount(int count) = 0;
    virtual void SetLoadGroupCount(int count) = 0;
    virtual void SetDataPhaseCount(int count) = 0;
    /** Builds and shows the screen. */
    virtual void OnStart() = 0;
    /** Removes what OnStart built. */
    virtual void OnEnd() = 0;

    /** The screen as Ogre's resource-group listener (script parsing and loading steps). */
    virtual Ogre::ResourceGroupListener* GetResourceGroupListener() = 0;
    /** The screen as the listener of the data steps. */
    virtual IDataLoadListener* GetDataLoadListener() = 0;

protected:
    ~IChapterLoadingScreen() = default;
};
