#pragma once
/**
 * The scene effects (compositors, particles, light shafts, sounds). The
 * application creates and deletes it with the other managers; the scene
 * loader hands it a scene's "effects" section and the scene manager tells
 * it when a scene is being left. This form creates no effects.
 */
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

#include <pugixml.hpp>

class cl_SceneLoader;

class cl_EffectManager : public ISingleton<cl_EffectManager>
{
public:
    cl_EffectManager() = default;
    ~cl_EffectManager() override = default;

    /** The scene is being left; the effects fade over the seconds. */
    void LeaveScene(float seconds) {}
    /** The scene's "effects" section (null when absent), filtered by the loader's quality rules; creates none yet. */
    void LoadEffects(Ogre::SceneManager* sceneManager, const cl_SceneLoader& loader, pugi::xml_node effects) {}
    void UnloadEffects(pugi::xml_node effects) {}
};
