#pragma once
/**
 * A trigger that fires on the success ("OnSuccess") or the failure
 * ("OnFailed") of an input, and takes its firing back on the opposite
 * outcome. An aborted or skipped input counts as a success.
 */
#include "assets/sequences/BaseActionTrigger.h"

class cl_SuccessActionTrigger : public cl_BaseActionTrigger
{
public:
    explicit cl_SuccessActionTrigger(bool onSuccess = true) : m_onSuccess(onSuccess) {}

    void OnDone(cl_SeqAction* action, bool success) override { OnOutcome(success); }
    void OnAborted(cl_SeqAction* action, bool success) override { OnOutcome(success); }
    void WriteXml(pugi::xml_node& element) const override;

    void SetOnSuccess(bool onSuccess) { m_onSuccess = onSuccess; }
    bool IsOnSuccess() const { return m_onSuccess; }

private:
    void OnOutcome(bool success);
    /** When fired: clears fired and calls OnUntriggered on every output. */
    void TakeBack();

    bool m_onSuccess;
};
