/*
 * Keeps a chart's states under a root it creates and deletes.
 */
#include "statechart/StateChartTemplate.h"

#include "statechart/BasicState.h"

StateChartTemplate::StateChartTemplate(const Ogre::String& name)
    : m_root(new BasicState(Ogre::String(), STATE_KIND_STATE)), m_name(name)
{
}

StateChartTemplate::~StateChartTemplate()
{
    delete m_root;
}

void StateChartTemplate::AddTopLevelState(BasicState* state)
{
    m_root->m_children.push_back(state);
    // Walks up the parents thus end below the root.
    state->m_parent = nullptr;
}
