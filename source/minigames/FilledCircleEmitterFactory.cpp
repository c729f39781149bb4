/*
 * Makes and returns a new circle emitter, and passes script properties on to it, answering false
 * for a null emitter or one of another type.
 */
#include "minigames/FilledCircleEmitterFactory.h"

#include "minigames/FilledCircleEmitter.h"

cl_ParticleEmitter* cl_FilledCircleEmitterFactory::CreateEmitter()
{
    return new cl_FilledCircleEmitter();
}

bool cl_FilledCircleEmitterFactory::TranslateChildProperty(cl_ParticleEmitter* emitter, const Ogre::String& key,
                                                           const std::vector<Ogre::String>& values)
{
    auto* circle = dynamic_cast<cl_FilledCircleEmitter*>(emitter);
    return circle && circle->TranslateProperty(key, values);
}
