#pragma once
/**
 * Reads the script properties of an "Entity" emitter: "entity_name",
 * "entity_distribution" ("homogeneous", "heterogeneous_1", "heterogeneous_2",
 * "vertex", "edge"; another word changes nothing) and "entity_scale". Other
 * properties are accepted and ignored. Held by the emitter's factory.
 */
#include <OgrePrerequisites.h>

#include <vector>

class cl_EntityEmitter;

class cl_EntityEmitterTranslator
{
public:
    void TranslateProperty(cl_EntityEmitter* emitter, const Ogre::String& key,
                           const std::vector<Ogre::String>& values) const;
};
