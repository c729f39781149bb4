#pragma once
/**
 * A tracking shot along a chain of scene helpers: each segment blends the
 * shots of its two ends by where the tracked object stands along it, and
 * the segments are weighted by how near the object is to them.
 */
#include "graphics/TrackingShotGenerator.h"

#include <vector>

class cl_Scene;

struct st_SplinePoint
{
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::String shot;
    float threshold = 0.0f;
    float radius = 0.0f;
    // The segment from this point to the next one.
    st_Shot segmentShot;
    float segmentThreshold = 0.0f;
    float squaredDistance = 0.0f;
    float weight = 0.0f;
};

class cl_SplineShotGenerator : public cl_TrackingShotGenerator
{
public:
    /** Takes the helpers' world positions from the scene now; unknown helpers stand at the origin. */
    cl_SplineShotGenerator(pugi::xml_node element, cl_Scene* scene);
    st_Shot ComputeShot() override;

    std::vector<st_SplinePoint>& GetPoints() { return m_points; }

private:
    std::vector<st_SplinePoint> m_points;
    st_Shot m_last;
};
