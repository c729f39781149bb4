#include "graphics/effects/ReflectionEffect.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/effects/EffectHelpers.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderTexture.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

namespace
{
/** Absent: the camera keeps its own value; present but no number: the fallback. */
void ReadCameraValue(pugi::xml_node element, const char* name, float fallback, const std::function<void(float)>& set)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        return;
    float value = fallback;
    if (!Ogre::StringConverter::parse(attribute.value(), value))
        value = fallback;
    set(value);
}
} // namespace

cl_ReflectionEffect::~cl_ReflectionEffect()
{
    Unload();
}

void cl_ReflectionEffect::LoadFromXml(pugi::xml_node element, Ogre::SceneManager* sceneManager)
{
    if (!sceneManager || !CanRenderToTexture(GetId()))
        return;
    const pugi::xml_node parentElement = element.child("parent");
    Ogre::String parentName = parentElement ? XmlText(parentElement) : "";
    m_parent = FindEffectParent(sceneManager, parentName);
    if (!m_parent)
        return;
    if (sceneManager->hasEntity(parentName + "_Ent") || sceneManager->hasCamera(parentName + "_RflCam"))
    {
        LOG_E("Reflection '%s' is refused: node '%s' carries a reflecting or refracting surface already.",
              GetId().c_str(), parentName.c_str());
        m_parent = nullptr;
        return;
    }
    m_sceneManager = sceneManager;
    if (!CreateSurface(element, parentName))
        Unload();
}

bool cl_ReflectionEffect::CreateSurface(pugi::xml_node element, const Ogre::String& parentName)
{
    const Ogre::String mesh = XmlText(element.child("mesh"));
    const Ogre::String surfaceName = XmlText(element.child("texture"));
    Ogre::TexturePtr surface;
    try
    {
        m_entity = m_sceneManager->createEntity(parentName + "_Ent", mesh, Ogre::RGN_AUTODETECT);
        m_parent->attachObject(m_entity);
        surface = Ogre::TextureManager::getSingleton().load(surfaceName, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D,
                                                            Ogre::MIP_DEFAULT, 1.0f, Ogre::PF_R8G8B8A8);
    }
    catch (const Ogre::Exception& e)
    {
        LOG_E("Reflection '%s' has no surface (mesh '%s', texture '%s'): %s", GetId().c_str(), mesh.c_str(),
              surfaceName.c_str(), e.getDescription().c_str());
        return false;
    }

    m_camera = m_sceneManager->createCamera(parentName + "_RflCam");
    ReadCameraValue(element, "near", 5.0f, [this](float v) { m_camera->setNearClipDistance(v); });
    ReadCameraValue(element, "far", 1000.0f, [this](float v) { m_camera->setFarClipDistance(v); });
    ReadCameraValue(element, "fov", 60.0f, [this](float v) { m_camera->setFOVy(Ogre::Degree(v)); });
    const Ogre::Plane plane = SurfacePlane(m_parent);
    m_camera->enableReflection(plane);
    m_camera->enableCustomNearClipPlane(plane);

    m_textureName = parentName + "_RflTex";
    Ogre::TexturePtr existing = Ogre::TextureManager::getSingleton().getByName(m_textureName, Ogre::RGN_DEFAULT);
    if (existing)
    {
        m_texture = existing;
        AttachRenderCamera(m_texture, m_camera, 2, this);
    }
    else
        m_texture = CreateRenderTexture(m_textureName, surface->getWidth(), surface->getHeight(), Ogre::PF_R8G8B8A8,
                                        m_camera, 2, this);
    CreateMaterial(surface);
    m_entity->setMaterialName(m_materialName);
    m_entity->setQueryFlags(0);
    m_entity->setRenderQueueGroup(79);
    m_entity->setCastShadows(false);
    return true;
}

void cl_ReflectionEffect::CreateMaterial(const Ogre::TexturePtr& surface)
{
    m_materialName = m_parent->getName() + "_RflMat";
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(m_materialName, Ogre::RGN_DEFAULT);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    material->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    material->setDepthWriteEnabled(false);
    // Unlit: the mirror shows what its texture holds, whatever lights the scene has.
    pass->setLightingEnabled(false);
    pass->createTextureUnitState()->setTexture(surface);
    Ogre::TextureUnitState* mirror = pass->createTextureUnitState(m_textureName);
    mirror->setColourOperationEx(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_CURRENT);
    mirror->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_CURRENT);
    mirror->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    mirror->setProjectiveTexturing(true, m_camera);
}

void cl_ReflectionEffect::preRenderTargetUpdate(const Ogre::RenderTargetEvent&)
{
    if (Ogre::Camera* game = FindGameCamera(m_sceneManager))
    {
        m_camera->setOrientation(game->getDerivedOrientation());
        m_camera->setPosition(game->getDerivedPosition());
        m_camera->getProjectionMatrix(); // brings the projection up to date
    }
    if (m_entity)
        m_entity->setVisible(false);
}

void cl_ReflectionEffect::postRenderTargetUpdate(const Ogre::RenderTargetEvent&)
{
    if (m_entity)
        m_entity->setVisible(IsActive());
}

void cl_ReflectionEffect::OnActiveChanged(bool on)
{
    if (m_texture)
        m_texture->getBuffer()->getRenderTarget()->setActive(on);
    if (m_entity)
        m_entity->setVisible(on);
}

void cl_ReflectionEffect::Unload()
{
    if (!m_sceneManager)
        return;
    ReleaseRenderTexture(m_texture, this);
    m_texture.reset();
    if (m_camera)
        m_sceneManager->destroyCamera(m_camera);
    if (m_entity)
        m_sceneManager->destroyEntity(m_entity);
    if (!m_materialName.empty())
        Ogre::MaterialManager::getSingleton().remove(m_materialName, Ogre::RGN_DEFAULT);
    if (!m_textureName.empty())
        Ogre::TextureManager::getSingleton().remove(m_textureName, Ogre::RGN_DEFAULT);
    m_materialName.clear();
    m_textureName.clear();
    m_camera = nullptr;
    m_entity = nullptr;
    m_parent = nullptr;
    m_sceneManager = nullptr;
}
