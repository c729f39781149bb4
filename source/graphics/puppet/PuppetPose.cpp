/*
 * Turns a requested weight into a value stepped once per update, and touches the mesh key frames
 * only when value plus offset differs from what was last written.
 */
#include "graphics/puppet/PuppetPose.h"

#include <OgreAnimationTrack.h>
#include <OgreKeyFrame.h>

void st_PuppetPose::SetWeight(float weight, float time)
{
    if (time > 0.0f)
    {
        // Starting from the current value lets a new request take over a running fade without a
        // jump.
        fadeStart = value;
        fadeTarget = weight;
        fadeElapsed = 0.0f;
        fadeDuration = time;
        fading = true;
        return;
    }
    value = weight;
    fadeTarget = weight;
    fading = false;
}

bool st_PuppetPose::Update(float dt, bool& changed)
{
    // Fading 0 to 1 over 0.5 with dt 0.25 gives 0.5, then 0.5 again as the fade ends, then 1 from
    // the other branch.
    if (fading)
    {
        fadeElapsed += dt;
        if (fadeDuration > fadeElapsed)
            value = fadeStart + (fadeTarget - fadeStart) * fadeElapsed / fadeDuration;
        else
            fading = false; // the value keeps its last step this frame
    }
    else
        value = fadeTarget;
    const float influence = value + offset;
    if (influence != written)
    {
        for (const Reference& reference : references)
            reference.first->updatePoseReference(reference.second, influence);
        written = influence;
        changed = true;
    }
    return influence > 0.0f;
}
