// The cooking pot's recipe: the step machine, the shelf's states, stirring by sectors and the
// player's clicks and moves that feed them.
#include "minigames/MGAlchemy.h"

#include "assets/ItemAsset.h"
#include "assets/ItemPool.h"
#include "assets/PoolManager.h"
#include "assets/SpokentextAsset.h"
#include "assets/SpokentextPool.h"
#include "assets/TextPool.h"
#include "common/FloatNoise.h"
#include "common/Localizer.h"
#include "common/Logger.h"
#include "graphics/Backdrop.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"

#include <OgreCamera.h>
#include <OgrePlane.h>
#include <OgreRay.h>
#include <OgreSceneNode.h>
#include <Overlay/OgreOverlayContainer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr float PI = 3.14159265358979f;
constexpr float DEGREE = PI / 180.0f;
// Lies outside the steps -2 to 28, so it never matches one of them and the first failed condition
// of a step gets through FailWhile.
const int NO_FAIL = -1000;

const char* const kFirstIngredient = "items_geisterpilze";
const char* const kStepTextKey = "mg_alchemy_step";
const char* const kIngredientSound = "chapter2\\part3\\kochen_zutat";
const char* const kHissSound = "chapter2\\part3\\kochen_zischen";
/** The pot's surface lies this far below the brew's node, as the plane mesh is built. */
constexpr float SURFACE_DEPTH = 10.0f;

Ogre::String StepTextId(int number)
{
    // Holds any int: 43 fixed characters, at most 11 for the number and the closing zero.
    char id[64];
    std::snprintf(id, sizeof(id), "spokentexts__tseq_anleitung___schritt_%i_st_1", number);
    return id;
}

cl_IngameMenu* Hud()
{
    return cl_GUISystem::FindIngameMenu();
}
} // namespace

// Two parabolas that meet at t = 1 with the value 0.5. Ease(0) is 0 and Ease(2) is 1, so the
// callers pass twice the fraction of time that is left.
float cl_MGAlchemy::Ease(float t)
{
    if (t < 1.0f)
        return t * t / 2.0f;
    return -0.5f * ((t - 1.0f) * (t - 3.0f) - 1.0f);
}

// -------------------------------------------------------------------------------------------------
// The step machine

void cl_MGAlchemy::ShowStep(int number)
{
    cl_Localizer* localizer = cl_Localizer::GetSingletonPtr();
    char suffix[16];
    std::snprintf(suffix, sizeof(suffix), " %i:", number);
    // Without a localizer the key itself is shown, as in "mg_alchemy_step 2:".
    m_stepTitle = (localizer ? localizer->GetText(kStepTextKey) : Ogre::String(kStepTextKey)) + suffix;

    const Ogre::String id = StepTextId(number);
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    const cl_SpokentextAsset* line =
        pools ? dynamic_cast<const cl_SpokentextAsset*>(pools->GetSpokentextPool().Find(id)) : nullptr;
    if (line)
    {
        m_instruction = pools->GetSpokentextPool().GetText(id);
        if (cl_SoundMixer* mixer = Mixer())
            mixer->PlaySpokenText(*line, nullptr);
    }
    else
    {
        VREL_LOG_AT(LOG_WARNING, "cl_MGAlchemy::ShowStep",
                    "The pool entry spokentexts/%s of step %i is missing: the step shows no instruction.",
                    id.c_str(), number);
        m_instruction.clear();
    }
    // Both captions are optional: the texts stay in the members for the getters even when no
    // overlay exists.
    if (m_stepTitleText)
        m_stepTitleText->setCaption(m_stepTitle);
    if (m_instructionText)
        m_instructionText->setCaption(m_instruction);
}

// Goes to step 0, past the opening zoom and the shelf's slide, and puts every ingredient back,
// used ones too. m_stepTimer and m_lastSector are left alone; step 0 waits for a drop and does not
// look at the time.
void cl_MGAlchemy::ResetRecipe()
{
    // A flicker cut short must not leave the potion light flickering for good.
    if (m_noiseTimer > 0.0f && m_mixtureNoise)
    {
        m_mixtureNoise->SetRange(0.0f, 0.2f);
        m_mixtureNoise->SetPeriod(0.33333334f);
    }
    m_noiseTimer = 0.0f;
    m_step = 0;
    m_droppedIngredient.clear();
    // The pointer's tag shows the ingredient that was held: it goes with it.
    if (!m_heldIngredient.empty())
        if (cl_IngameMenu* hud = Hud())
            hud->SetMouseTagMaterial("");
    m_heldIngredient.clear();
    m_expectedIngredient = kFirstIngredient;
    if (m_brew)
    {
        m_brew->SetTargetColour(Ogre::ColourValue(0.0f, 0.8f, 1.0f, 1.0f));
        m_brew->SetStirAngle(0.0f);
        m_brew->SetBubbleRate(0);
    }
    ShowStep(1);
    m_clockwiseSteps = -1;
    m_counterClockwiseSteps = -1;
    m_failedStep = NO_FAIL;
    for (st_Ingredient& entry : m_ingredients)
    {
        entry.state = st_Ingredient::ON_SHELF;
        ShowPicture(entry, true);
    }
}

// m_run is compared around SendEvent because the owner may stop or restart the minigame inside
// that call. After false the caller must return without touching the recipe. True does not mean
// the step is unchanged: without an owner it is 0 by then.
bool cl_MGAlchemy::Fail()
{
    if (!GetOwner())
    {
        ResetRecipe();
        return true;
    }
    const unsigned run = m_run;
    SendEvent("wrong");
    return run == m_run;
}

// AdvanceRecipe runs every frame, so a condition that stays true would otherwise send "wrong" each
// time. With an owner, when the time of step 9 runs out, the first call stores 9 and fails; later
// calls just return true, and the step can still be completed.
bool cl_MGAlchemy::FailWhile(bool condition)
{
    if (!condition)
    {
        if (m_failedStep == m_step)
            m_failedStep = NO_FAIL;
        return true;
    }
    if (m_failedStep == m_step)
        return true;
    // Stored before Fail, which may reset the recipe or let the owner start a new run: a write
    // afterwards would overwrite the fresh state.
    m_failedStep = m_step;
    return Fail();
}

// Reads the brew, the drop and the timer once and then moves on by at most one step, so a new step
// is first judged in the next call. Steps wait for a drop, an angle, a speed, a time or a count of
// sectors; those that can fail return FailWhile's result.
bool cl_MGAlchemy::AdvanceRecipe()
{
    IAlchemyBrew* brew = m_brew.get();
    const float angle = brew ? brew->GetStirAngle() : 0.0f;
    const float speed = brew ? brew->GetStirSpeed() : 0.0f;
    // After consume both strings are empty and would compare equal; the test for empty keeps that
    // from counting as a drop.
    const bool dropped = !m_expectedIngredient.empty() && m_droppedIngredient == m_expectedIngredient;
    const bool timeUp = m_stepTimer <= 0.0f;
    const int n = m_sectorCount;
    auto consume = [this]() {
        m_droppedIngredient.clear();
        m_expectedIngredient.clear();
    };
    auto colour = [brew](float r, float g, float b) {
        if (brew)
            brew->SetTargetColour(Ogre::ColourValue(r, g, b, 1.0f));
    };
    auto resetAngle = [brew]() {
        if (brew)
            brew->SetStirAngle(0.0f);
    };
    auto bubbles = [brew](int rate) {
        if (brew)
            brew->SetBubbleRate(rate);
    };
    // The flashing of steps 12 to 18: the colour each timer ends with.
    static const Ogre::Vector3 kFlashes[] = {
        {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0},
    };

    switch (m_step)
    {
    case -2:
        if (timeUp)
        {
            m_stepTimer = 1.0f;
            ++m_step;
        }
        else if (m_backdrop)
        {
            // The timer runs down, so f falls from 1 to 0 and the zoom from 1.2 to 0.94. With 1.5
            // seconds left f is 0.5 and the zoom 1.07.
            const float f = Ease(2.0f * m_stepTimer / OPENING_ZOOM_TIME);
            m_backdrop->SetZoom((1.0f - f) * 0.94f + f * 1.2f);
        }
        break;
    case -1:
        if (timeUp)
        {
            // Frames seldom land exactly on the end of the timer, so the final position is set
            // here.
            PlaceShelfPanels(m_panelShownX);
            ++m_step;
        }
        else
        {
            const float f = Ease(2.0f * m_stepTimer);
            PlaceShelfPanels((1.0f - f) * m_panelShownX + f * m_panelHiddenX);
        }
        break;
    case 0:
    case 3:
    case 25:
        if (dropped)
        {
            consume();
            // The next step measures its angle from the drop, not from stirring done before it.
            resetAngle();
            ++m_step;
        }
        break;
    case 1:
        // Either direction counts here, while steps 4 to 6 accept only a positive angle.
        if (angle > 120.0f * DEGREE || angle < -120.0f * DEGREE)
        {
            colour(0, 1, 0);
            ++m_step;
        }
        break;
    case 2:
        // The next ingredient is asked for only when the brew has almost come to rest.
        if (std::fabs(speed) < 0.2f)
        {
            m_expectedIngredient = "items_schimmelschleim_extrakt";
            ShowStep(2);
            ++m_step;
        }
        break;
    case 4:
    case 5:
        if (angle > 60.0f * DEGREE)
        {
            // Steps 4, 5 and 6 need 60 degrees each, 180 in all. Without the reset the angle would
            // still be above the limit and the next step would pass at once.
            resetAngle();
            if (m_step == 4)
                colour(0.25f, 0.2f, 0.15f);
            else
                colour(1, 1, 0);
            ++m_step;
        }
        break;
    case 6:
        if (angle > 60.0f * DEGREE)
        {
            colour(1, 0.4f, 1);
            m_expectedIngredient = "items_schweissaxerln";
            ShowStep(3);
            ++m_step;
        }
        break;
    case 7:
    case 11:
        if (dropped)
        {
            consume();
            ++m_step;
            // The time for step 8 or 12. It must be set together with the step, since an expired
            // timer would end a timed step in the next call.
            m_stepTimer = 5.0f;
        }
        break;
    case 8:
        if (timeUp)
        {
            colour(1, 0, 0);
            bubbles(20);
            ++m_step;
            m_stepTimer = 5.0f;
        }
        break;
    case 9:
        // Tested before the time, so with an owner fast stirring still completes the step after a
        // "wrong" for lateness.
        if (std::fabs(speed) >= 1.0f)
        {
            bubbles(0);
            ++m_step;
            m_stepTimer = 4.0f;
        }
        else
            return FailWhile(timeUp);
        break;
    case 10:
        if (timeUp)
        {
            colour(0.8f, 0.6f, 0.5f);
            ShowStep(4);
            m_expectedIngredient = "items_hirschkaefergeweihpulver";
            ++m_step;
        }
        break;
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
        if (timeUp)
        {
            // Each of the steps 12 to 18 needs its entry in kFlashes. The timer set here belongs
            // to the following step: blue stays for 4 seconds, the later colours for 1 each. From
            // the drop in step 11 to the end of step 19 that makes 5 + 4 + 6 = 15 seconds.
            const Ogre::Vector3& flash = kFlashes[m_step - 12];
            colour(flash.x, flash.y, flash.z);
            m_stepTimer = m_step == 12 ? 4.0f : 1.0f;
            ++m_step;
        }
        break;
    case 19:
        if (timeUp)
        {
            colour(0, 0, 1);
            m_expectedIngredient = "items_knochenwuermer";
            ++m_step;
            m_stepTimer = 3.0f;
        }
        break;
    case 20:
        if (dropped)
        {
            ShowStep(5);
            m_droppedIngredient.clear();
            m_expectedIngredient = "items_asthmatische_speckmaden";
            ++m_step;
        }
        else
            return FailWhile(timeUp);
        break;
    case 21:
        if (dropped)
        {
            consume();
            ++m_step;
            // Forgets stirring done before the drop. Counting starts at -1, so the first sector
            // crossed gives 0.
            m_clockwiseSteps = -1;
            m_counterClockwiseSteps = -1;
        }
        break;
    case 22:
        // With 8 sectors the limit is 30. Counted from -1 that takes 31 sectors, one short of four
        // circles. OnStirSector drops the count to -1 at the first sector the other way, and four
        // of those in a row (-1 to 3) are a failure.
        if (m_clockwiseSteps >= 4 * n - 2)
        {
            m_clockwiseSteps = m_counterClockwiseSteps = -1;
            colour(0.8f, 1, 0.8f);
            ++m_step;
        }
        else
            return FailWhile(m_counterClockwiseSteps > 2);
        break;
    case 23:
        // The limit is 15, reached after 16 sectors: two full circles.
        if (m_counterClockwiseSteps >= 2 * n - 1)
        {
            m_clockwiseSteps = m_counterClockwiseSteps = -1;
            colour(0.5f, 1, 0.5f);
            bubbles(5);
            ++m_step;
        }
        else
            return FailWhile(m_clockwiseSteps > 2);
        break;
    case 24:
        // The limit is 23, reached after 24 sectors: three full circles.
        if (m_clockwiseSteps >= 3 * n - 1)
        {
            ShowStep(6);
            colour(0, 1, 0);
            bubbles(20);
            m_droppedIngredient.clear();
            m_expectedIngredient = "items_pfefferminze";
            ++m_step;
        }
        else
            return FailWhile(m_counterClockwiseSteps > 2);
        break;
    case 26:
        if (std::fabs(angle) > 120.0f * DEGREE)
        {
            ShowStep(7);
            colour(1, 0.88f, 0);
            ++m_step;
            m_stepTimer = 6.0f;
        }
        break;
    case 27:
        // Step 28 has no case, so the recipe rests there until OnMouseReleased sends "right".
        if (timeUp)
            m_step = 28;
        break;
    default:
        break;
    }
    return true;
}

// -------------------------------------------------------------------------------------------------
// Ingredients

bool cl_MGAlchemy::DropIngredient(const Ogre::String& itemId, const Ogre::Vector3& point)
{
    if (itemId.empty())
        return true;
    // Stored first, because AdvanceRecipe at the end of this call compares it with the expected
    // item.
    m_droppedIngredient = itemId;
    // While a step waits for something else the expected item is empty, so any drop is wrong then,
    // for example during step 1.
    if (itemId != m_expectedIngredient)
    {
        if (!Fail())
            return false;
    }
    else
    {
        SetIngredientState(itemId, st_Ingredient::USED);
        m_noiseTimer = 3.0f;
        if (m_mixtureNoise)
        {
            m_mixtureNoise->SetRange(0.2f, 0.5f);
            m_mixtureNoise->SetPeriod(0.2f);
        }
        if (m_brew)
            m_brew->Splash(2.0f, point);
        PlayPotSound(kIngredientSound);
        PlayPotSound(kHissSound);
    }
    return AdvanceRecipe();
}

// Also sends every other hovered or held place back to the shelf, except the one named by
// m_heldIngredient. An id that no place has, such as "", does only this clearing.
void cl_MGAlchemy::SetIngredientState(const Ogre::String& itemId, int state)
{
    for (st_Ingredient& entry : m_ingredients)
    {
        if (entry.itemId != itemId)
        {
            if ((entry.state == st_Ingredient::HOVERED || entry.state == st_Ingredient::HELD) &&
                entry.itemId != m_heldIngredient)
                entry.state = st_Ingredient::ON_SHELF;
            continue;
        }
        entry.state = state;
        // A held or used ingredient loses its picture, which also hides it from IngredientAt.
        ShowPicture(entry, state == st_Ingredient::ON_SHELF || state == st_Ingredient::HOVERED);
    }
}

void cl_MGAlchemy::ShowPicture(st_Ingredient& entry, bool shown)
{
    entry.shown = shown && entry.pictured;
    if (!entry.element)
        return;
    if (entry.shown)
        entry.element->show();
    else
        entry.element->hide();
}

st_Ingredient* cl_MGAlchemy::IngredientAt(float x, float y)
{
    const float shelfTop = 0.333f;
    // Searched from the back, so the later of two overlapping pictures wins.
    for (auto it = m_ingredients.rbegin(); it != m_ingredients.rend(); ++it)
    {
        if (!it->shown)
            continue;
        const Ogre::Vector2 size = it->size * it->scale;
        // With the panel at 0.75, a centre at 0.1, a width of 0.08 and scale 1, the picture
        // reaches from 0.81 up to, but not including, 0.89.
        const float left = m_panelX + it->centre.x - size.x / 2.0f;
        const float top = shelfTop + it->centre.y - size.y / 2.0f;
        if (x >= left && x < left + size.x && y >= top && y < top + size.y)
            return &*it;
    }
    return nullptr;
}

// -------------------------------------------------------------------------------------------------
// Stirring

bool cl_MGAlchemy::IsInPot(float x, float y) const
{
    // The aspect turns fractions of the width into fractions of the height, so the pot is round on
    // the screen. At 4:3 a sideways distance of 0.25 becomes 0.33 and is inside; 0.35 becomes 0.47
    // and is outside.
    return Ogre::Vector2((x - m_potCentre.x) * m_aspect, y - m_potCentre.y).length() < 0.4f;
}

int cl_MGAlchemy::SectorAt(float x, float y) const
{
    Ogre::Vector2 d(x - m_potCentre.x, y - m_potCentre.y);
    d.normalise();
    // y grows downwards, so -d.y is the cosine of the angle from straight up. The clamp keeps
    // rounding errors out of acos, which would return NaN. In the exact centre d stays zero,
    // giving 90 degrees and sector 2.
    float a = std::acos(std::max(-1.0f, std::min(1.0f, -d.y))) / DEGREE;
    // acos covers only 0 to 180 degrees; the left half is mirrored, so straight left is 270
    // degrees and sector 6.
    if (d.x < 0.0f)
        a = 360.0f - a;
    if (a >= 360.0f)
        a -= 360.0f;
    return std::min(m_sectorCount - 1, static_cast<int>(m_sectorCount * a / 360.0f));
}

void cl_MGAlchemy::OnStirSector(int sector)
{
    // Compares the sector with the last one. A step of one or two either way pushes the brew, adds
    // to that direction's count and sets the other back to -1. The same sector or a larger jump
    // changes neither count, as its direction is unclear. Adding n before subtracting keeps the
    // remainder from going negative: from sector 0 one step back is 7.
    const int n = m_sectorCount;
    const int l = m_lastSector;
    float impulse = 0.0f;
    if (sector == (l + 1) % n)
    {
        impulse = -0.07f;
        m_clockwiseSteps += 1;
        m_counterClockwiseSteps = -1;
    }
    else if (sector == (l + 2) % n)
    {
        // A fast pointer can skip a sector between two moves, so this counts as two.
        impulse = -0.14f;
        m_clockwiseSteps += 2;
        m_counterClockwiseSteps = -1;
    }
    else if (sector == (n + l - 1) % n)
    {
        impulse = 0.07f;
        m_counterClockwiseSteps += 1;
        m_clockwiseSteps = -1;
    }
    else if (sector == (n + l - 2) % n)
    {
        impulse = 0.14f;
        m_counterClockwiseSteps += 2;
        m_clockwiseSteps = -1;
    }
    if (impulse != 0.0f && m_brew)
        m_brew->AddStirImpulse(impulse);
    m_lastSector = sector;
}

bool cl_MGAlchemy::PotPoint(float x, float y, Ogre::Vector3& point) const
{
    const Ogre::Camera* camera = GetCamera();
    if (!camera || !m_mixtureNode)
        return false;
    // The plane the pot's surface is drawn in: the plane mesh's, below the brew's node.
    const Ogre::Plane surface(Ogre::Vector3::UNIT_Y, m_mixtureNode->_getDerivedPosition().y - SURFACE_DEPTH);
    // Ogre's plane constructor takes the height along the normal: a node at y = 50 puts the
    // surface at y = 40.
    const Ogre::Ray ray = camera->getCameraToViewportRay(x, y);
    const std::pair<bool, Ogre::Real> hit = ray.intersects(surface);
    // No hit when the ray runs parallel to the surface or meets it behind its origin; point is
    // then left as it was.
    if (!hit.first)
        return false;
    point = ray.getPoint(hit.second);
    return true;
}

// -------------------------------------------------------------------------------------------------
// The player's moves and clicks

void cl_MGAlchemy::OnMouseMoved(float x, float y)
{
    if (!m_running)
        return;
    Ogre::String text;
    if (st_Ingredient* entry = IngredientAt(x, y))
    {
        SetIngredientState(entry->itemId, st_Ingredient::HOVERED);
        cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
        const cl_ItemAsset* item =
            pools ? dynamic_cast<const cl_ItemAsset*>(pools->GetItemPool().Find(entry->itemId)) : nullptr;
        if (item)
            text = pools->GetTextPool().GetText(item->GetCurrentMouseOverTextId(nullptr));
        // The shelf is asked before the pot, so a picture under the pointer ends the stirring.
        if (m_stirring)
        {
            m_stirring = false;
            if (m_brew)
                m_brew->StopRipples();
        }
    }
    else
    {
        SetIngredientState("", st_Ingredient::ON_SHELF);
        if (IsInPot(x, y))
        {
            Ogre::Vector3 point;
            if (m_brew && PotPoint(x, y, point))
                m_brew->MoveRipples(point);
            // The last sector is kept while the pointer is outside: leaving in sector 2 and
            // returning in 3 counts as one clockwise step.
            OnStirSector(SectorAt(x, y));
            if (m_brew)
                m_brew->SetTargetVortexOffset(2.0f * m_potCentre.distance(Ogre::Vector2(x, y)));
            if (!m_stirring)
            {
                m_stirring = true;
                if (m_brew)
                    m_brew->StartRipples();
            }
        }
        else if (m_stirring)
        {
            m_stirring = false;
            if (m_brew)
                m_brew->StopRipples();
        }
    }
    m_mouseOverText = text;
    if (cl_IngameMenu* hud = Hud())
        hud->SetMouseOverText(text);
}

void cl_MGAlchemy::OnMouseReleased(float x, float y, int button)
{
    if (!m_running)
        return;
    if (m_step == 28)
    {
        SendEvent("right");
        return;
    }
    // Looked up before the held ingredient returns to the shelf. Its picture is still hidden, so a
    // click on its empty place lays it down instead of picking it up again.
    st_Ingredient* entry = IngredientAt(x, y);
    SetIngredientState(m_heldIngredient, st_Ingredient::ON_SHELF);
    cl_IngameMenu* hud = Hud();
    if (entry)
    {
        m_heldIngredient = entry->itemId;
        SetIngredientState(m_heldIngredient, st_Ingredient::HELD);
        if (hud)
            hud->SetMouseTagMaterial(GetIngredientIcon(m_heldIngredient));
        return;
    }
    // The pointer lets go before the drop: "wrong" may end this run, after which nothing here is touched.
    const Ogre::String held = m_heldIngredient;
    m_heldIngredient.clear();
    if (hud)
        hud->SetMouseTagMaterial("");
    Ogre::Vector3 point;
    // Outside the pot the ingredient simply stays on the shelf, where it was put back above. With
    // nothing held, DropIngredient returns at once.
    if (IsInPot(x, y) && PotPoint(x, y, point))
        DropIngredient(held, point);
}
