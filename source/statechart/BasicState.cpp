/*
 * Builds and searches the tree of states that makes up a chart. Each state owns its children,
 * transitions and actions, so deleting the root frees the whole tree, and a child must be added to
 * one parent only.
 */
#include "statechart/BasicState.h"

#include "statechart/IAction.h"
#include "statechart/Transition.h"

#include <algorithm>

BasicState::~BasicState()
{
    for (Transition* transition : m_transitions)
        delete transition;
    for (BasicState* child : m_children)
        delete child;
    delete m_onEntry;
    delete m_onExit;
}

void BasicState::AddChild(BasicState* child)
{
    m_children.push_back(child);
    child->m_parent = this;
}

void BasicState::AddTransition(Transition* transition)
{
    m_transitions.push_back(transition);
}

void BasicState::SetOnEntry(IAction* action)
{
    // Setting the same action again must not delete it; null removes the present one.
    if (action != m_onEntry)
        delete m_onEntry;
    m_onEntry = action;
}

void BasicState::SetOnExit(IAction* action)
{
    if (action != m_onExit)
        delete m_onExit;
    m_onExit = action;
}

BasicState* BasicState::FindById(const Ogre::String& id)
{
    if (m_id == id)
        return this;
    for (BasicState* child : m_children)
    {
        if (BasicState* found = child->FindById(id))
            return found;
    }
    return nullptr;
}

bool BasicState::IsDescendant(const BasicState* state) const
{
    if (!state)
        return false;
    const BasicState* above = state;
    // Climbs from the state towards the top. For a root holding A, which holds B, asking the root
    // about B stops at A, whose parent is null, and the search below finds A among the root's
    // children. A state is not its own descendant.
    for (; above->m_parent; above = above->m_parent)
    {
        if (above->m_parent == this)
            return true;
    }
    // Top-level states do not point back to the chart's root, which still holds them.
    return std::find(m_children.begin(), m_children.end(), above) != m_children.end();
}
