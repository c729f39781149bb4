/*
 * Builds and runs a surface whose material shows what extra cameras render into textures. Loading
 * finds the parent node and lets the derived kind create its entity, cameras and textures through
 * the helpers here, each camera and its texture being kept together as one view. From then on the
 * render target callbacks drive it: before a target is drawn the cameras are moved and the entity
 * is hidden, afterwards the entity is shown again. Unloading undoes all of it, and a null
 * m_sceneManager marks the effect as not loaded.
 */
#include "graphics/effects/SurfaceEffect.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/effects/EffectHelpers.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgreRenderTexture.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>

cl_SurfaceEffect::~cl_SurfaceEffect()
{
    // Unload destroys everything through the scene manager, so that must outlive an effect that is
    // still loaded.
    Unload();
}

void cl_SurfaceEffect::LoadFromXml(pugi::xml_node element, Ogre::SceneManager* sceneManager)
{
    if (!sceneManager || !CanRenderToTexture(GetId()))
        return;
    const pugi::xml_node parentElement = element.child("parent");
    Ogre::String parentName = parentElement ? XmlText(parentElement) : "";
    m_parent = FindEffectParent(sceneManager, parentName);
    // A return before m_sceneManager is set leaves nothing to undo, as Unload does nothing without
    // it.
    if (!m_parent)
        return;
    // The fixed names that both kinds derive from the parent would collide.
    if (sceneManager->hasEntity(parentName + "_Ent") || sceneManager->hasCamera(parentName + "_RflCam") ||
        sceneManager->hasCamera(parentName + "_RfrCam"))
    {
        LOG_E("%s '%s' is refused: node '%s' carries a reflecting or refracting surface already.", m_label,
              GetId().c_str(), parentName.c_str());
        m_parent = nullptr;
        return;
    }
    // Set before CreateSurface because the helpers use it, and because Unload needs it to clear
    // away a half-built surface.
    m_sceneManager = sceneManager;
    if (!CreateSurface(element, parentName))
        Unload();
}

void cl_SurfaceEffect::CreateEntity(const Ogre::String& parentName, const Ogre::String& mesh)
{
    m_entity = m_sceneManager->createEntity(parentName + "_Ent", mesh, Ogre::RGN_AUTODETECT);
    m_parent->attachObject(m_entity);
}

Ogre::Camera* cl_SurfaceEffect::AddCamera(const Ogre::String& name)
{
    st_View view;
    view.camera = m_sceneManager->createCamera(name);
    // The view follows the game's camera on a node of its own, in world space.
    m_sceneManager->getRootSceneNode()->createChildSceneNode()->attachObject(view.camera);
    m_views.push_back(view);
    return view.camera;
}

void cl_SurfaceEffect::PlaceLike(Ogre::Camera* camera, const Ogre::Camera* game)
{
    if (Ogre::SceneNode* node = camera->getParentSceneNode())
    {
        node->setOrientation(game->getDerivedOrientation());
        node->setPosition(game->getDerivedPosition());
    }
}

void cl_SurfaceEffect::RenderInto(Ogre::Camera* camera, const Ogre::String& textureName, unsigned width,
                                  unsigned height, Ogre::PixelFormat format, uint32_t visibilityMask, bool reuse)
{
    // A camera that did not come from AddCamera matches no view, and then nothing is created.
    for (st_View& view : m_views)
    {
        if (view.camera != camera)
            continue;
        view.textureName = textureName;
        Ogre::TexturePtr existing =
            reuse ? Ogre::TextureManager::getSingleton().getByName(textureName, Ogre::RGN_DEFAULT) : nullptr;
        // A reused texture keeps its own size and format; width, height and format count only for
        // a new one.
        if (existing)
        {
            view.texture = existing;
            AttachRenderCamera(existing, camera, visibilityMask, this);
        }
        else
            view.texture = CreateRenderTexture(textureName, width, height, format, camera, visibilityMask, this);
        return;
    }
}

void cl_SurfaceEffect::Dress(const Ogre::MaterialPtr& material, Ogre::uint8 renderQueueGroup)
{
    m_entity->setMaterial(material);
    m_entity->setQueryFlags(0);
    m_entity->setRenderQueueGroup(renderQueueGroup);
    m_entity->setCastShadows(false);
}

const Ogre::String& cl_SurfaceEffect::GetViewTextureName(size_t view) const
{
    // Static because a reference is returned, which must stay valid after the call.
    static const Ogre::String none;
    return view < m_views.size() ? m_views[view].textureName : none;
}

void cl_SurfaceEffect::preRenderTargetUpdate(const Ogre::RenderTargetEvent&)
{
    // Each target's update moves the cameras of all views. Without a game camera they stay where
    // they were, but the entity is hidden all the same.
    if (const Ogre::Camera* game = FindGameCamera(m_sceneManager))
        for (const st_View& view : m_views)
            Follow(view.camera, game);
    if (m_entity)
        m_entity->setVisible(false);
}

void cl_SurfaceEffect::postRenderTargetUpdate(const Ogre::RenderTargetEvent&)
{
    // Not simply true: an effect switched off must not reappear after a render.
    if (m_entity)
        m_entity->setVisible(IsActive());
}

void cl_SurfaceEffect::OnActiveChanged(bool on)
{
    for (const st_View& view : m_views)
        if (view.texture)
            view.texture->getBuffer()->getRenderTarget()->setActive(on);
    if (m_entity)
        m_entity->setVisible(on);
}

void cl_SurfaceEffect::Unload()
{
    // Makes a second call harmless, such as the destructor's after an explicit unload.
    if (!m_sceneManager)
        return;
    // The order matters: the targets let go of cameras and listener while both still exist, and
    // the material goes before the textures it uses.
    for (const st_View& view : m_views)
        ReleaseRenderTexture(view.texture, this);
    for (const st_View& view : m_views)
    {
        if (Ogre::SceneNode* node = view.camera->getParentSceneNode())
            m_sceneManager->destroySceneNode(node);
        m_sceneManager->destroyCamera(view.camera);
    }
    if (m_entity)
        m_sceneManager->destroyEntity(m_entity);
    if (!m_materialName.empty())
        Ogre::MaterialManager::getSingleton().remove(m_materialName, Ogre::RGN_DEFAULT);
    for (const st_View& view : m_views)
        if (!view.textureName.empty())
            Ogre::TextureManager::getSingleton().remove(view.textureName, Ogre::RGN_DEFAULT);
    m_views.clear();
    m_materialName.clear();
    m_entity = nullptr;
    m_parent = nullptr;
    m_sceneManager = nullptr;
}
