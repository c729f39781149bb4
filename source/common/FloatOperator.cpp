/*
 * Combines two operands into one published value. Each constructor takes the sources' present
 * values, since a listener hears only later changes, and then registers through Follow. From then
 * on OnValueChanged refreshes the stored operands and Compute works from those alone, so a
 * vanished source does not disturb the result.
 */
#include "common/FloatOperator.h"

#include <cmath>

cl_FloatOperator::cl_FloatOperator(cl_FloatSource* source, FloatOperation operation)
    : m_operation(operation), m_first(source ? source->GetValue() : 0.0f), m_firstSource(source),
      m_second(1.0f), m_secondSource(nullptr)
{
    // Compute is left out here, unlike in the other constructors.
    Follow();
}

cl_FloatOperator::cl_FloatOperator(cl_FloatSource* first, cl_FloatSource* second,
                                   FloatOperation operation)
    : m_operation(operation), m_first(first ? first->GetValue() : 0.0f), m_firstSource(first),
      m_second(second ? second->GetValue() : 0.0f), m_secondSource(second)
{
    Follow();
    Compute();
}

cl_FloatOperator::cl_FloatOperator(cl_FloatSource* first, float second, FloatOperation operation)
    : m_operation(operation), m_first(first ? first->GetValue() : 0.0f), m_firstSource(first),
      m_second(second), m_secondSource(nullptr)
{
    Follow();
    Compute();
}

cl_FloatOperator::cl_FloatOperator(float first, cl_FloatSource* second, FloatOperation operation)
    : m_operation(operation), m_first(first), m_firstSource(nullptr),
      m_second(second ? second->GetValue() : 0.0f), m_secondSource(second)
{
    Follow();
    Compute();
}

cl_FloatOperator::~cl_FloatOperator()
{
    if (m_firstSource)
        m_firstSource->RemoveListener(this);
    if (m_secondSource && m_secondSource != m_firstSource)
        m_secondSource->RemoveListener(this);
}

void cl_FloatOperator::Follow()
{
    if (m_firstSource)
        m_firstSource->AddListener(this);
    if (m_secondSource)
        m_secondSource->AddListener(this);
}

void cl_FloatOperator::OnValueChanged(cl_FloatSource* source, float, float newValue)
{
    // Two separate tests, not an else: when one source feeds both operands, a change from 2 to 3
    // under FLOAT_OP_MUL has to give 9, not 6.
    if (source == m_firstSource)
        m_first = newValue;
    if (source == m_secondSource)
        m_second = newValue;
    Compute();
}

void cl_FloatOperator::OnSourceDestroyed(cl_FloatSource* source)
{
    // The operand keeps the last value it followed.
    if (source == m_firstSource)
        m_firstSource = nullptr;
    // The cleared pointers also keep the destructor away from a source that no longer exists.
    if (source == m_secondSource)
        m_secondSource = nullptr;
}

void cl_FloatOperator::Compute()
{
    const float a = m_first;
    const float b = m_second;
    switch (m_operation)
    {
    case FLOAT_OP_ADD: SetCurrentValue(a + b); break;
    case FLOAT_OP_SUB: SetCurrentValue(a - b); break;
    case FLOAT_OP_MUL: SetCurrentValue(a * b); break;
    case FLOAT_OP_DIV: SetCurrentValue(a / b); break;
    case FLOAT_OP_POW: SetCurrentValue(std::pow(a, b)); break;
    case FLOAT_OP_MIN: SetCurrentValue(a < b ? a : b); break;
    case FLOAT_OP_MAX: SetCurrentValue(a > b ? a : b); break;
    // The result takes the sign of the first operand: -5 and 3 give -2.
    case FLOAT_OP_MOD: SetCurrentValue(std::fmod(a, b)); break;
    case FLOAT_OP_ABS: SetCurrentValue(std::fabs(a)); break;
    case FLOAT_OP_INV: SetCurrentValue(-a); break;
    // A negative operand gives NaN.
    case FLOAT_OP_SQRT: SetCurrentValue(std::sqrt(a)); break;
    // FLOAT_OP_NONE ends here and publishes nothing.
    default: break;
    }
}
