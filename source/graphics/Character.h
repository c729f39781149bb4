#pragma once
/**
 * A person in a location: a scene object whose controlled puppet carries the
 * character's controls. It performs one action at a time for an initiator
 * (walk to a node or a point, examine, turn, go to a scene position, play an
 * animation) by configuring its movement, turn, focus and special-animation
 * controls and following their events, and tells the initiator once that the
 * action started and once how it ended. Beside the action it keeps a focus
 * (where the head looks), speaks with lip sync, scales smoothly and glances
 * around while idle. Sequence actions, the scene manager, the click handling
 * and the HUD drive it; the character loader fills in its controls.
 */
#include "assets/sequences/IStageCharacter.h"
#include "common/IGameTimeListener.h"
#include "graphics/SceneObject.h"
#include "graphics/navmesh/Navmesh.h"
#include "graphics/puppet/IPuppetControlListener.h"

#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <vector>

class IActionInitiator;
class cl_AutoActionControl;
class cl_AutoAnimationControl;
class cl_BlobShadow;
class cl_FaceControl;
class cl_FocusTargetControl;
class cl_IdleAnimationControl;
class cl_MovementControl;
class cl_PuppetControl;
class cl_Scene;
class cl_SpecialAnimationControl;
class cl_StepSound;
class cl_TurnControl;

class cl_Character : public cl_SceneObject,
                     public IGameTimeListener,
                     public IPuppetControlListener,
                     public IStageCharacter
{
public:
    /** The action states: 0 to 2, then one step of an action each. */
    enum : int
    {
        STATE_UNINITIALIZED = 0,
        STATE_INACTIVE = 1,
        STATE_IDLE = 2,
        STATE_EXAMINE_WALK = 3,
        STATE_MOVE_TO = 4, // turning before walking
        STATE_MOVE_WALK = 5,
        STATE_MOVE_FINAL_TURN = 6,
        STATE_EXAMINE = 7, // the final turn of an examine, also an idle glance
        STATE_TURN = 8,
        STATE_ANIMATION = 9,
        STATE_EXAMINE_TURN_FIRST = 10,
        STATE_GO_TO_TURN_FIRST = 11,
        STATE_GO_TO_WALK = 12,
    };
    /** Results of PlanPathTo. */
    enum en_PlanResult
    {
        PLAN_FAILED = 0,
        PLAN_TURNING_FIRST = 1,
        PLAN_WALKING = 2,
        PLAN_ARRIVED = 3,
    };

    static constexpr float kDefaultExamineDistance = 280.0f;

    /** A character without a scene manager has a puppet without a node. */
    explicit cl_Character(const Ogre::String& id = Ogre::String());
    cl_Character(Ogre::SceneManager* sceneManager, const Ogre::String& id);
    /** Shares the puppet (and its controls) of another character, which keeps owning it. */
    cl_Character(Ogre::SceneManager* sceneManager, cl_Puppet* sharedPuppet, const Ogre::String& id);
    /** A running action still hears its start (when owed) and 1; then the game clock lets go of it. */
    ~cl_Character() override;

    // What the loader and the manager set -------------------------------------------------------
    /** Remembers the control in the character's slot for its kind; other kinds are not remembered. */
    void RememberControl(cl_PuppetControl* control);
    cl_IdleAnimationControl* GetIdleControl() const { return m_idle; }
    cl_MovementControl* GetMovementControl() const { return m_movement; }
    cl_TurnControl* GetTurnControl() const { return m_turn; }
    cl_FocusTargetControl* GetFocusControl() const { return m_focus; }
    cl_FaceControl* GetFaceControl() const { return m_face; }
    cl_SpecialAnimationControl* GetSpecialControl() const { return m_special; }
    cl_AutoActionControl* GetAutoActionControl() const { return m_autoAction; }
    cl_AutoAnimationControl* GetAutoAnimationControl() const { return m_autoAnimation; }
    void SetNavmesh(cl_Navmesh* navmesh) { m_navmesh = navmesh; }
    cl_Navmesh* GetNavmesh() const { return m_navmesh; }
    /** "minwalkdist": to a node ("morphtarget", 50 by default) and to a point ("position", 25). */
    void SetMinWalkDistances(float toNode, float toPoint)
    {
        m_minWalkToNode = toNode;
        m_minWalkToPoint = toPoint;
    }
    float GetMinWalkDistanceToNode() const { return m_minWalkToNode; }
    float GetMinWalkDistanceToPoint() const { return m_minWalkToPoint; }
    void SetHeight(float height) { m_height = height; }
    float GetHeight() const { return m_height; }
    /** After the description was read: uninitialized becomes inactive. */
    void MarkLoaded();
    /** The shadow and the footsteps its description gives (owned; null for none); a new one replaces the old. */
    void SetBlobShadow(cl_BlobShadow* shadow);
    cl_BlobShadow* GetBlobShadow() const { return m_blobShadow; }
    void SetStepSound(cl_StepSound* steps);
    cl_StepSound* GetStepSound() const { return m_stepSound; }
    void SetCustomOP(const Ogre::String& name) { m_customOP = name; }
    /** The custom off-position's helper name, "" for none. */
    virtual Ogre::String GetCustomOP() const { return m_customOP; }
    void SetSpeechNode(const Ogre::String& name) { m_speechNode = name; }
    const Ogre::String& GetSpeechNode() const { return m_speechNode; }
    /** "exDist": -1 (or any value of 0 or less) for unset, and then 280 applies. */
    void SetExamineDistance(float distance) { m_examineDistance = distance; }

    // The action protocol -----------------------------------------------------------------------
    /**
     * Logs, releases an unlocked focus, ends a running action (code 1), then
     * stores the initiator, owed its start report, and enters the state.
     */
    void NewAction(IActionInitiator* initiator, int state) override;
    /**
     * Tells a pending start, logs the end, goes idle, stops the controls
     * acting for the action, then calls the initiator's OnDone last, so that
     * it may hand out the next action from there.
     */
    void ActionDone(int code) override;
    /** The events of the controls awaited by the current step. */
    void OnControlEvent(cl_PuppetControl* control, int code) override;
    /** Once a frame on "default" while active: focus, scaling, idle glance, examine stop, blob shadow. */
    void Update(float dt) override;
    /** Forgets the current initiator so that ending the action tells nobody. */
    virtual void ClearInitiator() { SetCurrentInitiator(nullptr); }
    int GetState() const { return m_state; }
    bool IsStartPending() const { return m_startPending; }

    // Activation, reset and scale ---------------------------------------------------------------
    /** Only a change of the puppet's activity does anything (game time, controls, the action). */
    void SetActive(bool active) override;
    /** Whether the puppet is active. */
    bool IsActive() const;
    /** Whether the body is animated now; an inactive body keeps what follows it where it was. */
    virtual bool IsPuppetActive() const { return IsActive(); }
    /** Ends the action (3) and the speech, releases the focus, resets every control. */
    void Reset() override;
    /** The node's scale and the shadow's; ends a running ScaleTo. */
    void SetScale(float scale) override;
    /** From the node's x scale to the target over the duration (0 jumps). */
    void ScaleTo(float target, float duration);
    bool IsScaling() const { return m_scaling; }

    // Actions (the initiator last; a null initiator is told nothing) -----------------------------
    /** Plans a path to the point; see en_PlanResult. */
    int PlanPathTo(const Ogre::Vector3& point, bool exact, const Ogre::Vector3& rayDirection);
    /** Walks to the node and turns to its orientation; negative values count as 0, 360 keeps the arrival. */
    virtual void MoveTo(Ogre::SceneNode* target, float arrivalDistance, float finalAngle,
                        IActionInitiator* initiator);
    /** Walks to the world point; the initiator's OnDone gets 0 on arrival, 2 when the walk fails. */
    virtual void WalkToPoint(const Ogre::Vector3& point, IActionInitiator* initiator);
    /** Walks to the start of the animation: exact with 0 and 0, else within 3 and 5 degrees. */
    void MoveToAnimOrigin(const Ogre::String& animationName, bool exact, IActionInitiator* initiator);
    /** Walks towards the target until inside the region or the distance (0 or less: its own, else 280), then turns. */
    void Examine(Ogre::SceneNode* target, const Ogre::String& regionName, float distance,
                 IActionInitiator* initiator);
    void TurnTo(const Ogre::Vector3& point, float toleranceDegrees, IActionInitiator* initiator);
    /** Points the turn control at the point (stand mode); false when there is no enabled turn control. */
    bool TurnTowards(const Ogre::Vector3& point, float toleranceDegrees) override;
    /** Walks out towards the scene's exit (its spawn point for coming from there); done at the look-at node. */
    void GoToPosition(const Ogre::String& sceneName, const Ogre::String& spawnHint, IActionInitiator* initiator);
    /** After a location was loaded: takes the scene's environment and, with walk in, goes to the spawn point. */
    virtual void PlaceInScene(const Ogre::String& previousScene, const Ogre::String& spawnHint, bool walkIn);
    /** The animation at the scene node of that name, placed there when it starts. */
    void PlayAnimation(const Ogre::String& path, const Ogre::String& position, const Ogre::Vector3& offset,
                       const Ogre::Quaternion& orientation, IActionInitiator* initiator) override;
    void PerformAnimation(const Ogre::String& path, IActionInitiator* initiator) override;
    /** Only while an animation plays: ends it with 3. */
    void AbortAnimation() override;

    // The forms sequences call (initiator first) ------------------------------------------------
    void Examine(IActionInitiator* initiator, Ogre::SceneNode* target, const Ogre::String& targetName,
                 float distance) override
    {
        Examine(target, targetName, distance, initiator);
    }
    void MoveTo(IActionInitiator* initiator, Ogre::SceneNode* target, float positionTolerance,
                float rotationTolerance) override
    {
        MoveTo(target, positionTolerance, rotationTolerance, initiator);
    }
    void MoveToAnimOrigin(bool exactMatch, IActionInitiator* initiator, const Ogre::String& animationName) override
    {
        MoveToAnimOrigin(animationName, exactMatch, initiator);
    }
    void TurnTo(IActionInitiator* initiator, const Ogre::Vector3& point, float toleranceDegrees) override
    {
        TurnTo(point, toleranceDegrees, initiator);
    }
    void FocusOn(IStageObject* target, IActionInitiator* initiator, bool turn, float turnTolerance,
                 float sweepAngle) override;
    void FocusOnPoint(const Ogre::Vector3& point, bool turn, IActionInitiator* initiator, float turnTolerance,
                      float sweepAngle) override
    {
        FocusOnPoint(point, turn, turnTolerance, sweepAngle, initiator);
    }

    // Focus -------------------------------------------------------------------------------------
    /**
     * Looks at the object and locks the focus; the initiator hears its start
     * now and later 0 (the head points at it), 1 (the focus went) or 2 (not
     * reached within 2 s). Null releases the focus and ends the initiator
     * at once with 0.
     */
    virtual void FocusOn(cl_SceneObject* target, bool bodyFollows, float bodyTurnTolerance, float weight,
                         IActionInitiator* initiator);
    void FocusOnPoint(const Ogre::Vector3& point, bool bodyFollows, float bodyTurnTolerance, float weight,
                      IActionInitiator* initiator);
    /** Looks at the target at once, as if the focus action had completed. */
    virtual void FocusOnAtOnce(cl_Character* target, float bodyTurnTolerance);
    /** As FocusOn without initiator: the focus is locked on the character with the weight. */
    void LockFocusOn(IStageCharacter* target, float value) override;
    /** Unlocks the focus and clears its target; a pending focus initiator is ended with 1. */
    void ReleaseFocus() override;
    /** Without an enabled focus control: false. Locked: true and nothing changes. */
    bool SetFocusTarget(cl_SceneObject* target, float weight);
    bool SetFocusNode(Ogre::SceneNode* node, float weight);
    bool SetFocusPosition(const Ogre::Vector3& point, float weight);
    /** The focus step of the frame: follows the target, ends a focus action, turns the body after it. */
    void UpdateFocus();
    cl_SceneObject* GetFocusTarget() const { return m_focusTarget; }
    bool IsFocusLocked() const { return m_focusLocked; }
    bool DoesBodyFollowFocus() const { return m_bodyFollowsFocus; }
    float GetBodyTurnTolerance() const { return m_bodyTurnTolerance; }
    float GetFocusTimer() const { return m_focusTimer; }
    /** The emotion on the face control; false without one (or for an emotion it lacks). */
    bool ActivateEmotionTemporary(const Ogre::String& emotion, float duration, float strength, float fadeIn,
                                  float fadeOut) override;
    /** The focus control's eye sweep; false without a focus control. */
    bool SetEyeSweepAngle(float angle) override;

    // Speech ------------------------------------------------------------------------------------
    /** Lip sync on; the auto actions wait while it speaks. */
    virtual void BeginSpeech();
    /** Lip sync off and the auto actions as before; nothing when not speaking. */
    virtual void EndSpeech();
    bool IsSpeaking() const { return m_speaking; }
    /** The lip-sync level, clamped to [0, 1], also on the face control. */
    virtual void SetMouthOpening(float level);
    float GetMouthOpening() const { return m_mouthOpening; }
    /** Where subtitles go: mode 0 at the anchor, 1 offset from it, 2 at the offsets on the screen. */
    void SetSubtitleOffset(int mode, float x, float y)
    {
        m_subtitleMode = mode;
        m_subtitleX = x;
        m_subtitleY = y;
    }
    int GetSubtitleMode() const { return m_subtitleMode; }
    /**
     * The subtitle's screen place (0 to 1 from the top left): the speech
     * node, else 20 above the focus node, projected by the current scene.
     * Without a scene to project in or a body to stand over, the upper
     * middle of the screen.
     */
    virtual Ogre::Vector2 GetSpeachPosition() const;
    /** The surface id under the character: 0 without a mesh or off it, else the triangle's or the default. */
    int GetSurface() const;

    // Locations ---------------------------------------------------------------------------------
    using cl_SceneObject::SetLocation;
    /** Warns while an action runs, yet moves; the blob shadow follows. */
    bool SetLocation(Ogre::SceneNode* node) override;
    /**
     * A node of that name; else, in the current scene, the off-position for
     * "positions_inactive_pc..." names, the remembered place, the
     * off-position, the scene's root, the first that works.
     */
    bool SetLocation(const Ogre::String& location) override;
    void SetLocation(Ogre::SceneNode* parent, const Ogre::Vector3& position,
                     const Ogre::Quaternion& orientation) override;
    /** Remembers the parent's name, position, orientation and the current scene's name. */
    void StoreLocation() override;
    /** Back at the remembered place when the current scene is the remembered one and has the parent. */
    bool RestoreLocation();
    const Ogre::String& GetStoredScene() const { return m_storedScene; }
    const Ogre::String& GetStoredParent() const { return m_storedParent; }
    const Ogre::Vector3& GetStoredPosition() const { return m_storedPosition; }

    // Status and saves --------------------------------------------------------------------------
    void WriteStatus(pugi::xml_node element) override;
    void SaveVisualStates(pugi::xml_node element) override;
    void SaveState(pugi::xml_node element) override;
    void LoadState(pugi::xml_node element) override;

    // IStageCharacter ---------------------------------------------------------------------------
    const Ogre::String& GetCharacterId() const override { return m_id; }
    IStageObject* GetStageObject() override { return this; }
    int GetBusyCount() const override { return m_busyCount; }
    void SetBusyCount(int count) override { m_busyCount = count; }
    float GetIdleTimer() const override { return m_idleTimer; }
    void SetIdleTimer(float seconds) override { m_idleTimer = seconds; }
    float GetIdleInterval() const { return m_idleInterval; }
    IActionInitiator* GetCurrentInitiator() const override { return m_initiator; }
    void SetCurrentInitiator(IActionInitiator* initiator) override { m_initiator = initiator; }
    /** The setting, -1 when unset. */
    float GetExamineDistance() const override { return m_examineDistance; }
    Ogre::SceneNode* GetPuppetNode() const override { return GetSceneNode(); }
    const std::vector<st_NavWaypoint>& GetPath() const { return m_path; }

protected:
    /** The distance an examine keeps: the given one, else the setting, else 280. */
    float ExamineDistanceFor(float distance) const;

private:
    void Construct();
    cl_Scene* CurrentScene() const;
    Ogre::Vector3 Position() const;
    /** The failed start of an action: NewAction with the state, then ActionDone with 2. */
    void Fail(IActionInitiator* initiator, int state);

    // Steps of the state machine
    void OnFinishedStep(cl_PuppetControl* control);
    void OnAnimationEvent(int code);
    /** Hands the planned path to the movement control; false without an enabled one. */
    bool StartWalking();
    /** A pose target at the node facing along its z (its -z when `backwards`); false without turn control or node. */
    bool TurnToNode(Ogre::SceneNode* node, bool backwards);
    /** The untracked walk on from a go-to-position or into a scene. */
    void WalkOnTo(Ogre::SceneNode* node);
    bool StartSpecialAnimation(const Ogre::String& path);
    void StopActionControls();

    // Frame
    void UpdateScaling(float dt);
    void UpdateIdle(float dt);
    void UpdateExamineStop();
    void IdleGlance();
    bool GlanceAtHotSpot();
    void GlanceAtCamera();

    // Focus
    bool HasEnabledFocusControl() const;
    /** The focus target gone and the control without target. */
    void ClearFocus();
    void AimFocusControl(const Ogre::Vector3& point, float weight);
    void EndFocusAction(int code);
    /** Times and locks the new focus action; the waiting one hears 1, the new one its start. */
    void BeginFocusAction(IActionInitiator* initiator);

    Ogre::String m_id;
    int m_state = STATE_UNINITIALIZED;
    cl_BlobShadow* m_blobShadow = nullptr;
    cl_StepSound* m_stepSound = nullptr;
    IActionInitiator* m_initiator = nullptr;
    bool m_startPending = false;
    Ogre::SceneNode* m_actionTarget = nullptr;
    Ogre::SceneNode* m_followUpNode = nullptr;
    std::vector<st_NavWaypoint> m_path;
    float m_finalAngle = 0.0f;
    float m_arrivalDistance = 0.0f;
    float m_examineRange = kDefaultExamineDistance;
    Ogre::String m_examineRegion;
    cl_Navmesh* m_navmesh = nullptr;
    float m_minWalkToNode = 50.0f;
    float m_minWalkToPoint = 25.0f;
    int m_busyCount = 0;

    cl_IdleAnimationControl* m_idle = nullptr;
    cl_MovementControl* m_movement = nullptr;
    cl_TurnControl* m_turn = nullptr;
    cl_FocusTargetControl* m_focus = nullptr;
    cl_FaceControl* m_face = nullptr;
    cl_SpecialAnimationControl* m_special = nullptr;
    cl_AutoActionControl* m_autoAction = nullptr;
    cl_AutoAnimationControl* m_autoAnimation = nullptr;

    cl_SceneObject* m_focusTarget = nullptr;
    bool m_focusLocked = false;
    bool m_bodyFollowsFocus = false;
    float m_bodyTurnTolerance = 40.0f;
    IActionInitiator* m_focusInitiator = nullptr;
    float m_focusTimer = 0.0f;

    st_NodePlacement m_animationPlacement;
    bool m_applyAtStart = false;

    Ogre::String m_storedParent;
    Ogre::Vector3 m_storedPosition = Ogre::Vector3::ZERO;
    Ogre::Quaternion m_storedOrientation = Ogre::Quaternion::IDENTITY;
    Ogre::String m_storedScene;

    bool m_scaling = false;
    float m_scaleStart = 1.0f;
    float m_scaleTarget = 1.0f;
    float m_scaleElapsed = 0.0f;
    float m_scaleDuration = 0.0f;

    float m_idleTimer = 0.0f;
    float m_idleInterval = 6.0f;

    bool m_speaking = false;
    bool m_savedAutoFlag = false;
    Ogre::String m_speechNode;
    float m_mouthOpening = 0.0f;
    int m_subtitleMode = 0;
    float m_subtitleX = 0.0f;
    float m_subtitleY = 0.0f;

    float m_height = 200.0f;
    Ogre::String m_customOP;
    float m_examineDistance = -1.0f;
};
