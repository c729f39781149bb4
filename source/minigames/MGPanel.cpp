/*
 * Runs a code-breaking puzzle: clicks turn circles of symbols, a button press is timed, and the
 * shown symbols are then scored into target states for a row of lamps. FromXml fills the circles
 * and lamps, Start binds them to scene nodes and stored positions, and Stop writes the positions
 * back. In between, Update drives everything: the end of a press leads to Evaluate, which sets
 * m_targets and m_pendingResult, and AdvanceLamps moves the lamps on tick by tick until IsSettled
 * lets the result out. Scripts run on the way may stop or restart the panel, so m_run is compared
 * after them before the old state is used again.
 */
#include "minigames/MGPanel.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "minigames/GameLocation.h"
#include "minigames/MinigameDataWhere.h"
#include "minigames/PuzzlePositions.h"

#include <OgreMath.h>
#include <OgreSceneNode.h>

#include <pugixml.hpp>

#include <algorithm>

namespace
{
// Indexed by the state a lamp has just entered, so each entry is the animation that leads into
// that state: entry 1 plays when a lamp turns from red to yellow.
const char* const LAMP_ANIMATIONS[] = {"g_to_r", "r_to_y", "y_to_g"};

/** The texts of "scripts" / "rotateCW" and "rotateCCW". */
void ReadScripts(pugi::xml_node element, Ogre::String& cw, Ogre::String& ccw)
{
    const pugi::xml_node scripts = XmlFirstElement(element, "scripts");
    cw = XmlChildText(scripts, "rotateCW");
    ccw = XmlChildText(scripts, "rotateCCW");
}
} // namespace

Ogre::Quaternion st_PanelCircle::RestingOrientation() const
{
    // The angle is negative because a turn on yaws the node by a negative angle in UpdateCircles.
    // With 8 symbols and index 2 the node rests at -90 degrees from the base.
    return TurnedAboutY(-static_cast<float>(index) * stepAngle, baseOrientation);
}

// m_puzzle is built from *m_location, so m_location must stay declared before it in the class.
cl_MGPanel::cl_MGPanel(IMinigameLocation* location)
    : m_location(location ? location : &cl_GameLocation::Get()), m_puzzle(*m_location)
{
}

// The lamps end their waiting animations as they go.
cl_MGPanel::~cl_MGPanel() = default;

// -------------------------------------------------------------------------------------------------
// Reading

void cl_MGPanel::FromXml(pugi::xml_node element)
{
    m_puzzle.SetName(XmlAttribute(element, "name"));
    st_ButtonPuzzleNames& names = m_puzzle.Names();
    // This list and the one below are parallel: entry i names the attribute that fills field i. A
    // new attribute needs an entry in both and a higher loop bound.
    const char* const required[] = {"backdrop", "shot", "clickobject", "buttonnode", "turnsound", "buttonsound"};
    Ogre::String* const fields[] = {&names.backdrop,  &names.shot,      &names.buttonClickObject,
                                    &m_buttonNodeName, &names.turnSound, &names.buttonSound};
    for (int i = 0; i < 6; ++i)
    {
        *fields[i] = XmlAttribute(element, required[i]);
        if (fields[i]->empty())
            LOG_W("The symbol panel in %s has no '%s'; it plays without it.", MinigameDataWhere(element).c_str(),
                  required[i]);
    }
    // The circles and the scoreboard are both read before the two counts are compared below.
    ReadCircles(element);
    const pugi::xml_node scoreboard = XmlFirstElement(element, "scoreboard");
    // Cleared even when no scoreboard follows, so that a second reading does not keep the lamps of
    // the first.
    m_lamps.clear();
    m_scoreboardSound.clear();
    if (!scoreboard)
        LOG_W("The symbol panel in %s has no scoreboard; its results come without lamps.",
              MinigameDataWhere(element).c_str());
    else
        ReadScoreboard(scoreboard);
    if (m_lamps.size() < m_circles.size())
        LOG_W("The symbol panel in %s has %zu circles but %zu lamps; the results past the last lamp are not shown.",
              MinigameDataWhere(element).c_str(), m_circles.size(), m_lamps.size());
}

void cl_MGPanel::ReadCircles(pugi::xml_node element)
{
    m_circles.clear();
    for (pugi::xml_node entry = XmlFirstElement(element, "circle"); entry; entry = XmlNextElement(entry, "circle"))
    {
        auto circle = std::make_unique<st_PanelCircle>();
        circle->id = XmlAttribute(entry, "id");
        circle->nodeName = XmlAttribute(entry, "node");
        circle->clickObject = XmlAttribute(entry, "clickobject");
        circle->rightSymbol = XmlAttributeInt(entry, "rightsymbol", 0);
        circle->symbols = ReadSymbolList(XmlText(XmlFirstElement(entry, "symbols")));
        ReadScripts(entry, circle->cwScript, circle->ccwScript);
        // Leaving out empty circles keeps a rule the other methods rely on: the symbol count is at
        // least 1. The step angle and the index arithmetic divide by it, and ShownSymbol needs a
        // valid index.
        if (circle->symbols.empty())
        {
            LOG_W("The symbol panel's circle in %s has no symbols; the panel plays without it.",
                  MinigameDataWhere(entry).c_str());
            continue;
        }
        if (circle->id.empty())
            LOG_W("The symbol panel's circle in %s has no id; its position is not kept.",
                  MinigameDataWhere(entry).c_str());
        // One full turn shared evenly by the symbols: 8 symbols give steps of 45 degrees.
        circle->stepAngle = Ogre::Math::TWO_PI / static_cast<float>(circle->symbols.size());
        m_circles.push_back(std::move(circle));
    }
}

void cl_MGPanel::ReadScoreboard(pugi::xml_node scoreboard)
{
    m_scoreboardSound = XmlAttribute(scoreboard, "sound");
    for (pugi::xml_node entry = XmlFirstElement(scoreboard, "item"); entry; entry = XmlNextElement(entry, "item"))
    {
        auto lamp = std::make_unique<st_ScoreboardLamp>(*m_location);
        lamp->id = XmlAttribute(entry, "id");
        lamp->patchItemId = XmlAttribute(entry, "patchitemid");
        ReadScripts(entry, lamp->cwScript, lamp->ccwScript);
        m_lamps.push_back(std::move(lamp));
    }
}

void cl_MGPanel::Lacks(const char* kind, const Ogre::String& name)
{
    LOG_W("The symbol panel '%s' in scene '%s' has no %s '%s'; it plays without it.", m_puzzle.GetName().c_str(),
          m_location->GetSceneName().c_str(), kind, name.c_str());
}

// -------------------------------------------------------------------------------------------------
// Lifecycle

void cl_MGPanel::Start(const Ogre::String& name)
{
    // Tells an Update or AdvanceLamps still on the call stack, which may have led here through a
    // script, that its run is over.
    ++m_run;
    m_targets.clear();
    m_puzzle.Begin(name, "The symbol panel");
    m_pendingResult.clear();
    for (const std::unique_ptr<st_PanelCircle>& circle : m_circles)
    {
        circle->node = m_location->FindNode(circle->nodeName);
        if (!circle->node)
            Lacks("circle node", circle->nodeName);
        circle->progress = 0.0f;
        circle->turning = false;
        int stored = 0;
        ReadStoredSymbol(*m_location, GLOBALS, circle->id, stored);
        const int count = static_cast<int>(circle->symbols.size());
        // Brings any stored number into the range 0 to count - 1, also a negative one, for which %
        // alone gives a negative remainder. With 8 symbols, -1 becomes 7 and 9 becomes 1.
        circle->index = ((stored % count) + count) % count;
        // The node keeps its orientation and counts as showing the stored index.
        const Ogre::Quaternion present = circle->node ? circle->node->getOrientation() : Ogre::Quaternion::IDENTITY;
        // Turning forward by the index here cancels the backward turn in RestingOrientation, so
        // the circle's resting place at this index is exactly the orientation the node has now.
        circle->baseOrientation = TurnedAboutY(static_cast<float>(circle->index) * circle->stepAngle, present);
    }
    // The lamps are set to red without an animation; Evaluate at the end then starts them towards
    // their targets.
    for (const std::unique_ptr<st_ScoreboardLamp>& lamp : m_lamps)
    {
        lamp->initiator.Stop();
        lamp->state = 0;
        lamp->warned = false;
    }
    m_pressTimer = 0.0f;
    m_buttonNode = m_location->FindNode(m_buttonNodeName);
    if (!m_buttonNode)
        Lacks("button node", m_buttonNodeName);
    // The rest position is taken while no press is running. UpdateButton places the button
    // relative to it, so taking it during a press would shift the button for good.
    m_buttonRest = m_buttonNode ? m_buttonNode->getPosition() : Ogre::Vector3::ZERO;
    // Lets the lamps show the score of the stored positions, but leaves no pending result, so
    // opening the panel sends neither "win" nor "wrong".
    Evaluate(true);
}

void cl_MGPanel::Stop()
{
    ++m_run;
    m_puzzle.End();
    for (const std::unique_ptr<st_ScoreboardLamp>& lamp : m_lamps)
        lamp->initiator.Stop();
    m_pendingResult.clear();
    // A press or a turn cut short leaves its node where it rests.
    if (m_buttonNode && m_pressTimer > 0.0f)
        m_buttonNode->setPosition(m_buttonRest);
    m_pressTimer = 0.0f;
    m_location->ShowHud();
    m_puzzle.ClearPointers();
    OpenPositionTable(*m_location, GLOBALS);
    for (const std::unique_ptr<st_PanelCircle>& circle : m_circles)
    {
        // The index already changed when the turn began, so the node jumps to the end of its turn.
        // The angle and the index stored below then belong together.
        if (circle->node && circle->turning)
            circle->node->setOrientation(circle->RestingOrientation());
        circle->turning = false;
        circle->progress = 0.0f;
        // Without a node the angle is calculated from the index, so the circle's position is still
        // stored.
        const Ogre::Quaternion shown = circle->node ? circle->node->getOrientation() : circle->RestingOrientation();
        StorePosition(*m_location, GLOBALS, circle->id, YawDegrees(shown), circle->index);
    }
    m_puzzle.GiveViewBack();
}

// -------------------------------------------------------------------------------------------------
// The rules

std::vector<int> cl_MGPanel::Score(const std::vector<int>& shown, const std::vector<int>& right)
{
    // The pool collects the right symbols of circles that are wrong, and each can give one yellow.
    // For shown 1, 2, 3 and right 1, 3, 4 the first circle is green and the pool holds 3 and 4;
    // the 2 finds nothing, the 3 gives a yellow, and the result is 2, 1, 0.
    const size_t count = std::min(shown.size(), right.size());
    size_t greens = 0;
    std::vector<int> pool;
    for (size_t i = 0; i < count; ++i)
    {
        if (shown[i] == right[i])
            ++greens;
        else
            pool.push_back(right[i]);
    }
    size_t yellows = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (shown[i] == right[i])
            continue;
        const auto found = std::find(pool.begin(), pool.end(), shown[i]);
        if (found == pool.end())
            continue;
        ++yellows;
        // Each needed symbol is used up once. For shown 5, 5, 1 and right 2, 3, 5 only the first 5
        // gives a yellow, and the result is 1, 0, 0.
        pool.erase(found);
    }
    // The states are sorted, greens first, so a lamp's place does not tell which circle it stands
    // for.
    std::vector<int> targets(greens, 2);
    targets.insert(targets.end(), yellows, 1);
    targets.insert(targets.end(), count - greens - yellows, 0);
    return targets;
}

void cl_MGPanel::Evaluate(bool atStart)
{
    std::vector<int> shown;
    std::vector<int> right;
    for (const std::unique_ptr<st_PanelCircle>& circle : m_circles)
    {
        shown.push_back(circle->ShownSymbol());
        right.push_back(circle->rightSymbol);
    }
    m_targets = Score(shown, right);
    // The result is set before the lamps move, because a lamp's script may call Start or Stop,
    // which clear it. Set afterwards, it would survive into the next run.
    if (!atStart)
        m_pendingResult = shown == right ? "win" : "wrong";
    AdvanceLamps();
}

// Gives each lamp that is off its target and not busy one step per call; busy lamps wait for a
// later tick. Called from Evaluate and from each Update of a running panel.
bool cl_MGPanel::AdvanceLamps()
{
    const unsigned run = m_run;
    const size_t count = std::min(m_targets.size(), m_lamps.size());
    for (size_t i = 0; i < count; ++i)
    {
        st_ScoreboardLamp& lamp = *m_lamps[i];
        const int target = m_targets[i];
        if (lamp.state == target || lamp.initiator.IsBusy())
            continue;
        // Lamps only step forward in the circle red, yellow, green, red. From green (2) to yellow
        // (1) a lamp therefore goes through red (0) and plays two animations.
        lamp.state = (lamp.state + 1) % 3;
        if (!lamp.initiator.Play(lamp.patchItemId, LAMP_ANIMATIONS[lamp.state]))
        {
            // Nothing would report the end of its animation: the lamp takes its target at once.
            if (!lamp.warned)
                Lacks("lamp patch item", lamp.patchItemId);
            lamp.warned = true;
            lamp.state = target;
        }
        m_location->PlaySound(m_scoreboardSound, nullptr);
        if (!lamp.ccwScript.empty())
            m_location->RunScript(lamp.ccwScript);
        // After a restart the count and targets read above are out of date, so the loop ends. The
        // lamp's state was written before the script ran, so nothing here overwrites what Start
        // reset.
        if (run != m_run)
            return false;
    }
    return true;
}

// The state changes when an animation begins, not when it ends, so a lamp counts as settled only
// when its state fits and its animation is over as well.
bool cl_MGPanel::IsSettled() const
{
    const size_t count = std::min(m_targets.size(), m_lamps.size());
    for (size_t i = 0; i < count; ++i)
        if (m_lamps[i]->initiator.IsBusy() || m_lamps[i]->state != m_targets[i])
            return false;
    return true;
}

// -------------------------------------------------------------------------------------------------
// The ticks

bool cl_MGPanel::Update(float seconds)
{
    if (!m_puzzle.IsRunning())
        return true;
    const unsigned run = m_run;
    bool pressEnded = false;
    UpdateButton(seconds, pressEnded);
    if (pressEnded)
    {
        Evaluate(false);
        // Evaluate does not pass on that a lamp's script ended the run, so it is checked here.
        if (run != m_run)
            return true;
    }
    UpdateCircles(seconds);
    if (!AdvanceLamps())
        return true;
    if (m_pendingResult.empty() || !IsSettled())
        return true;
    // Copied and cleared before it is sent, so that the result goes out once and the receiver may
    // stop or restart the panel.
    const Ogre::String result = m_pendingResult;
    m_pendingResult.clear();
    SendEvent(result);
    return true;
}

void cl_MGPanel::UpdateButton(float seconds, bool& pressEnded)
{
    if (m_pressTimer <= 0.0f)
        return;
    m_pressTimer -= seconds;
    // Ticks that add up to the press's length end it, whatever their rounding left over.
    if (m_pressTimer <= PRESS_END_SLACK)
    {
        // With the timer at exactly 0 the formula below gives a depth of 0, so the button ends on
        // its rest position.
        m_pressTimer = 0.0f;
        pressEnded = true;
    }
    // Down and up again with a quadratic ease in and out.
    const float t = m_pressTimer * 2.0f / PRESS_SECONDS;
    const float d = t > 1.0f ? 2.0f - t : t;
    const float D = 2.0f * d;
    const float e = D < 1.0f ? 0.5f * D * D : -0.5f * ((D - 1.0f) * (D - 3.0f) - 1.0f);
    if (m_buttonNode)
        m_buttonNode->setPosition(m_buttonRest + Ogre::Vector3(0.0f, -PRESS_DEPTH * e, 0.0f));
}

void cl_MGPanel::UpdateCircles(float seconds)
{
    for (const std::unique_ptr<st_PanelCircle>& circle : m_circles)
    {
        if (!circle->turning)
            continue;
        // Scaled by the step angle, so a turn takes one second whatever the number of symbols.
        // With 8 symbols a tick of 0.25 seconds turns 11.25 degrees.
        float increment = TURN_SPEED * seconds * circle->stepAngle;
        const bool ended = circle->progress + increment >= circle->stepAngle;
        if (ended)
        {
            // The last tick turns only what is left of the step, so a long tick does not carry the
            // circle past its symbol.
            increment = circle->stepAngle - circle->progress;
            circle->progress = 0.0f;
            circle->turning = false;
        }
        else
            circle->progress += increment;
        if (circle->node && increment > 0.0f)
            circle->node->yaw(Ogre::Radian(circle->turningBack ? increment : -increment), Ogre::Node::TS_LOCAL);
        // Replaces the sum of many small yaws by the calculated orientation, so rounding errors do
        // not build up from turn to turn.
        if (ended && circle->node)
            circle->node->setOrientation(circle->RestingOrientation());
    }
}

// -------------------------------------------------------------------------------------------------
// Input

void cl_MGPanel::TurnCircle(int index, int direction)
{
    // The index changes at once and UpdateCircles moves the node afterwards, so a press that ends
    // during the turn scores the new symbol. Whether the circle is still turning is not checked
    // here; OnMouseReleased does that before it calls.
    if (index < 0 || index >= static_cast<int>(m_circles.size()))
        return;
    st_PanelCircle& circle = *m_circles[static_cast<size_t>(index)];
    m_puzzle.PlayTurnSound();
    circle.turning = true;
    circle.turningBack = direction < 0;
    const int count = static_cast<int>(circle.symbols.size());
    // Adding count - 1 instead of subtracting 1 keeps the value from going negative: with 8
    // symbols a turn back from 0 gives 7.
    circle.index = direction < 0 ? (circle.index + count - 1) % count : (circle.index + 1) % count;
    const Ogre::String& script = direction < 0 ? circle.ccwScript : circle.cwScript;
    if (!script.empty())
        m_location->RunScript(script);
}

void cl_MGPanel::PressButton()
{
    if (m_pressTimer > 0.0f)
        return;
    // Starts the timer only; UpdateButton moves the button, and Update scores the circles when the
    // time is up.
    m_pressTimer = PRESS_SECONDS;
    m_puzzle.PlayButtonSound();
}

void cl_MGPanel::OnMouseReleased(float x, float y, int button)
{
    const Ogre::String picked = m_puzzle.Release(*this, x, y, [this] { PressButton(); });
    // While a press runs the circles do not react. This also covers the click that has just
    // pressed the button, because PressButton has started the timer by now.
    if (picked.empty() || m_pressTimer > 0.0f)
        return;
    for (size_t i = 0; i < m_circles.size(); ++i)
        if (m_circles[i]->clickObject == picked && !m_circles[i]->turning)
            TurnCircle(static_cast<int>(i), button == 0 ? -1 : 1);
}

void cl_MGPanel::OnMouseMoved(float x, float y)
{
    // A circle counts as a target for the pointer only while it stands still, the same condition a
    // click on it has to meet.
    m_puzzle.Hover(x, y, [this](const Ogre::String& picked) {
        return std::any_of(m_circles.begin(), m_circles.end(), [&](const std::unique_ptr<st_PanelCircle>& circle) {
            return circle->clickObject == picked && !circle->turning;
        });
    });
}

void cl_MGPanel::OnKeyPressed(int key)
{
    if (key == KEY_ESCAPE)
        SendEvent("exit");
}

void cl_MGPanel::AdjustHotspots(std::vector<st_HotSpot>& hotSpots)
{
    m_puzzle.MarkButton(hotSpots);
}
