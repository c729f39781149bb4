#pragma once
/**
 * The "reflection" kind of scene effect: a mirror. An entity with the given
 * mesh under a scene node shows, through a projective material of its own,
 * what a camera mirrored across the node's surface plane sees (objects with
 * visibility bit 2). It hides its own surface while its texture renders.
 */
#include "graphics/effects/BaseEffect.h"

#include <OgreRenderTargetListener.h>
#include <OgreTexture.h>

class cl_ReflectionEffect : public cl_BaseEffect, public Ogre::RenderTargetListener
{
public:
    cl_ReflectionEffect(Ogre::String kind, Ogre::String id) : cl_BaseEffect(std::move(kind), std::move(id)) {}
    ~cl_ReflectionEffect() override;

    void LoadFromXml(pugi::xml_node element, Ogre::SceneManager* sceneManager) override;
    void OnActiveChanged(bool on) override;
    void Unload() override;
    void preRenderTargetUpdate(const Ogre::RenderTargetEvent& event) override;
    void postRenderTargetUpdate(const Ogre::RenderTargetEvent& event) override;

    Ogre::Entity* GetEntity() const { return m_entity; }
    Ogre::Camera* GetCamera() const { return m_camera; }
    const Ogre::String& GetTextureName() const { return m_textureName; }
    const Ogre::String& GetMaterialName() const { return m_materialName; }

private:
    bool CreateSurface(pugi::xml_node element, const Ogre::String& parentName);
    void CreateMaterial(const Ogre::TexturePtr& surface);

    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::SceneNode* m_parent = nullptr;
    Ogre::Entity* m_entity = nullptr;
    Ogre::Camera* m_camera = nullptr;
    Ogre::TexturePtr m_texture;
    Ogre::String m_textureName;
    Ogre::String m_materialName;
};
