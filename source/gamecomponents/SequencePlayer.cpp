/*
 * Plays sequences in numbered channels, each with a queue whose front plays while the others wait.
 * PlaySequence replaces what a channel holds, Enqueue adds to it, and AdvanceChannel moves on when
 * the front has finished or was asked to abort. Update does this on each game-time tick,
 * OnSequenceDone as soon as a sequence reports its end. The channel's frontStarted flag tells
 * whether the present front was started and has to be cleared whenever the front leaves. The
 * player's actions on items become foreground sequences that go through Enqueue.
 */
#include "gamecomponents/SequencePlayer.h"

#include "assets/AssetLogic.h"
#include "assets/GameState.h"
#include "assets/ItemAsset.h"
#include "assets/PoolManager.h"
#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/SequenceAsset.h"
#include "assets/sequences/SequencePool.h"
#include "common/GameTime.h"
#include "common/Logger.h"
#include "common/TellListeners.h"
#include "gamecomponents/ISequencePlayerListener.h"
#include "gamecomponents/Inventory.h"

#include <vector>

namespace
{
cl_SequencePool* SequencePool()
{
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    return pools ? &pools->GetSequencePool() : nullptr;
}

cl_SequenceAsset* FindSequence(const Ogre::String& id)
{
    cl_SequencePool* pool = SequencePool();
    // An asset of another type under this id gives null, just like an unknown id.
    return pool ? dynamic_cast<cl_SequenceAsset*>(pool->Find(id)) : nullptr;
}

Ogre::String CurrentCharacterId()
{
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    return state ? state->GetCurrentCharacter() : Ogre::String();
}

cl_ItemAsset* CurrentCharacterAsset()
{
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    return pools ? dynamic_cast<cl_ItemAsset*>(pools->FindAsset(CurrentCharacterId())) : nullptr;
}
} // namespace

cl_SequencePlayer::cl_SequencePlayer(cl_Inventory* inventory) : m_inventory(inventory)
{
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->AddListener(this, TIME_CHANNEL, 0);
}

cl_SequencePlayer::~cl_SequencePlayer()
{
    // The clock must not go on calling a destroyed player; it is looked up again because it may
    // already be gone.
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->RemoveListener(this);
}

// Never creates a channel, unlike m_channels[channel]. The pointer is good only until the next
// call that may run foreign code.
cl_SequencePlayer::st_Channel* cl_SequencePlayer::FindChannel(int channel)
{
    const auto it = m_channels.find(channel);
    return it == m_channels.end() ? nullptr : &it->second;
}

const cl_SequencePlayer::st_Channel* cl_SequencePlayer::FindChannel(int channel) const
{
    const auto it = m_channels.find(channel);
    return it == m_channels.end() ? nullptr : &it->second;
}

const std::deque<cl_SequenceAsset*>* cl_SequencePlayer::GetQueue(int channel) const
{
    const st_Channel* found = FindChannel(channel);
    return found ? &found->queue : nullptr;
}

// Listeners, sequence starts and the charts that hear "sequence.Abort" may
// call back into the player; every step below looks its channel up again.

void cl_SequencePlayer::NotifyStarted(cl_SequenceAsset* sequence, int channel)
{
    TellListeners(m_listeners, [&](ISequencePlayerListener* l) { l->OnSequenceStarted(sequence, channel); });
}

void cl_SequencePlayer::NotifyAborted(cl_SequenceAsset* sequence)
{
    TellListeners(m_listeners, [&](ISequencePlayerListener* l) { l->OnSequenceAborted(sequence); });
}

void cl_SequencePlayer::NotifyFinished(cl_SequenceAsset* sequence)
{
    TellListeners(m_listeners, [&](ISequencePlayerListener* l) { l->OnSequenceFinished(sequence); });
}

void cl_SequencePlayer::StartAppended(cl_SequenceAsset* sequence, int channel)
{
    st_Channel* found = FindChannel(channel);
    // Callbacks during an abort may have queued something else first. The sequence then is not the
    // front and waits for its turn; if it was started already, it is not started again.
    if (!found || found->queue.empty() || found->queue.front() != sequence || found->frontStarted)
        return;
    // Set before the two calls below, so that a listener calling back into the player does not
    // start the same front again. Listeners hear of this start before the sequence runs, whereas
    // StartFront tells them after.
    found->frontStarted = true;
    NotifyStarted(sequence, channel);
    sequence->Start();
}

void cl_SequencePlayer::PlaySequence(cl_SequenceAsset* sequence, int channel, bool interaction)
{
    if (!sequence)
        return;
    st_Channel* found = &m_channels[channel];
    if (!found->queue.empty())
    {
        cl_SequenceAsset* running = found->queue.front();
        VREL_LOG_AT(LOG_WARNING, "cl_SequencePlayer::PlaySequence",
                    "PlaySequence of '%s' aborted the playback of sequence '%s'.",
                    sequence->GetId().c_str(), running->GetId().c_str());
        // Asking for the sequence that is already at the front leaves it and the waiting ones
        // alone, and its interaction flag does not change.
        if (sequence->GetId() == running->GetId())
            return;
        found->queue.resize(1); // the waiting ones are dropped without notice
        // Nothing is to start in between, hence false. With A playing, B and C waiting and D
        // requested, B and C are dropped, A is aborted and D follows.
        AbortFront(channel, false);
        // The abort ran charts and listeners, which may have cleared the channel, so the old
        // pointer cannot be used.
        found = &m_channels[channel];
    }
    sequence->SetInteractionFlag(interaction);
    sequence->SetObserver(this);
    found->queue.push_back(sequence);
    StartAppended(sequence, channel);
}

void cl_SequencePlayer::Enqueue(cl_SequenceAsset* sequence, int channel, bool interaction)
{
    if (!sequence)
        return;
    st_Channel& found = m_channels[channel];
    if (found.queue.empty())
    {
        // An empty channel has nothing to wait for, so the sequence starts at once.
        PlaySequence(sequence, channel, interaction);
        return;
    }
    // Queuing the front again while its abort is still only requested takes the request back, and
    // it simply plays on. Without such a request it is queued a second time behind itself.
    if (found.queue.front() == sequence && sequence->IsAbortRequested())
    {
        sequence->SetAbortRequested(false);
        return;
    }
    sequence->SetInteractionFlag(interaction);
    sequence->SetObserver(this);
    found.queue.push_back(sequence);
}

void cl_SequencePlayer::StartForCaller(cl_SequenceAsset* sequence, cl_AssetLogic* caller, int channel,
                                       bool avatarLock, bool replace)
{
    if (!sequence)
        return;
    sequence->SetCallerLogic(caller);
    // The same asset may have served an item interaction before, so the target and the held item
    // are cleared explicitly.
    sequence->SetInteractionTarget(nullptr);
    sequence->SetInteractionItem(nullptr);
    sequence->SetCallerType("none");
    sequence->SetAvatarLock(avatarLock);
    if (replace)
        PlaySequence(sequence, channel, false);
    else
        Enqueue(sequence, channel, false);
}

void cl_SequencePlayer::AbortFront(int channel, bool startNext)
{
    st_Channel* found = FindChannel(channel);
    if (!found || found->queue.empty())
        return;
    cl_SequenceAsset* sequence = found->queue.front();
    // Out of the channel before its chart hears "sequence.Abort", so that
    // the chart and the listeners see the channel as it now is.
    found->queue.pop_front();
    // Belongs to the front just removed: [A, B] with A playing becomes [B] not started, which is
    // what StartFront needs to see.
    found->frontStarted = false;
    sequence->Abort();
    NotifyAborted(sequence);
    if (startNext)
        StartWaitingFront(channel);
}

bool cl_SequencePlayer::StartFront(int channel)
{
    st_Channel* found = FindChannel(channel);
    // True is returned only when this call started something, which tells callers that the channel
    // is worth another look.
    if (!found || found->queue.empty() || found->frontStarted)
        return false;
    cl_SequenceAsset* next = found->queue.front();
    // Set before Start, because a sequence that ends within Start can report back through
    // OnSequenceDone, and AdvanceChannel accepts it as finished only with this flag set.
    found->frontStarted = true;
    next->Start();
    NotifyStarted(next, channel);
    return true;
}

void cl_SequencePlayer::StartWaitingFront(int channel)
{
    if (StartFront(channel))
        AdvanceChannel(channel); // it may have finished at once
}

void cl_SequencePlayer::Abort(int channel)
{
    AbortFront(channel, true);
}

void cl_SequencePlayer::AbortSequence(cl_SequenceAsset* sequence)
{
    for (auto& entry : m_channels)
    {
        if (!entry.second.queue.empty() && entry.second.queue.front() == sequence &&
            entry.second.frontStarted)
        {
            // AbortFront may change m_channels through callbacks, so the loop is left right after
            // it.
            AbortFront(entry.first, true);
            return;
        }
    }
    // Reached when the sequence is not the started front of a channel; it is told directly, and
    // neither the queues nor the listeners are touched here.
    sequence->Abort();
}

// Only marks the front. It leaves the queue when AdvanceChannel next looks at the channel, and
// until then Enqueue can take the request back.
void cl_SequencePlayer::AbortForeground()
{
    st_Channel* found = FindChannel(FOREGROUND);
    if (found && !found->queue.empty())
        found->queue.front()->SetAbortRequested(true);
}

void cl_SequencePlayer::SkipCurrent()
{
    st_Channel* found = FindChannel(FOREGROUND);
    // The running actions are skipped but the sequence stays at the front; it leaves by the normal
    // way once it is finished.
    if (found && !found->queue.empty())
        found->queue.front()->SkipRunningActions();
}

void cl_SequencePlayer::AdvanceChannel(int channel)
{
    // Each round removes one front and starts the next, so sequences that end at once are worked
    // off in one call. With A finished, B ending immediately and C longer, A and B leave and the
    // loop returns with C playing.
    for (;;)
    {
        st_Channel* found = FindChannel(channel);
        if (!found || found->queue.empty())
            return;
        cl_SequenceAsset* front = found->queue.front();
        // Tested before the finished state: a sequence that is both is reported as aborted.
        if (front->IsAbortRequested())
        {
            AbortFront(channel, false);
        }
        else if (front->IsFinished() && found->frontStarted)
        {
            // Removed before the listeners hear of it, so one that queues a new sequence finds the
            // channel as it now is.
            found->queue.pop_front();
            found->frontStarted = false;
            NotifyFinished(front);
        }
        else
            return;
        // False when the queue is empty or a callback has already started the new front; either
        // way there is nothing more to do here.
        if (!StartFront(channel))
            return;
    }
}

void cl_SequencePlayer::OnSequenceDone(cl_SequenceAsset* sequence)
{
    // The channel numbers are collected first, because AdvanceChannel runs callbacks that may add
    // or remove channels while the map is being walked.
    std::vector<int> channels;
    for (const auto& entry : m_channels)
    {
        if (!entry.second.queue.empty() && entry.second.queue.front() == sequence)
            channels.push_back(entry.first);
    }
    for (int channel : channels)
        AdvanceChannel(channel);
}

void cl_SequencePlayer::OnSequenceNotified(cl_SequenceAsset* sequence)
{
    TellListeners(m_listeners, [&](ISequencePlayerListener* l) { l->OnSequenceNotified(sequence); });
}

bool cl_SequencePlayer::IsQueued(const cl_SequenceAsset* sequence) const
{
    for (const auto& channel : m_channels)
    {
        for (const cl_SequenceAsset* queued : channel.second.queue)
        {
            if (queued == sequence)
                return true;
        }
    }
    return false;
}

bool cl_SequencePlayer::IsForegroundBusy() const
{
    const st_Channel* found = FindChannel(FOREGROUND);
    // A front that is queued but not started yet counts as busy too.
    return found && !found->queue.empty();
}

bool cl_SequencePlayer::IsForegroundInterruptible() const
{
    const st_Channel* found = FindChannel(FOREGROUND);
    // An idle channel can be interrupted, and so can a sequence the player set off through
    // EnqueueInteraction. One started through StartForCaller has the flag false and cannot.
    return !found || found->queue.empty() || found->queue.front()->GetInteractionFlag();
}

cl_AssetLogic* cl_SequencePlayer::GetCaller(int channel) const
{
    const st_Channel* found = FindChannel(channel);
    return found && !found->queue.empty() ? found->queue.front()->GetCallerLogic() : nullptr;
}

void cl_SequencePlayer::Clear()
{
    std::vector<int> channels;
    for (const auto& entry : m_channels)
        channels.push_back(entry.first);
    for (int channel : channels)
    {
        st_Channel* found = FindChannel(channel);
        if (!found)
            continue;
        // The waiting ones go first, so only the front is told of the abort.
        if (found->queue.size() > 1)
            found->queue.resize(1);
        AbortFront(channel, false);
        // Erasing the channel also discards whatever callbacks queued in it during the abort.
        m_channels.erase(channel);
    }
}

void cl_SequencePlayer::Update(float dt)
{
    std::vector<int> channels;
    // Borrows the member's storage to spare an allocation on each tick. A nested call would find
    // the member empty and work on a list of its own.
    channels.swap(m_channelScratch);
    channels.clear();
    for (const auto& entry : m_channels)
        channels.push_back(entry.first);
    for (int channel : channels)
    {
        // Carries out abort requests made since the last tick and starts a waiting front, so that
        // it already receives this tick's time.
        AdvanceChannel(channel);
        // Looked up after the advance, whose callbacks may have removed the channel.
        st_Channel* found = FindChannel(channel);
        if (found && !found->queue.empty() && found->frontStarted)
            found->queue.front()->Update(dt);
        // If the front finished during its update, the next one starts within the same tick,
        // without an idle tick between them.
        AdvanceChannel(channel);
    }
    channels.clear();
    m_channelScratch.swap(channels);
}

bool cl_SequencePlayer::MayInteract(cl_ItemAsset* item)
{
    if (!item)
        return false;
    cl_ItemAsset* character = CurrentCharacterAsset();
    const int characterFlags = character ? character->GetInteractionFlags() : 0;
    const int itemFlags = item->GetInteractionFlags();
    // Refuses silently, whatever the character's flags are; the refusal sequence below is not
    // played.
    if (itemFlags & cl_ItemAsset::FLAG_NO_INTERACTION)
        return false;
    // One shared bit is enough: character flags 2 and item flags 6 share bit 2 and allow it, 2 and
    // 4 share none. A character without flags, or no character at all, is not restricted.
    if (characterFlags == 0 || (itemFlags & characterFlags) != 0)
        return true;
    cl_SequenceAsset* refusal =
        character ? FindSequence(character->GetInteractionSequence("forbiddeninteract")) : nullptr;
    // The question has an effect: a refusal queues the character's own "forbiddeninteract"
    // sequence in the foreground, behind what is playing there.
    if (refusal)
        StartForCaller(refusal, character->GetLogic(), FOREGROUND, true, false);
    return false;
}

void cl_SequencePlayer::VisualizeInteraction(cl_ItemAsset* heldItem, cl_ItemAsset* item)
{
    if (!MayInteract(item))
        return;
    Ogre::String mode = item->GetInteractionMode();
    Ogre::String sequenceId;
    if (heldItem)
    {
        // An item that does not take the held one ends the action here, with no sequence and no
        // replacement built.
        if (!item->GetLogic() || !item->GetLogic()->AcceptsInteractionItem(heldItem))
            return;
        mode = "used_by";
        sequenceId = item->GetUsedBySequence(heldItem);
    }
    else
        sequenceId = item->GetInteractionSequence(mode);

    cl_SequenceAsset* sequence = FindSequence(sequenceId);
    cl_SequencePool* pool = SequencePool();
    if (!sequence && pool)
    {
        // Decides the sequence built when none is stored for the item. An item the character
        // carries needs no walk, "leave" calls the stage's exit right away, and "use" only logs a
        // warning. Any other mode, "used_by" included, gets the walk.
        bool walk = false;
        if (m_inventory && m_inventory->HasItem(CurrentCharacterId(), item->GetId()))
            walk = false;
        else if (mode == "leave")
        {
            if (ISequenceStage* stage = pool->GetStage())
                stage->UseExit(item->GetId());
        }
        else if (mode == "use")
            VREL_LOG_AT(LOG_WARNING, "cl_SequencePlayer::VisualizeInteraction",
                        "Empty Use-Sequence created for item '%s'!", item->GetId().c_str());
        else
            walk = true;
        sequence = pool->BuildInteractionSequence(walk);
    }
    if (heldItem)
        VREL_LOG_BARE(LOG_TRACE, "'%s' :: '%s' with '%s'", mode.c_str(), item->GetId().c_str(),
                      heldItem->GetId().c_str());
    else
        VREL_LOG_BARE(LOG_TRACE, "'%s' :: '%s'", mode.c_str(), item->GetId().c_str());
    EnqueueInteraction(sequence, item, heldItem, mode);
}

void cl_SequencePlayer::VisualizeExamine(cl_ItemAsset* item)
{
    if (!MayInteract(item))
        return;
    cl_SequenceAsset* sequence = FindSequence(item->GetInteractionSequence("examine"));
    cl_SequencePool* pool = SequencePool();
    // A built examine sequence never contains the walk, wherever the item is.
    if (!sequence && pool)
        sequence = pool->BuildInteractionSequence(false);
    VREL_LOG_BARE(LOG_TRACE, "'examine' :: '%s'", item->GetId().c_str());
    EnqueueInteraction(sequence, item, nullptr, "examine");
}

void cl_SequencePlayer::EnqueueInteraction(cl_SequenceAsset* sequence, cl_ItemAsset* item,
                                           cl_ItemAsset* heldItem, const Ogre::String& mode)
{
    // Null when nothing was found and there was no pool to build from; the action then has no
    // effect.
    if (!sequence)
        return;
    // Everything is set before Enqueue, because an empty foreground channel starts the sequence
    // within that call. The item is not null here: both callers have passed it through
    // MayInteract.
    sequence->SetInteractionTarget(item);
    sequence->SetInteractionItem(heldItem);
    sequence->SetCallerLogic(item->GetLogic());
    sequence->SetCallerType(mode);
    sequence->SetAvatarLock(true);
    Enqueue(sequence, FOREGROUND, true);
}
