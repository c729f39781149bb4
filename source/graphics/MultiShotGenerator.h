#pragma once
/**
 * A tracking shot that takes, among weighted shots, the one whose target is
 * nearest the tracked object as seen on the backdrop; ties go by shot id.
 */
#include "graphics/TrackingShotGenerator.h"

#include <map>

class cl_MultiShotGenerator : public cl_TrackingShotGenerator
{
public:
    explicit cl_MultiShotGenerator(pugi::xml_node element);
    st_Shot ComputeShot() override;

private:
    std::map<Ogre::String, float> m_weights;
};
