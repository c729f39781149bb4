#pragma once
/**
 * A shot that shakes another one by value sources: in world units, or in
 * backdrop pixels for a planar ("shake2d") shake.
 */
#include "graphics/ShotGenerator.h"

#include <pugixml.hpp>

class cl_ShakingShotGenerator : public cl_ShotGenerator
{
public:
    cl_ShakingShotGenerator(pugi::xml_node element, bool planar);
    st_Shot ComputeShot() override;

private:
    bool m_planar;
    Ogre::String m_sourceShot, m_x, m_y, m_z;
};
