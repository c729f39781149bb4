#pragma once
/**
 * "PlayAnimationAction", "PlayItemAnimationAction" and
 * "PlayCharacterAnimationAction": a character, a scene item or a patch item
 * plays a named animation, in place or relative to a parent, and the action
 * completes when the performer reports the end. With "skip" a skip of the
 * sequence aborts the animation, at once or as soon as it has started.
 */
#include "assets/sequences/NonInstantSeqAction.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

class IStageObject;

class cl_PlayAnimationAction : public cl_NonInstantSeqAction
{
public:
    explicit cl_PlayAnimationAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "PlayAnimationAction"; }
    void Reset() override;
    void Start() override;
    void Skip() override;
    void Finish(bool aborted) override;
    void WriteXml(pugi::xml_node& element) const override;

    void OnActionStarted() override;
    /** Logs a failure or a cancel unless skipped; completes on every code, once per run. */
    void OnDone(int code) override;

private:
    enum : int
    {
        TARGET_ITEM = 1,
        TARGET_CHARACTER = 2
    };

    /** The target's scene object, else the object of its item record, loaded on first use. */
    IStageObject* FindPerformer() const;
    void ApplyPendingSkip();

    bool m_skippable = false;
    Ogre::String m_animation;
    Ogre::String m_target = "avatar";
    mutable int m_targetKind = TARGET_CHARACTER;
    Ogre::String m_parent;
    Ogre::Vector3 m_offset = Ogre::Vector3::ZERO;
    Ogre::Quaternion m_rotation = Ogre::Quaternion::IDENTITY;
    bool m_started = false;
    bool m_skipRequested = false;
    /** Handed to a performer in this run and not yet reported back. */
    bool m_waiting = false;
};
