/*
 * Builds a mirror surface from XML: an entity, a reflected camera that renders into a texture, and
 * a material that projects this texture back onto the mesh. CreateSurface does the set-up in that
 * order, because the material needs the camera and the texture name. Afterwards Follow places the
 * camera like the game camera.
 */
#include "graphics/effects/ReflectionEffect.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/effects/EffectHelpers.h"

#include <OgreCamera.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include <functional>

namespace
{
/** Absent: the camera keeps its own value; present but no number: the fallback. */
void ReadCameraValue(pugi::xml_node element, const char* name, float fallback, const std::function<void(float)>& set)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        return;
    // The reset makes the result independent of what a failed parse leaves in the value: far="abc"
    // gives 1000.
    float value = fallback;
    if (!Ogre::StringConverter::parse(attribute.value(), value))
        value = fallback;
    set(value);
}
} // namespace

bool cl_ReflectionEffect::CreateSurface(pugi::xml_node element, const Ogre::String& parentName)
{
    const Ogre::String mesh = XmlText(element.child("mesh"));
    const Ogre::String surfaceName = XmlText(element.child("texture"));
    Ogre::TexturePtr surface;
    // The steps that fail on a bad mesh or texture name come first, so a failure returns before a
    // camera or render texture is made.
    try
    {
        CreateEntity(parentName, mesh);
        surface = Ogre::TextureManager::getSingleton().load(surfaceName, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D,
                                                            Ogre::MIP_DEFAULT, 1.0f, Ogre::PF_R8G8B8A8);
    }
    catch (const Ogre::Exception& e)
    {
        LOG_E("Reflection '%s' has no surface (mesh '%s', texture '%s'): %s", GetId().c_str(), mesh.c_str(),
              surfaceName.c_str(), e.getDescription().c_str());
        return false;
    }

    Ogre::Camera* camera = AddCamera(parentName + "_RflCam");
    ReadCameraValue(element, "near", 5.0f, [camera](float v) { camera->setNearClipDistance(v); });
    ReadCameraValue(element, "far", 1000.0f, [camera](float v) { camera->setFarClipDistance(v); });
    ReadCameraValue(element, "fov", 60.0f, [camera](float v) { camera->setFOVy(Ogre::Degree(v)); });
    const Ogre::Plane plane = SurfacePlane(m_parent);
    // The first call mirrors the view across the plane; the second moves the near clipping onto
    // it. Without the second, objects behind the surface would stand between the mirrored camera
    // and the mirror and show up in the picture.
    camera->enableReflection(plane);
    camera->enableCustomNearClipPlane(plane);

    // A texture of that name left from an earlier load is drawn into again.
    RenderInto(camera, parentName + "_RflTex", surface->getWidth(), surface->getHeight(), Ogre::PF_R8G8B8A8, 2, true);
    Dress(CreateMaterial(surface), 79);
    return true;
}

Ogre::MaterialPtr cl_ReflectionEffect::CreateMaterial(const Ogre::TexturePtr& surface)
{
    m_materialName = m_parent->getName() + "_RflMat";
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(m_materialName, Ogre::RGN_DEFAULT);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    material->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    material->setDepthWriteEnabled(false);
    // Unlit: the mirror shows what its texture holds, whatever lights the scene has.
    pass->setLightingEnabled(false);
    pass->createTextureUnitState()->setTexture(surface);
    Ogre::TextureUnitState* mirror = pass->createTextureUnitState(GetTextureName());
    // Multiplies the mirror picture by the surface texture: 0.5 and 0.8 give 0.4. Alpha works the
    // same way, so the surface is invisible where its texture's alpha is 0.
    mirror->setColourOperationEx(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_CURRENT);
    mirror->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_CURRENT);
    // Projected coordinates outside 0 to 1 repeat the edge pixels instead of wrapping to the
    // opposite side.
    mirror->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    mirror->setProjectiveTexturing(true, GetCamera());
    return material;
}

void cl_ReflectionEffect::Follow(Ogre::Camera* camera, const Ogre::Camera* game) const
{
    // The reflection keeps the camera mirrored.
    PlaceLike(camera, game);
    // Called for its side effect: the projection is skewed to the clip plane and so depends on
    // where the camera now stands.
    camera->getProjectionMatrix(); // brings the projection up to date
}
