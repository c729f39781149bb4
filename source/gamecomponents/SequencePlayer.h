#pragma once
/**
 * Runs sequences on numbered channels: each channel is a queue whose front
 * sequence runs; -1 is the foreground channel of cut-scenes and
 * interactions, which decides whether the party may act. Turns a click on
 * an item into an interaction sequence after checking the interaction
 * flags. Owned by the game components, ticked on the channel "sequences".
 */
#include "assets/sequences/ISequenceObserver.h"
#include "common/IGameTimeListener.h"

#include <OgrePrerequisites.h>

#include <deque>
#include <list>
#include <map>
#include <vector>

class cl_AssetLogic;
class cl_Inventory;
class cl_ItemAsset;
class cl_SequenceAsset;
class ISequencePlayerListener;

class cl_SequencePlayer : public IGameTimeListener, public ISequenceObserver
{
public:
    static constexpr int FOREGROUND = -1;
    /** The game-time channel it ticks on; without a group of its own it follows "default". */
    static constexpr const char* TIME_CHANNEL = "sequences";

    /** The inventory (may be null) tells which clicked items need no walk. */
    explicit cl_SequencePlayer(cl_Inventory* inventory = nullptr);
    virtual ~cl_SequencePlayer();
    cl_SequencePlayer(const cl_SequencePlayer&) = delete;
    cl_SequencePlayer& operator=(const cl_SequencePlayer&) = delete;

    /** Replaces what the channel plays; the same sequence already playing goes on. */
    void PlaySequence(cl_SequenceAsset* sequence, int channel, bool interaction);
    /** Appends; into an empty channel it starts at once. Re-enqueuing a running front whose abort was requested cancels the abort. */
    void Enqueue(cl_SequenceAsset* sequence, int channel, bool interaction);
    /**
     * Plays (replace) or enqueues a sequence that a logic starts by itself:
     * that logic is its caller, with no interaction target, item or mode.
     */
    void StartForCaller(cl_SequenceAsset* sequence, cl_AssetLogic* caller, int channel, bool avatarLock,
                        bool replace);
    /** Aborts the channel's running sequence and starts the one queued behind it. */
    void Abort(int channel);
    /** Marks the foreground sequence for abort; the next advance carries it out. */
    void AbortForeground();
    /** Skips the running actions of the foreground sequence. */
    void SkipCurrent();
    /** Removes finished or abort-requested front sequences and starts the next ones. */
    void AdvanceChannel(int channel);
    virtual bool IsForegroundBusy() const;
    /** Whether any channel holds the sequence, running or waiting. */
    bool IsQueued(const cl_SequenceAsset* sequence) const;
    /** The foreground is empty or runs an interruptible interaction. */
    virtual bool IsForegroundInterruptible() const;
    /** The caller logic of the channel's running sequence; null when the channel is empty. */
    cl_AssetLogic* GetCaller(int channel) const;
    /** Aborts every channel's running sequence, drops the queued ones and forgets the channels. */
    void Clear();
    void Update(float dt) override;

    /** The left click on an item, with the held item or null. */
    void VisualizeInteraction(cl_ItemAsset* heldItem, cl_ItemAsset* item);
    /** The right click on an item. */
    void VisualizeExamine(cl_ItemAsset* item);
    /** The interaction flags of the current character and the item allow the interaction; a refusal may play the character's "forbiddeninteract" sequence. */
    bool MayInteract(cl_ItemAsset* item);

    void OnSequenceDone(cl_SequenceAsset* sequence) override;
    void OnSequenceNotified(cl_SequenceAsset* sequence) override;
    void AbortSequence(cl_SequenceAsset* sequence) override;

    /** Listeners append themselves directly. */
    std::list<ISequencePlayerListener*>& GetListeners() { return m_listeners; }
    /** The channel's queue, front first; null when the channel does not exist. */
    const std::deque<cl_SequenceAsset*>* GetQueue(int channel) const;

private:
    struct st_Channel
    {
        std::deque<cl_SequenceAsset*> queue;
        /** Whether the front sequence was started (the ones behind it never are). */
        bool frontStarted = false;
    };

    st_Channel* FindChannel(int channel);
    const st_Channel* FindChannel(int channel) const;
    /** Aborts and removes the front, tells the listeners; with startNext the one behind starts. */
    void AbortFront(int channel, bool startNext);
    /** Starts the front when it waits and tells the listeners; false when none waits. */
    bool StartFront(int channel);
    /** Starts the front when it waits, then advances the channel. */
    void StartWaitingFront(int channel);
    /** Starts the front (when it is the given sequence), telling the listeners first. */
    void StartAppended(cl_SequenceAsset* sequence, int channel);
    /** Fills an interaction's caller fields and puts it on the foreground channel. */
    void EnqueueInteraction(cl_SequenceAsset* sequence, cl_ItemAsset* item,
                            cl_ItemAsset* heldItem, const Ogre::String& mode);

    void NotifyStarted(cl_SequenceAsset* sequence, int channel);
    void NotifyAborted(cl_SequenceAsset* sequence);
    void NotifyFinished(cl_SequenceAsset* sequence);

    std::map<int, st_Channel> m_channels;
    std::list<ISequencePlayerListener*> m_listeners;
    std::vector<int> m_channelScratch;
    cl_Inventory* m_inventory;
};
