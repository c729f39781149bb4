/*
 * Creates entity emitters and passes their script properties to the translator, falling back to
 * the emitter made last when the one given is null or of another type.
 */
#include "graphics/effects/EntityEmitterFactory.h"

#include "graphics/effects/EntityEmitter.h"

cl_ParticleEmitter* cl_EntityEmitterFactory::CreateEmitter()
{
    m_last = new cl_EntityEmitter();
    return m_last;
}

bool cl_EntityEmitterFactory::TranslateChildProperty(cl_ParticleEmitter* emitter, const Ogre::String& key,
                                                     const std::vector<Ogre::String>& values)
{
    auto* entity = dynamic_cast<cl_EntityEmitter*>(emitter);
    m_translator.TranslateProperty(entity ? entity : m_last, key, values);
    return true;
}
