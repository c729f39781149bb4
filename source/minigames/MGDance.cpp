/*
 * Loads a dance from XML, sets up and tears down a run of it, and decides the verdict. FromXml
 * fills the arrows, steps and animations that a run works through. Start resets the run's state,
 * makes the resource group, the background material and the overlay in that order, gets the first
 * pair through Update and then sets the dancer going; Stop takes it all down again. OnDone plays
 * one queued animation after another and sends the verdict once the queue is empty. If the dancer
 * drops out, CheckVerdictWithoutDancer decides instead, and m_runs tells a run from one started
 * inside an event.
 */
#include "minigames/MGDance.h"

#include "app/services/Preferences.h"
#include "common/ArgList.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"
#include "common/XmlHelpers.h"
#include "graphics/SceneObject.h"
#include "minigames/MinigameDataWhere.h"
#include "minigames/MinigameValues.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>
#include <OgreUserObjectBindings.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgrePanelOverlayElement.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace
{
const char* const kGroup = cl_MGDance::GROUP;
const char* const kBackgroundMaterial = "dance_main_material";
const char* const kBackground = "Minigame/Tanzen/BG";
const char* const kMarkerFormat = cl_MGDance::MARKER_FORMAT;
// Key of the mark that NarrowLayout leaves on the background element itself, so it lasts as long
// as the element and not just as long as this object.
const char* const kNarrowed = "_dance_narrowed";
const int kMarkers = cl_MGDance::MARKER_COUNT;
/** The layout is made for a 4:3 screen. */
const float kLayoutAspect = 1.3333334f;

// An unknown name gives back the caller's value. ReadArrows passes the arrow's current key, so
// such an arrow keeps 0, which equals none of the four KEY_ constants.
int ArrowKey(const Ogre::String& name, int unset)
{
    if (name == "left")
        return cl_MGDance::KEY_LEFT;
    if (name == "right")
        return cl_MGDance::KEY_RIGHT;
    if (name == "up")
        return cl_MGDance::KEY_UP;
    if (name == "down")
        return cl_MGDance::KEY_DOWN;
    return unset;
}

} // namespace

bool cl_MGDance::HasMaterials()
{
    // The root alone is not enough: it can exist with no render system chosen, and the material
    // code needs both managers as well.
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    return root && root->getRenderSystem() && Ogre::MaterialManager::getSingletonPtr() &&
           Ogre::TextureManager::getSingletonPtr();
}

Ogre::OverlayElement* cl_MGDance::FindElement(const Ogre::String& name)
{
    // Asking hasOverlayElement first turns a missing element, or a missing overlay manager, into
    // null, so callers can treat parts of the layout as optional.
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    return overlays && overlays->hasOverlayElement(name) ? overlays->getOverlayElement(name) : nullptr;
}

cl_MGDance::cl_MGDance() = default;

cl_MGDance::~cl_MGDance()
{
    // Stop comes before Reset, because it takes the dance away from a dancer that still holds this
    // object as its initiator.
    if (m_running)
        Stop();
    Reset();
}

int cl_MGDance::AllowedMisses(int failCount)
{
    // The dance is lost on the miss that reaches this number, not on the one after it: with a fail
    // count of 2 the third miss loses, with 3 the fourth, with 6 the fifth.
    if (failCount < 3)
        return 3;
    return failCount < 6 ? 4 : 5;
}

// ---------------------------------------------------------------------------------------------
// Reading

void cl_MGDance::FromXml(pugi::xml_node element)
{
    m_where = MinigameDataWhere(element);
    m_picture = XmlAttribute(element, "picture");
    m_stuffMaterial = XmlAttribute(element, "stuffmat");
    ReadMinigameFloat(element, "SizeX", m_sizeX);
    ReadMinigameFloat(element, "SizeY", m_sizeY);
    ReadMinigameFloat(element, "U", m_u);
    ReadMinigameFloat(element, "V", m_v);
    ReadMinigameFloat(element, "speed", m_speed);
    ReadMinigameFloat(element, "fadeintimefaktor", m_fadeInRate);
    ReadMinigameFloat(element, "fadeouttimefaktor", m_fadeOutRate);
    // An element without the attribute leaves the dancer's id as it was.
    if (const char* dancer = XmlAttribute(element, "scene_object", nullptr))
        m_dancerId = dancer;
    ReadArrows(element);
    if (const pugi::xml_node band = XmlFirstElement(element, "hitbound"))
    {
        ParseMinigamePoint(XmlAttribute(band, "Position"), m_bandLeft, m_bandTop);
        ParseMinigamePoint(XmlAttribute(band, "Size"), m_bandWidth, m_bandHeight);
    }
    ReadSequence(XmlFirstElement(element, "sequence"));
    if (const pugi::xml_node animations = XmlFirstElement(element, "animations"))
    {
        m_startAnimation = XmlAttribute(animations, "startanimation");
        m_failAnimation = XmlAttribute(animations, "failanimation");
        // The animations are replaced here, while ReadArrows and ReadSequence append to their
        // lists; those two rely on Reset to empty them before another read.
        m_animations.clear();
        for (pugi::xml_node child = XmlFirstElement(animations, "animation"); child;
             child = XmlNextElement(child, "animation"))
            m_animations.push_back(XmlText(child));
    }
    // Must follow both ReadArrows and ReadSequence, since a step counts only if its ids match
    // arrows already read.
    CountPairedSteps();
}

void cl_MGDance::ReadArrows(pugi::xml_node element)
{
    for (pugi::xml_node child = XmlFirstElement(element, "arrow"); child; child = XmlNextElement(child, "arrow"))
    {
        // An arrow without an image child is still added, with zero size and key 0, so a step
        // naming it does make a pair.
        st_DanceArrow arrow;
        arrow.id = XmlAttribute(child, "ID");
        if (const pugi::xml_node image = XmlFirstElement(child, "image"))
        {
            ReadMinigameFloat(image, "U0", arrow.u0);
            ReadMinigameFloat(image, "V0", arrow.v0);
            ReadMinigameFloat(image, "U1", arrow.u1);
            ReadMinigameFloat(image, "V1", arrow.v1);
            ReadMinigameFloat(image, "Width", arrow.width);
            ReadMinigameFloat(image, "Height", arrow.height);
            arrow.key = ArrowKey(XmlAttribute(image, "key"), arrow.key);
            arrow.image = XmlText(image);
        }
        m_arrows.push_back(arrow);
    }
}

void cl_MGDance::ReadSequence(pugi::xml_node sequence)
{
    // Without a sequence the dance has no steps, and no pair is ever due.
    if (!sequence)
        return;
    ReadMinigameFloat(sequence, "timeToWait", m_sequenceWait);
    for (pugi::xml_node child = XmlFirstElement(sequence, "step"); child; child = XmlNextElement(child, "step"))
    {
        st_DanceStep step;
        // The ids are split at white space: "left up" gives two, an empty attribute none. FindPair
        // looks at the first two and ignores the rest.
        std::istringstream ids(XmlAttribute(child, "arrwos"));
        for (Ogre::String id; ids >> id;)
            step.arrows.push_back(id);
        step.rightEvent = XmlAttribute(child, "right_event");
        step.wrongEvent = XmlAttribute(child, "wrong_event");
        ReadMinigameFloat(child, "timeToWait", step.timeToWait);
        step.script = XmlText(child);
        step.where = MinigameDataWhere(child);
        m_steps.push_back(step);
    }
}

bool cl_MGDance::FindPair(const st_DanceStep& step, const st_DanceArrow*& a, const st_DanceArrow*& b) const
{
    // Both results are cleared first, so a caller gets no stale pointer. On success they point
    // into m_arrows and hold only until that list changes.
    a = nullptr;
    b = nullptr;
    if (step.arrows.size() < 2)
        return false;
    for (const st_DanceArrow& arrow : m_arrows)
    {
        // One pass finds both in either order. An arrow taken as the first is not tried as the
        // second, so a step "left left" needs two arrows with the id "left"; with a single one it
        // makes no pair.
        if (!a && arrow.id == step.arrows[0])
            a = &arrow;
        else if (!b && arrow.id == step.arrows[1])
            b = &arrow;
    }
    return a && b;
}

void cl_MGDance::CountPairedSteps()
{
    // A step without two arrows makes no pair and is never judged: counting it would make the
    // dance impossible to win.
    m_pairedSteps = 0;
    for (const st_DanceStep& step : m_steps)
    {
        const st_DanceArrow* a = nullptr;
        const st_DanceArrow* b = nullptr;
        if (FindPair(step, a, b))
        {
            ++m_pairedSteps;
            continue;
        }
        Ogre::String ids;
        for (const Ogre::String& id : step.arrows)
            ids += (ids.empty() ? "" : " ") + id;
        LOG_W("The dance step in %s names no two arrows ('%s'); the dance goes without it.", step.where.c_str(),
              ids.c_str());
    }
}

void cl_MGDance::Reset()
{
    // The overlay elements must be destroyed through the parts that own them, before the data of
    // the dance goes.
    DestroyParts();
    m_arrows.clear();
    m_steps.clear();
    m_pairedSteps = 0;
}

// ---------------------------------------------------------------------------------------------
// Start and Stop

void cl_MGDance::Start(const Ogre::String& name)
{
    ParseMinigameScreenScripts();
    // Each run has its own number. If the owner stops and starts the dance inside an event,
    // m_running is true again, and only the changed number shows StillRunning that the old run is
    // over.
    ++m_runs;
    m_running = true;
    m_misses = 0;
    m_hits = 0;
    m_spawnTimer = 0.0f;
    m_elementCounter = 0;
    m_nextStep = 0;
    m_failed = false;
    m_pairArmed = false;
    m_heldKeys.clear();
    m_animationQueue.clear();
    // The first wait is the sequence's own. MakeDuePair then moves on to the timeToWait of the
    // step that comes next, so the first step's value is not used.
    m_currentWait = m_sequenceWait;
    m_verdictSent = false;
    m_withoutDancer = false;
    m_awaitingDancer = false;
    // A negative timer means the music is not waiting to start. It stays so during the Update
    // below, which would otherwise take the sequence's wait off the delay before the polka.
    m_musicTimer = -1.0f;
    // The group must exist before MakeBackgroundMaterial creates a material in it, and that
    // material before SetUpOverlay gives it to the panel.
    CreateGroup();
    ReadFailCount();
    m_allowedMisses = AllowedMisses(m_failCount);
    MakeBackgroundMaterial();
    SetUpOverlay();
    const unsigned run = m_runs;
    // The first step's pair comes at once.
    Update(m_currentWait);
    if (!StillRunning(run))
        return;
    m_musicTimer = 0.0f;
    FindDancer();
    if (m_dancer)
        Perform(m_startAnimation);
    // The dancer may report from inside Perform, and the verdict that follows can make the owner
    // stop or restart the dance. The queue must then not be filled for a run that is over.
    if (!StillRunning(run))
        return;
    m_animationQueue = m_animations;
}

void cl_MGDance::CreateGroup()
{
    if (!HasMaterials())
        return;
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // Creating a group under a name already taken throws in Ogre, so one that is still there is
    // used again.
    if (!groups.resourceGroupExists(kGroup))
        groups.createResourceGroup(kGroup, true);
    if (cl_Preferences* preferences = cl_Preferences::GetSingletonPtr())
        groups.addResourceLocation(preferences->GetDataPath() + "MGDance", "FileSystem", kGroup, false);
    // Initialising parses the scripts found at the group's locations, so the location has to be
    // added before.
    groups.initialiseResourceGroup(kGroup);
}

void cl_MGDance::ReadFailCount()
{
    // The count outlives a run in a script global, which Stop writes. While that is unset the
    // script returns nothing, the result list is empty and the count stays 0.
    m_failCount = 0;
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    cl_ArgList results;
    if (scripts &&
        scripts->ExecuteString(
            "if _globals.mg_dance_fail_count ~= nil then return _globals.mg_dance_fail_count end", &results) &&
        results.GetCount() > 0)
        m_failCount = results.Get(0)->GetInt();
}

void cl_MGDance::MakeBackgroundMaterial()
{
    m_failed = false;
    if (!HasMaterials())
        return;
    // Ogre refuses a second material of the same name in a group. Stop destroys the group with its
    // contents, which frees the name for the next run.
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(kBackgroundMaterial, kGroup);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setDepthCheckEnabled(false);
    Ogre::TextureUnitState* unit = AddMinigamePicture(pass, m_picture);
    // The picture's scrolling is tied to the speed of the pairs, so a faster dance also has a
    // faster background.
    unit->setScrollAnimation(0.0f, 1.5f * m_speed);
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    material->load();
}

void cl_MGDance::SetUpOverlay()
{
    m_overlay = nullptr;
    m_background = nullptr;
    m_panelWidth = 1.0f;
    m_panelHeight = 1.0f;
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!overlays)
        return;
    m_overlay = overlays->getByName(OVERLAY);
    // The cast gives null for an element that cannot hold children, and the dance then goes on
    // without a display.
    m_background = dynamic_cast<Ogre::OverlayContainer*>(FindElement(kBackground));
    if (!m_overlay || !m_background)
    {
        LOG_W("The dance in %s finds no overlay '%s' with '%s'; it shows nothing.", m_where.c_str(), OVERLAY,
              kBackground);
        // Both are cleared together, so later code may take a set m_background to mean that
        // m_overlay is set too.
        m_overlay = nullptr;
        m_background = nullptr;
        return;
    }
    m_overlay->show();
    m_background->show();
    if (HasMaterials())
        m_background->setMaterialName(kBackgroundMaterial, kGroup);
    char uv[64];
    std::snprintf(uv, sizeof(uv), "0 0 %f %f", m_u, m_v);
    m_background->setParameter("uv_coords", uv);
    char name[64];
    // The marks may still be showing from an earlier run over the same overlay.
    for (int i = 1; i <= kMarkers; ++i)
    {
        std::snprintf(name, sizeof(name), kMarkerFormat, i);
        if (Ogre::OverlayElement* marker = FindElement(name))
            marker->hide();
    }
    // The size must be read after the narrowing, because the pairs' sizes and places are worked
    // out from it.
    NarrowLayout(m_background);
    m_panelWidth = m_background->getWidth();
    m_panelHeight = m_background->getHeight();
}

void cl_MGDance::NarrowLayout(Ogre::OverlayContainer* background)
{
    // Once for each overlay, not again when the chapter is read again over the same elements.
    Ogre::UserObjectBindings& bindings = background->getUserObjectBindings();
    if (bindings.getUserAny(kNarrowed).has_value())
        return;
    bindings.setUserAny(kNarrowed, Ogre::Any(true));
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    const float aspect = overlays.getViewportHeight() > 0
                             ? float(overlays.getViewportWidth()) / float(overlays.getViewportHeight())
                             : kLayoutAspect;
    // On a 16:9 screen the factor is 1.3333 / 1.7778 = 0.75, which keeps the panel's shape as the
    // layout has it on 4:3.
    const float factor = kLayoutAspect / aspect;
    background->setWidth(background->getWidth() * factor);
    // The gap to the right edge of the screen shrinks by the factor: with 0.75 a left of 0.6
    // becomes 1 - 0.75 * 0.4 = 0.7.
    background->setLeft(1.0f - factor * (1.0f - background->getLeft()));
    std::vector<Ogre::String> children = {"Minigame/Tanzen/BG/oben", "Minigame/Tanzen/BG/overlay",
                                          "Minigame/Tanzen/BG/unten"};
    char name[64];
    for (int i = 1; i <= kMarkers; ++i)
    {
        std::snprintf(name, sizeof(name), kMarkerFormat, i);
        children.push_back(name);
    }
    for (const Ogre::String& child : children)
    {
        if (Ogre::OverlayElement* element = FindElement(child))
        {
            element->setWidth(element->getWidth() * factor);
            // A child's left is relative to the panel, so plain scaling is enough here.
            element->setLeft(element->getLeft() * factor);
        }
    }
}

void cl_MGDance::FindDancer()
{
    m_dancer = FindOrLoadSceneObject(m_dancerId);
    if (m_dancer)
        return;
    LOG_W("The dance in %s finds no scene object '%s' to dance; it goes on without a dancer.", m_where.c_str(),
          m_dancerId.c_str());
    m_withoutDancer = true;
}

void cl_MGDance::Perform(const Ogre::String& animation)
{
    // Set before the call, because OnDone ignores a report while this is false.
    m_awaitingDancer = true;
    // The dancer may report at once, from inside.
    m_dancer->PerformAnimation(animation, this);
}

void cl_MGDance::Stop()
{
    if (!m_running)
        return;
    // Cleared first, so that whatever calls back during the clean-up finds the dance stopped and
    // returns.
    m_running = false;
    // A dancer still in an animation for the dance lets it go: its late report reaches nothing.
    if (m_dancer && m_awaitingDancer)
    {
        m_awaitingDancer = false;
        m_dancer->AbortAnimation();
    }
    m_dancer = nullptr;
    // The elements go before the resource group that holds their materials.
    DestroyParts();
    m_animationQueue.clear();
    m_heldKeys.clear();
    if (m_overlay)
        m_overlay->hide();
    m_overlay = nullptr;
    m_background = nullptr;
    // Hands the count to the next run, whose ReadFailCount picks the allowed misses by it.
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->ExecuteString("_globals.mg_dance_fail_count = " + std::to_string(m_failCount));
    if (HasMaterials())
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        if (groups.resourceGroupExists(kGroup))
        {
            groups.unloadResourceGroup(kGroup, false);
            groups.destroyResourceGroup(kGroup);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The dancer and the verdict

void cl_MGDance::OnDone(int code)
{
    // Drops a report that comes after Stop or that no Perform is waiting for.
    if (!m_running || !m_awaitingDancer)
        return;
    m_awaitingDancer = false;
    if (!m_dancer)
        return;
    if (code != IActionInitiator::DONE_FINISHED)
    {
        // An animation that did not finish would leave the dance waiting for ever.
        m_withoutDancer = true;
        CheckVerdictWithoutDancer();
        return;
    }
    if (!m_animationQueue.empty())
    {
        // Copied and taken off the queue before Perform, which may come back into this method and
        // change the queue.
        const Ogre::String next = m_animationQueue.front();
        m_animationQueue.erase(m_animationQueue.begin());
        Perform(next);
        return;
    }
    // The last animation has ended, so the dance is over even if pairs are still on their way;
    // SendVerdict then finds them unjudged and sends "wrong".
    SendVerdict();
}

void cl_MGDance::OnLetGo()
{
    m_awaitingDancer = false;
    if (!m_running)
        return;
    // No verdict is sent from here; the next Update finds it through CheckVerdictWithoutDancer.
    m_withoutDancer = true;
}

bool cl_MGDance::CheckVerdictWithoutDancer()
{
    if (!m_withoutDancer || m_verdictSent)
        return false;
    // A failed dance makes no more pairs, so it need not reach its last step. Judged pairs that
    // are still fading out do not hold up the verdict.
    const bool allMade = m_failed || m_nextStep >= m_steps.size();
    if (!allMade || !m_active.empty())
        return false;
    SendVerdict();
    return true;
}

void cl_MGDance::SendVerdict()
{
    // Set before the event, since the owner may restart the dance inside it and Start must have
    // the last word on this flag.
    m_verdictSent = true;
    // With 10 paired steps and 3 allowed misses, 8 hits and 2 misses win. 8 hits and 1 miss do
    // not, because one pair is unjudged. After Fail the misses equal the allowed number, so the
    // second test fails.
    const bool won = m_hits + m_misses == m_pairedSteps && m_misses < m_allowedMisses;
    SendEvent(won ? "win" : "wrong");
}

// ---------------------------------------------------------------------------------------------
// Sound

cl_SoundMixer* cl_MGDance::Mixer() const
{
    return m_mixer ? m_mixer : cl_Sound::SharedMixer();
}

void cl_MGDance::PlayMusic(const Ogre::String& id, float fadeOut, bool loop)
{
    // Without a mixer the dance runs on in silence.
    if (cl_SoundMixer* mixer = Mixer())
        mixer->PlayMusic(id, fadeOut, true, loop);
}

void cl_MGDance::PlaySound(const Ogre::String& id)
{
    if (cl_SoundMixer* mixer = Mixer())
        mixer->PlaySound(id, nullptr, 2, 1.0f);
}
