/*
 * Drives registered listeners through a frame: Update walks the registry in order, works out each
 * listener's step from its channel's record and calls it, while m_next holds the entry due after
 * the running one, so listeners can be added or removed inside a tick. An entry points at its
 * channel's record or falls back to the default one, and GetTimeGroup links waiting entries when
 * it creates a record. Script commands change the same records through ExecuteCmd. A separate list
 * with its own iterator serves the zero-length ticks during loading.
 */
#include "common/GameTime.h"

#include "common/Command.h"
#include "common/IGameTimeListener.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"

#include <cctype>
#include <ctime>

namespace
{
const char* const RECEIVER_NAME = "gametime";
const char* const DEFAULT_CHANNEL = "default";
// The argument checks are the receiver's: their lines name the receiver's entry.
const char* const RECEIVER_FUNCTION = "cl_GameTime::ExecuteCmd";
} // namespace

// The containers are declared before the iterators, so end() comes from constructed objects.
// Resting at the end, an iterator matches no entry that a removal compares with it.
cl_GameTime::cl_GameTime() : m_next(m_registry.end()), m_loadingNext(m_loadingListeners.end())
{
    // Without a script system (tools, tests) there is nobody to send commands.
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    // Set only when registration reports success, so the destructor does not unregister a name
    // this clock failed to get.
    if (scripts && scripts->RegisterCmdReceiver(RECEIVER_NAME, this))
        m_distributor = scripts;
}

cl_GameTime::~cl_GameTime()
{
    // Unregister only from the distributor we registered with, and only while
    // it still exists: shutdown may have deleted it first.
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    if (m_distributor && scripts == m_distributor)
        scripts->UnRegisterCmdReceiver(RECEIVER_NAME);
}

void cl_GameTime::UpdateByTimer()
{
    // The timer counts milliseconds, the dispatch takes seconds.
    Update(GetElapsed() / 1000.0f);
}

void cl_GameTime::Update(float dt)
{
    if (m_dispatching)
    {
        // A nested dispatch would restart the registry under the running one
        // and recurse without end when the listener ticks again.
        LOG_E("Update called during Update; ignored.");
        return;
    }
    m_dispatching = true;
    // The game time takes the raw step; time flow and caps affect only what listeners receive.
    m_time += dt;

    m_next = m_registry.begin();
    while (m_next != m_registry.end())
    {
        const st_Entry& entry = m_next->second;
        IGameTimeListener* const listener = entry.listener;
        const st_TimeGroup& group = entry.group ? *entry.group : DefaultGroup();

        // Saved before the call so the listener may remove itself or others.
        ++m_next;
        m_nextListener = m_next != m_registry.end() ? m_next->second.listener : nullptr;

        float step = group.timeflow * dt;
        // The minimum is applied last and wins: with dt 0.1, timeflow 2, maxcap 0.05 and mincap
        // 0.08 the step goes 0.2, 0.05, 0.08. A cap of 0 counts as on, so a maxcap of 0 holds the
        // channel still unless a mincap raises it.
        if (group.maxcap >= 0.0f && group.maxcap < step)
            step = group.maxcap;
        if (group.mincap >= 0.0f && group.mincap >= step)
            step = group.mincap;
        listener->Update(step);
    }
    m_nextListener = nullptr;
    m_dispatching = false;
}

void cl_GameTime::TickWhileLoading()
{
    // This flag is separate from m_dispatching, so a loading step started by a listener inside
    // Update can still tick this list.
    if (m_loadingTick)
        return;
    m_loadingTick = true;
    m_loadingNext = m_loadingListeners.begin();
    while (m_loadingNext != m_loadingListeners.end())
    {
        IGameTimeListener* const listener = *m_loadingNext;
        ++m_loadingNext;
        listener->Update(0.0f);
    }
    m_loadingTick = false;
}

void cl_GameTime::GetDateTime(st_DateTime& out)
{
    ConvertTime(static_cast<int64_t>(std::time(nullptr)), out);
}

void cl_GameTime::ConvertTime(int64_t time, st_DateTime& out)
{
    const std::time_t value = static_cast<std::time_t>(time);
    std::tm local{};
    if (localtime_r(&value, &local))
    {
        out.year = local.tm_year + 1900;
        out.month = local.tm_mon + 1;
        out.day = local.tm_mday;
        out.dayOfWeek = local.tm_wday;
        out.hour = local.tm_hour;
        out.minute = local.tm_min;
        out.second = local.tm_sec;
    }
    else
        LOG_W("Time %lld cannot be converted to a local time.", static_cast<long long>(time));
    // Set even when the conversion fails; the other fields then keep what the caller had in them.
    out.time = time;
}

void cl_GameTime::AddListener(IGameTimeListener* listener, const Ogre::String& channel, int order)
{
    if (!listener)
        return;
    // Keeps one entry per listener, so registering again moves it to the new channel and order.
    RemoveListener(listener);
    const auto found = m_channels.find(channel);
    st_TimeGroup* const group = found != m_channels.end() ? &found->second : nullptr;
    // A multimap inserts after the entries of equal order, keeping insertion order.
    m_registry.insert({order, st_Entry{listener, channel, group}});
}

bool cl_GameTime::RemoveListener(IGameTimeListener* listener)
{
    if (!listener)
        return false;
    for (auto it = m_registry.begin(); it != m_registry.end(); ++it)
    {
        if (it->second.listener != listener)
            continue;
        // Erasing the entry due next would leave m_next dangling, so a running tick goes on from
        // its successor. Multimap erasure leaves iterators to other entries valid.
        if (it == m_next)
        {
            m_next = m_registry.erase(it);
            m_nextListener = m_next != m_registry.end() ? m_next->second.listener : nullptr;
        }
        else
            m_registry.erase(it);
        return true;
    }
    return false;
}

st_TimeGroup& cl_GameTime::GetTimeGroup(const Ogre::String& name)
{
    const auto found = m_channels.find(name);
    if (found != m_channels.end())
        return found->second;
    // Listeners already on this channel used the default settings until now and change to the new
    // record at once: if default has timeflow 0, creating their channel sets them running at 1.
    st_TimeGroup& group = m_channels.emplace(name, st_TimeGroup()).first->second;
    AttachEntries(name, &group);
    if (name == DEFAULT_CHANNEL)
        m_defaultGroup = &group;
    return group;
}

st_TimeGroup& cl_GameTime::FindTimeGroup(const Ogre::String& name)
{
    const auto found = m_channels.find(name);
    // For a missing channel, a write through the returned reference changes the default record,
    // and with it the channels that have none of their own.
    return found != m_channels.end() ? found->second : DefaultGroup();
}

st_TimeGroup& cl_GameTime::DefaultGroup()
{
    return m_defaultGroup ? *m_defaultGroup : GetTimeGroup(DEFAULT_CHANNEL);
}

void cl_GameTime::AttachEntries(const Ogre::String& name, st_TimeGroup* group)
{
    for (auto& item : m_registry)
    {
        st_Entry& entry = item.second;
        if (!entry.group && entry.channel == name)
            entry.group = group;
    }
}

void cl_GameTime::AddLoadingListener(IGameTimeListener* listener)
{
    // There is no duplicate check: a listener added twice is ticked twice, and one removal drops
    // both entries.
    if (listener)
        m_loadingListeners.push_back(listener);
}

void cl_GameTime::RemoveLoadingListener(IGameTimeListener* listener)
{
    for (auto it = m_loadingListeners.begin(); it != m_loadingListeners.end();)
    {
        if (*it != listener)
        {
            ++it;
            continue;
        }
        const bool wasNext = it == m_loadingNext;
        it = m_loadingListeners.erase(it);
        // Keep a running loading tick on its way past the erased entry.
        if (wasNext)
            m_loadingNext = it;
    }
}

bool cl_GameTime::ParseCmdArguments(const cl_Command& command, Ogre::String& channel,
                                    float& value) const
{
    const cl_ArgList& arguments = command.GetArguments();
    bool valid = true;

    const cl_Argument* first = arguments.Get(0);
    if (first && first->GetType() == cl_Argument::TYPE_STRING)
        channel = first->GetText();
    else
    {
        VREL_LOG_AT(LOG_WARNING, RECEIVER_FUNCTION,
                    "A group name is expected as first argument but couldn't be found!");
        valid = false;
    }

    const cl_Argument* second = arguments.Get(1);
    if (!second)
    {
        VREL_LOG_AT(LOG_WARNING, RECEIVER_FUNCTION, "A value type is expected as second argument!");
        valid = false;
    }
    else if (second->GetType() == cl_Argument::TYPE_INT ||
             second->GetType() == cl_Argument::TYPE_DOUBLE)
        value = static_cast<float>(second->GetDouble());
    else
    {
        VREL_LOG_AT(LOG_WARNING, RECEIVER_FUNCTION,
                    "The second argument has to be an int or double value!");
        valid = false;
    }
    return valid;
}

bool cl_GameTime::ExecuteCmd(cl_Command& command)
{
    Ogre::String name(command.Name());
    // Command names match in any letter case. The cast is needed because toupper is undefined for
    // negative char values.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    Ogre::String channel;
    float value = 0.0f;
    // A command with a bad argument changes nothing: a guessed value of 1.0
    // would, for one, set a paused channel running again.
    const bool valid = ParseCmdArguments(command, channel, value);

    float st_TimeGroup::*field = nullptr;
    if (name == "SETTIMEFLOW")
        field = &st_TimeGroup::timeflow;
    else if (name == "SETMINCAP")
        field = &st_TimeGroup::mincap;
    else if (name == "SETMAXCAP")
        field = &st_TimeGroup::maxcap;
    else
    {
        LOG_E("Received unknown Cmd '%s'!", name.c_str());
        return false;
    }
    if (!valid)
        return false;
    // Creates a missing channel, so a command may set it up before its first listener is
    // registered; AddListener then finds the record.
    GetTimeGroup(channel).*field = value;
    return true;
}
