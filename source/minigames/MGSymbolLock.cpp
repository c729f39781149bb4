/*
 * Runs a lock of three rollers and a note that can be taken, with the roller positions held in the
 * game's globals rather than in the object. Start poses the rollers from those globals and
 * attaches the click boxes. A press in OnMousePressed writes the new position first and then
 * starts a turn, which Update plays out before CheckSolution compares the globals with the
 * solution. A solved lock plays its opening sound, and OnPlaybackFinished sends "win" when that
 * ends. One turn runs at a time, and presses during it are dropped.
 */
#include "minigames/MGSymbolLock.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/Patch.h"
#include "graphics/Scene.h"
#include "minigames/GameLocation.h"
#include "minigames/LoadedPose.h"
#include "minigames/MGTable.h"
#include "minigames/MinigameDataWhere.h"

#include <OgreSceneNode.h>

#include <pugixml.hpp>

namespace
{
// The keys are parts of names: "links" leads to the node "positions_ao_schlosswalze_links", the
// global "mg_symbollock_links" and the click boxes "co_walze_links_hoch" and
// "co_walze_links_runter". SOLUTION follows the same order, index by index.
const char* const ROLLERS[] = {"links", "mitte", "rechts"};
const int SOLUTION[] = {3, 5, 7};
const char* const NOTE_ENTITY = "co_items_notizzettel";
const char* const NOTE_NODE = "co_positions_items_notizzettel";
const char* const NOTE_PATCH = "zettel";

Ogre::String RollerNode(const Ogre::String& key)
{
    return "positions_ao_schlosswalze_" + key;
}
} // namespace

cl_MGSymbolLock::cl_MGSymbolLock(IMinigameLocation* location)
    : m_location(location ? location : &cl_GameLocation::Get())
{
}

cl_MGSymbolLock::~cl_MGSymbolLock()
{
    // A playback that outlives the lock must not call it back.
    m_location->ForgetSound(m_openPlayback, this);
}

void cl_MGSymbolLock::FromXml(pugi::xml_node element)
{
    const pugi::xml_node sounds = XmlFirstElement(element, "sounds");
    if (!sounds)
    {
        LOG_W("The symbol lock in %s has no sounds; it stays silent and opens without one.",
              MinigameDataWhere(element).c_str());
        return;
    }
    // Target and element name share an index, so the two arrays must keep the same order and
    // length.
    Ogre::String* const ids[] = {&m_upSound, &m_downSound, &m_openSound};
    const char* const names[] = {"up", "down", "open"};
    for (int i = 0; i < 3; ++i)
    {
        *ids[i] = XmlChildText(sounds, names[i]);
        if (ids[i]->empty())
            LOG_W("The symbol lock's sounds in %s give no sound '%s'.", MinigameDataWhere(sounds).c_str(), names[i]);
    }
}

void cl_MGSymbolLock::Lacks(const char* kind, const Ogre::String& name)
{
    LOG_W("The symbol lock in scene '%s' has no %s '%s'; it plays without it.", m_location->GetSceneName().c_str(),
          kind, name.c_str());
}

// -------------------------------------------------------------------------------------------------
// Globals

int cl_MGSymbolLock::GetPosition(const Ogre::String& key)
{
    int value = 0;
    bool on = false;
    m_location->ReadGlobal("mg_symbollock_" + key, value, on);
    return value;
}

// Tells a roller with no kept position from one kept at 0, which GetPosition alone cannot do.
bool cl_MGSymbolLock::HasPosition(const Ogre::String& key)
{
    int value = 0;
    bool on = false;
    return m_location->ReadGlobal("mg_symbollock_" + key, value, on);
}

void cl_MGSymbolLock::SetPosition(const Ogre::String& key, int value)
{
    m_location->WriteGlobal("mg_symbollock_" + key, std::to_string(value));
}

// -------------------------------------------------------------------------------------------------
// Lifecycle

void cl_MGSymbolLock::Start(const Ogre::String& name)
{
    m_running = true;
    m_location->ForgetSound(m_openPlayback, this);
    m_openPlayback = 0;
    // Stop allows the inventory again, so each Start needs its Stop.
    m_location->SetInventoryMayOpen(false);
    RestoreRollers();
    // Must come before AttachClickObjects, which reads the m_noteAvailable set here.
    InitNote();
    AttachClickObjects();
}

void cl_MGSymbolLock::Stop()
{
    m_running = false;
    // A turn cut short shows nothing wrong at the next start: that one begins from the loaded pose.
    m_turning = false;
    m_turningRoller = nullptr;
    m_location->ForgetSound(m_openPlayback, this);
    m_openPlayback = 0;
    m_location->SetInventoryMayOpen(true);
    m_location->SetPointer(IMinigameLocation::POINTER_USE, false);
    m_location->SetPointer(IMinigameLocation::POINTER_TAKE, false);
}

void cl_MGSymbolLock::RestoreRollers()
{
    m_turning = false;
    m_turningRoller = nullptr;
    for (const char* key : ROLLERS)
    {
        Ogre::SceneNode* node = m_location->FindNode(RollerNode(key));
        if (!node)
        {
            Lacks("roller", RollerNode(key));
            continue;
        }
        // From the orientation the location gave the node: a second start in one visit shows the same.
        LoadedPose(node, true);
        // Pitch adds to the pose the node has, so it must follow the return to the loaded one. A
        // kept 3 gives 45 x 3 = 135 degrees.
        if (HasPosition(key))
            node->pitch(Ogre::Degree(STEP * GetPosition(key)), Ogre::Node::TS_LOCAL);
    }
}

void cl_MGSymbolLock::InitNote()
{
    if (!m_location->HasAsset(NOTE))
        Lacks("asset", NOTE);
    // The asset's state decides, not a flag of the lock: the note can be taken only while its
    // asset is "inactive". The patch is hidden when it cannot, but is not shown explicitly when it
    // can.
    m_noteAvailable = m_location->IsAssetInState(NOTE, "inactive");
    cl_Patch* patch = m_location->FindPatch(NOTE_PATCH);
    if (!patch)
        Lacks("patch", NOTE_PATCH);
    else if (!m_noteAvailable)
        patch->Hide();
}

void cl_MGSymbolLock::AttachClickObjects()
{
    // A note already taken gets no click box, and its absence is then not logged.
    if (m_noteAvailable && !cl_MGTable::AttachButton("items_notizzettel", m_location))
        Lacks("note click box or its node", NOTE_ENTITY);
    for (const char* key : ROLLERS)
        for (const char* way : {"hoch", "runter"})
        {
            // AttachButton is given the name without "co_", while the picked entities carry it:
            // "walze_links_hoch" here is "co_walze_links_hoch" in RollerOf.
            const Ogre::String name = Ogre::String("walze_") + key + "_" + way;
            if (!cl_MGTable::AttachButton(name, m_location))
                Lacks("click box or its node", "co_" + name);
        }
}

// -------------------------------------------------------------------------------------------------
// Input

Ogre::String cl_MGSymbolLock::RollerOf(const Ogre::String& entity, bool& up)
{
    for (const char* key : ROLLERS)
    {
        const Ogre::String base = Ogre::String("co_walze_") + key + "_";
        // The whole name is compared, so other entities that merely begin like a click box are not
        // taken for one. The flag is written only on a match.
        if (entity == base + "hoch" || entity == base + "runter")
        {
            up = entity == base + "hoch";
            return key;
        }
    }
    return "";
}

void cl_MGSymbolLock::OnMousePressed(float x, float y, int button)
{
    // The order of the tests ranks the meanings of a press: over a busy foreground it does nothing
    // but skip that, during a turn it is ignored, and near the edge it leaves even if a click box
    // lies there.
    if (m_location->IsForegroundBusy())
    {
        m_location->SkipForeground();
        return;
    }
    if (m_turning)
        return;
    if (IsNearScreenEdge(x, y))
    {
        SendEvent("lose");
        return;
    }
    const Ogre::String picked = m_location->Pick(x, y, PICK_MASK);
    if (picked == NOTE_ENTITY && m_noteAvailable)
    {
        TakeNote();
        return;
    }
    bool up = false;
    const Ogre::String key = RollerOf(picked, up);
    if (key.empty())
        return;
    const int position = GetPosition(key);
    m_location->PlaySound(up ? m_upSound : m_downSound, nullptr);
    // The global holds the new position from the press on, before the roller moves. Up counts
    // down: from 0 it gives (0 + 8 - 1) % 8 = 7, and down from 7 gives 0. Adding POSITIONS avoids
    // a negative remainder.
    SetPosition(key, up ? (position + POSITIONS - 1) % POSITIONS : (position + 1) % POSITIONS);
    StartTurn(key, up);
}

void cl_MGSymbolLock::StartTurn(const Ogre::String& key, bool reverse)
{
    // May be null when the scene lacks the roller; the turn then runs its time unseen and still
    // ends in CheckSolution.
    m_turningRoller = m_location->FindNode(RollerNode(key));
    m_turned = 0.0f;
    m_reverse = reverse;
    m_turnSpeed = TURN_SPEED;
    m_turning = true;
}

// At 90 degrees a second a turn of 45 takes half a second. The excess of the last tick is taken
// off: with ticks of 0.3 seconds the first step is 27, the second brings m_turned to 54, and 27 -
// 9 = 18 completes the 45. Up is negative pitch, which matches the lower position that
// RestoreRollers would show.
bool cl_MGSymbolLock::Update(float seconds)
{
    if (!m_turning)
        return true;
    float step = m_turnSpeed * seconds;
    m_turned += step;
    const bool done = m_turned >= STEP;
    if (done)
        step -= m_turned - STEP;
    if (m_turningRoller)
        m_turningRoller->pitch(Ogre::Degree(m_reverse ? -step : step), Ogre::Node::TS_LOCAL);
    if (!done)
        return true;
    // Cleared before the check, because that may send "win" and whoever handles it should find no
    // turn running.
    m_turningRoller = nullptr;
    m_turning = false;
    CheckSolution();
    return true;
}

void cl_MGSymbolLock::CheckSolution()
{
    for (int i = 0; i < 3; ++i)
        if (GetPosition(ROLLERS[i]) != SOLUTION[i])
            return;
    // An earlier opening sound is let go first, so that one playback at most can report the win.
    m_location->ForgetSound(m_openPlayback, this);
    m_openPlayback = m_location->PlaySound(m_openSound, this);
    // Without the sound nothing would ever report its end: the lock opens at once.
    if (m_openPlayback == 0)
        SendEvent("win");
}

void cl_MGSymbolLock::OnPlaybackFinished(int playbackId, bool stopped)
{
    // 0 stands for no playback, and an id other than the current one belongs to a sound the lock
    // no longer waits for.
    if (!m_running || playbackId == 0 || playbackId != m_openPlayback)
        return;
    // Reset before the event, so a second report of the same playback sends nothing.
    m_openPlayback = 0;
    SendEvent("win");
}

// The asset's state is not changed here. InitNote reads it again at the next start, so the note is
// offered once more if it is still "inactive" by then.
void cl_MGSymbolLock::TakeNote()
{
    m_noteAvailable = false;
    if (cl_Patch* patch = m_location->FindPatch(NOTE_PATCH))
        patch->Hide();
    m_location->DetachAll(NOTE_NODE);
    // The pointers are lowered here because the mouse may rest where the note was, and
    // OnMouseMoved would correct them only at its next move.
    m_location->SetPointer(IMinigameLocation::POINTER_USE, false);
    m_location->SetPointer(IMinigameLocation::POINTER_TAKE, false);
    SendEvent("zettel");
}

void cl_MGSymbolLock::OnMouseMoved(float x, float y)
{
    if (m_location->IsForegroundBusy())
        return;
    if (IsNearScreenEdge(x, y))
    {
        m_location->SetPointer(IMinigameLocation::POINTER_LEAVE, true);
        return;
    }
    m_location->SetPointer(IMinigameLocation::POINTER_LEAVE, false);
    bool take = false;
    bool use = false;
    // During a turn both stay false, so the pointer promises nothing that OnMousePressed would
    // ignore.
    if (!m_turning)
    {
        const Ogre::String picked = m_location->Pick(x, y, PICK_MASK);
        bool up = false;
        take = picked == NOTE_ENTITY && m_noteAvailable;
        use = !RollerOf(picked, up).empty();
    }
    m_location->SetPointer(IMinigameLocation::POINTER_TAKE, take);
    m_location->SetPointer(IMinigameLocation::POINTER_USE, use);
}

void cl_MGSymbolLock::OnKeyPressed(int key)
{
    if (key == KEY_ESCAPE && !m_turning)
        SendEvent("lose");
}

void cl_MGSymbolLock::AdjustHotspots(std::vector<st_HotSpot>& hotSpots)
{
    // Emptied before the tests, so once the note is gone the list stays empty.
    hotSpots.clear();
    bool attached = false;
    Ogre::Vector3 position;
    // The tests run from left to right: FindClickEntity fills attached and position, so attached
    // has a meaning only after it. A click box that hangs on no node gets no marker.
    if (!m_noteAvailable || !m_location->FindClickEntity(NOTE_ENTITY, attached, position) || !attached)
        return;
    st_HotSpot spot;
    m_location->WorldToScreen(position, spot.x, spot.y);
    spot.interactionMode = "take";
    spot.assetId = "mg_symbollock_note";
    hotSpots.push_back(spot);
}
