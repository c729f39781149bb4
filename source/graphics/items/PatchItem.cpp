/*
 * Plays named animations on backdrop patches, one at a time. PlayAnimation stops the current one,
 * starts the new one and, for an initiator, joins game time; Update then fires crossed events,
 * detects the end and either starts the follow-up or calls Finish. A plain frame range is advanced
 * by the patch itself, while a frame sequence is stepped here with the patch paused.
 * m_currentAnimation points into m_animations, so an entry must be stopped before it is replaced
 * or erased.
 */
#include "graphics/items/PatchItem.h"

#include "assets/IActionInitiator.h"
#include "common/GameTime.h"
#include "common/LiveObjects.h"
#include "graphics/AnimatedPatch.h"
#include "graphics/SceneManager.h"

#include <cmath>

namespace
{
cl_AnimatedPatch* FindAnimatedPatch(const Ogre::String& name)
{
    return dynamic_cast<cl_AnimatedPatch*>(cl_SceneManager::FindCurrentPatch(name));
}
} // namespace

cl_PatchItem::cl_PatchItem()
{
    cl_LiveObjects<cl_PatchItem>::Add(this);
}

bool cl_PatchItem::Exists(const cl_PatchItem* item)
{
    return cl_LiveObjects<cl_PatchItem>::Contains(item);
}

cl_PatchItem::~cl_PatchItem()
{
    IActionInitiator::LetGo(m_waitingInitiator);
    cl_LiveObjects<cl_PatchItem>::Remove(this);
    if (m_registered)
        if (cl_GameTime* time = cl_GameTime::GetSingletonPtr())
            time->RemoveListener(this);
}

void cl_PatchItem::SetAnimation(const Ogre::String& name, const st_PatchAnimationProperties& animation)
{
    // For a new name this inserts an entry first, which cannot be the current one. The assignment
    // below also replaces the entry's event listeners with those of the given properties.
    if (m_currentAnimation == &m_animations[name])
        StopAnimation();
    m_animations[name] = animation;
}

void cl_PatchItem::ClearAnimations()
{
    StopAnimation();
    m_animations.clear();
}

void cl_PatchItem::ReleasePatch()
{
    if (m_currentPatch)
    {
        if (m_patchWasVisible)
            m_currentPatch->Show();
        else
            m_currentPatch->Hide();
    }
    m_currentPatch = nullptr;
}

void cl_PatchItem::Finish(int doneCode)
{
    // Everything is cleared before the initiator is told, so one that starts another animation in
    // its callback finds the item idle.
    ReleasePatch();
    m_currentAnimation = nullptr;
    if (m_registered)
    {
        m_registered = false;
        if (cl_GameTime* time = cl_GameTime::GetSingletonPtr())
            time->RemoveListener(this);
    }
    IActionInitiator::HandBack(m_waitingInitiator, doneCode);
}

void cl_PatchItem::StopAnimation()
{
    Finish(IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
}

void cl_PatchItem::PlayAnimation(const Ogre::String& name, IActionInitiator* initiator)
{
    StopAnimation();
    const auto found = m_animations.find(name);
    if (found == m_animations.end() || !StartAnimation(found->second))
    {
        // StartAnimation sets this pointer before its checks, so a failed start has to clear it.
        m_currentAnimation = nullptr;
        IActionInitiator::ReportStartedAndDone(initiator, IActionInitiator::DONE_FAILED);
        return;
    }
    if (!initiator)
        return;
    initiator->OnActionStarted();
    m_waitingInitiator = initiator;
    if (cl_GameTime* time = cl_GameTime::GetSingletonPtr())
    {
        time->AddListener(this, "default", 0);
        m_registered = true;
    }
}

bool cl_PatchItem::StartAnimation(st_PatchAnimationProperties& animation)
{
    // Must come before the visibility is read below: a follow-up on the same patch would otherwise
    // record the forced Show as its original state, and a hidden patch would stay visible at the
    // end.
    ReleasePatch();
    m_currentAnimation = &animation;
    cl_AnimatedPatch* patch = FindAnimatedPatch(animation.patch);
    if (!patch || !animation.ResolveTiming(patch->GetFrameCount(), patch->GetDuration()))
        return false;
    m_currentPatch = patch;
    m_patchWasVisible = patch->IsVisible();
    patch->Show();
    const float frameTime = patch->GetDuration() / static_cast<float>(patch->GetFrameCount());
    // Backwards, the start frame's time runs from its end: started at its beginning it would be left
    // at once and the animation would show one frame less than forwards.
    float start = frameTime * static_cast<float>(animation.startFrame);
    // With frames of 0.1 s, a backward start at frame 9 begins at 0.9999 instead of 0.9, still
    // inside that frame.
    if (animation.speed < 0 && !animation.hasFrameSequence)
        start += frameTime * 0.999f;
    patch->SetTimePosition(start);
    patch->SetSpeed(animation.speed);
    patch->SetMode(cl_AnimatedPatch::MODE_ONCE);
    patch->Update(0);
    m_elapsed = 0.0f;
    // Events are measured from here, so the jump to the start position fires none.
    m_lastTimePosition = patch->GetTimePosition();
    // A sequence keeps the patch paused, as Update picks its frames.
    patch->SetPlaying(!animation.hasFrameSequence);
    return true;
}

void cl_PatchItem::FireEvents(float from, float to)
{
    const float speed = m_currentAnimation->speed;
    // A listener may stop or restart the animation: walk a copy.
    const std::map<Ogre::String, float> events = m_currentAnimation->events;
    const auto listeners = m_currentAnimation->eventListeners;
    for (const auto& event : events)
    {
        const float time = event.second;
        // The start of a step counts and its end does not, so an event on the boundary fires once:
        // steps 0.2 to 0.3 and 0.3 to 0.4 fire an event at 0.3 in the second only. Backwards the
        // same holds with the comparisons turned round.
        const bool crossed = speed > 0 ? (from <= time && time < to) : (from >= time && time > to);
        if (!crossed)
            continue;
        const auto found = listeners.find(event.first);
        if (found == listeners.end())
            continue;
        for (IPatchEventListener* listener : found->second)
            listener->OnPatchEvent(event.first);
    }
}

void cl_PatchItem::Update(float dt)
{
    if (!m_currentAnimation || !m_currentPatch)
        return;
    st_PatchAnimationProperties* animation = m_currentAnimation;
    cl_AnimatedPatch* patch = m_currentPatch;
    bool ended = false;
    if (!animation->hasFrameSequence)
    {
        // The backdrop moves its patches before this update: the step just taken ran from the position
        // seen last to the one now, whichever of the two is told first.
        const float from = m_lastTimePosition;
        m_lastTimePosition = patch->GetTimePosition();
        FireEvents(from, m_lastTimePosition);
        // A listener stopped this animation or started another, so the rest of this update no
        // longer applies.
        if (m_currentAnimation != animation)
            return;
        const int last = patch->GetFrameCount() - 1;
        const int frame = std::min(std::max(patch->GetCurrentFrame(), 0), last);
        // Compared by order, not equality, because a long step can jump past the end frame:
        // playing 2 to 5, a step landing on 6 ends it too.
        ended = animation->speed > 0 ? frame >= animation->endFrame : frame <= animation->endFrame;
    }
    else
    {
        // Elapsed time times speed gives the sequence's natural time, the scale its events are
        // matched against: at speed 0.5, 0.8 s elapsed is position 0.4.
        const float from = m_elapsed * animation->speed;
        m_elapsed += dt;
        FireEvents(from, m_elapsed * animation->speed);
        if (m_currentAnimation != animation)
            return;
        const int count = static_cast<int>(animation->frameSequence.size());
        // Spreads the frames evenly over the duration: 4 frames in 0.8 s put 0.5 s at 2.5, so
        // index 2. At the full duration the index equals the count, which ends the animation.
        const int index = static_cast<int>(std::floor(m_elapsed / animation->duration * static_cast<float>(count)));
        if (index < count)
            patch->SetFrame(animation->frameSequence[static_cast<size_t>(index)]);
        else
            ended = true;
    }
    if (!ended)
        return;
    // Settles on the exact end frame, whatever the last step overshot.
    patch->SetFrame(animation->endFrame);
    patch->SetPlaying(false);
    // The initiator keeps waiting through follow-ups and hears only at the end of the chain; an
    // animation that names itself repeats until stopped.
    const auto followup = m_animations.find(animation->followup);
    if (animation->followup.empty() || followup == m_animations.end())
    {
        Finish(IActionInitiator::DONE_FINISHED);
        return;
    }
    if (!StartAnimation(followup->second))
        Finish(IActionInitiator::DONE_FAILED);
}

void cl_PatchItem::AddEventListener(const Ogre::String& path, IPatchEventListener* listener)
{
    const size_t hash = path.find('#');
    const auto found = m_animations.find(path.substr(0, hash));
    // A path without '#' or with an unknown animation is ignored. The listener is kept as a bare
    // pointer, so it must be removed before it is deleted.
    if (found != m_animations.end() && hash != Ogre::String::npos)
        found->second.eventListeners[path.substr(hash + 1)].insert(listener);
}

void cl_PatchItem::RemoveEventListener(const Ogre::String& path, IPatchEventListener* listener)
{
    const size_t hash = path.find('#');
    const auto found = m_animations.find(path.substr(0, hash));
    if (found != m_animations.end() && hash != Ogre::String::npos)
        found->second.eventListeners[path.substr(hash + 1)].erase(listener);
}
