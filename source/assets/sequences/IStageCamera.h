#pragma once
/**
 * The location camera as the camera control action blends it: shot records
 * by name, applying a record, the normal shot change by name and the
 * switch off of a shot generator's framing. The camera implements it.
 */
#include "common/CameraShot.h"

class IStageCamera
{
public:
    /** A copy of the named shot (its wide-screen variant first); a missing one gives the current shot. */
    virtual st_Shot GetShot(const Ogre::String& id) const = 0;
    virtual void ApplyShot(const st_Shot& shot) = 0;
    /** A shot generator of that name becomes the dynamic shot, else the static shot is applied. */
    virtual void ActivateShot(const Ogre::String& id) = 0;
    /** Off: the camera stops following a shot generator. */
    virtual void SetDynamic(bool dynamic) = 0;

protected:
    ~IStageCamera() = default;
};
