#pragma once
/**
 * The stone wheels (type "stonewheel"): a combination lock of wheels that
 * turn about their upright axis, each showing one symbol of its own list.
 * A click on a wheel's left or right click object turns it one symbol; a
 * click on the check button plays the button's patch animation "in" of the
 * patch item "ao_mg_check_button", and when it has ended the first
 * combination of the chapter data that the wheels show sends its event,
 * provided its Lua condition agrees. The lock plays in the current location
 * with a backdrop and a camera shot of its own; the wheels' symbols live in
 * _globals.mg_stonewheels, indexed by the wheels' ids.
 */
#include "assets/ISyncedActionInitiator.h"
#include "minigames/ButtonPuzzle.h"
#include "minigames/Minigame.h"

#include <OgreQuaternion.h>
#include <OgreString.h>

#include <memory>
#include <utility>
#include <vector>

class IMinigameLocation;

/** One wheel of the lock. */
struct st_StoneWheel
{
    /** Lua text indexing the wheel's entry of _globals.mg_stonewheels ("1", "'left'"). */
    Ogre::String id;
    /** The node's orientation at Start: it shows the start symbol. */
    Ogre::Quaternion baseOrientation = Ogre::Quaternion::IDENTITY;
    Ogre::String nodeName;
    Ogre::String leftClickObject;
    Ogre::String rightClickObject;
    /** Radians of the running turn so far. */
    float turned = 0.0f;
    /** 2 pi over the number of symbols. */
    float stepAngle = 0.0f;
    /** Null when the scene lacks it: the wheel then turns unseen. */
    Ogre::SceneNode* node = nullptr;
    int currentSymbol = 0;
    /** The symbol the base orientation shows. */
    int startSymbol = 0;
    /** The data's start symbol (its first without "startsymbol"): shown when nothing is kept. */
    int dataStartSymbol = 0;
    std::vector<int> symbols;
    /** 1 turns towards the previous symbol (positive yaw), another value towards the next. */
    int turnDirection = 0;

    /** The index of the symbol's last occurrence in the list; -1 when it is not there. */
    int PositionOf(int symbol) const;
    /** R(step angle x (start position - current position)) x base: what the wheel shows at rest. */
    Ogre::Quaternion RestingOrientation() const;
};

/** A combination of symbols and the event it sends when its condition agrees. */
struct st_WheelCombination
{
    /** A Lua chunk; its first bool result decides. Empty: it never sends. */
    Ogre::String condition;
    Ogre::String event;
    /** Wheel id and symbol, in the data's order. */
    std::vector<std::pair<Ogre::String, int>> entries;
};

class cl_MGStoneWheels : public cl_Minigame, public ISyncedActionInitiator
{
public:
    /** Symbol steps a second. */
    static constexpr float ROTATION_SPEED = 1.0f;
    static constexpr const char* CHECK_BUTTON = "ao_mg_check_button";
    static constexpr const char* CHECK_ANIMATION = "in";
    static constexpr const char* GLOBALS = "mg_stonewheels";
    /** StartTurn's directions: towards the previous symbol, towards the next. */
    static constexpr int TURN_BACK = 1;
    static constexpr int TURN_ON = -2;

    /** Without a location the game's own is used. */
    explicit cl_MGStoneWheels(IMinigameLocation* location = nullptr);
    ~cl_MGStoneWheels() override;

    /** The running turns and the wait pointer; always true: the lock never ends itself. */
    bool Update(float seconds) override;
    void OnMouseMoved(float x, float y) override;
    void OnMouseReleased(float x, float y, int button) override;
    /** Escape sends "exit" while no wheel turns. */
    void OnKeyPressed(int key) override;
    void FromXml(pugi::xml_node element) override;
    void AdjustHotspots(std::vector<st_HotSpot>& hotSpots) override;
    void Start(const Ogre::String& name) override;
    /** Keeps the symbols (the entries of other ids stay), gives the view back and drops running turns. */
    void Stop() override;

    // The check button's patch animation: its end (0) or its failure to play (2) checks the combinations.
    void OnDone(int code) override;
    void OnActionStarted() override {}
    void TimeOut(float seconds) override {}

    /** Turns a wheel one symbol, at once in its symbol and over the next second on the screen. */
    void StartTurn(int wheel, int direction);
    void PressCheckButton();

    bool IsTurning() const { return !m_turning.empty(); }
    const std::vector<std::unique_ptr<st_StoneWheel>>& GetWheels() const { return m_wheels; }
    const std::vector<std::unique_ptr<st_WheelCombination>>& GetCombinations() const { return m_combinations; }
    const cl_BorrowedView& GetView() const { return m_puzzle.GetView(); }

private:
    void ReadWheels(pugi::xml_node element);
    void ReadCombinations(pugi::xml_node codes);
    void InitWheels();
    void UpdateHelp(bool show);
    void EvaluateCombinations();
    void Lacks(const char* kind, const Ogre::String& name);
    /** The wheel whose left (first) or right click object is the entity, in order; -1 for none. */
    int WheelOf(const Ogre::String& entity, int& direction) const;

    IMinigameLocation* m_location;
    cl_ButtonPuzzle m_puzzle;
    std::vector<int> m_turning;
    std::vector<std::unique_ptr<st_WheelCombination>> m_combinations;
    std::vector<std::unique_ptr<st_StoneWheel>> m_wheels;
    Ogre::String m_helpPatch;
    Ogre::String m_helpCondition;
    Ogre::String m_rightEvent;
    Ogre::String m_wrongEvent;
    bool m_checkButtonWarned = false;
    bool m_waitShown = false;
};
