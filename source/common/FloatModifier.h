#pragma once
/**
 * A cubic polynomial of another source's value, recomputed only when that
 * source changes: cubic * x^3 + quadratic * x^2 + linear * x + constant.
 */
#include "common/FloatSource.h"
#include "common/IFloatSourceListener.h"

class cl_FloatModifier : public cl_FloatSource, public IFloatSourceListener
{
public:
    cl_FloatModifier(cl_FloatSource* source, float constant, float linear, float quadratic,
                     float cubic);
    ~cl_FloatModifier() override;

    void OnValueChanged(cl_FloatSource* source, float oldValue, float newValue) override;
    void OnSourceDestroyed(cl_FloatSource* source) override;

private:
    float m_constant;
    float m_linear;
    float m_quadratic;
    float m_cubic;
    cl_FloatSource* m_source;
};
