#pragma once
/**
 * Told by a puppet control how its task goes. Scene items and characters
 * listen to the controls that act for them.
 */
class cl_PuppetControl;

class IPuppetControlListener
{
public:
    enum en_Code
    {
        CODE_ACTIVATED = 0,
        CODE_FINISHED = 1,
        CODE_FAILED = 2,
        CODE_STARTED = 3,
        CODE_INTERRUPTED = 4,
        CODE_DEACTIVATED = 5,
        CODE_LISTENER_REPLACED = 6,
    };

    virtual void OnControlEvent(cl_PuppetControl* control, int code) = 0;

protected:
    ~IPuppetControlListener() = default;
};
