#pragma once
/**
 * The "refraction" kind of scene effect: a water-like surface. An entity with
 * the given mesh under a scene node uses a clone of "Vrel/SimpleRefraction"
 * (or, with a "reflection" child, "Vrel/FresnelReflectionRefraction") fed
 * with what a camera clipped at the surface sees (visibility bit 4) and, with
 * reflection, what a mirrored camera sees (bit 2); shader constants come
 * from the element. It hides its own surface while its textures render.
 */
#include "graphics/effects/SurfaceEffect.h"

class cl_RefractionEffect : public cl_SurfaceEffect
{
public:
    cl_RefractionEffect(Ogre::String kind, Ogre::String id)
        : cl_SurfaceEffect(std::move(kind), std::move(id), "Refraction")
    {
    }

    // The refraction's view comes first, the reflection's (when there is one) second.
    const Ogre::String& GetRefractionTextureName() const { return GetViewTextureName(0); }
    const Ogre::String& GetReflectionTextureName() const { return GetViewTextureName(1); }

private:
    bool CreateSurface(pugi::xml_node element, const Ogre::String& parentName) override;
    void Follow(Ogre::Camera* camera, const Ogre::Camera* game) const override;
    void SetConstants(pugi::xml_node element, const Ogre::MaterialPtr& material) const;
};
