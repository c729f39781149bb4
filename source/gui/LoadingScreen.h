#pragma once
/**
 * What the loading screens share: they listen to Ogre's resource-group events
 * and to the data steps of a chapter load, turn each finished step into one
 * progress fraction, and redraw the render window at once after every event,
 * since the main loop does not run while loading. A step's start changes what
 * is shown only on a screen that shows the status text: elsewhere its redraw
 * renders without swapping the buffers (the swap is what a redraw costs under
 * software GL), and the window keeps the picture of the last finished step.
 * The window is redrawn at most once a display frame (1/60 s, by a steady
 * clock), and where a redraw is slow, so seldom that the redraws take at most
 * a tenth of the time: a step that ends sooner after the last redraw only updates what the
 * screen shows, since more redraws would show the player nothing and each
 * costs a buffer swap. The first redraw always happens, and so do those of a
 * full bar; OnEnd first draws the last step if its redraw was left out, so the
 * window keeps the exact end of the load.
 * The set-up shows the game loading screen while all resources load; chapter
 * loads show theirs.
 *
 * The creator sets the window, the progress (0), the shares and counts, calls
 * OnStart and redraws, registers the screen as Ogre's resource-group listener,
 * runs the loading, then calls OnEnd, clears the window, removes the listener
 * and deletes the screen.
 */
#include "common/IDataLoadListener.h"

#include <OgrePrerequisites.h>
#include <OgreResourceGroupManager.h>

#include <functional>

class cl_LoadingScreen : public Ogre::ResourceGroupListener, public IDataLoadListener
{
public:
    cl_LoadingScreen() = default;
    ~cl_LoadingScreen() override = default;

    /** Scripting of a group of n scripts started: each of its n + 1 steps adds the group's script share / (n + 1). */
    void resourceGroupScriptingStarted(const Ogre::String& groupName, size_t scriptCount) override;
    void scriptParseStarted(const Ogre::String& scriptName, bool& skipThisScript) override;
    void scriptParseEnded(const Ogre::String& scriptName, bool skipped) override;
    void resourceGroupScriptingEnded(const Ogre::String& groupName) override;
    /** Loading of a group of n resources started: each of its n + 1 steps adds its load share / (n + 1). */
    void resourceGroupLoadStarted(const Ogre::String& groupName, size_t resourceCount) override;
    void resourceLoadStarted(const Ogre::ResourcePtr& resource) override;
    void resourceLoadEnded() override;
    void worldGeometryStageStarted(const Ogre::String& description) override;
    void worldGeometryStageEnded() override;
    void resourceGroupLoadEnded(const Ogre::String& groupName) override;

    virtual void OnStart() {}
    /** Shows the progress; called after every finished step, before the window is redrawn. */
    virtual void UpdateProgress() {}
    /** Shows the status text; called when a step starts, before the window is redrawn. */
    virtual void UpdateText() {}
    virtual void OnEnd() {}

    /**
     * A data load of count steps follows; each step adds the data share / count / the
     * expected data loads. A screen that expects none logs it and counts one; a count of
     * 0 or less adds nothing. No redraw.
     */
    void OnDataLoadStarted(int count) override;
    void OnDataLoadStep() override;
    void OnDataLoadFinished() override {}

    /** The window redrawn after every event; null redraws nothing. */
    void SetWindow(Ogre::RenderWindow* window) { m_window = window; }
    /** The least time between two redraws of the window, in seconds: one display frame. */
    static constexpr double kRedrawInterval = 1.0 / 60.0;
    /** The most of the loading time that the redraws take: a slow redraw makes the next one wait longer. */
    static constexpr double kRedrawShare = 0.1;
    /** The clock the redraws are spaced by, in seconds; a steady clock unless set. */
    void SetRedrawClock(std::function<double()> clock) { m_clock = std::move(clock); }
    Ogre::RenderWindow* GetWindow() const { return m_window; }
    void SetProgress(float progress) { m_progress = progress; }
    /** The fraction done as counted: more groups than expected take it past 1. */
    float GetProgress() const { return m_progress; }
    /** The progress as the screen shows it: clamped to 0 to 1. */
    float GetShownProgress() const;
    const Ogre::String& GetStatusText() const { return m_statusText; }
    /** The share of the non-data part that script parsing takes (0.7); loading takes the rest. */
    void SetScriptShare(float share) { m_scriptShare = share; }
    /** The share of the whole that the data loads take. */
    void SetDataShare(float share) { m_dataShare = share; }
    void SetScriptGroupCount(int count) { m_scriptGroupCount = count; }
    void SetResourceGroupCount(int count) { m_resourceGroupCount = count; }
    /** How many data loads (calls of OnDataLoadStarted) are expected. */
    void SetDataLoadCount(int count) { m_dataLoadCount = count; }

protected:
    /**
     * The render window's update, with the buffer swap unless told otherwise; left out when the
     * last one was less than a display frame before the step.
     */
    void Redraw(bool swap = true);
    /**
     * Whether the step being handled redraws the window (always true without a window): what
     * only the window shows may be drawn then alone, and at the end if left out.
     */
    bool RedrawDue() const { return m_redrawDue; }
    /** Redraws (with the swap) if the last step's redraw was left out; the subclasses' OnEnd calls it first. */
    void RedrawLeftOutStep();
    /** Called just before the window is updated. */
    virtual void BeforeRedraw() {}
    /** True for a screen that shows the status text: a step's start is then swapped onto the window too. */
    virtual bool ShowsStatusText() const { return false; }

private:
    void StepStarted(const Ogre::String& text);
    void StepEnded();
    /** Reads the clock once for the step: its redraw is due a display frame after the last (or later, see kRedrawShare). */
    void DecideRedraw();
    double Now() const;
    /** The window's update itself, after BeforeRedraw; the swaps left out are then shown. */
    void UpdateWindow(bool swap);

    Ogre::RenderWindow* m_window = nullptr;
    std::function<double()> m_clock;
    bool m_drawn = false;
    bool m_redrawDue = true;
    double m_now = 0.0;
    /** When the last redraw ended, and how long after it the next one is due. */
    double m_lastRedraw = 0.0;
    double m_redrawGap = kRedrawInterval;
    /** A swap was left out since the last redraw. */
    bool m_swapLeftOut = false;
    float m_step = 0.0f;
    float m_progress = 0.0f;
    Ogre::String m_statusText;
    float m_scriptShare = 0.7f;
    float m_dataShare = 0.0f;
    int m_scriptGroupCount = 0;
    int m_resourceGroupCount = 0;
    int m_dataLoadCount = 0;
};
