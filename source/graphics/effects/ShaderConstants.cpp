#include "graphics/effects/ShaderConstants.h"

#include <OgreGpuProgramParams.h>

namespace
{
bool Has(const Ogre::GpuProgramParametersSharedPtr& parameters, const Ogre::String& name)
{
    return parameters && parameters->_findNamedConstantDefinition(name, false) != nullptr;
}

template <typename T>
bool Set(const Ogre::GpuProgramParametersSharedPtr& parameters, const Ogre::String& name, const T& value)
{
    if (!Has(parameters, name))
        return false;
    parameters->setNamedConstant(name, value);
    return true;
}
} // namespace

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
