/*
 * Listens to one source from construction to destruction and publishes a polynomial of each new
 * value it reports.
 */
#include "common/FloatModifier.h"

cl_FloatModifier::cl_FloatModifier(cl_FloatSource* source, float constant, float linear,
                                   float quadratic, float cubic)
    : m_constant(constant), m_linear(linear), m_quadratic(quadratic), m_cubic(cubic),
      m_source(source)
{
    if (m_source)
        m_source->AddListener(this);
}

cl_FloatModifier::~cl_FloatModifier()
{
    if (m_source)
        m_source->RemoveListener(this);
}

void cl_FloatModifier::OnValueChanged(cl_FloatSource*, float, float x)
{
    SetCurrentValue(((m_cubic * x + m_quadratic) * x + m_linear) * x + m_constant);
}

// Forgetting the source keeps the destructor from calling RemoveListener on an object that is
// gone.
void cl_FloatModifier::OnSourceDestroyed(cl_FloatSource* source)
{
    if (source == m_source)
        m_source = nullptr;
}
