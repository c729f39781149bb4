#include "gui/LoadingScreen.h"

#include "common/Logger.h"

#include <OgreRenderWindow.h>
#include <OgreResource.h>

#include <algorithm>
#include <chrono>

namespace
{
/** share / (n + 1) / groups; nothing when no group is expected, so the step stays finite. */
float GroupStep(float share, size_t count, int groups)
{
    if (groups <= 0)
        return 0.0f;
    return share / float(count + 1) / float(groups);
}
} // namespace

float cl_LoadingScreen::GetShownProgress() const
{
    return std::min(1.0f, std::max(0.0f, m_progress));
}

void cl_LoadingScreen::resourceGroupScriptingStarted(const Ogre::String&, size_t scriptCount)
{
    m_step = GroupStep((1.0f - m_dataShare) * m_scriptShare, scriptCount, m_scriptGroupCount);
    StepStarted("Parsing scripts...");
}

void cl_LoadingScreen::scriptParseStarted(const Ogre::String& scriptName, bool&)
{
    StepStarted(scriptName);
}

void cl_LoadingScreen::scriptParseEnded(const Ogre::String&, bool)
{
    StepEnded();
}

void cl_LoadingScreen::resourceGroupScriptingEnded(const Ogre::String&)
{
    StepEnded();
}

void cl_LoadingScreen::resourceGroupLoadStarted(const Ogre::String&, size_t resourceCount)
{
    m_step = GroupStep((1.0f - m_dataShare) * (1.0f - m_scriptShare), resourceCount, m_resourceGroupCount);
    StepStarted("Loading resources...");
}

void cl_LoadingScreen::resourceLoadStarted(const Ogre::ResourcePtr& resource)
{
    StepStarted(resource ? resource->getName() : Ogre::String());
}

void cl_LoadingScreen::resourceLoadEnded()
{
    StepEnded();
}

void cl_LoadingScreen::worldGeometryStageStarted(const Ogre::String& description)
{
    StepStarted(description);
}

void cl_LoadingScreen::worldGeometryStageEnded()
{
    StepEnded();
}

void cl_LoadingScreen::resourceGroupLoadEnded(const Ogre::String&)
{
    StepEnded();
}

void cl_LoadingScreen::OnDataLoadStarted(int count)
{
    if (m_dataLoadCount == 0)
    {
        LOG_E("Not prepared to load additional data!");
        m_dataLoadCount = 1;
    }
    // No steps, or a count that would divide by zero or turn the progress backwards, add nothing.
    m_step = count > 0 && m_dataLoadCount > 0 ? m_dataShare / float(count) / float(m_dataLoadCount) : 0.0f;
}

void cl_LoadingScreen::OnDataLoadStep()
{
    StepEnded();
}

void cl_LoadingScreen::StepStarted(const Ogre::String& text)
{
    m_statusText = text;
    DecideRedraw();
    UpdateText();
    Redraw(ShowsStatusText());
}

void cl_LoadingScreen::StepEnded()
{
    m_progress += m_step;
    DecideRedraw();
    UpdateProgress();
    Redraw();
}

void cl_LoadingScreen::DecideRedraw()
{
    if (!m_window)
    {
        m_redrawDue = true;
        return;
    }
    m_now = Now();
    // The step that fills the bar is drawn at once: it stays on the window until the load ends.
    const float full = 1.0f - 1e-4f;
    m_redrawDue = !m_drawn || m_now - m_lastRedraw >= m_redrawGap || m_progress >= full;
}

double cl_LoadingScreen::Now() const
{
    return m_clock ? m_clock()
                   : std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void cl_LoadingScreen::Redraw(bool swap)
{
    if (!m_window)
        return;
    if (!m_redrawDue)
    {
        m_swapLeftOut = m_swapLeftOut || swap;
        return;
    }
    // A finished step whose swap was left out is shown by this redraw.
    UpdateWindow(swap || m_swapLeftOut);
    // On a slow machine a redraw may take longer than a display frame: the next one then waits
    // until the redraws have taken no more than their share of the loading time.
    const double end = Now();
    const double took = std::max(0.0, end - m_now);
    m_lastRedraw = end;
    m_redrawGap = std::max(kRedrawInterval, took * (1.0 - kRedrawShare) / kRedrawShare);
}

void cl_LoadingScreen::RedrawLeftOutStep()
{
    if (m_window && m_swapLeftOut)
        UpdateWindow(true);
}

void cl_LoadingScreen::UpdateWindow(bool swap)
{
    BeforeRedraw();
    m_window->update(swap);
    m_drawn = true;
    m_swapLeftOut = false;
}
