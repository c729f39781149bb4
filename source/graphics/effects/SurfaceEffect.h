#pragma once
/**
 * What the reflecting and refracting surfaces share: an entity under a parent
 * node and the render textures that cameras following the game camera draw
 * for its material. It hides the entity while they render, switches them
 * with the effect and releases them at unload. The "reflection" and
 * "refraction" kinds build their cameras, textures and material on it.
 */
#include "graphics/effects/BaseEffect.h"

#include <OgrePixelFormat.h>
#include <OgreRenderTargetListener.h>
#include <OgreTexture.h>

#include <cstdint>
#include <vector>

class cl_SurfaceEffect : public cl_BaseEffect, public Ogre::RenderTargetListener
{
public:
    /** The label starts the effect's log lines ("Reflection", "Refraction"). */
    cl_SurfaceEffect(Ogre::String kind, Ogre::String id, const char* label)
        : cl_BaseEffect(std::move(kind), std::move(id)), m_label(label)
    {
    }
    ~cl_SurfaceEffect() override;

    /**
     * The parent node from the child "parent" ("_game" when missing); refused
     * with an error when that node carries a reflecting or refracting surface
     * already. What the kind builds there and fails to build is unloaded again.
     */
    void LoadFromXml(pugi::xml_node element, Ogre::SceneManager* sceneManager) final;
    /** The render targets and the entity follow the flag. */
    void OnActiveChanged(bool on) final;
    /** Viewports and listener off the targets, then cameras, entity, material and textures go. */
    void Unload() final;
    /** The cameras take the game camera's view; the surface hides. */
    void preRenderTargetUpdate(const Ogre::RenderTargetEvent& event) final;
    /** The surface shows again while the effect is active. */
    void postRenderTargetUpdate(const Ogre::RenderTargetEvent& event) final;

    Ogre::Entity* GetEntity() const { return m_entity; }
    const Ogre::String& GetMaterialName() const { return m_materialName; }

protected:
    /** Builds entity, cameras, textures and material under the parent; false when it cannot. */
    virtual bool CreateSurface(pugi::xml_node element, const Ogre::String& parentName) = 0;
    /** Points one of the cameras the way the game camera looks. */
    virtual void Follow(Ogre::Camera* camera, const Ogre::Camera* game) const = 0;

    /** The entity parent name + "_Ent" of the mesh, attached to the parent; throws as Ogre does. */
    void CreateEntity(const Ogre::String& parentName, const Ogre::String& mesh);
    /** A camera of the scene; the views are released in the order their cameras were added. */
    Ogre::Camera* AddCamera(const Ogre::String& name);
    /** Places a view's camera (on the node AddCamera gave it) where the game's camera is, turned as it is. */
    static void PlaceLike(Ogre::Camera* camera, const Ogre::Camera* game);
    /**
     * The render texture the camera draws (objects with the mask's visibility
     * bits), the effect listening to it; with reuse a texture of that name that
     * exists already takes the camera instead of a new one.
     */
    void RenderInto(Ogre::Camera* camera, const Ogre::String& textureName, unsigned width, unsigned height,
                    Ogre::PixelFormat format, uint32_t visibilityMask, bool reuse);
    /** The entity gets the material, is never picked and casts no shadows. */
    void Dress(const Ogre::MaterialPtr& material, Ogre::uint8 renderQueueGroup);

    /** The camera and the render texture's name of a view in the order added; null and "" past the end. */
    Ogre::Camera* GetViewCamera(size_t view) const { return view < m_views.size() ? m_views[view].camera : nullptr; }
    const Ogre::String& GetViewTextureName(size_t view) const;

    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::SceneNode* m_parent = nullptr;
    Ogre::String m_materialName; // of the kind's own material, removed at unload

private:
    struct st_View
    {
        Ogre::Camera* camera = nullptr;
        Ogre::TexturePtr texture;
        Ogre::String textureName;
    };

    const char* m_label;
    Ogre::Entity* m_entity = nullptr;
    std::vector<st_View> m_views;
};
