#pragma once
/**
 * Sets GPU program constants by name only where the program has them: Ogre
 * throws for a name a program lacks, and names come from scene data. The
 * effects use it for their shader constants, reached through a material's
 * first pass.
 */
#include <OgrePrerequisites.h>

/** Pass 0 of technique 0, or null when the material (or that technique) has none. */
Ogre::Pass* FirstPass(const Ogre::MaterialPtr& material);
/** The pass's vertex or fragment program parameters; empty without the pass or the program. */
Ogre::GpuProgramParametersSharedPtr VertexParameters(const Ogre::Pass* pass);
Ogre::GpuProgramParametersSharedPtr FragmentParameters(const Ogre::Pass* pass);

/** False (and nothing set) without parameters or without a constant of that name. */
bool SetShaderConstant(const Ogre::GpuProgramParametersSharedPtr& parameters, const Ogre::String& name, float value);
bool SetShaderConstant(const Ogre::GpuProgramParametersSharedPtr& parameters, const Ogre::String& name,
                       const Ogre::Vector3& value);
bool SetShaderConstant(const Ogre::GpuProgramParametersSharedPtr& parameters, const Ogre::String& name,
                       const Ogre::ColourValue& value);
bool SetShaderConstant(const Ogre::GpuProgramParametersSharedPtr& parameters, const Ogre::String& name,
                       const Ogre::Matrix4& value);
