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
    /**
     * The performer will not report: it goes (or drops the action) while it
     * still holds this initiator. Nothing by default; an initiator whose
     * action is gone is freed here.
     */
    virtual void OnLetGo() {}

    /** Empties the performer's slot and lets the initiator that was in it go without a report. */
    static void LetGo(IActionInitiator*& slot)
    {
        IActionInitiator* initiator = slot;
        slot = nullptr;
        if (initiator)
            initiator->OnLetGo();
    }

    /** An action that ends where it starts: the initiator, when there is one, hears its start, then the code. */
    static void ReportStartedAndDone(IActionInitiator* initiator, int code) { HandBack(initiator, code, true); }

    /**
     * Empties the performer's slot, then tells the initiator that was in it
     * (first of the start, when that is still owed): the initiator may hand
     * out its next action from OnDone.
     */
    static void HandBack(IActionInitiator*& slot, int code, bool startOwed = false)
    {
        IActionInitiator* initiator = slot;
        slot = nullptr;
        if (!initiator)
            return;
        if (startOwed)
            initiator->OnActionStarted();
        initiator->OnDone(code);
    }
};
