/*
 * Lets Escape set m_done, which Start clears so that a second run does not end at once.
 */
#include "minigames/MGEasy.h"

void cl_MGEasy::OnKeyPressed(int key)
{
    if (key == KEY_ESCAPE)
        m_done = true;
}

void cl_MGEasy::Start(const Ogre::String& name)
{
    EnterFullscreen(name);
    m_done = false;
}
