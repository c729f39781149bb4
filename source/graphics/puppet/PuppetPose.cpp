#include "graphics/puppet/PuppetPose.h"

#include <OgreAnimationTrack.h>
#include <OgreKeyFrame.h>

void st_PuppetPose::SetWeight(float weight, float time)
{
    if (time > 0.0f)
    {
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

bool st_PuppetPose::Update(float dt)
{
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
    for (const Reference& reference : references)
        reference.first->updatePoseReference(reference.second, influence);
    return influence > 0.0f;
}
