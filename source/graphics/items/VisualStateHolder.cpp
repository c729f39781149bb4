/*
 * Keeps, for each state name, a list of activators that it owns, and switches between the lists.
 * Loading turns each XML state into elements in table order; the multimap keeps equal keys in
 * insertion order, so that table order is also the order of activation. A switch first deactivates
 * the elements of the old name, then activates those of the new one.
 */
#include "graphics/items/VisualStateHolder.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/items/PuppetStateActivators.h"
#include "graphics/items/SceneStateActivators.h"

namespace
{
struct st_ElementKind
{
    const char* tag;
    const char* error;
    // A plain function pointer, since a constructor's address cannot be taken; Create<T> supplies
    // one per type.
    IVisualStateElement* (*create)();
};

template <typename T>
IVisualStateElement* Create()
{
    return new T();
}

// The order in which a state's kinds run, whatever their order in the file.
const st_ElementKind kKinds[] = {
    {"slave", "Could not load a slavestate in vs '%s'.", &Create<cl_SlaveStateActivator>},
    {"mesh", "Could not load a meshstate in vs '%s'.", &Create<cl_MeshStateActivator>},
    {"patch", "Could not load a patchstate in vs '%s'.", &Create<cl_PatchStateActivator>},
    {"effect", "Could not load an effectstate in vs '%s'.", &Create<cl_EffectStateActivator>},
    {"trigger", "Could not load an triggerstate in vs '%s'.", &Create<cl_TriggerStateActivator>},
    {"light", "Could not load an lightstate in vs '%s',", &Create<cl_LightStateActivator>},
    {"ctrl", "Could not load a controlerstate in vs '%s'.", &Create<cl_CtrlStateActivator>},
    {"script", "Could not load a script in vs '%s'.", &Create<cl_ScriptStateActivator>},
    {"emo", "Could not load a emotion in vs '%s'.", &Create<cl_EmoStateActivator>},
};
} // namespace

cl_VisualStateHolder::~cl_VisualStateHolder()
{
    ClearVisualStates();
}

void cl_VisualStateHolder::SetVisualState(const Ogre::String& name)
{
    // Looked up before m_currentState changes. A name without elements gives an empty range, so
    // nothing is deactivated.
    const auto previous = m_states.equal_range(m_currentState);
    for (auto it = previous.first; it != previous.second; ++it)
        it->second->Deactivate(this);
    // Stored before any Activate, so that a nested switch deactivates this state and not the one
    // before it. An unknown name is stored too and activates nothing.
    m_currentState = name.empty() ? Ogre::String("default") : name;
    // An element may run a script that switches the state again: walk a copy of the range.
    const auto next = m_states.equal_range(m_currentState);
    std::vector<IVisualStateElement*> elements;
    for (auto it = next.first; it != next.second; ++it)
        elements.push_back(it->second);
    for (IVisualStateElement* element : elements)
        element->Activate(this);
}

void cl_VisualStateHolder::SaveVisualStates(pugi::xml_node element)
{
    // upper_bound jumps past all elements of one name: three under "closed" and two under "open"
    // give two nodes.
    for (auto it = m_states.begin(); it != m_states.end(); it = m_states.upper_bound(it->first))
        XmlAppendElement(element, "vs").append_attribute("name").set_value(it->first.c_str());
}

void cl_VisualStateHolder::AddElement(const Ogre::String& state, IVisualStateElement* element)
{
    m_states.emplace(state, element);
}

void cl_VisualStateHolder::ClearVisualStates()
{
    for (auto& entry : m_states)
        delete entry.second;
    // Emptied after the deletes, as the destructor comes through here again and must not find the
    // old pointers.
    m_states.clear();
}

void cl_VisualStateHolder::LoadVisualStatesFromXml(pugi::xml_node visualStates, cl_VisualStateHolder* holder)
{
    if (!holder)
        return;
    if (!visualStates || Ogre::String(visualStates.name()) != "visualstates")
    {
        LOG_E("Couldn't load visualstates from xml - visualstates node expected.");
        return;
    }
    for (pugi::xml_node state = XmlFirstElement(visualStates, "visualstate"); state;
         state = XmlNextElement(state, "visualstate"))
    {
        const pugi::xml_attribute nameAttribute = state.attribute("name");
        if (!nameAttribute)
            continue;
        const Ogre::String name = nameAttribute.value();
        for (const st_ElementKind& kind : kKinds)
        {
            pugi::xml_node entry = XmlFirstElement(state, kind.tag);
            if (!entry)
                continue;
            // Created only once a first entry exists, and shared by all entries of the kind: two
            // "mesh" and one "slave" give two elements.
            IVisualStateElement* element = kind.create();
            for (; entry; entry = XmlNextElement(entry, kind.tag))
            {
                // A failed entry is only logged; the remaining entries are still read and the
                // element is still added.
                if (!element->ReadEntry(entry))
                    LOG_E(kind.error, name.c_str());
            }
            holder->AddElement(name, element);
        }
    }
}
