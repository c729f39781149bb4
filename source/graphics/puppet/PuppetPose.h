#pragma once
/**
 * A facial or morph pose of a puppet: one value, written (plus an offset) as
 * the influence of every mesh pose of that name the puppet found in its
 * "puppet_poses" animations. The face control fades it through its puppet
 * control; the puppet updates it every frame.
 */
#include <OgrePrerequisites.h>

#include <utility>
#include <vector>

class cl_Puppet;

namespace Ogre
{
class VertexPoseKeyFrame;
}

struct st_PuppetPose
{
    using Reference = std::pair<Ogre::VertexPoseKeyFrame*, unsigned short>;

    /** Sets at once (time ≤ 0) or fades from the current value over the time. */
    void SetWeight(float weight, float time);
    /**
     * Runs the fade and writes the influences when value + offset changed
     * (changed is then set); true when value + offset is above 0.
     */
    bool Update(float dt, bool& changed);
    /** The fade's target while fading, else the value. */
    float GetTarget() const { return fading ? fadeTarget : value; }

    std::vector<Reference> references;
    cl_Puppet* puppet = nullptr;
    float value = 0.0f;
    float offset = 0.0f;
    float fadeStart = 0.0f;
    float fadeTarget = 0.0f;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
    bool fading = false;
    float written = -1.0f; // the influence in the key frames; -1 before the first write
};
