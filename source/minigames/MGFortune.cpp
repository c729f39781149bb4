/*
 * Spins a scene node by a counted number of fields and reports when it comes to rest. FromXml
 * turns the description into a field angle, Start looks up the node and the answer, and Spin
 * converts the wanted colour into m_remaining, the fields still to pass. Update works that count
 * down, turns the node and the logical angle m_angle by the same step, and sends "gameDone" when
 * nothing is left. The current field is taken from m_angle, not from the node's orientation.
 */
#include "minigames/MGFortune.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "minigames/GameLocation.h"
#include "minigames/MinigameDataWhere.h"
#include "minigames/MinigameManager.h"
#include "minigames/MinigameValues.h"

#include <OgreMath.h>
#include <OgreSceneNode.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>

namespace
{
constexpr int KEY_1 = 2;
constexpr int KEY_4 = 5;
/** A step this close to the rest of the way (in fields) arrives: float sums never meet it exactly. */
constexpr float ARRIVAL = 1e-4f;
const char* const ANSWER = "gluecksrad.answers[_globals.gluecksrad.round]";

/** The element's text as "%d"; 0 when it holds no number. */
int TextInt(const pugi::xml_node& element)
{
    // Text such as "8 x" gives 8, while text without a leading number gives 0, which replaces an
    // earlier value where an absent element would keep it.
    int read = 0;
    return std::sscanf(XmlText(element), "%d", &read) == 1 ? read : 0;
}
} // namespace

cl_MGFortune::cl_MGFortune(IMinigameLocation* location)
    : m_location(location ? location : &cl_GameLocation::Get())
{
}

// -------------------------------------------------------------------------------------------------
// The description

void cl_MGFortune::FromXml(pugi::xml_node element)
{
    const pugi::xml_node wheel = XmlFirstElement(element, "wheelnode");
    if (!wheel)
        LOG_W("The wheel of fortune in %s has no 'wheelnode'; it turns no node.", MinigameDataWhere(element).c_str());
    if (const char* node = XmlAttribute(wheel, "nodename", nullptr))
        m_nodeName = node;
    ReadMinigameInt(wheel, "rounds", m_rounds);
    ReadMinigameFloat(wheel, "speed", m_speed);
    ReadMinigameInt(wheel, "startfield", m_startField);
    ReadMinigameFloat(wheel, "maxfieldspeed", m_maxFieldSpeed);
    if (const pugi::xml_node colors = XmlFirstElement(element, "colors"))
        m_colors = TextInt(colors);
    if (const pugi::xml_node repeat = XmlFirstElement(element, "repeatcolors"))
        m_repeatColors = TextInt(repeat);
    const int fields = GetFieldCount();
    // Four colours repeated three times make 12 fields of 30 degrees each. m_colors is tested by
    // itself because two negative numbers also have a positive product.
    m_fieldAngle = m_colors > 0 && fields > 0 ? Ogre::Math::TWO_PI / float(fields) : 0.0f;
    if (!CanTurn())
        LOG_W("The wheel of fortune in %s has no fields or no speed (colors %i, repeatcolors %i, speed %g, "
              "maxfieldspeed %g); each spin ends at once.",
              MinigameDataWhere(element).c_str(), m_colors, m_repeatColors, m_speed, m_maxFieldSpeed);
}

void cl_MGFortune::Reset()
{
    m_captureOrientation = true;
}

bool cl_MGFortune::CanTurn() const
{
    return m_fieldAngle > 0.0f && m_speed > 0.0f && m_maxFieldSpeed > 0.0f;
}

// -------------------------------------------------------------------------------------------------
// The lifecycle

void cl_MGFortune::Start(const Ogre::String& name)
{
    ++m_run;
    m_name = name;
    m_spinning = false;
    m_node = m_nodeName.empty() ? nullptr : m_location->FindNode(m_nodeName);
    if (!m_node)
        LOG_W("The wheel of fortune '%s' in scene '%s' has no node '%s'; it spins without turning one.",
              m_name.c_str(), m_location->GetSceneName().c_str(), m_nodeName.c_str());
    else if (m_captureOrientation)
    {
        // Taken at the first start after Reset, since Stop leaves the node where it came to rest
        // and a later start would otherwise take that place as the beginning.
        m_startOrientation = m_node->getOrientation();
        m_captureOrientation = false;
    }
    // The half field puts the angle in the middle of a field, so rounding cannot upset the
    // truncated division in Spin: start field 5 is 5.5 field angles and yields 5.
    m_angle = (float(m_startField) + 0.5f) * m_fieldAngle;
    int answer = 1;
    bool unused = false;
    if (!m_location->ReadGlobal(ANSWER, answer, unused))
    {
        // Without the scripts' answer the owner would wait for ever: the first colour stands in.
        LOG_W("The wheel of fortune '%s' in scene '%s' finds no answer in _globals.gluecksrad for its round; it "
              "spins to the first colour.",
              m_name.c_str(), m_location->GetSceneName().c_str());
        answer = 1;
    }
    Spin(answer - 1);
}

void cl_MGFortune::Stop()
{
    ++m_run;
    m_spinning = false;
    m_node = nullptr;
}

void cl_MGFortune::Spin(int extra)
{
    const int field = m_fieldAngle > 0.0f ? int(m_angle / m_fieldAngle) : 0;
    m_passed = 0.0f;
    m_spinning = true;
    // Full turns, less the colour offset of the current field, plus the wanted colour. With 4
    // colours, 3 repeats, 2 rounds, field 5 and extra 2 this is 24 - 1 + 2 = 25; field 5 + 25 = 30
    // is field 6 of 12, and 6 % 4 is colour 2. The second remainder keeps the offset from going
    // negative, as C++ gives -2 % 4 = -2.
    m_remaining = m_colors > 0 ? m_repeatColors * m_rounds * m_colors - (field % m_colors + m_colors) % m_colors + extra
                               : 0;
    if (m_node)
        m_node->setOrientation(m_startOrientation);
}

void cl_MGFortune::OnKeyPressed(int key)
{
    if (key >= KEY_1 && key <= KEY_4)
    {
        Spin(key - KEY_1);
        return;
    }
    if (key != KEY_ESCAPE)
        return;
    // The owner's chart may be waiting for the wheel: it hears "exit", then the wheel stops,
    // unless the owner stopped or restarted it inside the event.
    const unsigned run = m_run;
    SendEvent("exit");
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    if (minigames && run == m_run && minigames->GetCurrentMinigame() == this)
        minigames->StopMinigame();
}

// -------------------------------------------------------------------------------------------------
// The spin

bool cl_MGFortune::Update(float seconds)
{
    if (!m_spinning)
        return true;
    const float field = m_fieldAngle;
    float step = 0.0f;
    // A wheel that cannot turn, or has no fields left, falls through to the event in this same
    // call, so the owner still hears it.
    if (m_remaining > 0 && CanTurn())
    {
        const float toGo = float(m_remaining) * field - m_passed;
        // The step is a share of the way left, so the wheel slows down, capped at m_maxFieldSpeed
        // fields a call. With 20 fields left, speed 0.5 and 0.02 seconds it is 0.2 fields.
        // m_remaining counts whole fields, so the last one passes at an even pace and not ever
        // more slowly.
        step = std::min(float(m_remaining) * field * m_speed * seconds, m_maxFieldSpeed * field);
        if (step >= toGo - field * ARRIVAL)
        {
            // The last field mark: the wheel goes no further than the answer's field.
            step = toGo;
            m_remaining = 0;
            m_location->PlaySound(TICK_SOUND, nullptr);
        }
        else if (m_passed + step < field)
            m_passed += step;
        else
        {
            // Measured in fields, 0.7 passed and a step of 1.6 give whole = 1 and 0.7 + 0.6 = 1.3
            // passed; the mark below takes one more field, which leaves 0.3 and lowers the count
            // by 2 in all.
            const int whole = int(step / field);
            m_remaining -= whole;
            m_passed += step - float(whole) * field;
            if (m_passed >= field)
            {
                m_passed -= field;
                --m_remaining;
                m_location->PlaySound(TICK_SOUND, nullptr);
            }
        }
    }
    else
        m_remaining = 0;
    if (step > 0.0f)
    {
        m_angle += step;
        while (m_angle >= Ogre::Math::TWO_PI)
            m_angle -= Ogre::Math::TWO_PI;
        if (m_node)
            m_node->yaw(Ogre::Radian(step));
    }
    // Either path may bring the count to 0 (or below): the wheel stops there, never spins on.
    if (m_remaining > 0)
        return true;
    // Cleared before the event, because the owner may start the wheel again inside it and that
    // spin has to go on.
    m_spinning = false;
    // Spin turns the node back to its start orientation, so the logical angle goes back to the
    // start field too; otherwise the next spin would count from the landing field and end on
    // another colour.
    m_angle = (float(m_startField) + 0.5f) * field;
    SendEvent("gameDone");
    return true;
}
