/*
 * Keeps a value and a listener list that may change while it is being walked: a removal during a
 * notification only nulls the slot, and the outermost SetCurrentValue compacts the list on its way
 * out.
 */
#include "common/FloatSource.h"

#include "common/IFloatSourceListener.h"

#include <algorithm>

cl_FloatSource::~cl_FloatSource()
{
    // Emptied first, so a RemoveListener from inside OnSourceDestroyed finds nothing and leaves
    // the local list being walked intact.
    const std::vector<IFloatSourceListener*> listeners = std::move(m_listeners);
    m_listeners.clear();
    for (IFloatSourceListener* listener : listeners)
    {
        if (listener)
            listener->OnSourceDestroyed(this);
    }
}

void cl_FloatSource::AddListener(IFloatSourceListener* listener)
{
    if (!listener || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
        return;
    m_listeners.push_back(listener);
}

void cl_FloatSource::RemoveListener(IFloatSourceListener* listener)
{
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end() || !listener)
        return;
    if (m_notifying > 0)
    {
        *it = nullptr;
        m_hasClearedSlots = true;
    }
    else
    {
        m_listeners.erase(it);
    }
}

void cl_FloatSource::SetCurrentValue(float value)
{
    if (value == m_value)
        return;
    const float oldValue = m_value;
    m_value = value;

    ++m_notifying;
    // By index: a listener may add listeners, which may move the storage.
    for (size_t i = 0; i < m_listeners.size(); ++i)
    {
        if (IFloatSourceListener* listener = m_listeners[i])
            listener->OnValueChanged(this, oldValue, value);
    }
    --m_notifying;
    // Notifications nest when a listener causes this value to be set again. Only the outermost may
    // compact, since erasing would shift the indices of loops still running.
    if (m_notifying == 0 && m_hasClearedSlots)
        CompactListeners();
}

void cl_FloatSource::CompactListeners()
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), nullptr),
                      m_listeners.end());
    m_hasClearedSlots = false;
}
