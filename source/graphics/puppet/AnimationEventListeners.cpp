/*
 * Delivers named animation events to their listeners while the list may change under the running
 * loop. Fire counts its nesting in m_firing; while that is above 0, Remove and Clear only null
 * listeners and set m_holes, so positions stay valid. The outermost Fire then erases the nulled
 * entries.
 */
#include "graphics/puppet/AnimationEventListeners.h"

#include "graphics/puppet/IPuppetAnimationEventListener.h"

#include <algorithm>

bool cl_AnimationEventListeners::Add(const Ogre::String& event, IPuppetAnimationEventListener* listener)
{
    if (!listener || Contains(event, listener))
        return false;
    m_entries.push_back({event, listener});
    return true;
}

void cl_AnimationEventListeners::Remove(const Ogre::String& event, IPuppetAnimationEventListener* listener)
{
    for (auto entry = m_entries.begin(); entry != m_entries.end();)
    {
        if (entry->listener != listener || entry->event != event)
        {
            ++entry;
            continue;
        }
        // Erasing now would shift the later entries under a running Fire loop, which could then
        // skip one or index past the end.
        if (m_firing > 0)
        {
            entry->listener = nullptr;
            m_holes = true;
            ++entry;
        }
        else
            entry = m_entries.erase(entry);
    }
}

bool cl_AnimationEventListeners::Contains(const Ogre::String& event,
                                          const IPuppetAnimationEventListener* listener) const
{
    // A hole holds null and so matches no real listener: a pair removed while firing can be added
    // again at once, as a new entry at the end.
    return listener && std::any_of(m_entries.begin(), m_entries.end(), [&](const st_Entry& entry) {
               return entry.listener == listener && entry.event == event;
           });
}

void cl_AnimationEventListeners::Fire(const Ogre::String& event)
{
    ++m_firing;
    // Entries added by a listener go behind this count; the vector may move, so it is indexed anew.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i)
    {
        IPuppetAnimationEventListener* listener = m_entries[i].listener;
        if (listener && m_entries[i].event == event)
            listener->OnAnimationEvent(event);
    }
    if (--m_firing == 0 && m_holes)
    {
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                       [](const st_Entry& entry) { return !entry.listener; }),
                        m_entries.end());
        m_holes = false;
    }
}

// Holes do not count, so this can be true during a firing while m_entries still has elements.
bool cl_AnimationEventListeners::IsEmpty() const
{
    return std::none_of(m_entries.begin(), m_entries.end(), [](const st_Entry& entry) { return entry.listener; });
}

void cl_AnimationEventListeners::Clear()
{
    if (m_firing > 0)
    {
        for (st_Entry& entry : m_entries)
            entry.listener = nullptr;
        m_holes = !m_entries.empty();
    }
    else
        m_entries.clear();
}
