#pragma once
/**
 * A loading screen: turns the script parsing and resource loading of Ogre's
 * resource groups, and the data steps of a chapter load, into one progress
 * value and redraws the render window at each step. The set-up shows the
 * game loading screen while all resources load; chapter loads show theirs.
 */
#include "common/IDataLoadListener.h"

#include <OgrePrerequisites.h>
#include <OgreResourceGroupManager.h>

namespace Ogre
{
class Overlay;
class OverlayElement;
}

class cl_LoadingScreen : public Ogre::ResourceGroupListener, public IDataLoadListener
{
public:
    cl_LoadingScreen();
    ~cl_LoadingScreen() override;

    /** Builds and shows the screen. */
    virtual void OnStart();
    /** Removes what OnStart built; the owner deletes the screen afterwards. */
    virtual void OnEnd();

    void SetWindow(Ogre::RenderWindow* window) { m_window = window; }
    Ogre::RenderWindow* GetWindow() const { return m_window; }
    void SetProgress(float progress) { m_progress = progress; }
    float GetProgress() const { return m_progress; }
    void SetFractionDone(float fraction) { m_fractionDone = fraction; }
    void SetScriptGroupCount(int count) { m_scriptGroups = count; }
    void SetLoadGroupCount(int count) { m_loadGroups = count; }
    /** How many data phases (each announced by OnDataLoadStarted) the load has. */
    void SetDataStepCount(int count) { m_dataSteps = count; }
    /** The share of the resource part that script parsing takes; loading takes the rest. */
    void SetScriptShare(float share) { m_scriptShare = share; }
    /** The share of the whole progress that the data phases take. */
    void SetDataShare(float share) { m_dataShare = share; }

    void resourceGroupScriptingStarted(const Ogre::String& groupName, size_t scriptCount) override;
    void scriptParseStarted(const Ogre::String& scriptName, bool& skipThisScript) override {}
    void scriptParseEnded(const Ogre::String& scriptName, bool skipped) override;
    void resourceGroupScriptingEnded(const Ogre::String& groupName) override {}
    void resourceGroupLoadStarted(const Ogre::String& groupName, size_t resourceCount) override;
    void resourceLoadStarted(const Ogre::ResourcePtr& resource) override {}
    void resourceLoadEnded() override;
    void resourceGroupLoadEnded(const Ogre::String& groupName) override {}

    void OnDataLoadStarted(int count) override;
    void OnDataLoadStep() override;
    void OnDataLoadFinished() override {}

protected:
    /** Draws the progress and renders one frame of the window. */
    virtual void Redraw();

    Ogre::RenderWindow* m_window = nullptr;
    Ogre::Overlay* m_overlay = nullptr;
    Ogre::OverlayElement* m_bar = nullptr;
    float m_progress = 0.0f;
    float m_fractionDone = 0.0f;
    float m_scriptShare = 0.7f;
    float m_dataShare = 0.0f;
    float m_scriptStep = 0.0f;
    float m_loadStep = 0.0f;
    float m_dataStep = 0.0f;
    int m_scriptGroups = 0;
    int m_loadGroups = 0;
    int m_dataSteps = 0;
    Ogre::String m_text;
};
