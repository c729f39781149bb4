#pragma once
/**
 * Makes one type of particle affector available to particle scripts and code
 * by name; kept by the particle-system manager. The affector reads its own
 * script properties (cl_ParticleAffector::SetProperty).
 */
#include <OgrePrerequisites.h>

class cl_ParticleAffector;

class cl_ParticleAffectorFactory
{
public:
    virtual ~cl_ParticleAffectorFactory() = default;
    virtual Ogre::String GetName() const = 0;
    /** A new affector of the type, owned by the caller. */
    virtual cl_ParticleAffector* CreateAffector() = 0;
};
