/*
 * Drives a face through the puppet's poses: emotions set pose weights with fades, while speech and
 * blinking write offsets on top. FromXml looks the eye and mouth poses up in the puppet, so the
 * puppet has to be set before it runs, or they stay null. An emotion goes through SetEmotion into
 * m_current; its weights are written at once on an active control, otherwise OnActivate writes
 * them when the puppet grants the request. From then on OnUpdate moves the mouth, the blink and
 * the emotion's timer, and gives the control up when asked to.
 */
#include "graphics/puppet/FaceControl.h"

#include "common/Logger.h"
#include "common/Random15.h"
#include "common/StringHelpers.h"
#include "common/XmlHelpers.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/IPuppetControlListener.h"
#include "graphics/puppet/PuppetPose.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
/** A saved emotion comes back over this fade. */
const float kRestoredFade = 0.5f;

float Clamp01(float value)
{
    return value <= 0.0f ? 0.0f : value >= 1.0f ? 1.0f : value;
}
} // namespace

// ---- Description ---------------------------------------------------------------------------

bool cl_FaceControl::FromXml(pugi::xml_node element)
{
    // The current emotion points into the map: it goes first.
    if (m_active)
        ResetEmotion(0.0f);
    m_current = nullptr;
    m_emotions.clear();
    if (!element)
        return false;
    const Ogre::String source = DescribeSource(element);
    if (const pugi::xml_node eyes = XmlFirstElement(element, "eyes"))
    {
        SetEyePoses(XmlAttribute(eyes, "left"), XmlAttribute(eyes, "right"), source);
        // NaN as the fallback makes a missing attribute fail the same test as a bad one. It also
        // differs from every number, so the comparison below warns in both cases; a speed of -2
        // becomes 1.0 and warns too.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float speed = XmlAttributeFloat(eyes, "speed", nan);
        const float frequency = XmlAttributeFloat(eyes, "frequency", nan);
        // A speed of 0 is allowed and holds the blink phase still. The frequency has to be above 0
        // because UpdateBlinking divides by it.
        m_blinkSpeed = std::isfinite(speed) && speed >= 0.0f ? speed : 1.0f;
        m_blinkFrequency = std::isfinite(frequency) && frequency > 0.0f ? frequency : 1.0f;
        if (m_blinkSpeed != speed || m_blinkFrequency != frequency)
            LOG_W("The blinking needs \"speed\" (0 or more) and \"frequency\" (above 0); keeping 1.0!%s",
                  source.c_str());
    }
    if (const pugi::xml_node mouth = XmlFirstElement(element, "mouth"))
        SetMouthPoses(XmlAttribute(mouth, "narrow"), XmlAttribute(mouth, "vowel"), XmlAttribute(mouth, "wide"), source);
    ReadEmotions(XmlFirstElement(element, "emotions"));
    return true;
}

void cl_FaceControl::ReadEmotions(pugi::xml_node element)
{
    for (pugi::xml_node node = XmlFirstElement(element, "emotion"); node; node = XmlNextElement(node, "emotion"))
    {
        const Ogre::String name = XmlAttribute(node, "name");
        if (name.empty())
        {
            LOG_W("Skipping emotion missing its name!%s", DescribeSource(element.parent()).c_str());
            continue;
        }
        // A repeated name gets the same entry back and its poses are cleared, so the last
        // description of an emotion wins.
        st_Emotion& emotion = m_emotions[name];
        emotion.name = name;
        emotion.poses.clear();
        emotion.autoEyes = XmlAttributeFloat(node, "autoeyes", 1.0f);
        emotion.autoMouth = XmlAttributeFloat(node, "automouth", 1.0f);
        for (pugi::xml_node pose = XmlFirstElement(node, "pose"); pose; pose = XmlNextElement(pose, "pose"))
        {
            const Ogre::String poseName = XmlAttribute(pose, "name");
            if (poseName.empty())
            {
                LOG_W("Skipping pose of emotion '%s' missing its name!%s", name.c_str(),
                      DescribeSource(element.parent()).c_str());
                continue;
            }
            emotion.poses.emplace_back(poseName, XmlAttributeFloat(pose, "weight", 0.0f));
        }
    }
}

st_PuppetPose* cl_FaceControl::FindPose(const Ogre::String& name) const
{
    return m_puppet && !name.empty() ? m_puppet->GetPose(name) : nullptr;
}

void cl_FaceControl::SetEyePoses(const Ogre::String& left, const Ogre::String& right, const Ogre::String& source)
{
    m_leftEye = FindPose(left);
    m_rightEye = FindPose(right);
    if (!m_leftEye || !m_rightEye)
        LOG_E("The specified eye poses are unavailable!%s", source.c_str());
}

void cl_FaceControl::SetMouthPoses(const Ogre::String& narrow, const Ogre::String& vowel, const Ogre::String& wide,
                                   const Ogre::String& source)
{
    m_narrow = FindPose(narrow);
    m_vowel = FindPose(vowel);
    m_wide = FindPose(wide);
    if (!m_narrow && !m_vowel && !m_wide)
        LOG_E("The required mouth poses are unavailable!%s", source.c_str());
}

// ---- Emotions ------------------------------------------------------------------------------

bool cl_FaceControl::ActivateEmotionTemporary(const Ogre::String& name, float duration, float strength, float fadeIn,
                                              float fadeOut)
{
    const auto found = m_emotions.find(name);
    if (found == m_emotions.end())
    {
        LOG_E("Emotion with the name '%s' does not exist!", name.c_str());
        return false;
    }
    SetEmotion(found->second, fadeIn, fadeOut, strength);
    // The time is counted in active updates only, so an emotion still waiting for its grant loses
    // none of it. A duration of 0 ends at the first update with a positive time step.
    m_emotionTimeLeft = duration;
    m_emotionFadeOut = fadeOut;
    m_emotionStrength = strength;
    return true;
}

void cl_FaceControl::SetEmotion(const st_Emotion& emotion, float fadeIn, float fadeOut, float strength)
{
    // A newly set emotion cancels a restored one that is still waiting. The old emotion leaves
    // over the new one's fade-out time, and it goes first so that a pose used by both gets the new
    // weight last.
    m_pendingEmotion = false;
    ResetEmotion(fadeOut);
    m_emotionStrength = strength;
    m_current = &emotion;
    // Kept for OnActivate, which needs the fade when the grant comes later than this call.
    m_emotionFade = fadeIn;
    if (m_active)
        ApplyEmotionPoses(fadeIn);
    else if (m_enabled)
        RequestActivation(kPriority, kEmotionChannels);
}

void cl_FaceControl::ApplyEmotionPoses(float fadeTime)
{
    if (!m_current)
        return;
    // A weight of 0.8 at strength 0.5 sets the pose to 0.4.
    for (const auto& pose : m_current->poses)
        SetPoseWeight(FindPose(pose.first), pose.second * m_emotionStrength, fadeTime);
}

void cl_FaceControl::ResetEmotion(float fadeTime)
{
    // An inactive control has given its pose values back already.
    if (m_current && m_active)
    {
        for (const auto& pose : m_current->poses)
            SetPoseWeight(FindPose(pose.first), 0.0f, fadeTime);
    }
    m_current = nullptr;
}

Ogre::String cl_FaceControl::GetCurrentEmotionName() const
{
    return m_current ? m_current->name : Ogre::String();
}

// ---- Protocol and saving -------------------------------------------------------------------

void cl_FaceControl::SetEnabled(bool enabled)
{
    cl_PuppetControl::SetEnabled(enabled);
    if (enabled && m_active)
        ShowPendingEmotion();
}

void cl_FaceControl::ShowPendingEmotion()
{
    if (!m_pendingEmotion || !m_enabled)
        return;
    // Cleared before the call, so a saved name that the description does not have gives one error
    // and is not tried again.
    m_pendingEmotion = false;
    ActivateEmotionTemporary(m_pendingName, kUntilReplaced, m_pendingStrength, kRestoredFade, 0.0f);
}

void cl_FaceControl::Reset()
{
    cl_PuppetControl::Reset();
    m_speaking = false;
    m_current = nullptr;
    m_emotionTimeLeft = kUntilReplaced;
    m_emotionFadeOut = 0.0f;
    m_emotionStrength = 1.0f;
}

void cl_FaceControl::SaveState(pugi::xml_node element) const
{
    cl_PuppetControl::SaveState(element);
    // A restored emotion not shown yet is kept too: the next load brings it back.
    const bool showing = m_current && m_emotionTimeLeft == kUntilReplaced;
    // The exact comparison with -1 holds because a negative time is never counted down. An emotion
    // with a running time is not saved.
    if (!showing && !m_pendingEmotion)
        return;
    XmlSetAttribute(element, "emotion", showing ? m_current->name : m_pendingName);
    // Nine significant digits are enough to read the same float back.
    XmlSetAttribute(element, "strength",
                    FormatString("%.9g", static_cast<double>(showing ? m_emotionStrength : m_pendingStrength)));
}

void cl_FaceControl::LoadState(pugi::xml_node element)
{
    cl_PuppetControl::LoadState(element);
    // Both attributes are needed; with one missing, an emotion already pending stays as it was.
    if (!element.attribute("emotion") || !element.attribute("strength"))
        return;
    m_pendingEmotion = true;
    m_pendingName = XmlAttribute(element, "emotion");
    m_pendingStrength = static_cast<float>(XmlAttributeDouble(element, "strength", 1.0));
    // Loaded before its character enters a scene, the emotion would not outlive
    // the reset that the entry brings: it shows once the control is granted.
    if (m_active)
        ShowPendingEmotion();
}

void cl_FaceControl::OnActivate(const st_ActivationRequest&)
{
    if (m_pendingEmotion && m_enabled)
        ShowPendingEmotion();
    else
        ApplyEmotionPoses(m_emotionFade);
}

// ---- Update --------------------------------------------------------------------------------

bool cl_FaceControl::OnUpdate(float dt)
{
    if (!m_active)
    {
        // The puppet takes a request off its queue whether it grants or refuses it, so the control
        // asks again at each update until it is active.
        if (m_enabled)
            RequestActivation(kPriority, 0);
        return true;
    }
    // The puppet makes several zero-time passes in a frame. They skip the animation, so an emotion
    // of duration 0 does not end in one of them, but they still answer a deactivation request
    // below.
    if (dt > 0.0f)
    {
        UpdateLipSync(dt);
        UpdateBlinking(dt);
        UpdateEmotionTimer(dt);
    }
    // Returning false makes the puppet confirm the deactivation and free the channels. The phases
    // restart from 0 at the next activation.
    if (m_deactivationRequested)
    {
        m_lipSyncPhase = 0.0f;
        m_blinkPhase = 0.0f;
        Notify(IPuppetControlListener::CODE_INTERRUPTED);
        return false;
    }
    return true;
}

void cl_FaceControl::SetOffset(st_PuppetPose* pose, float offset)
{
    if (pose && m_active)
        pose->offset = offset;
}

void cl_FaceControl::UpdateLipSync(float dt)
{
    if (!m_narrow || !m_vowel || !m_wide)
        return;
    // The step that brought the opening to exactly 0 also wrote zero offsets, so the mouth is
    // already closed here.
    if (!m_speaking && m_mouthOpening == 0.0f)
        return;
    if (m_speaking)
    {
        // The phase stands still in silence, so the mouth closes with the mix of shapes it last
        // had.
        m_lipSyncPhase += dt;
        m_mouthOpening = std::min(m_mouthOpening + dt, 1.0f);
    }
    else
        m_mouthOpening = std::max(m_mouthOpening - dt, 0.0f);
    // The first two shares each stay within 0 and 0.5, so the third is never negative and the
    // three add up to 1. At phase 0 they are 0.25, 0.25 and 0.5; with level 0.8 and opening 0.5
    // the offsets are 0.1, 0.1 and 0.2. The two rates, 12 and 21, repeat together only about every
    // 2.1 seconds of speech.
    const float e = (std::sin(12.0f * m_lipSyncPhase) + 1.0f) / 4.0f;
    const float f = (std::sin(21.0f * m_lipSyncPhase) + 1.0f) / 4.0f;
    const float g = 1.0f - e - f;
    float h = m_lipSyncLevel * m_mouthOpening;
    if (m_current)
        h *= m_current->autoMouth;
    SetOffset(m_narrow, h * e);
    SetOffset(m_vowel, h * f);
    SetOffset(m_wide, h * g);
}

std::pair<float, float> cl_FaceControl::BlinkOffsets(float phase)
{
    // Each eye is a rising ramp times a falling one. The left closes from -0.05 to 0.15 and opens
    // from 0.25 to 0.45; the right starts at 0 and is open again just before 0.45. At phase 0.1
    // they stand at 0.75 and 0.67, so the lids move slightly apart.
    const float left = Clamp01((phase + 0.05f) * 5.0f) * Clamp01(1.0f - (phase - 0.25f) * 5.0f);
    const float right = Clamp01(phase * 6.7f) * Clamp01(1.0f - (phase - 0.3f) * 6.7f);
    return {left, right};
}

void cl_FaceControl::UpdateBlinking(float dt)
{
    if (!m_leftEye || !m_rightEye)
        return;
    m_blinkPhase += dt * m_blinkSpeed;
    // An emotion that already closes an eye would add up with the blink, so the offsets go to 0
    // while the phase runs on.
    if (m_leftEye->value > kClosedEye || m_rightEye->value > kClosedEye)
    {
        SetOffset(m_leftEye, 0.0f);
        SetOffset(m_rightEye, 0.0f);
    }
    else
    {
        std::pair<float, float> offsets = BlinkOffsets(m_blinkPhase);
        if (m_current)
        {
            offsets.first *= m_current->autoEyes;
            offsets.second *= m_current->autoEyes;
        }
        SetOffset(m_leftEye, offsets.first);
        SetOffset(m_rightEye, offsets.second);
    }
    // Both eyes are open from 0.45, so even a draw of 0 leaves an open stretch before the next
    // blink.
    if (m_blinkPhase > 1.1f)
    {
        // The eyes stay open for 0 to 3 blink periods.
        const int periods = cl_Random15::Shared().Next() % 4;
        // The phase gains the speed each second, so the factor cancels out and the pause lasts
        // periods divided by frequency in seconds. With speed 2, frequency 0.5 and a draw of 3 the
        // phase starts at -12 and reaches 0 after 6 seconds.
        m_blinkPhase = -static_cast<float>(periods) * m_blinkSpeed / m_blinkFrequency;
    }
}

void cl_FaceControl::UpdateEmotionTimer(float dt)
{
    // Only a positive time counts down; -1 (and any other negative time) stays until replaced.
    if (!m_current || m_emotionTimeLeft < 0.0f)
        return;
    m_emotionTimeLeft -= dt;
    // ResetEmotion also clears m_current, so the check above stops the countdown and the fade
    // starts only once.
    if (m_emotionTimeLeft <= 0.0f)
        ResetEmotion(m_emotionFadeOut);
}
