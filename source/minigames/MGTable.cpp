/*
 * Turns clicks into changes of saved globals and short animations, and judges the puzzle when the
 * discs and buttons come to rest. A press writes its outcome to the globals first and then queues
 * an animation; Update plays it, and its end calls CheckProgress, which reads the globals again
 * and may move the stage on. OnSceneReady has to find the nodes and patches and read the stage
 * before it sets up buttons, discs and cylinder. An event may make the owner stop or restart the
 * table, so Send compares m_run and a false result travels up the calls, which then touch nothing
 * more.
 */
#include "minigames/MGTable.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/AnimatedPatch.h"
#include "graphics/Patch.h"
#include "graphics/Scene.h"
#include "graphics/TexturePane.h"
#include "minigames/GameLocation.h"
#include "minigames/LoadedPose.h"
#include "minigames/MinigameDataWhere.h"

#include <OgreSceneNode.h>
#include <OgreTextureUnitState.h>

#include <pugixml.hpp>

#include <algorithm>

namespace
{
// Key codes of the digits 1, 2 and 3 in the main row; OnKeyPressed uses them to jump between
// stages.
constexpr int KEY_1 = 2;
constexpr int KEY_2 = 3;
constexpr int KEY_3 = 4;
// One ninth of the texture's width for one of the nine positions, so nine steps scroll it once
// round.
constexpr float SCROLL_STEP = 0.11111111f;

// What sets one disc apart: its entity, its key without the "mg_table_" prefix, the way it turns
// in stage 0 and the seconds one step takes there.
struct st_Disc
{
    const char* entity;
    const char* global;
    bool forward;
    float duration;
};
// The order counts: RotateDisc uses the same index for the sound, and CheckDiscs asks for
// "wheel_1" to "wheel_3" from the outside in.
const st_Disc DISCS[cl_MGTable::DISC_COUNT] = {
    {"ao_AltarScheibe_aussen", "wheel_1", true, 1.0f},
    {"ao_AltarScheibe_Mitte", "wheel_2", false, 0.75f},
    {"ao_AltarScheibe_innen", "wheel_3", true, 0.5f},
};

/** The click entity of each button, by index: index 6 is "co_button10", 7 to 10 are 06 to 09. */
const char* const BUTTON_NAMES[cl_MGTable::BUTTON_COUNT] = {"button01", "button02", "button03", "button04",
                                                            "button05", "button10", "button06", "button07",
                                                            "button08", "button09"};

// In the order of en_Sound, because FromXml uses the enum value as the index here; a new sound has
// to go into both at the same place.
const char* const SOUND_NAMES[] = {"wheel1", "wheel2", "wheel3", "wheels",
                                   "button_on", "button_off", "button_switch", "cylinder"};

// The patterns by index 1 to 10: 1 on, 0 off, -1 not looked at.
const int FIRST_PATTERN[cl_MGTable::BUTTON_COUNT] = {0, 1, -1, 0, 1, 0, 1, -1, 1, 1};
// On are 4, 5, 7, 8 and 10. There is no -1 here, so all ten buttons count, also 3 and 8, which can
// be pressed by then.
const int SECOND_PATTERN[cl_MGTable::BUTTON_COUNT] = {0, 0, 0, 1, 1, 0, 1, 1, 0, 1};

// Brings a position into 0 to 8. The remainder keeps the sign in C++, so 9 is added before the
// second one: -1 gives -1, then 8, and 8 is the result; 9 gives 0.
int Wrap(int position)
{
    return ((position % cl_MGTable::POSITIONS) + cl_MGTable::POSITIONS) % cl_MGTable::POSITIONS;
}
} // namespace

// The location is borrowed, not owned, and has to outlive the table. After this m_location is not
// null, so the methods use it without a check.
cl_MGTable::cl_MGTable(IMinigameLocation* location)
    : m_location(location ? location : &cl_GameLocation::Get())
{
}

cl_MGTable::~cl_MGTable() = default;

// -------------------------------------------------------------------------------------------------
// Globals

int cl_MGTable::GetGlobalInt(const char* key)
{
    // The value that is returned when ReadGlobal leaves it alone, so an unset position or stage
    // counts as 0.
    int value = 0;
    bool on = false;
    m_location->ReadGlobal(Ogre::String("mg_table_") + key, value, on);
    return value;
}

bool cl_MGTable::GetGlobalBool(const char* key)
{
    int value = 0;
    bool on = false;
    m_location->ReadGlobal(Ogre::String("mg_table_") + key, value, on);
    return on;
}

void cl_MGTable::SetGlobalInt(const char* key, int value)
{
    m_location->WriteGlobal(Ogre::String("mg_table_") + key, std::to_string(value));
}

void cl_MGTable::SetGlobalBool(const char* key, bool value)
{
    // Written as a word, not as a number; it is read back through the bool that ReadGlobal fills,
    // not through the int.
    m_location->WriteGlobal(Ogre::String("mg_table_") + key, value ? "true" : "false");
}

// Takes the button's number from 1 to 10, not an array index: 3 reads "mg_table_knopf_3".
bool cl_MGTable::GetButton(int index)
{
    return GetGlobalBool(("knopf_" + std::to_string(index)).c_str());
}

// Keeps the field and the saved global in step, so the next entry goes on with this stage.
void cl_MGTable::SetStage(int stage)
{
    m_stage = stage;
    SetGlobalInt("gamestate", stage);
}

// -------------------------------------------------------------------------------------------------
// Reading and the lifecycle

void cl_MGTable::FromXml(pugi::xml_node element)
{
    cl_SceneMinigame::FromXml(element);
    const pugi::xml_node sounds = XmlFirstElement(element, "sounds");
    // Without the element there is no warning for each sound, and m_sounds keeps what it held.
    if (!sounds)
        return;
    for (int sound = 0; sound < SOUND_COUNT; ++sound)
    {
        const pugi::xml_node child = XmlFirstElement(sounds, SOUND_NAMES[sound]);
        m_sounds[sound] = XmlText(child);
        if (m_sounds[sound].empty())
            LOG_W("The table's sounds in %s give no sound '%s'; it stays silent.", MinigameDataWhere(sounds).c_str(),
                  SOUND_NAMES[sound]);
    }
}

void cl_MGTable::Start(const Ogre::String& name)
{
    // Counted before the base starts, so whatever the base calls from there already sees the new
    // run.
    ++m_run;
    cl_SceneMinigame::Start(name);
}

void cl_MGTable::Stop()
{
    // Tells a Send that is still running further up the stack that its table was stopped; it then
    // returns false and its callers leave.
    ++m_run;
    // Has to come before the base's Stop, while the nodes and patches the animations point to
    // still belong to the current location.
    DropAnimations();
    cl_SceneMinigame::Stop();
    m_location->SetInventoryMayOpen(true);
    m_location->RestorePartyPanel();
    m_location->SetPointer(IMinigameLocation::POINTER_LEAVE, false);
    m_location->SetPointer(IMinigameLocation::POINTER_USE, false);
    m_location->SetPointer(IMinigameLocation::POINTER_TAKE, false);
}

void cl_MGTable::DropAnimations()
{
    // They point into the location that is left; the globals hold what they were heading for.
    m_discRotations.clear();
    m_buttonAnimations.clear();
    m_cylinderMove.reset();
    m_textureScroll.reset();
}

void cl_MGTable::OnSceneReady(const Ogre::String& name)
{
    // Taken before the first call to the location, so a stop or restart anywhere up to the check
    // below ends this entry.
    const unsigned run = m_run;
    m_location->SetInventoryMayOpen(false);
    m_location->HidePartyPanel();
    DropAnimations();
    FindSceneParts();
    m_stage = GetGlobalInt("gamestate");
    // Stop dropped the animations of an unfinished transition: it plays again from its start.
    if (m_stage == 1)
        m_transitionStep = 0;
    // The owner may answer "start" by stopping the table; going on would then work on parts of a
    // scene that is being left.
    if (!Send("start") || run != m_run)
        return;
    // The odd quotes in the name complete the ones in the format of Lacks: the warning reads
    // 'co_button01' or node 'co_positions_button01'.
    for (const char* button : BUTTON_NAMES)
        if (!AttachButton(button, m_location))
            Lacks("button", Ogre::String("co_") + button + "' or node 'co_positions_" + button);
    InitButtons();
    RestoreDiscs();
    SetupCylinder();
    // Last, because it judges the restored state: it resumes an unfinished transition at step 0
    // and, as the one call with true, may report "wrong_buttons".
    CheckProgress(true);
}

void cl_MGTable::Lacks(const char* kind, const Ogre::String& name)
{
    LOG_W("The table '%s' in scene '%s' has no %s '%s'; it plays without it.", GetName().c_str(),
          m_location->GetSceneName().c_str(), kind, name.c_str());
}

// Fills the pointers anew at each entry, since they belong to the scene just loaded. What is
// missing stays null, and the methods that use it test for that.
void cl_MGTable::FindSceneParts()
{
    for (int disc = 0; disc < DISC_COUNT; ++disc)
    {
        m_discNodes[disc] = m_location->FindEntityNode(DISCS[disc].entity);
        if (!m_discNodes[disc])
            Lacks("disc", DISCS[disc].entity);
    }
    for (int i = 0; i < BUTTON_COUNT; ++i)
    {
        const Ogre::String patch = "knopf" + std::to_string(i + 1);
        m_buttonPatches[i] = m_location->FindAnimatedPatch(patch);
        if (!m_buttonPatches[i])
            Lacks("button patch", patch);
        // Buttons 3 and 8 get null without a search or a warning, as they have no glow by design.
        m_glowPatches[i] = IsSpecialButton(i + 1) ? nullptr : m_location->FindPatch(patch + "_glow");
        if (!IsSpecialButton(i + 1) && !m_glowPatches[i])
            Lacks("glow patch", patch + "_glow");
    }
    m_cylinderNode = m_location->FindEntityNode(CYLINDER);
    // Asked for only when the entity exists. A null unit gives no warning; the scrolling then runs
    // its time without showing.
    m_cylinderUnit = m_cylinderNode ? m_location->FindEntityTextureUnit(CYLINDER, 0) : nullptr;
    if (!m_cylinderNode)
        Lacks("cylinder", CYLINDER);
}

bool cl_MGTable::AttachButton(const Ogre::String& name, IMinigameLocation* location)
{
    IMinigameLocation& where = location ? *location : cl_GameLocation::Get();
    return where.AttachClickEntity("co_" + name, "co_positions_" + name);
}

// A normal button uses 0 (off) and 6 (on) in stage 0, then 10 and 15; a special one rests at 0,
// then uses 4 and 9. Stage 1 shares the frames of stage 2, so the transition from 7 to 10 or from
// 1 to 4 ends on the frame for "off".
int cl_MGTable::ButtonFrame(int index, int stage, bool on)
{
    if (stage == 0)
        return IsSpecialButton(index) || !on ? 0 : 6;
    if (IsSpecialButton(index))
        return on ? 9 : 4;
    return on ? 15 : 10;
}

// Puts the buttons straight into their saved state without animation. Needs m_stage and the
// patches, so it runs after both are known.
void cl_MGTable::InitButtons()
{
    for (int index = 1; index <= BUTTON_COUNT; ++index)
    {
        if (cl_AnimatedPatch* patch = m_buttonPatches[index - 1])
        {
            patch->SetPlaying(false);
            patch->SetFrame(ButtonFrame(index, m_stage, GetButton(index)));
        }
        if (index != 3)
            SetButtonGlow(index, m_stage == 0 && GetButton(index));
    }
    // A pattern that was already complete on entry counts as reported; otherwise CheckProgress
    // would send "juhuu" again at each return.
    if (m_stage == 0)
        m_buttonsReported = IsFirstPatternComplete();
}

void cl_MGTable::RestoreDiscs()
{
    // CheckProgress enters stage 1 with all discs at 0, so there is no angle to restore.
    if (m_stage == 1)
        return;
    // In stage 2 the discs share the one position "wheels"; the three single positions matter in
    // stage 0.
    const int common = m_stage == 2 ? GetGlobalInt("wheels") : 0;
    for (int disc = 0; disc < DISC_COUNT; ++disc)
        SetDiscAngle(disc, m_stage == 2 ? common : GetGlobalInt(DISCS[disc].global));
    if (m_stage == 2)
        SetDiscMaterials("scheibe_an", "scheibe_an", "scheibe_an");
}

// Counts the disc from 0, unlike RotateDisc. The node goes back to its loaded pose first, so the
// angle is absolute and repeated calls do not add up. Position 8 gives 320 degrees, the same as
// the one step of -40 by which the middle disc gets there from 0.
void cl_MGTable::SetDiscAngle(int disc, int position)
{
    Ogre::SceneNode* node = m_discNodes[disc];
    if (!node)
        return;
    LoadedPose(node, true);
    node->yaw(Ogre::Degree(DISC_STEP * position), Ogre::Node::TS_LOCAL);
}

// The names go from the outer disc to the inner one; a disc the scene lacks is passed over.
void cl_MGTable::SetDiscMaterials(const char* first, const char* second, const char* third)
{
    const char* const materials[DISC_COUNT] = {first, second, third};
    for (int disc = 0; disc < DISC_COUNT; ++disc)
        if (m_discNodes[disc])
            m_location->SetEntityMaterial(DISCS[disc].entity, 0, materials[disc]);
}

// Takes the button's number from 1 to 10. For 3 and 8 the patch is null and nothing happens, so
// callers need not sort them out.
void cl_MGTable::SetButtonGlow(int index, bool on)
{
    if (cl_Patch* glow = m_glowPatches[index - 1])
    {
        if (on)
            glow->Show();
        else
            glow->Hide();
    }
}

void cl_MGTable::SetupCylinder()
{
    if (!m_cylinderNode)
        return;
    // From where the location put it: a second entry in one visit does not raise it twice.
    LoadedPose(m_cylinderNode, true);
    // The same lift that step 5 of the transition plays, here at one go because that step is
    // already over.
    if (m_stage == 2)
        m_cylinderNode->translate(Ogre::Vector3(0.0f, m_cylinderLift, 0.0f), Ogre::Node::TS_LOCAL);
    // In state "no1" the side gets its rust material and no scroll; StartTextureScroll holds still
    // in that state too. Otherwise the picture follows the discs: "wheels" at 4 gives a scroll of
    // about 0.444.
    if (m_location->IsAssetInState(CANDLE_HOLDER, "no1"))
        m_location->SetEntityMaterial(CYLINDER, 0, "Atlar_Zylinder_Seite_rost");
    else if (m_stage == 2 && m_cylinderUnit)
        m_cylinderUnit->setTextureScroll(GetGlobalInt("wheels") * SCROLL_STEP, 0.0f);
    m_location->SetEntityVisible(CYLINDER, m_location->IsAssetInState(CANDLE_HOLDER, "tisch"));
}

// -------------------------------------------------------------------------------------------------
// Rules

bool cl_MGTable::IsFirstPatternComplete()
{
    // Buttons marked -1, which are 3 and 8, are passed over: they are locked in stage 0, so the
    // player could not set them.
    for (int index = 1; index <= BUTTON_COUNT; ++index)
        if (FIRST_PATTERN[index - 1] >= 0 && GetButton(index) != (FIRST_PATTERN[index - 1] == 1))
            return false;
    return true;
}

bool cl_MGTable::IsSecondPatternComplete()
{
    for (int index = 1; index <= BUTTON_COUNT; ++index)
        if (GetButton(index) != (SECOND_PATTERN[index - 1] == 1))
            return false;
    return true;
}

// A disc that is still turning cannot be turned again, but the others can. In stage 2 one click
// turns all three, so there a running turn blocks them all.
bool cl_MGTable::MayTurnDisc(int disc) const
{
    if (m_stage == 1)
        return false;
    return std::none_of(m_discRotations.begin(), m_discRotations.end(),
                        [disc](const st_DiscRotation& rotation) { return rotation.disc == disc; });
}

// Nothing can be pressed in stage 1, and a button that is still moving has to arrive first. The
// special ones are free from stage 2 on.
bool cl_MGTable::MayUseButton(int index) const
{
    if (m_stage == 1 || (m_stage == 0 && IsSpecialButton(index)))
        return false;
    return std::none_of(m_buttonAnimations.begin(), m_buttonAnimations.end(),
                        [index](const st_ButtonAnimation& animation) { return animation.index == index; });
}

// The holder can be in more than one state at once: "tisch" is required here and in
// MayUseCylinder, while "no1" or "yes1" decides between taking and using.
bool cl_MGTable::MayTakeCylinder()
{
    return m_stage == 2 && m_location->IsAssetInState(CANDLE_HOLDER, "no1") &&
           m_location->IsAssetInState(CANDLE_HOLDER, "tisch");
}

bool cl_MGTable::MayUseCylinder()
{
    return m_stage == 2 && m_location->IsAssetInState(CANDLE_HOLDER, "yes1") &&
           m_location->IsAssetInState(CANDLE_HOLDER, "tisch");
}

// The owner may call Stop or Start from inside the event, and both change m_run. On false the
// caller must return without using nodes, patches or animations it held before.
bool cl_MGTable::Send(const char* event)
{
    const unsigned run = m_run;
    SendEvent(event);
    return run == m_run;
}

// Judges the puzzle by the globals, but not while a disc or button is moving. In the transition
// this sets the pace: the first button of a pair to arrive finds the other still in the list and
// returns, the second one starts the next step.
bool cl_MGTable::CheckProgress(bool report)
{
    if (!m_discRotations.empty() || !m_buttonAnimations.empty())
        return true;
    if (m_stage == 0)
    {
        if (!IsFirstPatternComplete())
        {
            // Breaking the pattern arms the report again, so completing it once more sends "juhuu"
            // once more.
            m_buttonsReported = false;
            m_location->SetEntityMaterial(CYLINDER, 1, "Altar_zylinder_top");
            if (report && !Send("wrong_buttons"))
                return false;
            SetDiscMaterials("scheibe_aus", "scheibe_aus", "scheibe_aus");
            return true;
        }
        m_location->SetEntityMaterial(CYLINDER, 1, "Altar_zylinder_top_glow");
        // Sent at each check that finds the pattern complete, while "juhuu" below comes once until
        // the pattern is broken.
        if (!Send("buttons"))
            return false;
        if (!m_buttonsReported)
        {
            // Set before the event goes out, so a check made from inside it does not report again.
            m_buttonsReported = true;
            if (!Send("juhuu"))
                return false;
        }
        bool succeeded = false;
        if (!CheckDiscs(succeeded))
            return false;
        if (!succeeded)
            return true;
        // Stage 2 starts with all buttons off, which is also where the animations of the
        // transition leave them.
        for (int index = 1; index <= BUTTON_COUNT; ++index)
            SetGlobalBool(("knopf_" + std::to_string(index)).c_str(), false);
        SetStage(1);
        m_transitionStep = 0;
        // Goes round once more with the new stage, so the first transition step starts at once and
        // not at the end of some later animation.
        return CheckProgress(false);
    }
    if (m_stage == 1)
        return PlayTransitionStep();
    if (m_stage == 2 && IsSecondPatternComplete())
        return Send("win");
    return true;
}

// Tests the discs from the outside in and stops at the first that is not at 0. With positions 0,
// 4, 0 and difficulty 0, the outer disc lights up and "wheel1" is sent; at other difficulties
// nothing shows. The return value tells whether the table still runs, succeeded whether all three
// are at 0.
bool cl_MGTable::CheckDiscs(bool& succeeded)
{
    succeeded = false;
    const bool hints = m_location->GetDifficulty() == 0;
    if (GetGlobalInt("wheel_1") != 0)
    {
        if (hints)
            SetDiscMaterials("scheibe_aus", "scheibe_aus", "scheibe_aus");
        return true;
    }
    if (GetGlobalInt("wheel_2") != 0)
    {
        if (!hints)
            return true;
        SetDiscMaterials("scheibe_an", "scheibe_aus", "scheibe_aus");
        return Send("wheel1");
    }
    if (GetGlobalInt("wheel_3") != 0)
    {
        if (!hints)
            return true;
        SetDiscMaterials("scheibe_an", "scheibe_an", "scheibe_aus");
        return Send("wheel2");
    }
    // With all three discs right they light up at any difficulty.
    SetDiscMaterials("scheibe_an", "scheibe_an", "scheibe_an");
    succeeded = true;
    return true;
}

// Starts one step and returns; the end of its animations calls CheckProgress, which comes back
// here for the next. Steps 0 to 4 move button pairs, 5 raises the cylinder, and 6 ends the stage.
bool cl_MGTable::PlayTransitionStep()
{
    const int step = m_transitionStep;
    if (step >= 6)
    {
        // Both events go out before the stage is saved: if the owner stops the table at one of
        // them, "gamestate" stays 1 and the transition plays again at the next entry.
        if (!Send("part2") || !Send("juhuu"))
            return false;
        SetStage(2);
        return true;
    }
    if (step == 5)
    {
        StartCylinderMove(1.0f, Ogre::Vector3::UNIT_Y, m_cylinderLift);
        // Moves the picture by one whole height, so a repeating texture ends where it began. That
        // fits SetupCylinder, which restores the v scroll as 0.
        StartTextureScroll(1.0f, 1.0f, 0.0f, -1.0f);
        PlaySound(SOUND_CYLINDER);
    }
    else
    {
        // Steps 0 to 4 move the pair (1, 6), (2, 7), (3, 8), (4, 9), (5, 10).
        const int first = step + 1;
        const int second = step + 6;
        // One test is enough for the pair: step 2 pairs 3 with 8, both special, and the other
        // pairs hold none.
        const bool special = IsSpecialButton(first);
        for (int index : {first, second})
        {
            StartButtonAnimation(index, special ? 1 : 7, special ? 4 : 10);
            if (!special)
                SetButtonGlow(index, false);
        }
        PlaySound(SOUND_BUTTON_SWITCH);
    }
    m_transitionStep = step + 1;
    return true;
}

// -------------------------------------------------------------------------------------------------
// Actions

void cl_MGTable::RotateDisc(int disc)
{
    if (m_stage == 0)
    {
        const st_Disc& data = DISCS[disc - 1];
        // The new position is saved before the disc moves, so leaving in mid-turn loses nothing.
        // The middle disc counts down: from 0 it goes to Wrap(-1), which is 8.
        const int value = Wrap(GetGlobalInt(data.global) + (data.forward ? 1 : -1));
        SetGlobalInt(data.global, value);
        StartDiscRotation(disc, data.forward, data.duration);
        PlaySound(en_Sound(SOUND_WHEEL1 + disc - 1));
        return;
    }
    SetGlobalInt("wheels", Wrap(GetGlobalInt("wheels") + 1));
    PlaySound(SOUND_WHEELS);
    for (int each = 1; each <= DISC_COUNT; ++each)
        StartDiscRotation(each, true, 1.0f);
    // Runs for the same second as the discs and adds the ninth by which "wheels" has just grown,
    // so SetupCylinder finds the same picture on return.
    StartTextureScroll(1.0f, SCROLL_STEP, 1.0f, 0.0f);
}

// Flips the saved state and plays from the old resting frame to the new one: in stage 0 that is 0
// to 6 for on and 6 to 0 for off.
void cl_MGTable::PressButton(int index)
{
    const Ogre::String key = "knopf_" + std::to_string(index);
    const bool old = GetGlobalBool(key.c_str());
    SetGlobalBool(key.c_str(), !old);
    PlaySound(old ? SOUND_BUTTON_OFF : SOUND_BUTTON_ON);
    StartButtonAnimation(index, ButtonFrame(index, m_stage, old), ButtonFrame(index, m_stage, !old));
}

void cl_MGTable::UseCylinder()
{
    if (m_location->IsAssetInState(CANDLE_HOLDER, "no1"))
    {
        // Hidden before the event, because the owner may stop the table in it.
        m_location->SetEntityVisible(CYLINDER, false);
        Send("zylinder");
        return;
    }
    Send("zylinder_use");
}

// Takes the disc from 1 to 3 and a duration above 0: 0.75 seconds give about 53.3 degrees per
// second. A missing node is queued all the same, so the turn still ends and calls CheckProgress.
void cl_MGTable::StartDiscRotation(int disc, bool forward, float duration)
{
    st_DiscRotation rotation;
    rotation.disc = disc;
    rotation.node = m_discNodes[disc - 1];
    rotation.forward = forward;
    rotation.speed = DISC_STEP / duration;
    m_discRotations.push_back(rotation);
}

void cl_MGTable::StartButtonAnimation(int index, int from, int to)
{
    cl_AnimatedPatch* patch = m_buttonPatches[index - 1];
    if (patch)
    {
        patch->SetMode(cl_AnimatedPatch::MODE_ONCE);
        // A target below the start plays backwards, as when a button goes off from 6 to 0.
        patch->SetSpeed(from < to ? BUTTON_SPEED : -BUTTON_SPEED);
        patch->SetFrame(from);
        patch->SetPlaying(true);
    }
    // Queued even without a patch; UpdateButtons then takes it as arrived at the next tick, and
    // the puzzle goes on.
    m_buttonAnimations.push_back({index, patch, from < to, to});
}

void cl_MGTable::StartCylinderMove(float duration, const Ogre::Vector3& direction, float distance)
{
    auto move = std::make_unique<st_CylinderMove>();
    move->node = m_cylinderNode;
    move->direction = direction;
    move->speed = distance / duration;
    move->distance = distance;
    m_cylinderMove = std::move(move); // a running one is replaced and deleted
}

// The amount is a positive length that done counts up to; the direction lies in u and v, so
// scrolling back takes v = -1 and not a negative amount.
void cl_MGTable::StartTextureScroll(float duration, float amount, float u, float v)
{
    if (m_location->IsAssetInState(CANDLE_HOLDER, "no1"))
        return;
    auto scroll = std::make_unique<st_TextureScroll>();
    scroll->unit = m_cylinderUnit;
    scroll->u = u;
    scroll->v = v;
    scroll->speed = amount / duration;
    scroll->amount = amount;
    m_textureScroll = std::move(scroll);
}

void cl_MGTable::PlaySound(en_Sound sound)
{
    if (!m_sounds[sound].empty())
        m_location->PlaySound(m_sounds[sound], nullptr);
}

// -------------------------------------------------------------------------------------------------
// Ticks

bool cl_MGTable::Update(float seconds)
{
    // Each part stops at once when an event inside stopped or restarted the table.
    if (UpdateButtons() && UpdateDiscs(seconds) && UpdateCylinder(seconds))
        UpdateScroll(seconds);
    return true;
}

bool cl_MGTable::UpdateButtons()
{
    // By index: a check at an animation's end may append the next step's animations.
    for (size_t i = 0; i < m_buttonAnimations.size();)
    {
        // A copy, because the entry is erased below and CheckProgress may change the list.
        const st_ButtonAnimation animation = m_buttonAnimations[i];
        int frame = animation.target;
        if (cl_AnimatedPatch* patch = animation.patch)
        {
            const int count = std::max(1, patch->GetFrameCount());
            // The part of the playing time that has passed, as a frame: half of the time of 16
            // frames gives 8. At the very end it would give 16, so it is held at 15.
            frame = std::clamp(int(patch->GetTimePosition() / patch->GetDuration() * count), 0, count - 1);
        }
        // The glow changes halfway between 0 and 6, in both directions, and not at the press.
        if (m_stage == 0 && animation.index != 3)
            SetButtonGlow(animation.index, frame >= 3);
        // Compared by order and not for equality, since a long tick can jump past the target
        // frame.
        const bool finished = animation.forward ? frame >= animation.target : frame <= animation.target;
        if (!finished)
        {
            ++i;
            continue;
        }
        if (animation.patch)
        {
            animation.patch->SetPlaying(false);
            animation.patch->SetFrame(animation.target);
        }
        // Erased before the check, which would otherwise see a moving button and do nothing. The
        // next entry moves to i, so i stays.
        m_buttonAnimations.erase(m_buttonAnimations.begin() + long(i));
        if (!CheckProgress(false))
            return false;
    }
    return true;
}

bool cl_MGTable::UpdateDiscs(float seconds)
{
    for (size_t i = 0; i < m_discRotations.size();)
    {
        st_DiscRotation& rotation = m_discRotations[i];
        const float left = DISC_STEP - rotation.angle;
        // Cut to what is left, so a long tick does not turn the disc too far: at 80 degrees per
        // second, a tick of 0.6 seconds would give 48 and is held at 40.
        const float step = std::min(rotation.speed * seconds, left);
        // Set, not summed, at the end: the sum may fall short of 40 by a rounding.
        rotation.angle = step >= left ? DISC_STEP : rotation.angle + step;
        if (rotation.node)
            rotation.node->yaw(Ogre::Degree(rotation.forward ? step : -step), Ogre::Node::TS_LOCAL);
        if (rotation.angle < DISC_STEP)
        {
            ++i;
            continue;
        }
        // From here on the reference to the rotation is no longer valid; the index stays, as the
        // next entry has moved up.
        m_discRotations.erase(m_discRotations.begin() + long(i));
        if (!CheckProgress(false))
            return false;
    }
    return true;
}

bool cl_MGTable::UpdateCylinder(float seconds)
{
    st_CylinderMove* move = m_cylinderMove.get();
    if (!move)
        return true;
    const float left = move->distance - move->travelled;
    const float step = std::min(move->speed * seconds, left);
    move->travelled = step >= left ? move->distance : move->travelled + step;
    if (move->node)
        move->node->translate(move->direction * step, Ogre::Node::TS_LOCAL);
    if (move->travelled < move->distance)
        return true;
    // Frees the move before the check, so its pointer must not be used any more. In the transition
    // this is what leads on to step 6.
    m_cylinderMove.reset();
    return CheckProgress(false);
}

bool cl_MGTable::UpdateScroll(float seconds)
{
    st_TextureScroll* scroll = m_textureScroll.get();
    if (!scroll)
        return true;
    const float left = scroll->amount - scroll->done;
    const float step = std::min(scroll->speed * seconds, left);
    scroll->done = step >= left ? scroll->amount : scroll->done + step;
    // Adds to the scroll the unit has now, so successive turns build on each other.
    if (scroll->unit)
        scroll->unit->setTextureScroll(scroll->unit->getTextureUScroll() + scroll->u * step,
                                       scroll->unit->getTextureVScroll() + scroll->v * step);
    if (scroll->done < scroll->amount)
        return true;
    m_textureScroll.reset();
    return CheckProgress(false);
}

// -------------------------------------------------------------------------------------------------
// Input

Ogre::String cl_MGTable::PickAt(float x, float y, int& disc, int& button)
{
    disc = button = 0;
    const Ogre::String name = m_location->Pick(x, y, PICK_MASK);
    if (name.empty())
        return name;
    for (int i = 0; i < DISC_COUNT; ++i)
        if (name == DISCS[i].entity)
            disc = i + 1;
    // The 11 characters are "co_" and eight for the name, so longer names do not match. The number
    // follows the table and not the name: "co_button10" gives 6 and "co_button06" gives 7.
    for (int i = 0; i < BUTTON_COUNT; ++i)
        if (name.size() == 11 && name.compare(0, 3, "co_") == 0 && name.compare(3, 8, BUTTON_NAMES[i]) == 0)
            button = i + 1;
    return name;
}

void cl_MGTable::OnMouseMoved(float x, float y)
{
    if (m_location->IsForegroundBusy())
        return;
    int disc = 0;
    int button = 0;
    const Ogre::String name = PickAt(x, y, disc, button);
    bool use = false;
    bool take = false;
    if (name == CYLINDER)
    {
        take = MayTakeCylinder();
        use = !take && MayUseCylinder();
    }
    else if (disc)
        use = MayTurnDisc(disc);
    else if (button)
        use = MayUseButton(button);
    // All three pointers are set at each move, so one that no longer applies goes off.
    m_location->SetPointer(IMinigameLocation::POINTER_USE, use);
    m_location->SetPointer(IMinigameLocation::POINTER_TAKE, take);
    m_location->SetPointer(IMinigameLocation::POINTER_LEAVE, name.empty() && IsNearScreenEdge(x, y));
}

// Asks the same questions as OnMouseMoved, so a click does what the pointer promised. Which mouse
// button was pressed makes no difference.
void cl_MGTable::OnMousePressed(float x, float y, int button)
{
    if (m_location->IsForegroundBusy())
    {
        m_location->SkipForeground();
        return;
    }
    int disc = 0;
    int pressed = 0;
    const Ogre::String name = PickAt(x, y, disc, pressed);
    if (name == CYLINDER)
    {
        if (MayTakeCylinder() || MayUseCylinder())
            UseCylinder();
    }
    else if (disc)
    {
        if (MayTurnDisc(disc))
            RotateDisc(disc);
    }
    else if (pressed)
    {
        if (MayUseButton(pressed))
            PressButton(pressed);
    }
    else if (name.empty() && IsNearScreenEdge(x, y))
        Send("lose");
}

// Writes the field and not the global, so the saved stage stays as it was. The jump to stage 1 is
// the exception: its last step saves stage 2 through SetStage.
void cl_MGTable::OnKeyPressed(int key)
{
    if (key == KEY_1)
        m_stage = 0;
    else if (key == KEY_3)
    {
        m_stage = 2;
        InitButtons();
    }
    else if (key == KEY_2)
    {
        m_stage = 1;
        m_transitionStep = 0;
        CheckProgress(false);
    }
}
