/*
 * Each request first advances the inherited tracked point, then computes for each segment a
 * blended shot, a blended threshold and a squared distance. The distances become weights, the
 * thresholds cut off weak segments, and the normalised weights mix the segment shots into the
 * result. The per-segment values live in the start point's record and are overwritten on each
 * call. The last good mix is kept as a fallback for weights that cannot be normalised.
 */
#include "graphics/SplineShotGenerator.h"

#include "common/XmlHelpers.h"
#include "gamecomponents/GameComponents.h"
#include "graphics/Camera.h"
#include "graphics/Scene.h"

#include <OgreSceneNode.h>

#include <cmath>

cl_SplineShotGenerator::cl_SplineShotGenerator(pugi::xml_node element, cl_Scene* scene)
    : cl_TrackingShotGenerator(element)
{
    for (pugi::xml_node child : element.children("point"))
    {
        st_SplinePoint point;
        if (Ogre::SceneNode* helper = scene ? scene->GetSceneNode(XmlAttribute(child, "helper")) : nullptr)
            point.position = helper->_getDerivedPosition();
        point.shot = XmlAttribute(child, "shot");
        point.threshold = XmlAttributeFloat(child, "threshold", point.threshold);
        point.radius = XmlAttributeFloat(child, "radius", point.radius);
        m_points.push_back(point);
    }
}

st_Shot cl_SplineShotGenerator::ComputeShot()
{
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    cl_Camera* camera = cl_Camera::GetSingletonPtr();
    // A current character is required even when another object is tracked.
    if (!game || !game->GetCurrentCharacter() || !camera)
        return st_Shot();
    const Ogre::Vector3 point = GetTrackedPoint();
    // One point has no segment to blend, so its shot is used unchanged.
    if (m_points.size() < 2)
        return m_points.empty() ? st_Shot() : camera->GetShot(m_points.front().shot);

    const size_t segments = m_points.size() - 1;
    // A zero distance (the object on a segment's blend point) gives that segment all the weight.
    int onSegment = -1;
    for (size_t k = 0; k < segments; ++k)
    {
        st_SplinePoint& from = m_points[k];
        const st_SplinePoint& to = m_points[k + 1];
        const Ogre::Vector3 span = to.position - from.position;
        const float length = span.length();
        // The projection of the object onto the segment, in world units from its start; coinciding
        // points give 0 instead of a division by zero. With length 10 and radii 2 and 3, along 1
        // gives factor 0, 4.5 gives (4.5 - 2) / 5 = 0.5, and 8 gives 1.
        const float along = length > 0.0f ? span.dotProduct(point - from.position) / length : 0.0f;
        float factor;
        if (along < from.radius)
            factor = 0.0f;
        else if (along > length - to.radius)
            factor = 1.0f;
        else if (length - from.radius - to.radius > 0.0f)
            factor = (along - from.radius) / (length - from.radius - to.radius);
        else
            factor = 0.0f; // the radii meet: the blend point itself
        from.segmentShot = cl_Camera::InterpolateShot(camera->GetShot(from.shot), camera->GetShot(to.shot), factor);
        from.segmentThreshold = from.threshold + (to.threshold - from.threshold) * factor;
        // Measured to the blend point, which the radii can shift away from the object's nearest
        // point on the segment.
        from.squaredDistance = (point - (from.position + span * factor)).squaredLength();
        // Neighbouring segments can both be at distance zero on their shared point; keeping the
        // first makes the weights sum to 1.
        if (from.squaredDistance <= 0.0f && onSegment < 0)
            onSegment = static_cast<int>(k);
    }

    if (onSegment >= 0)
    {
        for (size_t k = 0; k < segments; ++k)
            m_points[k].weight = static_cast<int>(k) == onSegment ? 1.0f : 0.0f;
    }
    else
    {
        float sum = 0.0f;
        for (size_t k = 0; k < segments; ++k)
            sum += m_points[k].weight = 1000.0f / m_points[k].squaredDistance;
        // A tiny distance can overflow the division to infinity, which would turn the shares into
        // NaN.
        if (!(sum > 0.0f) || !std::isfinite(sum))
            return m_last;
        float kept = 0.0f;
        for (size_t k = 0; k < segments; ++k)
        {
            st_SplinePoint& segment = m_points[k];
            const float weight = segment.weight / sum;
            // Shares 0.6 and 0.4 with thresholds of 0.2 become 0.5 and 0.25, then 2/3 and 1/3
            // after the division by kept. Subtracting the threshold lets a segment fade in from 0
            // instead of jumping; a threshold of 1 or more skips the division by 1 - threshold.
            if (weight < segment.segmentThreshold || segment.segmentThreshold >= 1.0f)
                segment.weight = weight < segment.segmentThreshold ? 0.0f : weight;
            else
                segment.weight = (weight - segment.segmentThreshold) / (1.0f - segment.segmentThreshold);
            kept += segment.weight;
        }
        // All segments may have fallen below their thresholds, leaving nothing to divide by.
        if (!(kept > 0.0f) || !std::isfinite(kept))
            return m_last;
        for (size_t k = 0; k < segments; ++k)
            m_points[k].weight /= kept;
    }

    st_Shot result;
    result.target = Ogre::Vector3::ZERO;
    result.zoom = 0.0f;
    for (size_t k = 0; k < segments; ++k)
    {
        result.target += m_points[k].segmentShot.target * m_points[k].weight;
        result.zoom += m_points[k].segmentShot.zoom * m_points[k].weight;
    }
    m_last = result;
    return result;
}
