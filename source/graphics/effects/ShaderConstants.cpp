/*
 * Writes named shader constants after checking that they exist. Callers go from a material to
 * FirstPass, from there to VertexParameters or FragmentParameters, and then to SetShaderConstant.
 * Each step answers a missing piece with null, an empty pointer or false, and the next step
 * accepts that, so the chain needs no checks in between. The SetShaderConstant overloads all pass
 * through the one template Set.
 */
#include "graphics/effects/ShaderConstants.h"

#include <OgreGpuProgramParams.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

namespace
{
bool Has(const Ogre::GpuProgramParametersSharedPtr& parameters, const Ogre::String& name)
{
    // The false argument makes Ogre return null for an unknown name instead of throwing.
    return parameters && parameters->_findNamedConstantDefinition(name, false) != nullptr;
}

// T selects the setNamedConstant overload, so a new value type needs one that Ogre offers.
template <typename T>
bool Set(const Ogre::GpuProgramParametersSharedPtr& parameters, const Ogre::String& name, const T& value)
{
    if (!Has(parameters, name))
        return false;
    parameters->setNamedConstant(name, value);
    return true;
}
} // namespace

Ogre::Pass* FirstPass(const Ogre::MaterialPtr& material)
{
    Ogre::Technique* technique = material && material->getNumTechniques() > 0 ? material->getTechnique(0) : nullptr;
    return technique && technique->getNumPasses() > 0 ? technique->getPass(0) : nullptr;
}

Ogre::GpuProgramParametersSharedPtr VertexParameters(const Ogre::Pass* pass)
{
    // The program is asked for first because Ogre throws when parameters are requested from a pass
    // without one.
    return pass && pass->hasVertexProgram() ? pass->getVertexProgramParameters()
                                            : Ogre::GpuProgramParametersSharedPtr();
}

Ogre::GpuProgramParametersSharedPtr FragmentParameters(const Ogre::Pass* pass)
{
    return pass && pass->hasFragmentProgram() ? pass->getFragmentProgramParameters()
                                              : Ogre::GpuProgramParametersSharedPtr();
}

bool SetShaderConstant(const Ogre::GpuProgramParametersSharedPtr& parameters, const Ogre::String& name, float value)
{
    return Set(parameters, name, value);
}

bool SetShaderConstant(const Ogre::GpuProgramParametersSharedPtr& parameters, const Ogre::String& name,
                       const Ogre::Vector3& value)
{
    return Set(parameters, name, value);
}

bool SetShaderConstant(const Ogre::GpuProgramParametersSharedPtr& parameters, const Ogre::String& name,
                       const Ogre::ColourValue& value)
{
    return Set(parameters, name, value);
}

bool SetShaderConstant(const Ogre::GpuProgramParametersSharedPtr& parameters, const Ogre::String& name,
                       const Ogre::Matrix4& value)
{
    return Set(parameters, name, value);
}
