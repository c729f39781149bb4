#pragma once
/**
 * A character in a scene, performing one action at a time for an
 * initiator. The application's click-to-move hands the controlled
 * character a walk; the scene manager places characters when a location is
 * entered and walks them into place during an avatar switch. Characters
 * come with the character loader; this base has no body, so every action
 * starts and fails at once (code 2).
 */
#include <OgrePrerequisites.h>
#include <OgreVector.h>

class IActionInitiator;

class cl_Character
{
public:
    cl_Character() = default;
    virtual ~cl_Character() = default;

    /** Walks to the world point; the initiator's OnDone gets 0 on arrival, 2 when the walk fails. */
    virtual void WalkToPoint(const Ogre::Vector3& target, IActionInitiator* initiator);
    /** Walks to the node and turns to the final angle (360: keep the arrival direction). */
    virtual void MoveTo(Ogre::SceneNode* target, float arrivalDistance, float finalAngle,
                        IActionInitiator* initiator);
    /** Looks at the other character; with a null target the focus is not changed. */
    virtual void FocusOn(cl_Character* target, bool bodyFollows, float bodyTurnTolerance, float weight,
                         IActionInitiator* initiator);
    /** Looks at the target at once, as if the focus action had completed. */
    virtual void FocusOnAtOnce(cl_Character* target, float bodyTurnTolerance) {}
    virtual void ReleaseFocus() {}
    /** Ends the current action with the code; the initiator is told unless it was cleared. */
    virtual void ActionDone(int code) {}
    /** Forgets the current initiator so that ending the action tells nobody. */
    virtual void ClearInitiator() {}
    /** After a location was loaded: takes the scene's environment and, with walk in, goes to the spawn point. */
    virtual void PlaceInScene(const Ogre::String& previousScene, const Ogre::String& spawnHint, bool walkIn) {}
    virtual void SetLocation(Ogre::SceneNode* node) {}
    /** Puts the character at the current scene's location of that name. */
    virtual void SetLocation(const Ogre::String& location) {}
    virtual void SetActive(bool active) {}
    virtual void Reset() {}
    /** The custom off-position's helper name, "" for none. */
    virtual Ogre::String GetCustomOP() const { return ""; }
    /** The visual state shown now, "" for none. */
    virtual Ogre::String GetVisualStateName() const { return ""; }
    virtual void SetVisualState(const Ogre::String& name) {}
    /** The node the body stands on (null without a body); triggers, shots and hot spots follow it. */
    virtual Ogre::SceneNode* GetSceneNode() const { return nullptr; }
    /** The free node marking the point others aim at, brought up to date; null: the scene node. */
    virtual Ogre::SceneNode* GetFocusNode() { return nullptr; }
    /** Whether the body is animated now; an inactive body keeps what follows it where it was. */
    virtual bool IsPuppetActive() const { return true; }

protected:
    /** Tells the initiator that the action started and failed, as a bodiless character does. */
    static void Fail(IActionInitiator* initiator);
};
