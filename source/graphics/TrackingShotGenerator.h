#pragma once
/**
 * The base of the shot generators that follow a scene object (by default
 * the player character): a tracked point that lags at most a tolerance
 * behind the object's node, focus node or bone. The mixed, spline,
 * rectangle and multi shots derive from it.
 */
#include "graphics/ShotGenerator.h"

#include <pugixml.hpp>

class cl_TrackingShotGenerator : public cl_ShotGenerator
{
public:
    /** Reads "objectname", "targetname" and "tolerance". */
    explicit cl_TrackingShotGenerator(pugi::xml_node element);

    /** Moves the stored point towards the object as far as the tolerance asks and returns it. */
    Ogre::Vector3 GetTrackedPoint();
    const Ogre::Vector3& GetStoredPoint() const { return m_trackedPoint; }

protected:
    Ogre::String m_objectName = "avatar";
    Ogre::String m_targetKind = "sceneNode";
    float m_tolerance = 0.0f;
    Ogre::Vector3 m_trackedPoint = Ogre::Vector3::ZERO;
};
