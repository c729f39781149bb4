#pragma once
/**
 * A trigger that fires when an input starts ("OnStart"), a delay after the
 * first input started ("Delayed"), or when an input is done or aborted
 * ("OnDone"). It fires at most once per run of its sequence.
 */
#include "assets/sequences/BaseActionTrigger.h"

class cl_TimelineActionTrigger : public cl_BaseActionTrigger
{
public:
    enum : int
    {
        FLAG_ON_START = 1,
        FLAG_DELAYED = 2,
        FLAG_ON_DONE = 4,
        FLAG_ON_ABORTED = 8,
        /** What the type name "OnDone" and every implicit link mean. */
        FLAGS_ON_END = FLAG_ON_DONE | FLAG_ON_ABORTED,
    };

    explicit cl_TimelineActionTrigger(int flags) : m_flags(flags) {}

    void OnStarted(cl_SeqAction* action) override;
    void OnDone(cl_SeqAction* action, bool success) override;
    void OnAborted(cl_SeqAction* action, bool success) override;
    void Update(float dt) override;
    void Reset() override;
    /** An input started and the trigger has not fired yet. */
    bool IsPending() const override { return m_started && !m_fired; }
    void WriteXml(pugi::xml_node& element) const override;

    int GetFlags() const { return m_flags; }
    void SetDelay(float seconds) { m_delay = seconds; }
    float GetDelay() const { return m_delay; }

private:
    void MarkStarted();

    int m_flags;
    float m_delay = 0.0f;
    float m_elapsed = 0.0f;
    bool m_started = false;
};
