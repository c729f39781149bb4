/*
 * Builds a surface that shows rendered views of its own scene. CreateSurface looks up the base
 * material, creates the entity, adds the cameras and their render textures, then puts those
 * textures and the shader constants into a clone of the material, which it hands to Dress with the
 * render queue group. The steps that return false come before the first camera is added.
 * SetConstants carries values from the element to the clone's first pass, and Follow lines a view
 * camera up with the game camera.
 */
#include "graphics/effects/RefractionEffect.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/effects/EffectHelpers.h"
#include "graphics/effects/ShaderConstants.h"

#include <OgreCamera.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr unsigned TEXTURE_SIZE = 512;

/** (x, y, z, 1) from three reals; a text that is no vector counts as (0, 0, 0). */
Ogre::ColourValue ColourFromText(const char* text)
{
    Ogre::Vector3 value = Ogre::Vector3::ZERO;
    if (!Ogre::StringConverter::parse(text, value))
        value = Ogre::Vector3::ZERO;
    return Ogre::ColourValue(value.x, value.y, value.z, 1.0f);
}

void SetNamedConstants(pugi::xml_node element, const char* childName,
                       const Ogre::GpuProgramParametersSharedPtr& parameters, const Ogre::String& id)
{
    // An unreadable value is written as 0, and a name the shader lacks is logged and passed over,
    // so one bad entry does not cost the others.
    for (pugi::xml_node constant : element.children(childName))
    {
        const Ogre::String name = XmlAttribute(constant, "name");
        float value = 0.0f;
        if (!Ogre::StringConverter::parse(XmlText(constant), value))
            value = 0.0f;
        if (!SetShaderConstant(parameters, name, value))
            LOG_W("Refraction '%s': the shader has no constant '%s' (%s); skipped.", id.c_str(), name.c_str(),
                  childName);
    }
}
} // namespace

bool cl_RefractionEffect::CreateSurface(pugi::xml_node element, const Ogre::String& parentName)
{
    const Ogre::String mesh = XmlText(element.child("mesh"));
    const bool reflection = static_cast<bool>(element.child("reflection"));
    const Ogre::String baseName = reflection ? "Vrel/FresnelReflectionRefraction" : "Vrel/SimpleRefraction";
    // Looked up before the entity is created, so a missing material leaves no entity behind.
    Ogre::MaterialPtr base = Ogre::MaterialManager::getSingleton().getByName(baseName, Ogre::RGN_AUTODETECT);
    if (!base)
    {
        LOG_E("Refraction '%s' has no surface: material '%s' is missing.", GetId().c_str(), baseName.c_str());
        return false;
    }
    try
    {
        CreateEntity(parentName, mesh);
    }
    catch (const Ogre::Exception& e)
    {
        LOG_E("Refraction '%s' has no surface (mesh '%s'): %s", GetId().c_str(), mesh.c_str(),
              e.getDescription().c_str());
        return false;
    }

    const Ogre::Plane plane = SurfacePlane(m_parent);
    Ogre::Camera* refractionCamera = AddCamera(parentName + "_RfrCam");
    refractionCamera->setNearClipDistance(5.0f);
    refractionCamera->enableCustomNearClipPlane(plane);
    Ogre::Camera* reflectionCamera = nullptr;
    if (reflection)
    {
        reflectionCamera = AddCamera(parentName + "_RflCam");
        reflectionCamera->setNearClipDistance(5.0f);
        reflectionCamera->enableReflection(plane);
    }

    m_materialName = GetId() + "_mtrl";
    // The textures and constants below are set on a clone named after the effect id, so the base
    // material stays unchanged for other effects that clone it.
    Ogre::MaterialPtr material = base->clone(m_materialName, true, Ogre::RGN_DEFAULT);
    if (reflection)
        RenderInto(reflectionCamera, GetId() + "_Reflection", TEXTURE_SIZE, TEXTURE_SIZE, Ogre::PF_R8G8B8, 2, false);
    RenderInto(refractionCamera, GetId() + "_Refraction", TEXTURE_SIZE, TEXTURE_SIZE, Ogre::PF_R8G8B8, 4, false);

    material->load();
    Ogre::Pass* pass = FirstPass(material);
    // With reflection, unit 1 takes the reflection and unit 2 the refraction; without it, the
    // refraction moves down to unit 1. Unit 0 keeps what the base material has, and a pass with
    // too few units skips the assignment.
    const unsigned short refractionUnit = reflection ? 2 : 1;
    if (pass && reflection && pass->getNumTextureUnitStates() > 1)
        pass->getTextureUnitState(1)->setTextureName(GetReflectionTextureName(), Ogre::TEX_TYPE_2D);
    if (pass && pass->getNumTextureUnitStates() > refractionUnit)
        pass->getTextureUnitState(refractionUnit)->setTextureName(GetRefractionTextureName(), Ogre::TEX_TYPE_2D);
    SetConstants(element, material);

    const pugi::xml_node queue = element.child("renderqueue");
    // Without the child the group is 50; a text with no leading number gives 0. The clamp comes
    // before the cast because a uint8 would wrap: 300 becomes 255 here, not 44.
    const int group = queue ? static_cast<int>(std::strtol(XmlText(queue), nullptr, 10)) : 50;
    Dress(material, static_cast<Ogre::uint8>(std::max(0, std::min(group, 255))));
    return true;
}

void cl_RefractionEffect::SetConstants(pugi::xml_node element, const Ogre::MaterialPtr& material) const
{
    Ogre::Pass* pass = FirstPass(material);
    if (!pass)
        return;
    const Ogre::GpuProgramParametersSharedPtr vertex = VertexParameters(pass);
    const Ogre::GpuProgramParametersSharedPtr fragment = FragmentParameters(pass);
    SetNamedConstants(element, "vsparam", vertex, GetId());
    SetNamedConstants(element, "psparam", fragment, GetId());
    const pugi::xml_node tint = element.child("tint");
    const pugi::xml_node spec = element.child("spec");
    // ColourFromText sets alpha to 1, so an unreadable tint gives (0, 0, 0, 1) while an absent one
    // gives (0, 0, 0, 0). The results are ignored: a shader without these two constants is no
    // cause for a warning.
    SetShaderConstant(fragment, "tintColour", tint ? ColourFromText(XmlText(tint)) : Ogre::ColourValue(0, 0, 0, 0));
    SetShaderConstant(fragment, "specColour", spec ? ColourFromText(XmlText(spec)) : Ogre::ColourValue(1, 1, 1, 1));
}

void cl_RefractionEffect::Follow(Ogre::Camera* camera, const Ogre::Camera* game) const
{
    // Taking the finished matrix carries over the game camera's aspect ratio and any custom
    // projection, which the field of view alone would not.
    camera->setCustomProjectionMatrix(true, game->getProjectionMatrix());
    PlaceLike(camera, game);
    camera->setFOVy(game->getFOVy());
}
