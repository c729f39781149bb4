#pragma once
/**
 * Runs the dialogues between the controlled character and a partner. The
 * application asks whether one runs and chooses the exit topic on Escape.
 * This form runs no dialogues, so none is ever active.
 */
class cl_DialogSystem
{
public:
    cl_DialogSystem() = default;
    virtual ~cl_DialogSystem() = default;

    /** True while a partner is set, a choice runs or a conversation end is pending. */
    virtual bool IsActive() const { return false; }
    /** Chooses the running dialogue's exit topic; nothing while none runs. */
    virtual void ChooseExitTopic() {}
    /** Ends the running dialogue at once; nothing while none runs. */
    virtual void ExitDialog() {}
};
