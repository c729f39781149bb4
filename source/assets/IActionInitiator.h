#pragma once
/**
 * The party that started a long-running action (a sequence action, the
 * application's click-to-move, the scene manager); the performer calls it
 * back once when the action starts and once when it ends.
 */
class IActionInitiator
{
public:
    enum : int
    {
        DONE_FINISHED = 0,
        DONE_ABORTED_WHILE_PROCESSING = 1,
        DONE_FAILED = 2,
        DONE_ABORTED = 3
    };

    virtual ~IActionInitiator() = default;
    /** The performer has finished with the action; code is one of the DONE_ values. */
    virtual void OnDone(int code) = 0;
    virtual void OnActionStarted() = 0;
};
