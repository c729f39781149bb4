/*
 * Plays one Ogre animation state according to the weight of its tree node. Advance switches the
 * state on or off by the node's relative weight, then moves it either once to its end or in a loop
 * handled here. Movement is reported through OnTimeAdvanced in pieces that don't cross the cycle
 * end. The node's weights and sync times must be up to date before Advance runs, since Activate
 * takes its start time from them.
 */
#include "graphics/puppet/PuppetAnimation.h"

#include "common/XmlHelpers.h"
#include "graphics/puppet/PuppetAnimWeight.h"

#include <OgreAnimationState.h>
#include <OgreStringConverter.h>

#include <algorithm>

cl_PuppetAnimation::cl_PuppetAnimation(cl_Puppet* puppet, cl_PuppetAnimWeight* node)
    : m_puppet(puppet)
    , m_node(node)
{
}

bool cl_PuppetAnimation::FromXml(pugi::xml_node element)
{
    if (!element.attribute("name"))
        return false;
    // SetAnimation returns nothing, so a true result from FromXml doesn't prove that a state was
    // bound.
    SetAnimation(XmlAttribute(element, "name"));
    m_loop = Ogre::String(XmlAttribute(element, "loop")) == "true";
    return true;
}

void cl_PuppetAnimation::WriteStatus(pugi::xml_node element) const
{
    if (!m_state)
        return;
    XmlSetAttribute(element, "name", m_state->getAnimationName());
    XmlSetAttribute(element, "duration", Ogre::StringConverter::toString(m_state->getLength()));
    if (m_loop)
        XmlSetAttribute(element, "looping", "true");
    if (m_active)
        XmlSetAttribute(element, "time", Ogre::StringConverter::toString(m_state->getTimePosition()));
}

void cl_PuppetAnimation::BindState(Ogre::AnimationState* state)
{
    m_state = state;
    if (!m_state)
        return;
    // Goes through the virtual method so that overrides see the reset; m_state must already be set
    // for it to have an effect.
    SetTimePosition(0.0f);
    // With Ogre's looping off, times are clamped to the length. With it on, setting the time to
    // the length would wrap to 0 and the end could not be held.
    m_state->setLoop(false);
}

void cl_PuppetAnimation::Advance(float dt)
{
    m_wrapped = false;
    if (m_state)
    {
        const float relative = m_node->GetRelativeWeight();
        if (relative > 0.0f)
        {
            Activate();
            m_state->setWeight(relative);
            // At a step of 0, as with speed 0, the state stays enabled with its new weight and
            // holds its pose.
            if (dt > 0.0f)
            {
                if (m_loop)
                    AdvanceLooping(dt);
                else
                    AdvanceOnce(dt);
            }
        }
        else
            Deactivate();
    }
    m_weightChanged = false;
}

void cl_PuppetAnimation::AdvanceOnce(float dt)
{
    const float from = m_state->getTimePosition();
    // addTime stops at the end: from 0.9 with dt 0.3 and length 1, the reported step is 0.9 to 1.
    // Later steps report an empty range.
    m_state->addTime(dt);
    OnTimeAdvanced(from, m_state->getTimePosition());
}

void cl_PuppetAnimation::AdvanceLooping(float dt)
{
    const float length = m_state->getLength();
    const float from = m_state->getTimePosition();
    // With length 2, time 1.9 and dt 0.3, about 0.2 is left over: 1.9 to 2 is reported, then 0 to
    // 0.2. Landing exactly on the end also takes the wrapping path.
    const float beyond = from + dt - length;
    if (beyond < 0.0f)
    {
        m_state->setTimePosition(from + dt);
        OnTimeAdvanced(from, m_state->getTimePosition());
        return;
    }
    m_state->setTimePosition(length);
    OnTimeAdvanced(from, length);
    // The state rests on its last frame with m_wrapped still false, and later steps come back here
    // with an empty range.
    if (m_stopAtCycleEnd)
        return;
    // A step longer than a cycle wraps once only.
    m_wrapped = true;
    SetTimePosition(0.0f);
    m_state->setTimePosition(std::min(beyond, length));
    OnTimeAdvanced(0.0f, m_state->getTimePosition());
}

void cl_PuppetAnimation::SetTimePosition(float t)
{
    if (m_state)
        m_state->setTimePosition(t);
}

void cl_PuppetAnimation::Activate()
{
    if (m_active)
        return;
    m_wrapped = false;
    // A stop requested before activation is dropped here, so it has to be set on an active
    // animation.
    m_stopAtCycleEnd = false;
    if (m_state)
        m_state->setEnabled(true);
    const cl_PuppetAnimWeight* parent = m_node->GetParent();
    const float start = parent && parent->IsSync() ? parent->GetSyncTime() : m_node->GetSyncTime();
    // Without a sync time the state continues from where it was, because Deactivate doesn't rewind
    // it.
    if (start != -1.0f)
        SetTimePosition(start);
    m_active = true;
}

void cl_PuppetAnimation::Deactivate()
{
    if (!m_active)
        return;
    m_wrapped = false;
    if (m_state)
        m_state->setEnabled(false);
    m_active = false;
}

float cl_PuppetAnimation::GetLength() const
{
    return m_state ? m_state->getLength() : -1.0f;
}

float cl_PuppetAnimation::GetRelativeTime() const
{
    if (!m_state)
        return -1.0f;
    return m_state->getLength() > 0.0f ? m_state->getTimePosition() / m_state->getLength() : 0.0f;
}

float cl_PuppetAnimation::GetTimePosition() const
{
    return m_state ? m_state->getTimePosition() : -1.0f;
}

bool cl_PuppetAnimation::IsFinished() const
{
    const float value = m_node->GetValue();
    if ((value == 0.0f && !m_node->IsFading()) || (m_node->IsFading() && m_node->GetFadeTarget() == 0.0f))
        return true;
    // A node at speed 0 is paused, not finished, unless the weight test above has already ended
    // it.
    if (m_node->GetSpeed() == 0.0f)
        return false;
    // The state's own looping is off, so a looping animation also counts as ended while it is held
    // at its cycle end.
    return !m_state || m_state->hasEnded();
}
