#pragma once
/**
 * Told about a sequence action's progress: the triggers that take the
 * action as an input and the sequence that owns it listen this way.
 */
class cl_SeqAction;

class IActionListener
{
public:
    virtual void OnActivated(cl_SeqAction* action) = 0;
    virtual void OnStarted(cl_SeqAction* action) = 0;
    virtual void OnDone(cl_SeqAction* action, bool success) = 0;
    /** An aborted or skipped action reports true. */
    virtual void OnAborted(cl_SeqAction* action, bool success) = 0;

protected:
    ~IActionListener() = default;
};
