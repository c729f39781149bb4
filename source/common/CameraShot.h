#pragma once
/**
 * A camera shot record, shared by the camera that frames backdrops with it
 * and the sequence actions that blend from one shot to another.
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

/** From plus (to - from) times each factor, for position, zoom and rotation; named "current". */
inline st_Shot BlendShots(const st_Shot& from, const st_Shot& to, float position, float zoom,
                          float rotation)
{
    st_Shot shot;
    shot.target = from.target + (to.target - from.target) * position;
    shot.zoom = from.zoom + (to.zoom - from.zoom) * zoom;
    shot.rotation = from.rotation + (to.rotation - from.rotation) * rotation;
    shot.backdrop = "current";
    return shot;
}
