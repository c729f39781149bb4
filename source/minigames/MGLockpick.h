#pragma once
/**
 * The lock pick (type "lockpick"): a scene minigame over a lock picture on
 * the scene's backdrop, with a row of barriers (slats with holes) across
 * it. The player drags a pin in from the left: it pivots at the middle of
 * the lock's left edge, its tip follows the mouse's relative motion, it
 * passes a barrier only through a hole and lifts the barrier when it
 * presses against the hole's top. The tip at the lock's right edge inside
 * the keyhole channel opens it ("win"); a press in the screen's border
 * strip gives up ("lose"). The lock, its barriers and the pin are there
 * from the scene's readiness to Stop.
 */
#include "minigames/SceneMinigame.h"

#include <OgreMatrix4.h>
#include <OgreVector.h>

#include <map>
#include <memory>
#include <vector>

class IMinigameLocation;
class cl_Backdrop;
class cl_Patch;
struct st_LockBarrier;

/** A hole of a barrier, measured from the barrier's bottom in lock units. */
struct st_LockHole
{
    float position = 0.0f;
    float size = 0.0f;
    st_LockBarrier* barrier = nullptr;
};

/** A slat across the lock at x = position; unlifted it spans y from 1 - bottom - size to 1 - bottom. */
struct st_LockBarrier
{
    /**
     * Whether the pin with its tip at (x, y) and of that width is stopped by
     * this barrier. On the way it latches the hole the pin enters (and drops
     * it when the tip is back in front) and sets pendingLift: how far the
     * barrier rises when the move goes through.
     */
    bool Blocks(float x, float y, float pinWidth);

    // The lock's rectangle on the backdrop, from its set.
    float lockX = 0.0f;
    float lockY = 0.0f;
    float lockWidth = 0.0f;
    float lockHeight = 0.0f;
    /** On the backdrop from the scene's readiness to Stop; null otherwise or without its strip. */
    cl_Patch* patch = nullptr;
    std::vector<st_LockHole> holes;
    const st_LockHole* latchedHole = nullptr;
    float textureIndex = 0.0f;
    float position = 0.0f;
    float size = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float lift = 0.0f;
    float pendingLift = 0.0f;
    float previousLift = 0.0f;
};

/** The lock of one difficulty. */
struct st_LockBarrierSet
{
    Ogre::String background;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    float maxX = 0.0f;
    std::vector<std::unique_ptr<st_LockBarrier>> barriers;
};

class cl_MGLockpick : public cl_SceneMinigame
{
public:
    static constexpr const char* PIN = "mg_lockpick_pin";
    static constexpr int PATCH_QUEUE = 70;
    static constexpr int PIN_QUEUE = 100;

    /** Without a location the game's own is used. */
    explicit cl_MGLockpick(IMinigameLocation* location = nullptr);
    ~cl_MGLockpick() override;

    void OnMouseMoved(float x, float y) override;
    /** Any button: "lose" in the border strip; inside the lock the drag begins. */
    void OnMousePressed(float x, float y, int button) override;
    void OnMouseReleased(float x, float y, int button) override;
    /** "scene", the pin's and the barriers' looks, "sounds" and a set of barriers per "barriers" mode. */
    void FromXml(pugi::xml_node element) override;
    /** Takes the set of the current difficulty (an empty one, warned, when it has none). */
    void Start(const Ogre::String& name) override;
    /** Gives the HUD back, takes the pin and the lock's patches away and goes back. */
    void Stop() override;
    /** Lays the lock and its barriers on the backdrop and puts the pin at its start. */
    void OnSceneReady(const Ogre::String& name) override;

    virtual void HoverFeedback(float x, float y);
    /** The tip follows the pointer's last motion, unless the limits or a barrier stop it. */
    virtual void DragPin(float x, float y);
    /** Rebuilds the pin's quad, or makes the pin. */
    virtual void UpdatePin();
    virtual void BuildPinQuad();
    virtual void AddPinVertex(float x, float y, float u, float v);
    /** The screen point (fractions of the window) in lock units; (-1, -1) without a backdrop or camera. */
    virtual Ogre::Vector2 ScreenToLock(float x, float y);
    /** The lock point in clip space of the scene's camera. */
    virtual Ogre::Vector2 LockToClip(float u, float v);
    virtual float LockWidthToClip(float length);
    virtual float LockHeightToClip(float length);

    /** (x, y) turned by the angle, counter-clockwise for y up. */
    static Ogre::Vector2 RotateVector(float x, float y, float degrees);
    /** The screen's left, right and top strips that give up; the bottom strip is not one of them. */
    static bool IsInBorderZone(float x, float y);
    /** Whether the tip may go to (x, y) at all, whatever the barriers say. */
    bool MayMoveTipTo(float x, float y) const;

    const Ogre::Vector2& GetPinTip() const { return m_pinTip; }
    void SetPinTip(const Ogre::Vector2& tip) { m_pinTip = tip; }
    bool IsDragging() const { return m_dragging; }
    bool IsOpened() const { return m_opened; }
    const std::vector<st_LockBarrier*>& GetBarriers() const { return m_barriers; }
    Ogre::ManualObject* GetPin() const { return m_pin; }
    cl_Patch* GetLockPatch() const { return m_lockPatch; }
    float GetPinWidth() const { return m_pinWidth; }

private:
    void ReadBarrierSet(const pugi::xml_node& element);
    void PlaySound(const Ogre::String& sound);
    void MoveBarrierPatch(st_LockBarrier& barrier);
    bool IsInsideLock(float x, float y);
    void Lacks(const char* kind, const Ogre::String& name);
    /** The pin and its node go, found by name: the scene may have taken them already. */
    void DestroyPin();
    /** The lock's patches go, when the backdrop they lie on is still the scene's. */
    void RemovePatches();
    /** Lock units to clip space for the camera and backdrop as they are; false without either. */
    bool UpdateClipTransform();

    IMinigameLocation* m_location;
    std::map<int, std::unique_ptr<st_LockBarrierSet>> m_barrierSets;

    // Copied from the set of the difficulty at Start.
    Ogre::String m_background;
    float m_lockX = 0.0f;
    float m_lockY = 0.0f;
    float m_lockWidth = 0.0f;
    float m_lockHeight = 0.0f;
    float m_minY = 0.0f;
    float m_maxY = 0.0f;
    float m_maxX = 0.0f;
    std::vector<st_LockBarrier*> m_barriers;

    float m_pinWidth = 0.0f;
    Ogre::Vector2 m_pinTip = Ogre::Vector2(0.05f, 0.5f);
    Ogre::String m_barrierTexture;
    float m_barrierOffset = 0.0f;
    float m_barrierWidth = 0.0f;
    float m_barrierHeight = 0.0f;
    Ogre::String m_hitSound;
    Ogre::String m_resetSound;
    Ogre::String m_solvedSound;
    bool m_dragging = false;
    /** "win" went to the owner in this run: it goes once. */
    bool m_opened = false;
    Ogre::ManualObject* m_pin = nullptr;
    Ogre::SceneManager* m_pinScene = nullptr;
    cl_Backdrop* m_backdrop = nullptr;
    cl_Patch* m_lockPatch = nullptr;

    /**
     * Every pin rebuild maps two points: the map from lock units to clip
     * space is kept with what it was made from (the backdrop, its plane, the
     * camera's view and projection, the lock) and made again when any of
     * them changed.
     */
    struct st_ClipKey
    {
        const cl_Backdrop* backdrop = nullptr;
        Ogre::Matrix4 plane = Ogre::Matrix4::ZERO;
        Ogre::Matrix4 view = Ogre::Matrix4::ZERO;
        Ogre::Matrix4 projection = Ogre::Matrix4::ZERO;
        float lock[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    };
    st_ClipKey m_clipKey;
    Ogre::Matrix4 m_lockToClip = Ogre::Matrix4::IDENTITY;
};
