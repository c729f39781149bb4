#pragma once
/**
 * The symbol lock (type "symbollock"): three rollers, left, middle and
 * right ("links", "mitte", "rechts"), of eight symbols 45 degrees apart,
 * each turned one symbol up or down by its two click boxes, and a note
 * beside the lock that can be taken. When a turn leaves the rollers at 3,
 * 5 and 7 the lock's opening sound plays, and its end sends "win". It plays
 * in the current location; the positions live in _globals
 * ("mg_symbollock_" + key), the note's state in its asset's chart.
 */
#include "minigames/Minigame.h"
#include "sound/IMixerCallback.h"

#include <OgreString.h>

class IMinigameLocation;

class cl_MGSymbolLock : public cl_Minigame, public IMixerCallback
{
public:
    static constexpr int POSITIONS = 8;
    static constexpr float STEP = 45.0f;
    static constexpr float TURN_SPEED = 90.0f;
    static constexpr uint32_t PICK_MASK = 1;
    static constexpr const char* NOTE = "items_notizzettel";

    /** Without a location the game's own is used. */
    explicit cl_MGSymbolLock(IMinigameLocation* location = nullptr);
    ~cl_MGSymbolLock() override;

    /** A running turn; always true: the lock never ends itself. */
    bool Update(float seconds) override;
    void OnMouseMoved(float x, float y) override;
    void OnMousePressed(float x, float y, int button) override;
    /** Escape sends "lose" while no roller turns. */
    void OnKeyPressed(int key) override;
    /** The sound ids "up", "down" and "open" of "sounds". */
    void FromXml(pugi::xml_node element) override;
    /** The note's marker while it can be taken, in place of the HUD's. */
    void AdjustHotspots(std::vector<st_HotSpot>& hotSpots) override;
    void Start(const Ogre::String& name) override;
    void Stop() override;

    /** The opening sound's end, also when it was stopped: "win". */
    void OnPlaybackFinished(int playbackId, bool stopped) override;

    bool IsTurning() const { return m_turning; }
    bool IsNoteAvailable() const { return m_noteAvailable; }

private:
    int GetPosition(const Ogre::String& key);
    bool HasPosition(const Ogre::String& key);
    void SetPosition(const Ogre::String& key, int value);
    void RestoreRollers();
    void InitNote();
    void AttachClickObjects();
    void StartTurn(const Ogre::String& key, bool reverse);
    void CheckSolution();
    void TakeNote();
    void Lacks(const char* kind, const Ogre::String& name);
    /** The roller key ("links", ...) of an up or down click box, and which it is; "" for none. */
    static Ogre::String RollerOf(const Ogre::String& entity, bool& up);

    IMinigameLocation* m_location;
    Ogre::SceneNode* m_turningRoller = nullptr;
    bool m_turning = false;
    bool m_reverse = false;
    float m_turned = 0.0f;
    float m_turnSpeed = TURN_SPEED;
    bool m_noteAvailable = false;
    Ogre::String m_upSound;
    Ogre::String m_downSound;
    Ogre::String m_openSound;
    int m_openPlayback = 0;
    bool m_running = false;
};
