#pragma once
/**
 * The "sound" kind of scene effect (ambient sounds of a location). This form
 * reads nothing and plays nothing; the effect still follows "enabled" and the
 * switches like every kind.
 */
#include "graphics/effects/BaseEffect.h"

class cl_SoundEffect : public cl_BaseEffect
{
public:
    cl_SoundEffect(Ogre::String kind, Ogre::String id) : cl_BaseEffect(std::move(kind), std::move(id)) {}

    /** Sound effects take no value-source bindings. */
    void LoadFromXml(pugi::xml_node element, Ogre::SceneManager* sceneManager) override {}
    void Unload() override {}
    void OnActiveChanged(bool on) override {}
};
