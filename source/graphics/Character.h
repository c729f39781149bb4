#pragma once
/**
 * A character in a scene, performing one action at a time for an
 * initiator, and held from idling by a busy count while sequences or
 * dialogues use it. The application's click-to-move hands the controlled
 * character a walk, sequence actions hand it examine and move walks, and
 * the scene manager places characters when a location is entered and walks
 * them into place during an avatar switch. This form has no body and no
 * puppet controls, so every action fails (code 2) once begun.
 */
#include "assets/sequences/IStageCharacter.h"
#include "graphics/SceneObject.h"

#include <OgrePrerequisites.h>
#include <OgreVector.h>

class IActionInitiator;
class cl_BlobShadow;
class cl_Navmesh;
class cl_StepSound;

class cl_Character : public cl_SceneObject, public IStageCharacter
{
public:
    /** States of NewAction. */
    enum : int
    {
        STATE_IDLE = 0,
        STATE_MOVE_TO = 4,
        STATE_TURN_TO_TARGET = 6,
        STATE_EXAMINE = 7,
        STATE_TURN_TO = 8,
    };

    /** A character without a scene manager has a puppet without a node. */
    explicit cl_Character(const Ogre::String& id = Ogre::String()) : cl_SceneObject(nullptr, id), m_id(id) {}
    cl_Character(Ogre::SceneManager* sceneManager, const Ogre::String& id)
        : cl_SceneObject(sceneManager, id), m_id(id)
    {
    }
    /** A character on the puppet of another one (not owned). */
    cl_Character(Ogre::SceneManager* sceneManager, cl_Puppet* borrowed, const Ogre::String& id)
        : cl_SceneObject(sceneManager, borrowed, id), m_id(id)
    {
    }
    /** Lets go of the initiators it still holds, without a report. */
    ~cl_Character() override;

    void PlayAnimation(const Ogre::String& path, const Ogre::String& position, const Ogre::Vector3& offset,
                       const Ogre::Quaternion& orientation, IActionInitiator* initiator) override;
    void PerformAnimation(const Ogre::String& path, IActionInitiator* initiator) override;
    void AbortAnimation() override {}
    using cl_SceneObject::SetLocation;
    /** A character counts as active until it is deactivated, body or not. */
    void SetActive(bool active) override
    {
        m_active = active;
        cl_SceneObject::SetActive(active);
    }
    bool IsActive() const { return m_active; }

    const Ogre::String& GetCharacterId() const override { return m_id; }
    IStageObject* GetStageObject() override { return this; }
    int GetBusyCount() const override { return m_busyCount; }
    void SetBusyCount(int count) override { m_busyCount = count; }
    float GetIdleTimer() const override { return m_idleTimer; }
    void SetIdleTimer(float seconds) override { m_idleTimer = seconds; }
    IActionInitiator* GetCurrentInitiator() const override { return m_initiator; }
    void SetCurrentInitiator(IActionInitiator* initiator) override { m_initiator = initiator; }
    float GetExamineDistance() const override { return m_examineDistance; }
    void SetExamineDistance(float distance) { m_examineDistance = distance; }
    Ogre::SceneNode* GetPuppetNode() const override { return GetSceneNode(); }
    int GetState() const { return m_state; }

    /**
     * Ends a running action first (code 1), then stores the initiator as the
     * current one, not yet told that it started, and sets the state.
     */
    void NewAction(IActionInitiator* initiator, int state) override;
    /** Tells the initiator that it started when it was not told yet, logs the end, goes idle, then calls its OnDone. */
    void ActionDone(int code) override;

    /** Walks to the world point; the initiator's OnDone gets 0 on arrival, 2 when the walk fails. */
    virtual void WalkToPoint(const Ogre::Vector3& target, IActionInitiator* initiator);
    void Examine(IActionInitiator* initiator, Ogre::SceneNode* target,
                 const Ogre::String& targetName, float distance) override;
    void MoveTo(IActionInitiator* initiator, Ogre::SceneNode* target, float positionTolerance,
                float rotationTolerance) override;
    void MoveToAnimOrigin(bool exactMatch, IActionInitiator* initiator,
                          const Ogre::String& animationName) override;

    /** Walks to the node and turns to the final angle (360: keep the arrival direction). */
    virtual void MoveTo(Ogre::SceneNode* target, float arrivalDistance, float finalAngle,
                        IActionInitiator* initiator);
    /** Looks at the other character; with a null target the focus is not changed. */
    virtual void FocusOn(cl_Character* target, bool bodyFollows, float bodyTurnTolerance, float weight,
                         IActionInitiator* initiator);
    /** Looks at the target at once, as if the focus action had completed. */
    virtual void FocusOnAtOnce(cl_Character* target, float bodyTurnTolerance) {}
    /** As FocusOn without completion object: the focus is locked on the target with the value, its timer restarts. */
    void LockFocusOn(IStageCharacter* target, float value) override;
    IStageCharacter* GetFocusTarget() const { return m_focusTarget; }
    float GetFocusValue() const { return m_focusValue; }
    /** Records the current scene's asset id; this form has no node or position to record. */
    void StoreLocation() override;
    const Ogre::String& GetStoredScene() const { return m_storedScene; }
    /** Unlocks the focus and clears its target; a pending focus initiator is ended with 1. */
    void ReleaseFocus() override;
    /** Locks the focus on the object; without a focus control the target is never reached. */
    void FocusOn(IStageObject* target, IActionInitiator* initiator, bool turn, float turnTolerance,
                 float sweepAngle) override;
    void FocusOnPoint(const Ogre::Vector3& point, bool turn, IActionInitiator* initiator,
                      float turnTolerance, float sweepAngle) override;
    /** Once a frame: without a focus control a pending focus initiator is ended with 1. */
    void UpdateFocus();
    bool IsFocusLocked() const { return m_focusLocked; }
    /** No turn control: refused. */
    bool TurnTowards(const Ogre::Vector3& point, float toleranceDegrees) override { return false; }
    /** No face control: false. */
    bool ActivateEmotionTemporary(const Ogre::String& emotion, float duration, float strength,
                                  float fadeIn, float fadeOut) override
    {
        return false;
    }
    /** No focus control: false. */
    bool SetEyeSweepAngle(float angle) override { return false; }
    /** Forgets the current initiator so that ending the action tells nobody. */
    virtual void ClearInitiator() { SetCurrentInitiator(nullptr); }
    /** After a location was loaded: takes the scene's environment and, with walk in, goes to the spawn point. */
    virtual void PlaceInScene(const Ogre::String& previousScene, const Ogre::String& spawnHint, bool walkIn) {}
    void Reset() override {}
    /** The custom off-position's helper name, "" for none. */
    virtual Ogre::String GetCustomOP() const { return m_customOP; }
    void SetCustomOP(const Ogre::String& name) { m_customOP = name; }
    /** The scene node its subtitles are placed at ("" for the automatic place). */
    void SetSpeachNode(const Ogre::String& name) { m_speachNode = name; }
    const Ogre::String& GetSpeachNode() const { return m_speachNode; }
    /** Grows or shrinks to the scale over the duration; at once in this form. */
    virtual void ScaleTo(float scale, float duration) { SetScale(scale); }
    /** Whether the body is animated now; an inactive body keeps what follows it where it was. */
    virtual bool IsPuppetActive() const { return IsActive(); }

    /** Speaking flag on: a speech line of this character runs until EndSpeech. */
    virtual void BeginSpeech() { m_speaking = true; }
    /** Speaking flag off; nothing when not speaking. */
    virtual void EndSpeech() { m_speaking = false; }
    bool IsSpeaking() const { return m_speaking; }
    /** The lip-sync level, clamped to [0, 1]. */
    virtual void SetMouthOpening(float level) { m_mouthOpening = level <= 0.0f ? 0.0f : level >= 1.0f ? 1.0f : level; }
    float GetMouthOpening() const { return m_mouthOpening; }
    /** Where subtitles go: mode 0 above the character, 1 offset from there, 2 at the offsets on the screen. */
    void SetSubtitleOffset(int mode, float x, float y)
    {
        m_subtitleMode = mode;
        m_subtitleX = x;
        m_subtitleY = y;
    }
    int GetSubtitleMode() const { return m_subtitleMode; }
    /**
     * The subtitle's screen place (0 to 1). Without a body to project, the
     * place above the character is the upper middle of the screen.
     */
    virtual Ogre::Vector2 GetSpeachPosition() const;

    /** The navigation mesh it walks on (null for none); the character manager hands it the scene's. */
    void SetNavMesh(cl_Navmesh* navmesh) { m_navmesh = navmesh; }
    cl_Navmesh* GetNavMesh() const { return m_navmesh; }
    /** The surface id below the character: the triangle's own, else the mesh's default; 0 off or without a mesh. */
    int GetSurface() const;
    /** The shadow and the footsteps its description gives (owned; null for none); a new one replaces the old. */
    void SetBlobShadow(cl_BlobShadow* shadow);
    cl_BlobShadow* GetBlobShadow() const { return m_blobShadow; }
    void SetStepSound(cl_StepSound* steps);
    cl_StepSound* GetStepSound() const { return m_stepSound; }

protected:
    /** Tells the initiator that the action started and failed, as a bodiless character does. */
    void Fail(IActionInitiator* initiator);
    /** The distance an examine walk keeps: the given one, else the examine distance, else 280. */
    float ExamineDistanceFor(float distance) const;

private:
    bool m_active = true;
    Ogre::String m_id;
    int m_busyCount = 0;
    float m_idleTimer = 0.0f;
    IActionInitiator* m_initiator = nullptr;
    bool m_initiatorStarted = false;
    int m_state = STATE_IDLE;
    float m_examineDistance = 0.0f;
    bool m_speaking = false;
    float m_mouthOpening = 0.0f;
    int m_subtitleMode = 0;
    float m_subtitleX = 0.0f;
    float m_subtitleY = 0.0f;
    bool m_focusLocked = false;
    IStageCharacter* m_focusTarget = nullptr;
    float m_focusValue = 0.0f;
    float m_focusTimer = 0.0f;
    Ogre::String m_storedScene;
    bool m_focusTurn = false;
    float m_focusTurnTolerance = 0.0f;
    IActionInitiator* m_focusInitiator = nullptr;
    cl_Navmesh* m_navmesh = nullptr;
    cl_BlobShadow* m_blobShadow = nullptr;
    cl_StepSound* m_stepSound = nullptr;
    Ogre::String m_customOP;
    Ogre::String m_speachNode;
};
