/*
 * Passes the user interface's requests on to the application. The cursor pair moves between the
 * application's current and saved places, so parking and restoring belong together and each is
 * harmless to repeat.
 */
#include "app/GuiHost.h"

#include "app/VrelApp.h"

void cl_GuiHost::GetCursor(const Ogre::String& name)
{
    if (m_app)
        m_app->GetCursor(name);
}

void cl_GuiHost::SetSmallCursor(bool small)
{
    if (m_app)
        m_app->SetSmallCursor(small);
}

// A second call finds no current pair and returns, so the saved pair is not overwritten with null.
void cl_GuiHost::ParkCursor()
{
    if (!m_app || !m_app->GetCurrentCursorPair())
        return;
    m_app->SetSavedCursorPair(m_app->GetCurrentCursorPair());
    m_app->SetCurrentCursorPair(nullptr);
}

// Saved becomes current again; with nothing parked, the current pair stays as it is.
void cl_GuiHost::RestoreCursor()
{
    if (!m_app || !m_app->GetSavedCursorPair())
        return;
    m_app->SetCurrentCursorPair(m_app->GetSavedCursorPair());
    m_app->SetSavedCursorPair(nullptr);
}

void cl_GuiHost::SetAppState(int state)
{
    if (m_app)
        m_app->SetAppState(state);
}

int cl_GuiHost::GetAppState() const
{
    return m_app ? m_app->GetAppState() : VrelApp::STATE_NONE;
}

void cl_GuiHost::RequestQuit()
{
    if (m_app)
        m_app->RequestQuit();
}

void cl_GuiHost::SetCamera(Ogre::Camera* camera)
{
    if (m_app)
        m_app->SetCamera(camera);
}

Ogre::Camera* cl_GuiHost::GetPreviousCamera() const
{
    return m_app ? m_app->GetPreviousCamera() : nullptr;
}

void cl_GuiHost::ClearPreviousCamera()
{
    if (m_app)
        m_app->SetPreviousCamera(nullptr);
}
