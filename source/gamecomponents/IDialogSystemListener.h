#pragma once
/** Told by the dialog system when a conversation or a choice query starts or ends and when the options change; the dialog panel listens. */
class IDialogSystemListener
{
public:
    virtual void OnChoiceQueryStarted() = 0;
    virtual void OnChoiceQueryEnded() = 0;
    virtual void OnDialogStarted() = 0;
    virtual void OnDialogEnded() = 0;
    virtual void OnTopicsChanged() = 0;

protected:
    ~IDialogSystemListener() = default;
};
