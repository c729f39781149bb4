#pragma once
/**
 * A character as sequences and holders see it: it performs one action at a
 * time for an initiator and reports back through IActionInitiator, and a
 * busy count keeps it from idling while sequences or dialogues hold it.
 * The characters of the locations implement it.
 */
#include <OgrePrerequisites.h>
#include <OgreVector.h>

class IActionInitiator;
class IStageObject;

class IStageCharacter
{
public:
    virtual const Ogre::String& GetCharacterId() const = 0;
    /** The character as a scene object, for placing it. */
    virtual IStageObject* GetStageObject() = 0;

    virtual int GetBusyCount() const = 0;
    virtual void SetBusyCount(int count) = 0;
    virtual float GetIdleTimer() const = 0;
    virtual void SetIdleTimer(float seconds) = 0;
    /** The initiator of the running action, null when idle. */
    virtual IActionInitiator* GetCurrentInitiator() const = 0;
    virtual void SetCurrentInitiator(IActionInitiator* initiator) = 0;
    /** "exDist"; 0 when not set. */
    virtual float GetExamineDistance() const = 0;
    /** The node of its puppet, null when it has none. */
    virtual Ogre::SceneNode* GetPuppetNode() const = 0;

    /** Ends the current action: 0 finished, 1 aborted while processing, 2 failed, 3 aborted. */
    virtual void ActionDone(int code) = 0;
    /** Walks to within distance of the node and turns to it; distance <= 0 takes its own. */
    virtual void Examine(IActionInitiator* initiator, Ogre::SceneNode* target,
                         const Ogre::String& targetName, float distance) = 0;
    /** Walks to the node within the position tolerance, then turns to its orientation. */
    virtual void MoveTo(IActionInitiator* initiator, Ogre::SceneNode* target,
                        float positionTolerance, float rotationTolerance) = 0;
    /** Walks to the start point of the named animation (exact: tolerances 0, else 5 and 3). */
    virtual void MoveToAnimOrigin(bool exactMatch, IActionInitiator* initiator,
                                  const Ogre::String& animationName) = 0;

    /** Locks the focus on the other character with that value (a dialogue uses 40). */
    virtual void LockFocusOn(IStageCharacter* target, float value) = 0;
    /** Records where it stands and the current scene, to be placed there again. */
    virtual void StoreLocation() = 0;

    /** Ends a running action first (code 1), then stores the initiator, not yet told that it started. */
    virtual void NewAction(IActionInitiator* initiator, int state) = 0;
    /** Points the turn control at the point; false when there is no enabled turn control. */
    virtual bool TurnTowards(const Ogre::Vector3& point, float toleranceDegrees) = 0;
    /** NewAction with the turn state, then TurnTowards; a refused turn ends the action with code 2. */
    virtual void TurnTo(IActionInitiator* initiator, const Ogre::Vector3& point, float toleranceDegrees);
    /**
     * Looks at the object (null: releases the focus and ends the initiator
     * at once with 0); a previous focus initiator is ended with 1, the new
     * one told at once that it started, and later OnDone 0 when the target
     * is reached or 1 when the focus goes.
     */
    virtual void FocusOn(IStageObject* target, IActionInitiator* initiator, bool turn,
                         float turnTolerance, float sweepAngle) = 0;
    /** As FocusOn, for a fixed world point. */
    virtual void FocusOnPoint(const Ogre::Vector3& point, bool turn, IActionInitiator* initiator,
                              float turnTolerance, float sweepAngle) = 0;
    /** Unlocks the focus and ends a pending focus initiator with 1. */
    virtual void ReleaseFocus() = 0;
    /** Blends the emotion in (duration -1: until changed); false when there is no face control. */
    virtual bool ActivateEmotionTemporary(const Ogre::String& emotion, float duration, float strength,
                                          float fadeIn, float fadeOut) = 0;
    /** Sets the focus control's eye sweep angle; false when there is no focus control. */
    virtual bool SetEyeSweepAngle(float angle) = 0;

    /** The state of a turn on the spot. */
    static const int STATE_TURN_TO = 8;

protected:
    ~IStageCharacter() = default;
};
