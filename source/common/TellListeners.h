#pragma once
/**
 * Telling a list of listeners something, for the game components that keep
 * listener lists (dialogues, the inventory, the party, the sequence player).
 */
#include <list>
#include <vector>

/** Calls the call with each listener, over a copy, so that a listener may leave while it is told. */
template <typename Listener, typename Call>
void TellListeners(const std::list<Listener*>& listeners, Call call)
{
    const std::vector<Listener*> copy(listeners.begin(), listeners.end());
    for (Listener* listener : copy)
        call(listener);
}
