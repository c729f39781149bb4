#pragma once
/**
 * The wheel of fortune (type "wheeloffortune"): a node of the current scene
 * divided into fields whose colours repeat around it. Each start spins it a
 * number of full turns and lets it slow down, field by field with a tick,
 * onto a field of the colour the scripts chose in _globals.gluecksrad; then
 * the owner hears "gameDone". The outcome is the scripts'; the wheel only
 * shows it. It plays where the player is and keeps the camera and the HUD.
 */
#include "minigames/Minigame.h"

#include <OgreQuaternion.h>
#include <OgreString.h>

class IMinigameLocation;

class cl_MGFortune : public cl_Minigame
{
public:
    static constexpr const char* TICK_SOUND = "chapter2\\part2\\gluecksrad_drehen";

    /** Without a location the game's own is used. */
    explicit cl_MGFortune(IMinigameLocation* location = nullptr);

    /** Turns the spinning wheel; always true: the owner stops the minigame. */
    bool Update(float seconds) override;
    /** Escape tells the owner "exit" and stops; 1 to 4 spin again onto colour 0 to 3. */
    void OnKeyPressed(int key) override;
    /** "wheelnode" with its numbers, "colors" and "repeatcolors"; absent values stay as they were. */
    void FromXml(pugi::xml_node element) override;
    /** The next start takes the node's orientation as the one every spin starts from. */
    void Reset() override;
    /** Finds the node, reads the round's answer (1 is the first colour) and spins onto it. */
    void Start(const Ogre::String& name) override;
    /** The wheel rests where it is; nothing of the scene is kept. */
    void Stop() override;

    int GetFieldCount() const { return m_colors * m_repeatColors; }
    float GetFieldAngle() const { return m_fieldAngle; }
    int GetFieldsRemaining() const { return m_remaining; }
    bool IsSpinning() const { return m_spinning; }
    float GetLogicalAngle() const { return m_angle; }
    const Ogre::Quaternion& GetStartOrientation() const { return m_startOrientation; }

private:
    /** A new spin from the start orientation, ending on a field of colour extra modulo the colours. */
    void Spin(int extra);
    /** False when the wheel cannot turn (no fields, no speed): a spin then ends at once. */
    bool CanTurn() const;

    IMinigameLocation* m_location;
    Ogre::String m_name;

    // The description.
    Ogre::String m_nodeName;
    int m_rounds = 0;
    float m_speed = 0.0f;
    int m_startField = 0;
    float m_maxFieldSpeed = 0.0f;
    int m_colors = 0;
    int m_repeatColors = 0;
    float m_fieldAngle = 0.0f;

    // The run.
    Ogre::SceneNode* m_node = nullptr;
    Ogre::Quaternion m_startOrientation = Ogre::Quaternion::IDENTITY;
    bool m_captureOrientation = true;
    float m_angle = 0.0f;
    /** The part of a field passed since the last tick. */
    float m_passed = 0.0f;
    int m_remaining = 0;
    bool m_spinning = false;
    /** Counts starts and stops: an event that changed it stopped or restarted the wheel. */
    unsigned m_run = 0;
};
