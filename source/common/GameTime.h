#pragma once
/**
 * The game clock. Once a frame it adds the frame time to the game time and
 * ticks every listener in update order, each with the frame time of its
 * channel (scaled by the channel's time flow, clamped to its maximum and
 * minimum step). It also reads the millisecond timer and the local date and
 * time, and answers the command receiver "gametime".
 */
#include "common/ICommandReceiver.h"
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

#include <cstdint>
#include <list>
#include <map>

class IGameTimeListener;
class cl_Command;
class cl_CommandDistributor;

/** A local date and time as the clock reads it. */
struct st_DateTime
{
    int32_t year = 0;
    int32_t month = 0;     // 1 to 12
    int32_t day = 0;       // of the month
    int32_t dayOfWeek = 0; // 0 is Sunday
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t reserved = 0;
    int64_t time = 0; // the seconds since 1970 it was made from
};

/** The settings of one time channel. */
struct st_TimeGroup
{
    float timeflow = 1.0f;
    float maxcap = -1.0f; // off when negative
    float mincap = -1.0f; // off when negative
};

class cl_GameTime : public ICommandReceiver, public ISingleton<cl_GameTime>
{
public:
    cl_GameTime();
    ~cl_GameTime() override;

    bool ExecuteCmd(cl_Command& command) override;

    /** Update with the timer's time since the last update, in seconds. */
    virtual void UpdateByTimer();
    /** Adds dt to the game time and ticks every listener; refused while a tick runs. */
    virtual void Update(float dt);
    /** Ticks the loading-tick list with 0, in list order. */
    virtual void TickWhileLoading();
    virtual float GetElapsed() = 0;
    virtual float GetLastUpdateMilliseconds() = 0;
    virtual uint32_t GetTimerMilliseconds() = 0;
    virtual void SetTime(float time) { m_time = time; }
    virtual float GetTime() { return m_time; }
    virtual void GetDateTime(st_DateTime& out);
    virtual void ConvertTime(int64_t time, st_DateTime& out);

    /**
     * Registers (or moves) the listener after every entry of the same order.
     * Safe during a tick: it runs in this tick only when it lands behind the
     * entry due next.
     */
    void AddListener(IGameTimeListener* listener, const Ogre::String& channel, int order);
    /** False for null or an unregistered listener; safe during a tick. */
    bool RemoveListener(IGameTimeListener* listener);

    /** True while Update ticks the listeners. */
    bool IsTicking() const { return m_dispatching; }

    /** The named channel, created with the defaults when missing. */
    st_TimeGroup& GetTimeGroup(const Ogre::String& name);
    /** The named channel when it exists, else "default" (created when missing). */
    st_TimeGroup& FindTimeGroup(const Ogre::String& name);

    /** Appends to the loading-tick list, ticked with 0 between long loading steps. */
    void AddLoadingListener(IGameTimeListener* listener);
    /** Drops every entry of the listener from the loading-tick list. */
    void RemoveLoadingListener(IGameTimeListener* listener);

private:
    struct st_Entry
    {
        IGameTimeListener* listener;
        Ogre::String channel;
        // The channel's own record, null while it has none (then "default"
        // applies). Records never move in the map, so the pointer holds.
        st_TimeGroup* group;
    };
    using Registry = std::multimap<int, st_Entry>;
    using LoadingList = std::list<IGameTimeListener*>;

    /** The record of "default", created when missing. */
    st_TimeGroup& DefaultGroup();
    /** Points the entries of a channel that had no record at its new record. */
    void AttachEntries(const Ogre::String& name, st_TimeGroup* group);
    bool ParseCmdArguments(const cl_Command& command, Ogre::String& channel, float& value) const;

    std::map<Ogre::String, st_TimeGroup> m_channels;
    st_TimeGroup* m_defaultGroup = nullptr;
    Registry m_registry;
    LoadingList m_loadingListeners;
    Registry::iterator m_next;
    IGameTimeListener* m_nextListener = nullptr;
    LoadingList::iterator m_loadingNext;
    bool m_dispatching = false;
    bool m_loadingTick = false;
    cl_CommandDistributor* m_distributor = nullptr; // where "gametime" is registered
    float m_time = 0.0f;
};
