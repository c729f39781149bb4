#pragma once
/**
 * A character as sequences and holders see it: it performs one action at a
 * time for an initiator and reports back through IActionInitiator, and a
 * busy count keeps it from idling while sequences or dialogues hold it.
 * The characters of the locations implement it.
 */
#include <OgrePrerequisites.h>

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
    /** Clears the focus lock and drops a pending focus completion. */
    virtual void ReleaseFocus() = 0;
    /** Records where it stands and the current scene, to be placed there again. */
    virtual void StoreLocation() = 0;

protected:
    ~IStageCharacter() = default;
};
