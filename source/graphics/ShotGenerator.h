#pragma once
/**
 * A camera shot and what computes one anew whenever the camera asks: the
 * static shots of a scene are records, the shot generators (which follow a
 * character, blend framings, shake or pan) derive from cl_ShotGenerator and
 * are owned by the camera.
 */
#include <OgrePrerequisites.h>
#include <OgreVector.h>

/** A framing of a backdrop: look-at point, zoom, rotation and the backdrop it belongs to. */
struct st_Shot
{
    Ogre::Vector3 target = Ogre::Vector3::ZERO;
    float zoom = 1.0f;
    float rotation = 0.0f; // degrees
    /** A name that no backdrop bears, such as "current", keeps the active backdrop. */
    Ogre::String backdrop = "current";
};

class cl_ShotGenerator
{
public:
    virtual ~cl_ShotGenerator() = default;
    virtual st_Shot ComputeShot() = 0;
};
