#pragma once
/**
 * The "refraction" kind of scene effect: a water-like surface. An entity with
 * the given mesh under a scene node uses a clone of "Vrel/SimpleRefraction"
 * (or, with a "reflection" child, "Vrel/FresnelReflectionRefraction") fed
 * with what a camera clipped at the surface sees (visibility bit 4) and, with
 * reflection, what a mirrored camera sees (bit 2); shader constants come
 * from the element. It hides its own surface while its textures render.
 */
#include "graphics/effects/BaseEffect.h"

#include <OgreRenderTargetListener.h>
#include <OgreTexture.h>

class cl_RefractionEffect : public cl_BaseEffect, public Ogre::RenderTargetListener
{
public:
    cl_RefractionEffect(Ogre::String kind, Ogre::String id) : cl_BaseEffect(std::move(kind), std::move(id)) {}
    ~cl_RefractionEffect() override;

    void LoadFromXml(pugi::xml_node element, Ogre::SceneManager* sceneManager) override;
    void OnActiveChanged(bool on) override;
    void Unload() override;
    void preRenderTargetUpdate(const Ogre::RenderTargetEvent& event) override;
    void postRenderTargetUpdate(const Ogre::RenderTargetEvent& event) override;

    Ogre::Entity* GetEntity() const { return m_entity; }
    const Ogre::String& GetReflectionTextureName() const { return m_reflectionName; }
    const Ogre::String& GetRefractionTextureName() const { return m_refractionName; }
    const Ogre::String& GetMaterialName() const { return m_materialName; }

private:
    bool CreateSurface(pugi::xml_node element, const Ogre::String& parentName);
    void SetConstants(pugi::xml_node element, const Ogre::MaterialPtr& material) const;
    static void Follow(Ogre::Camera* camera, const Ogre::Camera* game);

    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::SceneNode* m_parent = nullptr;
    Ogre::Entity* m_entity = nullptr;
    Ogre::Camera* m_reflectionCamera = nullptr;
    Ogre::Camera* m_refractionCamera = nullptr;
    Ogre::TexturePtr m_reflectionTexture;
    Ogre::TexturePtr m_refractionTexture;
    Ogre::String m_reflectionName;
    Ogre::String m_refractionName;
    Ogre::String m_materialName;
};
