#pragma once
/** Told by the sequence player when a channel's running sequence changes; the game components and the dialogues listen. */
class cl_SequenceAsset;

class ISequencePlayerListener
{
public:
    /** The sequence became the running front of the channel. */
    virtual void OnSequenceStarted(cl_SequenceAsset* sequence, int channel) = 0;
    /** An interaction sequence reached an action that cannot be interrupted. */
    virtual void OnSequenceNotified(cl_SequenceAsset* sequence) = 0;
    virtual void OnSequenceAborted(cl_SequenceAsset* sequence) = 0;
    virtual void OnSequenceFinished(cl_SequenceAsset* sequence) = 0;

protected:
    ~ISequencePlayerListener() = default;
};
