#pragma once
/**
 * The subscriptions of animation events: (event name, listener) pairs, each
 * kept once. The puppet keeps its puppet-wide ones here and every main
 * animation its own. A listener may subscribe or unsubscribe (itself or
 * another) while it hears an event: removals leave a hole that is closed when
 * the outermost firing ends, and pairs added while firing hear the next event
 * only, so firing needs no copy of the list.
 */
#include <OgrePrerequisites.h>

#include <vector>

class IPuppetAnimationEventListener;

class cl_AnimationEventListeners
{
public:
    /** False when the pair is there already (or the listener is null). */
    bool Add(const Ogre::String& event, IPuppetAnimationEventListener* listener);
    void Remove(const Ogre::String& event, IPuppetAnimationEventListener* listener);
    bool Contains(const Ogre::String& event, const IPuppetAnimationEventListener* listener) const;
    /** Tells every listener subscribed under exactly that name, in the order they came. */
    void Fire(const Ogre::String& event);
    bool IsEmpty() const;
    void Clear();

private:
    struct st_Entry
    {
        Ogre::String event;
        IPuppetAnimationEventListener* listener; // null: removed while firing
    };

    std::vector<st_Entry> m_entries;
    int m_firing = 0;
    bool m_holes = false;
};
