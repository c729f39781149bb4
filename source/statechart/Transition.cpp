/*
 * Stores a transition's event pattern along with its lower-case form, and manages the content
 * object it owns.
 */
#include "statechart/Transition.h"

#include "statechart/IAction.h"
#include "statechart/StateChartInterpreter.h"

Transition::~Transition()
{
    delete m_action;
}

void Transition::SetEvent(const Ogre::String& event)
{
    m_event = event;
    m_lowerEvent = StateChartInterpreter::ToLowerEventName(event);
}

void Transition::SetAction(IAction* action)
{
    // Setting the same action again must not delete the object being kept.
    if (action != m_action)
        delete m_action;
    m_action = action;
}
