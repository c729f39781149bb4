#pragma once
/**
 * A shot that follows another one with its look-at direction turning at
 * most a given speed (radians per second, seen from the backdrop camera);
 * ticked on the game-time channel "default" and restarted at the followed
 * shot whenever the camera stops being dynamic.
 */
#include "common/IGameTimeListener.h"
#include "graphics/ShotGenerator.h"

#include <pugixml.hpp>

class cl_PanShotGenerator : public cl_ShotGenerator, public IGameTimeListener
{
public:
    explicit cl_PanShotGenerator(pugi::xml_node element);
    ~cl_PanShotGenerator() override;

    st_Shot ComputeShot() override;
    void Update(float dt) override;

private:
    st_Shot m_current;
    Ogre::String m_followed;
    float m_speed = 1.0f;
    bool m_started = false;
};
