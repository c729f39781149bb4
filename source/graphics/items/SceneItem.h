#pragma once
/**
 * An item that stands in a location as a puppet. Plays one-off animations
 * through its special control, at its own place or at a named position, and
 * tells the party that asked when they start and end. The item manager owns
 * every scene item; the scene-item loader builds it from an "item" element.
 */
#include "graphics/SceneObject.h"
#include "graphics/puppet/IPuppetControlListener.h"

class cl_AutoActionControl;
class cl_AutoAnimationControl;
class cl_IdleAnimationControl;
class cl_SpecialAnimationControl;

class cl_SceneItem : public cl_SceneObject, public IPuppetControlListener
{
public:
    cl_SceneItem(const Ogre::String& assetRef, Ogre::SceneManager* sceneManager);
    ~cl_SceneItem() override;

    /** The item's own states, then those only its controls know, in name order. */
    void SaveVisualStates(pugi::xml_node element) override;
    /** Plays at the scene node of the position ("avatar": the player character's). */
    void PlayAnimation(const Ogre::String& path, const Ogre::String& position, const Ogre::Vector3& offset,
                       const Ogre::Quaternion& orientation, IActionInitiator* initiator) override;
    /** Plays where the item stands. */
    void PerformAnimation(const Ogre::String& path, IActionInitiator* initiator) override;
    void AbortAnimation() override;
    void Reset() override;
    /** Deactivating ends a pending action with "aborted while processing". */
    void SetActive(bool active) override;
    /** A move from outside: the item stays where it is put when its action ends. */
    bool SetLocation(Ogre::SceneNode* node) override;
    bool SetLocation(const Ogre::String& location) override;
    bool SetLocation(const st_NodePlacement& placement) override;
    using cl_SceneObject::SetLocation;

    void OnControlEvent(cl_PuppetControl* control, int code) override;

    int GetExamineDistance() const { return m_examineDistance; }
    int GetItemExamineDistance() const override { return m_examineDistance; }
    void SetExamineDistance(int distance) { m_examineDistance = distance; }
    bool IsPerforming() const { return m_pendingInitiator != nullptr; }
    cl_IdleAnimationControl* GetIdleControl() const { return m_idleControl; }
    cl_SpecialAnimationControl* GetSpecialControl() const { return m_specialControl; }
    cl_AutoActionControl* GetAutoActionControl() const { return m_autoActionControl; }
    cl_AutoAnimationControl* GetAutoAnimationControl() const { return m_autoAnimationControl; }
    void SetIdleControl(cl_IdleAnimationControl* control) { m_idleControl = control; }
    void SetSpecialControl(cl_SpecialAnimationControl* control) { m_specialControl = control; }
    void SetAutoActionControl(cl_AutoActionControl* control) { m_autoActionControl = control; }
    void SetAutoAnimationControl(cl_AutoAnimationControl* control) { m_autoAnimationControl = control; }

private:
    void StartAction(const Ogre::String& path, IActionInitiator* initiator, const st_NodePlacement& placement);
    /** Tells the initiator its end, first its start when that was not told yet. */
    void EndAction(int doneCode);
    void WarnIfPerforming();
    /** Puts the item back where it stood before an action moved it, if one did. */
    void ReturnFromActionPlace();

    int m_examineDistance = -1;
    bool m_activeBeforeAction = false;
    st_NodePlacement m_actionPlacement;
    bool m_movedForAction = false;
    IActionInitiator* m_pendingInitiator = nullptr;
    bool m_startNoticePending = false;
    cl_IdleAnimationControl* m_idleControl = nullptr;
    cl_SpecialAnimationControl* m_specialControl = nullptr;
    cl_AutoActionControl* m_autoActionControl = nullptr;
    cl_AutoAnimationControl* m_autoAnimationControl = nullptr;
};
