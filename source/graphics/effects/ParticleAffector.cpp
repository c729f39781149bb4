#include "graphics/effects/ParticleAffector.h"

void cl_ParticleAffector::copyAttributesTo(cl_ParticleAffector* affector) const
{
    affector->m_name = m_name;
    affector->m_enabled = m_enabled;
}
