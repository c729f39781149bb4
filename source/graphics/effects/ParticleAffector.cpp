/*
 * Copies the settings that all affectors share and reads the elapsed time through technique and
 * system, giving 0 when either is missing.
 */
#include "graphics/effects/ParticleAffector.h"

#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleTechnique.h"

void cl_ParticleAffector::copyAttributesTo(cl_ParticleAffector* affector) const
{
    affector->m_name = m_name;
    affector->m_enabled = m_enabled;
}

float cl_ParticleAffector::GetElapsedTime() const
{
    const cl_ParticleSystem* system = m_technique ? m_technique->GetParentSystem() : nullptr;
    return system ? system->GetElapsedTime() : 0.0f;
}
