#pragma once
/**
 * A camera shot and what computes one anew whenever the camera asks: the
 * static shots of a scene are records, the shot generators (which follow a
 * character, blend framings, shake or pan) derive from cl_ShotGenerator and
 * are owned by the camera.
 */
#include "common/CameraShot.h"

class cl_ShotGenerator
{
public:
    virtual ~cl_ShotGenerator() = default;
    virtual st_Shot ComputeShot() = 0;
};
