#pragma once
/**
 * The symbol panel (type "panel"): a code breaker on scene nodes of the
 * current location. Each circle shows one of its symbols; a left click
 * turns it one symbol back, a right click one on. A click on the button
 * sinks it for 1.5 seconds, and then the scoreboard's lamps (patch items)
 * step from red over yellow to green towards the count of circles that
 * show their own symbol (green), that show one another circle needs
 * (yellow) and the rest (red). When the lamps have settled, the owner hears
 * "win" when every circle is right, else "wrong". The panel plays with a
 * backdrop and a camera shot of its own; the circles' positions live in
 * _globals.mg_mastermind, indexed by the circles' ids.
 */
#include "minigames/ButtonPuzzle.h"
#include "minigames/Minigame.h"
#include "minigames/PatchWait.h"

#include <OgreQuaternion.h>
#include <OgreString.h>
#include <OgreVector.h>

#include <memory>
#include <vector>

class IMinigameLocation;

/** One turning circle of symbols. */
struct st_PanelCircle
{
    /** Lua text indexing the circle's entry of _globals.mg_mastermind. */
    Ogre::String id;
    int rightSymbol = 0;
    std::vector<int> symbols;
    /** The position of the shown symbol in the list. */
    int index = 0;
    Ogre::String cwScript;
    Ogre::String ccwScript;
    Ogre::String clickObject;
    Ogre::String nodeName;
    /** 2 pi over the number of symbols. */
    float stepAngle = 0.0f;
    /** Null when the scene lacks it: the circle then turns unseen. */
    Ogre::SceneNode* node = nullptr;
    /** The orientation that shows index 0. */
    Ogre::Quaternion baseOrientation = Ogre::Quaternion::IDENTITY;
    float progress = 0.0f;
    bool turning = false;
    bool turningBack = false;

    int ShownSymbol() const { return symbols[static_cast<size_t>(index)]; }
    /** R(-index x step angle) x base. */
    Ogre::Quaternion RestingOrientation() const;
};

/** One lamp of the scoreboard: 0 red, 1 yellow, 2 green. */
struct st_ScoreboardLamp
{
    explicit st_ScoreboardLamp(IMinigameLocation& location) : initiator(location) {}

    Ogre::String id;
    int state = 0;
    /** Read and kept; nothing runs it. */
    Ogre::String cwScript;
    /** Runs at every change of the lamp's state. */
    Ogre::String ccwScript;
    Ogre::String patchItemId;
    cl_PatchWait initiator;
    /** The missing patch item was warned of in this run. */
    bool warned = false;
};

class cl_MGPanel : public cl_Minigame
{
public:
    static constexpr float PRESS_SECONDS = 1.5f;
    static constexpr float PRESS_DEPTH = 2.0f;
    /** Seconds of a press left over that count as its end. */
    static constexpr float PRESS_END_SLACK = 1e-4f;
    /** Symbol steps a second. */
    static constexpr float TURN_SPEED = 1.0f;
    static constexpr const char* GLOBALS = "mg_mastermind";

    /** Without a location the game's own is used. */
    explicit cl_MGPanel(IMinigameLocation* location = nullptr);
    ~cl_MGPanel() override;

    /** The button, the turns, the lamps, then a settled result; always true. */
    bool Update(float seconds) override;
    void OnMouseMoved(float x, float y) override;
    void OnMouseReleased(float x, float y, int button) override;
    /** Escape sends "exit". */
    void OnKeyPressed(int key) override;
    void FromXml(pugi::xml_node element) override;
    void AdjustHotspots(std::vector<st_HotSpot>& hotSpots) override;
    void Start(const Ogre::String& name) override;
    /** Keeps the positions (the entries of other ids stay) and gives the view back. */
    void Stop() override;

    /** Green (2) for each right circle, then yellow (1) for a symbol another circle misses, then red (0). */
    static std::vector<int> Score(const std::vector<int>& shown, const std::vector<int>& right);
    /** -1 turns back, +1 on; a circle out of range is ignored. */
    void TurnCircle(int circle, int direction);
    /** A press while the button moves does nothing. */
    void PressButton();

    const std::vector<std::unique_ptr<st_PanelCircle>>& GetCircles() const { return m_circles; }
    const std::vector<std::unique_ptr<st_ScoreboardLamp>>& GetLamps() const { return m_lamps; }
    const std::vector<int>& GetTargets() const { return m_targets; }
    const Ogre::String& GetPendingResult() const { return m_pendingResult; }
    float GetPressTimer() const { return m_pressTimer; }
    const cl_BorrowedView& GetView() const { return m_puzzle.GetView(); }

private:
    void ReadCircles(pugi::xml_node element);
    void ReadScoreboard(pugi::xml_node scoreboard);
    void Evaluate(bool atStart);
    /** False when a lamp's script stopped or restarted the panel. */
    bool AdvanceLamps();
    void UpdateButton(float seconds, bool& pressEnded);
    void UpdateCircles(float seconds);
    bool IsSettled() const;
    void Lacks(const char* kind, const Ogre::String& name);

    IMinigameLocation* m_location;
    cl_ButtonPuzzle m_puzzle;
    Ogre::String m_buttonNodeName;
    Ogre::String m_scoreboardSound;
    std::vector<std::unique_ptr<st_PanelCircle>> m_circles;
    std::vector<std::unique_ptr<st_ScoreboardLamp>> m_lamps;
    std::vector<int> m_targets;
    Ogre::String m_pendingResult;
    float m_pressTimer = 0.0f;
    Ogre::SceneNode* m_buttonNode = nullptr;
    Ogre::Vector3 m_buttonRest = Ogre::Vector3::ZERO;
    /** Counts starts and stops: a script that changed it stopped or restarted the panel. */
    unsigned m_run = 0;
};
