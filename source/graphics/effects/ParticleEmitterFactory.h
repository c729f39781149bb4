#pragma once
/**
 * Makes one type of particle emitter available to particle scripts and code
 * by name. The particle-system manager keeps the factories; the script reader
 * asks the factory for a new emitter and hands it the properties that the
 * attributes common to all emitters do not cover.
 */
#include <OgrePrerequisites.h>

#include <vector>

class cl_ParticleEmitter;

class cl_ParticleEmitterFactory
{
public:
    virtual ~cl_ParticleEmitterFactory() = default;
    /** The emitter type that particle scripts name. */
    virtual Ogre::String GetName() const = 0;
    /** A new emitter of the type, owned by the caller. */
    virtual cl_ParticleEmitter* CreateEmitter() = 0;
    /**
     * A script property of an emitter of this type (its values as words) that
     * is not one of the common attributes: true when it was taken.
     */
    virtual bool TranslateChildProperty(cl_ParticleEmitter* emitter, const Ogre::String& key,
                                        const std::vector<Ogre::String>& values)
    {
        return false;
    }
};
