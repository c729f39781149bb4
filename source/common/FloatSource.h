#pragma once
/**
 * A named floating-point value that may change over time, the base of every
 * value source kind. The value-source manager owns and advances the sources;
 * lights, effects, triggers and other sources listen to them and are told
 * only when the value really changes.
 */
#include <cstddef>
#include <vector>

class IFloatSourceListener;

class cl_FloatSource
{
public:
    cl_FloatSource() = default;
    /** Tells every listener that the source is gone. */
    virtual ~cl_FloatSource();
    cl_FloatSource(const cl_FloatSource&) = delete;
    cl_FloatSource& operator=(const cl_FloatSource&) = delete;

    /** Advances the source by dt seconds; the manager passes 0 while it is inactive. */
    virtual void Update(float dt) {}

    float GetValue() const { return m_value; }

    /** Registers the listener once; a second registration is ignored. */
    void AddListener(IFloatSourceListener* listener);
    void RemoveListener(IFloatSourceListener* listener);

    /** 0.0 is inactive, any other value active. */
    float GetActive() const { return m_active; }
    void SetActive(float active) { m_active = active; }
    bool IsActive() const { return m_active != 0.0f; }

protected:
    /** Stores the value and tells the listeners, unless it equals the current one. */
    void SetCurrentValue(float value);

private:
    void CompactListeners();

    std::vector<IFloatSourceListener*> m_listeners;
    float m_value = 0.0f;
    float m_active = 1.0f;
    // A listener may remove listeners while it is told; their slots are
    // cleared then and compacted once the notification is over.
    int m_notifying = 0;
    bool m_hasClearedSlots = false;
};
