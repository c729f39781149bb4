#pragma once
/**
 * A tracking shot that blends two shots by where the tracked object stands
 * along the line between two scene helpers: shot0 at helper0, shot1 at
 * helper1 and beyond.
 */
#include "graphics/TrackingShotGenerator.h"

class cl_MixedShotGenerator : public cl_TrackingShotGenerator
{
public:
    explicit cl_MixedShotGenerator(pugi::xml_node element);
    st_Shot ComputeShot() override;

private:
    Ogre::String m_helper0, m_helper1, m_shot0, m_shot1;
};
