#pragma once
/**
 * The named looks of a scene object or patch item. Items, patch items and
 * characters read their "visualstates" description into it; sequences and
 * scene commands switch states by name ("" enters "default").
 */
#include "graphics/items/IVisualStateElement.h"

#include <OgrePrerequisites.h>

#include <pugixml.hpp>

#include <map>
#include <memory>

class cl_VisualStateHolder
{
public:
    cl_VisualStateHolder() = default;
    virtual ~cl_VisualStateHolder();
    cl_VisualStateHolder(const cl_VisualStateHolder&) = delete;
    cl_VisualStateHolder& operator=(const cl_VisualStateHolder&) = delete;

    /** Runs every element of the state in the order added; entering the current state runs it again. */
    virtual void SetVisualState(const Ogre::String& name);
    /** One child "vs" with "name" per distinct state, in name order. */
    virtual void SaveVisualStates(pugi::xml_node element);

    /** The state entered last; "" before the first. */
    virtual Ogre::String GetVisualStateName() const { return m_currentState; }
    /** The holder owns the element from here on. */
    void AddElement(const Ogre::String& state, IVisualStateElement* element);
    /** Drops every state with its elements. */
    void ClearVisualStates();
    bool HasVisualState(const Ogre::String& name) const { return m_states.count(name) != 0; }

    /**
     * Reads a "visualstates" element: per "visualstate" with a "name", one
     * element per kind present, the kinds always in the order slave, mesh,
     * patch, effect, trigger, light, ctrl, script, emo.
     */
    static void LoadVisualStatesFromXml(pugi::xml_node visualStates, cl_VisualStateHolder* holder);

private:
    Ogre::String m_currentState;
    std::multimap<Ogre::String, IVisualStateElement*> m_states;
};
