/*
 * Reads a combination lock from chapter data, turns its wheels on clicks and sends an event for a
 * matching combination. FromXml fills m_wheels and m_combinations; Start then ties the wheels to
 * scene nodes and kept symbols, and Stop stores the symbols again. A click runs from
 * OnMouseReleased through WheelOf to StartTurn, which changes the symbol at once and leaves the
 * visible turn to Update. While m_turning, a list of indices into m_wheels, holds anything, clicks
 * and Escape are ignored. The check button goes through PressCheckButton and OnDone to
 * EvaluateCombinations.
 */
#include "minigames/MGStoneWheels.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/Patch.h"
#include "minigames/GameLocation.h"
#include "minigames/MinigameDataWhere.h"
#include "minigames/PuzzlePositions.h"

#include <OgreMath.h>
#include <OgreSceneNode.h>

#include <pugixml.hpp>

#include <algorithm>

int st_StoneWheel::PositionOf(int symbol) const
{
    for (int i = static_cast<int>(symbols.size()) - 1; i >= 0; --i)
        if (symbols[static_cast<size_t>(i)] == symbol)
            return i;
    return -1;
}

// Computed afresh from the two symbols, so it carries no rounding from earlier turns. With four
// symbols 1 to 4 and start symbol 1, showing 2 gives (0 - 1) x 90 = -90 degrees, and showing 4
// gives -270, the same pose as one step of +90 backwards. A symbol that is not in the list counts
// as position -1; when start and current are the same such symbol the difference is 0 and the base
// orientation comes back.
Ogre::Quaternion st_StoneWheel::RestingOrientation() const
{
    return TurnedAboutY(stepAngle * static_cast<float>(PositionOf(startSymbol) - PositionOf(currentSymbol)),
                        baseOrientation);
}

// m_puzzle is built from *m_location, so m_location has to stay declared before it in the class:
// members are initialised in the order of their declaration.
cl_MGStoneWheels::cl_MGStoneWheels(IMinigameLocation* location)
    : m_location(location ? location : &cl_GameLocation::Get()), m_puzzle(*m_location)
{
}

cl_MGStoneWheels::~cl_MGStoneWheels()
{
    // A button animation that outlives the lock must not report to it.
    m_puzzle.End();
    m_location->StopPatchAnimation(CHECK_BUTTON, this);
}

// -------------------------------------------------------------------------------------------------
// Reading

void cl_MGStoneWheels::FromXml(pugi::xml_node element)
{
    m_puzzle.SetName(XmlAttribute(element, "name"));
    st_ButtonPuzzleNames& names = m_puzzle.Names();
    // The two arrays run in parallel: the attribute at an index fills the field at the same index.
    // A new name needs its place in both and a higher loop bound.
    const char* const required[] = {"turnsound", "buttonsound", "backdrop", "shot", "co_check"};
    Ogre::String* const fields[] = {&names.turnSound, &names.buttonSound, &names.backdrop, &names.shot,
                                    &names.buttonClickObject};
    for (int i = 0; i < 5; ++i)
    {
        *fields[i] = XmlAttribute(element, required[i]);
        if (fields[i]->empty())
            LOG_W("The stone wheels in %s have no '%s'; they play without it.", MinigameDataWhere(element).c_str(),
                  required[i]);
    }
    if (const pugi::xml_node help = XmlFirstElement(element, "help"))
    {
        m_helpPatch = XmlChildText(help, "patch");
        m_helpCondition = XmlChildText(help, "condition");
    }
    if (const pugi::xml_node events = XmlFirstElement(element, "events"))
    {
        m_rightEvent = XmlChildText(events, "right");
        m_wrongEvent = XmlChildText(events, "wrong");
    }
    ReadWheels(element);
    if (const pugi::xml_node codes = XmlFirstElement(element, "codes"))
        ReadCombinations(codes);
}

void cl_MGStoneWheels::ReadWheels(pugi::xml_node element)
{
    m_wheels.clear();
    // The entries are indices into m_wheels and mean nothing once that list is emptied.
    m_turning.clear();
    for (pugi::xml_node entry = XmlFirstElement(element, "wheel"); entry; entry = XmlNextElement(entry, "wheel"))
    {
        auto wheel = std::make_unique<st_StoneWheel>();
        wheel->id = XmlAttribute(entry, "id");
        wheel->nodeName = XmlAttribute(entry, "nodename");
        wheel->leftClickObject = XmlAttribute(entry, "co_turn_left");
        wheel->rightClickObject = XmlAttribute(entry, "co_turn_right");
        wheel->symbols = ReadSymbolList(XmlText(XmlFirstElement(entry, "symbols")));
        // The rest relies on at least one symbol: front() below, the division for the step angle
        // and the modulo in StartTurn. Since a skipped wheel is not added, an index into m_wheels
        // counts the kept wheels, not the elements of the data.
        if (wheel->symbols.empty())
        {
            LOG_W("The stone wheel in %s has no symbols; the lock plays without it.", MinigameDataWhere(entry).c_str());
            continue;
        }
        if (wheel->id.empty())
            LOG_W("The stone wheel in %s has no id; its symbol is not kept.", MinigameDataWhere(entry).c_str());
        // Without a start symbol the wheel starts at its first.
        wheel->dataStartSymbol = XmlAttributeInt(entry, "startsymbol", wheel->symbols.front());
        wheel->startSymbol = wheel->dataStartSymbol;
        wheel->currentSymbol = wheel->startSymbol;
        // Eight symbols give 2 pi / 8, about 0.785 radians or 45 degrees a step.
        wheel->stepAngle = Ogre::Math::TWO_PI / static_cast<float>(wheel->symbols.size());
        m_wheels.push_back(std::move(wheel));
    }
}

// The order of the data is kept because EvaluateCombinations stops at the first match.
void cl_MGStoneWheels::ReadCombinations(pugi::xml_node codes)
{
    m_combinations.clear();
    for (pugi::xml_node entry = XmlFirstElement(codes, "combination"); entry;
         entry = XmlNextElement(entry, "combination"))
    {
        auto combination = std::make_unique<st_WheelCombination>();
        combination->condition = XmlAttribute(entry, "condition");
        combination->event = XmlAttribute(entry, "event");
        // The id stays text and is later compared letter by letter, so it must be written just as
        // in the wheel's own "id". atoi turns text without a leading number into 0, and the entry
        // then asks for symbol 0.
        for (pugi::xml_node wheel = XmlFirstElement(entry, "wheel"); wheel; wheel = XmlNextElement(wheel, "wheel"))
            combination->entries.emplace_back(XmlAttribute(wheel, "id"), std::atoi(XmlText(wheel)));
        m_combinations.push_back(std::move(combination));
    }
}

void cl_MGStoneWheels::Lacks(const char* kind, const Ogre::String& name)
{
    LOG_W("The stone wheels '%s' in scene '%s' have no %s '%s'; they play without it.", m_puzzle.GetName().c_str(),
          m_location->GetSceneName().c_str(), kind, name.c_str());
}

// -------------------------------------------------------------------------------------------------
// Lifecycle

void cl_MGStoneWheels::Start(const Ogre::String& name)
{
    // A missing check button is logged once a run, not at each press.
    m_checkButtonWarned = false;
    // A press of an earlier run reports to nobody.
    m_location->StopPatchAnimation(CHECK_BUTTON, this);
    m_puzzle.Begin(name, "The stone wheels");
    UpdateHelp(true);
    InitWheels();
}

void cl_MGStoneWheels::InitWheels()
{
    m_turning.clear();
    for (const std::unique_ptr<st_StoneWheel>& wheel : m_wheels)
    {
        wheel->node = m_location->FindNode(wheel->nodeName);
        if (!wheel->node)
            Lacks("wheel node", wheel->nodeName);
        // The node is not turned to the kept symbol here; its present orientation is taken to show
        // it already. Base orientation and start symbol are therefore a pair and must be set
        // together: with symbol 3 kept, start and current are both 3 and RestingOrientation gives
        // the base unchanged.
        wheel->baseOrientation = wheel->node ? wheel->node->getOrientation() : Ogre::Quaternion::IDENTITY;
        wheel->turned = 0.0f;
        // Nothing kept (a new game, or one saved before the lock was played): the data's start, not
        // what an earlier game left in the wheel.
        int stored = wheel->dataStartSymbol;
        ReadStoredSymbol(*m_location, GLOBALS, wheel->id, stored);
        wheel->startSymbol = stored;
        wheel->currentSymbol = wheel->startSymbol;
    }
}

void cl_MGStoneWheels::UpdateHelp(bool show)
{
    // Starts as false, so a help patch without a condition stays hidden. On the way out, with show
    // false, the script is not run at all and the patch is just hidden.
    bool answer = false;
    if (show && !m_helpCondition.empty())
        m_location->RunScriptForBool(m_helpCondition, answer);
    cl_Patch* patch = m_helpPatch.empty() ? nullptr : m_location->FindPatch(m_helpPatch);
    if (!patch)
        return;
    if (show && answer)
        patch->Show();
    else
        patch->Hide();
}

void cl_MGStoneWheels::Stop()
{
    // Ended before the animation is stopped: OnDone checks IsRunning, so a report arriving
    // meanwhile does not test the combinations.
    m_puzzle.End();
    m_location->StopPatchAnimation(CHECK_BUTTON, this);
    UpdateHelp(false);
    // Comes ahead of the loop, whose StorePosition calls write the wheels' entries under the same
    // name.
    OpenPositionTable(*m_location, GLOBALS);
    for (const std::unique_ptr<st_StoneWheel>& wheel : m_wheels)
    {
        // StartTurn has already moved the symbol on, so this is the pose at the end of a turn that
        // is still running. The yaw and the symbol stored below thus agree, and a turn cut short
        // is stored as a completed one.
        const Ogre::Quaternion resting = wheel->RestingOrientation();
        // A dropped turn leaves the node where its symbol shows, so the next start reads it right.
        if (wheel->node && wheel->turned > 0.0f)
            wheel->node->setOrientation(resting);
        wheel->turned = 0.0f;
        StorePosition(*m_location, GLOBALS, wheel->id, YawDegrees(resting), wheel->currentSymbol);
    }
    m_turning.clear();
    m_puzzle.ClearPointers();
    // The pointer and m_waitShown are reset together; Update compares the flag with m_turning and
    // would otherwise miss or repeat a change in the next run.
    m_location->SetPointer(IMinigameLocation::POINTER_WAIT, false);
    m_waitShown = false;
    m_location->ShowHud();
    m_puzzle.GiveViewBack();
}

// -------------------------------------------------------------------------------------------------
// Turning

bool cl_MGStoneWheels::Update(float seconds)
{
    // The flag changes only when a turn starts or ends; the HUD is not asked again every tick.
    if (m_waitShown != !m_turning.empty())
    {
        m_waitShown = !m_turning.empty();
        m_location->SetPointer(IMinigameLocation::POINTER_WAIT, m_waitShown);
    }
    // There is no increment in the loop head: erasing a finished turn moves the next one to the
    // same index, and only a turn that goes on advances i.
    for (size_t i = 0; i < m_turning.size();)
    {
        st_StoneWheel& wheel = *m_wheels[static_cast<size_t>(m_turning[i])];
        float step = wheel.stepAngle * ROTATION_SPEED * seconds;
        // The last step is cut to what is left, so a long tick cannot overshoot. With eight
        // symbols and ticks of 0.3 seconds a step is about 0.236; three of them make 0.707, the
        // fourth would pass 0.785 and shrinks to about 0.08.
        const bool finished = wheel.turned + step >= wheel.stepAngle;
        if (finished)
        {
            step = wheel.stepAngle - wheel.turned;
            wheel.turned = 0.0f;
        }
        else
            wheel.turned += step;
        // Forward is negative yaw, in keeping with RestingOrientation, where a higher position
        // gives a more negative angle. Changing the sign in one place alone would make the wheel
        // jump at the end of its turn.
        if (wheel.node && step > 0.0f)
            wheel.node->yaw(Ogre::Radian(wheel.turnDirection == TURN_BACK ? step : -step), Ogre::Node::TS_LOCAL);
        if (!finished)
        {
            ++i;
            continue;
        }
        // The computed pose replaces the sum of the small yaws, so rounding does not build up over
        // many turns. It also takes a wheel whose symbol is not in its list back to its base
        // orientation.
        if (wheel.node)
            wheel.node->setOrientation(wheel.RestingOrientation());
        m_turning.erase(m_turning.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return true;
}

// The symbol changes here, before anything moves; Update only catches up on the screen. Any
// direction other than TURN_BACK counts as forward, here as in Update.
void cl_MGStoneWheels::StartTurn(int index, int direction)
{
    if (index < 0 || index >= static_cast<int>(m_wheels.size()))
        return;
    st_StoneWheel& wheel = *m_wheels[static_cast<size_t>(index)];
    m_puzzle.PlayTurnSound();
    wheel.turnDirection = direction;
    m_turning.push_back(index);
    const int position = wheel.PositionOf(wheel.currentSymbol);
    // A symbol the wheel does not bear stays.
    if (position < 0)
        return;
    const int count = static_cast<int>(wheel.symbols.size());
    // Both ways wrap round. Adding count before subtracting keeps the left side of % from going
    // negative: with four symbols, back from 0 gives (0 + 4 - 1) % 4 = 3, and on from 3 gives 4 %
    // 4 = 0.
    const int next = direction == TURN_BACK ? (position + count - 1) % count : (position + 1) % count;
    wheel.currentSymbol = wheel.symbols[static_cast<size_t>(next)];
}

// -------------------------------------------------------------------------------------------------
// The check button and the combinations

void cl_MGStoneWheels::PressCheckButton()
{
    m_puzzle.PlayButtonSound();
    // When the animation starts, the check waits for OnDone. The symbols are compared at that
    // report, not at the press.
    if (m_location->PlayPatchAnimation(CHECK_BUTTON, CHECK_ANIMATION, this))
        return;
    // Without the button nothing would ever report its end: the combinations are checked at once.
    if (!m_checkButtonWarned)
        Lacks("patch item", CHECK_BUTTON);
    m_checkButtonWarned = true;
    EvaluateCombinations();
}

// A failed animation counts like a finished one, or the press would go unanswered.
void cl_MGStoneWheels::OnDone(int code)
{
    // A replaced animation is followed by the one that replaced it; a report after Stop finds nothing to check.
    if (!m_puzzle.IsRunning() || (code != DONE_FINISHED && code != DONE_FAILED))
        return;
    EvaluateCombinations();
}

void cl_MGStoneWheels::EvaluateCombinations()
{
    // Order matters: a combination naming few wheels shuts out a stricter one listed after it if
    // both match.
    for (const std::unique_ptr<st_WheelCombination>& combination : m_combinations)
    {
        // Wheels that the combination does not name are not looked at, and an id that no wheel has
        // makes it fail. all_of is true for an empty list, so a combination without entries
        // matches whatever the wheels show.
        const bool matches = std::all_of(
            combination->entries.begin(), combination->entries.end(), [this](const std::pair<Ogre::String, int>& entry) {
                const auto wheel = std::find_if(m_wheels.begin(), m_wheels.end(),
                                                [&](const std::unique_ptr<st_StoneWheel>& w) { return w->id == entry.first; });
                return wheel != m_wheels.end() && (*wheel)->currentSymbol == entry.second;
            });
        if (!matches)
            continue;
        // Only the first match counts, whatever its condition says.
        bool agrees = false;
        if (!combination->condition.empty())
            m_location->RunScriptForBool(combination->condition, agrees);
        if (agrees)
            SendEvent(combination->event);
        return;
    }
}

// -------------------------------------------------------------------------------------------------
// Input

int cl_MGStoneWheels::WheelOf(const Ogre::String& entity, int& direction) const
{
    // A wheel whose click object is missing from the data has an empty name, which a pick of
    // nothing would otherwise match.
    if (entity.empty())
        return -1;
    // All left click objects are tried before any right one, so an entity that is the right object
    // of the first wheel and the left one of the third turns the third, backwards. The direction
    // is written only on a match.
    for (size_t i = 0; i < m_wheels.size(); ++i)
        if (m_wheels[i]->leftClickObject == entity)
        {
            direction = TURN_BACK;
            return static_cast<int>(i);
        }
    for (size_t i = 0; i < m_wheels.size(); ++i)
        if (m_wheels[i]->rightClickObject == entity)
        {
            direction = TURN_ON;
            return static_cast<int>(i);
        }
    return -1;
}

void cl_MGStoneWheels::OnMouseReleased(float x, float y, int button)
{
    // This holds back the check button too, so clicks start one turn at a time.
    if (!m_turning.empty())
        return;
    const Ogre::String picked = m_puzzle.Release(*this, x, y, [this] { PressCheckButton(); });
    if (picked.empty())
        return;
    int direction = 0;
    const int wheel = WheelOf(picked, direction);
    if (wheel >= 0)
        StartTurn(wheel, direction);
}

void cl_MGStoneWheels::OnMouseMoved(float x, float y)
{
    // Asks the same WheelOf as a click does, so the hover answer and the click agree on what is a
    // wheel; the direction is not needed here.
    m_puzzle.Hover(x, y, [this](const Ogre::String& picked) {
        int direction = 0;
        return WheelOf(picked, direction) >= 0;
    });
}

void cl_MGStoneWheels::OnKeyPressed(int key)
{
    // Escape during a turn is dropped, not remembered; it has to be pressed again once the wheel
    // rests.
    if (key == KEY_ESCAPE && m_turning.empty())
        SendEvent("exit");
}

void cl_MGStoneWheels::AdjustHotspots(std::vector<st_HotSpot>& hotSpots)
{
    m_puzzle.MarkButton(hotSpots);
}
