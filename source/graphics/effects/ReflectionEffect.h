#pragma once
/**
 * The "reflection" kind of scene effect: a mirror. An entity with the given
 * mesh under a scene node shows, through a projective material of its own,
 * what a camera mirrored across the node's surface plane sees (objects with
 * visibility bit 2). It hides its own surface while its texture renders.
 */
#include "graphics/effects/SurfaceEffect.h"

class cl_ReflectionEffect : public cl_SurfaceEffect
{
public:
    cl_ReflectionEffect(Ogre::String kind, Ogre::String id)
        : cl_SurfaceEffect(std::move(kind), std::move(id), "Reflection")
    {
    }

    Ogre::Camera* GetCamera() const { return GetViewCamera(0); }
    const Ogre::String& GetTextureName() const { return GetViewTextureName(0); }

private:
    bool CreateSurface(pugi::xml_node element, const Ogre::String& parentName) override;
    void Follow(Ogre::Camera* camera, const Ogre::Camera* game) const override;
    Ogre::MaterialPtr CreateMaterial(const Ogre::TexturePtr& surface);
};
