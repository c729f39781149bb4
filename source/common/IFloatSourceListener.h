#pragma once
class cl_FloatSource;

/**
 * Told when a value source's value actually changes, and when the source is
 * destroyed; after OnSourceDestroyed the listener must not use the pointer.
 */
class IFloatSourceListener
{
public:
    virtual void OnValueChanged(cl_FloatSource* source, float oldValue, float newValue) = 0;
    virtual void OnSourceDestroyed(cl_FloatSource* source) = 0;

protected:
    ~IFloatSourceListener() = default;
};
