/*
 * Scores each configured shot by weight over distance on the backdrop plane and returns the best
 * one, or a default shot without a camera or entries.
 */
#include "graphics/MultiShotGenerator.h"

#include "common/XmlHelpers.h"
#include "graphics/Camera.h"

cl_MultiShotGenerator::cl_MultiShotGenerator(pugi::xml_node element) : cl_TrackingShotGenerator(element)
{
    // A repeated name overwrites the earlier weight.
    for (pugi::xml_node shot : element.children("shot"))
        m_weights[XmlAttribute(shot, "name")] = XmlAttributeFloat(shot, "weight", 1.0f);
}

st_Shot cl_MultiShotGenerator::ComputeShot()
{
    st_Shot result;
    cl_Camera* camera = cl_Camera::GetSingletonPtr();
    if (!camera)
        return result;
    const Ogre::Vector3 tracked = camera->ProjectToBackdropPlane(GetTrackedPoint());
    float best = -1.0f;
    for (const auto& entry : m_weights)
    {
        const st_Shot shot = camera->GetShot(entry.first);
        const float distance = (tracked - camera->ProjectToBackdropPlane(shot.target)).length();
        // The added 1 avoids division by zero. Weight 3 at distance 1 scores 1.5 and beats weight
        // 1 at distance 0.
        const float score = entry.second / (distance + 1.0f);
        if (best < 0.0f || score > best)
        {
            best = score;
            result = shot;
        }
    }
    return result;
}
