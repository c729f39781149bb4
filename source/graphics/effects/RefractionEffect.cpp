#include "graphics/effects/RefractionEffect.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/effects/EffectHelpers.h"
#include "graphics/effects/ShaderConstants.h"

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

cl_RefractionEffect::~cl_RefractionEffect()
{
    Unload();
}

void cl_RefractionEffect::LoadFromXml(pugi::xml_node element, Ogre::SceneManager* sceneManager)
{
    if (!sceneManager || !CanRenderToTexture(GetId()))
        return;
    const pugi::xml_node parentElement = element.child("parent");
    Ogre::String parentName = parentElement ? XmlText(parentElement) : "";
    m_parent = FindEffectParent(sceneManager, parentName);
    if (!m_parent)
        return;
    if (sceneManager->hasEntity(parentName + "_Ent") || sceneManager->hasCamera(parentName + "_RfrCam") ||
        sceneManager->hasCamera(parentName + "_RflCam"))
    {
        LOG_E("Refraction '%s' is refused: node '%s' carries a reflecting or refracting surface already.",
              GetId().c_str(), parentName.c_str());
        m_parent = nullptr;
        return;
    }
    m_sceneManager = sceneManager;
    if (!CreateSurface(element, parentName))
        Unload();
}

bool cl_RefractionEffect::CreateSurface(pugi::xml_node element, const Ogre::String& parentName)
{
    const Ogre::String mesh = XmlText(element.child("mesh"));
    const bool reflection = static_cast<bool>(element.child("reflection"));
    const Ogre::String baseName = reflection ? "Vrel/FresnelReflectionRefraction" : "Vrel/SimpleRefraction";
    Ogre::MaterialPtr base = Ogre::MaterialManager::getSingleton().getByName(baseName, Ogre::RGN_AUTODETECT);
    if (!base)
    {
        LOG_E("Refraction '%s' has no surface: material '%s' is missing.", GetId().c_str(), baseName.c_str());
        return false;
    }
    try
    {
        m_entity = m_sceneManager->createEntity(parentName + "_Ent", mesh, Ogre::RGN_AUTODETECT);
    }
    catch (const Ogre::Exception& e)
    {
        LOG_E("Refraction '%s' has no surface (mesh '%s'): %s", GetId().c_str(), mesh.c_str(),
              e.getDescription().c_str());
        return false;
    }
    m_parent->attachObject(m_entity);

    const Ogre::Plane plane = SurfacePlane(m_parent);
    m_refractionCamera = m_sceneManager->createCamera(parentName + "_RfrCam");
    m_refractionCamera->setNearClipDistance(5.0f);
    m_refractionCamera->enableCustomNearClipPlane(plane);
    if (reflection)
    {
        m_reflectionCamera = m_sceneManager->createCamera(parentName + "_RflCam");
        m_reflectionCamera->setNearClipDistance(5.0f);
        m_reflectionCamera->enableReflection(plane);
    }

    m_materialName = GetId() + "_mtrl";
    Ogre::MaterialPtr material = base->clone(m_materialName, true, Ogre::RGN_DEFAULT);
    if (reflection)
    {
        m_reflectionName = GetId() + "_Reflection";
        m_reflectionTexture = CreateRenderTexture(m_reflectionName, TEXTURE_SIZE, TEXTURE_SIZE, Ogre::PF_R8G8B8,
                                                  m_reflectionCamera, 2, this);
    }
    m_refractionName = GetId() + "_Refraction";
    m_refractionTexture = CreateRenderTexture(m_refractionName, TEXTURE_SIZE, TEXTURE_SIZE, Ogre::PF_R8G8B8,
                                              m_refractionCamera, 4, this);

    material->load();
    Ogre::Pass* pass = material->getNumTechniques() > 0 && material->getTechnique(0)->getNumPasses() > 0
                           ? material->getTechnique(0)->getPass(0)
                           : nullptr;
    const unsigned short refractionUnit = reflection ? 2 : 1;
    if (pass && reflection && pass->getNumTextureUnitStates() > 1)
        pass->getTextureUnitState(1)->setTextureName(m_reflectionName, Ogre::TEX_TYPE_2D);
    if (pass && pass->getNumTextureUnitStates() > refractionUnit)
        pass->getTextureUnitState(refractionUnit)->setTextureName(m_refractionName, Ogre::TEX_TYPE_2D);
    SetConstants(element, material);

    const pugi::xml_node queue = element.child("renderqueue");
    const int group = queue ? static_cast<int>(std::strtol(XmlText(queue), nullptr, 10)) : 50;
    m_entity->setMaterial(material);
    m_entity->setQueryFlags(0);
    m_entity->setRenderQueueGroup(static_cast<Ogre::uint8>(std::max(0, std::min(group, 255))));
    m_entity->setCastShadows(false);
    return true;
}

void cl_RefractionEffect::SetConstants(pugi::xml_node element, const Ogre::MaterialPtr& material) const
{
    Ogre::Pass* pass = material->getNumTechniques() > 0 && material->getTechnique(0)->getNumPasses() > 0
                           ? material->getTechnique(0)->getPass(0)
                           : nullptr;
    if (!pass)
        return;
    const Ogre::GpuProgramParametersSharedPtr vertex =
        pass->hasVertexProgram() ? pass->getVertexProgramParameters() : Ogre::GpuProgramParametersSharedPtr();
    const Ogre::GpuProgramParametersSharedPtr fragment =
        pass->hasFragmentProgram() ? pass->getFragmentProgramParameters() : Ogre::GpuProgramParametersSharedPtr();
    SetNamedConstants(element, "vsparam", vertex, GetId());
    SetNamedConstants(element, "psparam", fragment, GetId());
    const pugi::xml_node tint = element.child("tint");
    const pugi::xml_node spec = element.child("spec");
    SetShaderConstant(fragment, "tintColour", tint ? ColourFromText(XmlText(tint)) : Ogre::ColourValue(0, 0, 0, 0));
    SetShaderConstant(fragment, "specColour", spec ? ColourFromText(XmlText(spec)) : Ogre::ColourValue(1, 1, 1, 1));
}

void cl_RefractionEffect::Follow(Ogre::Camera* camera, const Ogre::Camera* game)
{
    if (!camera)
        return;
    camera->setCustomProjectionMatrix(true, game->getProjectionMatrix());
    camera->setOrientation(game->getDerivedOrientation());
    camera->setPosition(game->getDerivedPosition());
    camera->setFOVy(game->getFOVy());
}

void cl_RefractionEffect::preRenderTargetUpdate(const Ogre::RenderTargetEvent&)
{
    if (const Ogre::Camera* game = FindGameCamera(m_sceneManager))
    {
        Follow(m_refractionCamera, game);
        Follow(m_reflectionCamera, game);
    }
    if (m_entity)
        m_entity->setVisible(false);
}

void cl_RefractionEffect::postRenderTargetUpdate(const Ogre::RenderTargetEvent&)
{
    if (m_entity)
        m_entity->setVisible(IsActive());
}

void cl_RefractionEffect::OnActiveChanged(bool on)
{
    if (m_refractionTexture)
        m_refractionTexture->getBuffer()->getRenderTarget()->setActive(on);
    if (m_reflectionTexture)
        m_reflectionTexture->getBuffer()->getRenderTarget()->setActive(on);
    if (m_entity)
        m_entity->setVisible(on);
}

void cl_RefractionEffect::Unload()
{
    if (!m_sceneManager)
        return;
    ReleaseRenderTexture(m_refractionTexture, this);
    ReleaseRenderTexture(m_reflectionTexture, this);
    m_refractionTexture.reset();
    m_reflectionTexture.reset();
    if (m_refractionCamera)
        m_sceneManager->destroyCamera(m_refractionCamera);
    if (m_reflectionCamera)
        m_sceneManager->destroyCamera(m_reflectionCamera);
    if (m_entity)
        m_sceneManager->destroyEntity(m_entity);
    if (!m_materialName.empty())
        Ogre::MaterialManager::getSingleton().remove(m_materialName, Ogre::RGN_DEFAULT);
    for (const Ogre::String& name : {m_refractionName, m_reflectionName})
        if (!name.empty())
            Ogre::TextureManager::getSingleton().remove(name, Ogre::RGN_DEFAULT);
    m_materialName.clear();
    m_refractionName.clear();
    m_reflectionName.clear();
    m_refractionCamera = nullptr;
    m_reflectionCamera = nullptr;
    m_entity = nullptr;
    m_parent = nullptr;
    m_sceneManager = nullptr;
}
