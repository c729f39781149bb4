#pragma once
/**
 * The sequence player as a running sequence sees it: told when the
 * sequence has finished, and when an interaction sequence stopped being
 * interruptible; asked to abort a sequence whose content is replaced.
 */
class cl_SequenceAsset;

class ISequenceObserver
{
public:
    virtual void OnSequenceDone(cl_SequenceAsset* sequence) = 0;
    virtual void OnSequenceNotified(cl_SequenceAsset* sequence) = 0;
    /** Aborts the running sequence as the player aborts a channel (its content is being replaced). */
    virtual void AbortSequence(cl_SequenceAsset* sequence) = 0;

protected:
    ~ISequenceObserver() = default;
};
