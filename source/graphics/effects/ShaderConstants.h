#pragma once
/**
 * Sets GPU program constants by name only where the program has them: Ogre
 * throws for a name a program lacks, and names come from scene data. The
 * effects use it for their shader constants.
 */
#include <OgrePrerequisites.h>

/** False (and nothing set) without parameters or without a constant of that name. */
bool SetShaderConstant(const Ogre::GpuProgramParametersSharedPtr& parameters, const Ogre::String& name, float value);
bool SetShaderConstant(const Ogre::GpuProgramParametersSharedPtr& parameters, const Ogre::String& name,
                       const Ogre::Vector3& value);
bool SetShaderConstant(const Ogre::GpuProgramParametersSharedPtr& parameters, const Ogre::String& name,
                       const Ogre::ColourValue& value);
bool SetShaderConstant(const Ogre::GpuProgramParametersSharedPtr& parameters, const Ogre::String& name,
                       const Ogre::Matrix4& value);
