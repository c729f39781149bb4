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
const char* const kGroup = "MGDance";
const char* const kBackgroundMaterial = "dance_main_material";
const char* const kBackground = "Minigame/Tanzen/BG";
const char* const kMarkerFormat = "Minigame/Tanzen/BG/unten/falsch%i";
const char* const kNarrowed = "_dance_narrowed";
const int kMarkers = 5;
/** The layout is made for a 4:3 screen. */
const float kLayoutAspect = 1.3333334f;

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

bool HasMaterials()
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    return root && root->getRenderSystem() && Ogre::MaterialManager::getSingletonPtr() &&
           Ogre::TextureManager::getSingletonPtr();
}

Ogre::OverlayElement* FindElement(const Ogre::String& name)
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    return overlays && overlays->hasOverlayElement(name) ? overlays->getOverlayElement(name) : nullptr;
}
} // namespace

cl_MGDance::cl_MGDance() = default;

cl_MGDance::~cl_MGDance()
{
    if (m_running)
        Stop();
    Reset();
}

int cl_MGDance::AllowedMisses(int failCount)
{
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
        m_animations.clear();
        for (pugi::xml_node child = XmlFirstElement(animations, "animation"); child;
             child = XmlNextElement(child, "animation"))
            m_animations.push_back(XmlText(child));
    }
    CountPairedSteps();
}

void cl_MGDance::ReadArrows(pugi::xml_node element)
{
    for (pugi::xml_node child = XmlFirstElement(element, "arrow"); child; child = XmlNextElement(child, "arrow"))
    {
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
    if (!sequence)
        return;
    ReadMinigameFloat(sequence, "timeToWait", m_sequenceWait);
    for (pugi::xml_node child = XmlFirstElement(sequence, "step"); child; child = XmlNextElement(child, "step"))
    {
        st_DanceStep step;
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
    a = nullptr;
    b = nullptr;
    if (step.arrows.size() < 2)
        return false;
    for (const st_DanceArrow& arrow : m_arrows)
    {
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
    for (const auto& part : m_active)
        DestroyPart(*part);
    m_active.clear();
    for (st_JudgedPart& judged : m_judged)
        DestroyPart(*judged.part);
    m_judged.clear();
    m_arrows.clear();
    m_steps.clear();
    m_pairedSteps = 0;
}

// ---------------------------------------------------------------------------------------------
// Start and Stop

void cl_MGDance::Start(const Ogre::String& name)
{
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
    m_currentWait = m_sequenceWait;
    m_verdictSent = false;
    m_withoutDancer = false;
    m_awaitingDancer = false;
    m_musicTimer = -1.0f;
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
    if (!StillRunning(run))
        return;
    m_animationQueue = m_animations;
}

void cl_MGDance::CreateGroup()
{
    if (!HasMaterials())
        return;
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceGroupExists(kGroup))
        groups.createResourceGroup(kGroup, true);
    if (cl_Preferences* preferences = cl_Preferences::GetSingletonPtr())
        groups.addResourceLocation(preferences->GetDataPath() + "MGDance", "FileSystem", kGroup, false);
    groups.initialiseResourceGroup(kGroup);
}

void cl_MGDance::ReadFailCount()
{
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
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(kBackgroundMaterial, kGroup);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setDepthCheckEnabled(false);
    Ogre::TextureUnitState* unit = AddMinigamePicture(pass, m_picture);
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
    m_background = dynamic_cast<Ogre::OverlayContainer*>(FindElement(kBackground));
    if (!m_overlay || !m_background)
    {
        LOG_W("The dance in %s finds no overlay '%s' with '%s'; it shows nothing.", m_where.c_str(), OVERLAY,
              kBackground);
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
    for (int i = 1; i <= kMarkers; ++i)
    {
        std::snprintf(name, sizeof(name), kMarkerFormat, i);
        if (Ogre::OverlayElement* marker = FindElement(name))
            marker->hide();
    }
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
    const float factor = kLayoutAspect / aspect;
    background->setWidth(background->getWidth() * factor);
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
    m_awaitingDancer = true;
    // The dancer may report at once, from inside.
    m_dancer->PerformAnimation(animation, this);
}

void cl_MGDance::Stop()
{
    if (!m_running)
        return;
    m_running = false;
    // A dancer still in an animation for the dance lets it go: its late report reaches nothing.
    if (m_dancer && m_awaitingDancer)
    {
        m_awaitingDancer = false;
        m_dancer->AbortAnimation();
    }
    m_dancer = nullptr;
    for (const auto& part : m_active)
        DestroyPart(*part);
    m_active.clear();
    for (st_JudgedPart& judged : m_judged)
        DestroyPart(*judged.part);
    m_judged.clear();
    m_animationQueue.clear();
    m_heldKeys.clear();
    if (m_overlay)
        m_overlay->hide();
    m_overlay = nullptr;
    m_background = nullptr;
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
// The frame

bool cl_MGDance::Update(float seconds)
{
    if (!m_running)
        return true;
    const unsigned run = m_runs;
    if (m_musicTimer >= 0.0f)
    {
        m_musicTimer += seconds;
        if (m_musicTimer >= MUSIC_DELAY)
        {
            PlayMusic(MUSIC, 2.0f, true);
            m_musicTimer = -1.0f;
        }
    }
    if (!MoveParts(seconds))
        return true;
    PlayJudgedParts(seconds);
    if (!MakeDuePair(seconds))
        return true;
    if (StillRunning(run))
        CheckVerdictWithoutDancer();
    return true;
}

bool cl_MGDance::MoveParts(float seconds)
{
    for (const auto& part : m_active)
    {
        part->y += m_speed * seconds;
        PlacePart(*part);
        if (part->fade > 0.0f)
        {
            SetFade(*part, 1.0f - part->fade);
            part->fade = std::max(0.0f, part->fade - m_fadeInRate * seconds);
        }
    }
    for (size_t i = 0; i < m_active.size(); ++i)
    {
        if (m_active[i]->y > m_bandTop + m_bandHeight)
            return Miss(i);
    }
    return true;
}

void cl_MGDance::PlacePart(st_DancePart& part)
{
    for (int i = 0; i < 2; ++i)
    {
        if (part.elements[i])
            part.elements[i]->setPosition(part.x + float(i) * m_panelWidth * part.arrows[0].width, part.y);
    }
}

void cl_MGDance::SetFade(st_DancePart& part, float alpha)
{
    // The texture's own alpha, not the vertex colour's ("current" at the first unit): the arrows'
    // pictures are transparent around the symbols.
    if (part.unit)
        part.unit->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_MANUAL, Ogre::LBS_TEXTURE, alpha);
}

void cl_MGDance::PlayJudgedParts(float seconds)
{
    for (size_t i = 0; i < m_judged.size();)
    {
        st_JudgedPart& judged = m_judged[i];
        judged.time += seconds;
        st_DancePart& part = *judged.part;
        if (judged.time >= 1.0f)
        {
            DestroyPart(part);
            m_judged.erase(m_judged.begin() + long(i));
            continue;
        }
        const st_DanceArrow& a = part.arrows[0];
        for (int e = 0; e < 2; ++e)
        {
            Ogre::OverlayElement* element = part.elements[e];
            const float width = m_panelWidth * (a.width - 0.05f * judged.time);
            const float height = m_panelHeight * (a.height - 0.05f * judged.time);
            const float lostWidth = (element ? element->getWidth() : m_panelWidth * a.width) - width;
            const float lostHeight = (element ? element->getHeight() : m_panelHeight * a.height) - height;
            part.x += lostWidth * 0.5f;
            part.y += lostHeight * 0.5f;
            if (element)
            {
                element->setDimensions(width, height);
                element->setPosition(part.x + float(e) * m_panelWidth * a.width, part.y);
            }
        }
        if (part.fade < 1.0f)
        {
            SetFade(part, 1.0f - part.fade);
            part.fade += m_fadeOutRate * seconds;
        }
        ++i;
    }
}

bool cl_MGDance::MakeDuePair(float seconds)
{
    if (m_failed)
        return true;
    m_spawnTimer += seconds;
    if (m_spawnTimer < m_currentWait)
        return true;
    m_spawnTimer -= m_currentWait;
    if (m_nextStep >= m_steps.size())
        return true;
    MakePair(m_steps[m_nextStep], int(m_nextStep));
    ++m_nextStep;
    if (m_nextStep < m_steps.size())
        m_currentWait = m_steps[m_nextStep].timeToWait;
    return true;
}

void cl_MGDance::MakePair(const st_DanceStep& step, int index)
{
    const st_DanceArrow* a = nullptr;
    const st_DanceArrow* b = nullptr;
    if (!FindPair(step, a, b))
        return;
    auto part = std::make_unique<st_DancePart>();
    part->arrows[0] = *a;
    part->arrows[1] = *b;
    part->x = 0.5f * m_panelWidth - m_panelWidth * a->width;
    part->y = 0.0f;
    part->fade = 1.0f;
    part->step = index;
    char name[32];
    std::snprintf(name, sizeof(name), "new_mat%i", m_elementCounter);
    if (HasMaterials())
    {
        Ogre::MaterialPtr source = Ogre::MaterialManager::getSingleton().getByName(a->image, Ogre::RGN_AUTODETECT);
        Ogre::MaterialPtr clone;
        if (source)
            clone = source->clone(name, true, kGroup);
        else
        {
            LOG_W("The dance's arrow '%s' names no material '%s'; its pair shows blank.", a->id.c_str(),
                  a->image.c_str());
            clone = Ogre::MaterialManager::getSingleton().create(name, kGroup);
        }
        Ogre::Pass* pass = clone->getTechnique(0)->getPass(0);
        pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        if (pass->getNumTextureUnitStates() == 0)
            pass->createTextureUnitState();
        clone->load();
        part->material = name;
        part->unit = pass->getTextureUnitState(0);
        SetFade(*part, 0.0f);
    }
    part->elements[0] = MakeElement(*a, part->material);
    ++m_elementCounter;
    part->elements[1] = MakeElement(*b, part->material);
    ++m_elementCounter;
    m_active.push_back(std::move(part));
}

Ogre::OverlayElement* cl_MGDance::MakeElement(const st_DanceArrow& arrow, const Ogre::String& material)
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!overlays || !m_background)
        return nullptr;
    char name[32];
    std::snprintf(name, sizeof(name), "_dance_part%i", m_elementCounter);
    auto* element = static_cast<Ogre::PanelOverlayElement*>(overlays->createOverlayElement("Panel", name));
    element->setMetricsMode(Ogre::GMM_RELATIVE);
    element->setDimensions(m_panelWidth * arrow.width, m_panelHeight * arrow.height);
    if (!material.empty())
        element->setMaterialName(material, kGroup);
    element->setUV(arrow.u0, arrow.v0, arrow.u1, arrow.v1);
    element->show();
    m_background->addChild(element);
    return element;
}

void cl_MGDance::DestroyPart(st_DancePart& part)
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    for (Ogre::OverlayElement*& element : part.elements)
    {
        if (element && overlays)
        {
            if (Ogre::OverlayContainer* parent = element->getParent())
                parent->removeChild(element->getName());
            overlays->destroyOverlayElement(element);
        }
        element = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Keys and judgements

void cl_MGDance::OnKeyPressed(int key)
{
    if (!m_running)
        return;
    if (key == KEY_ESCAPE)
        Fail();
    m_heldKeys.push_back(key);
    if (!m_pairArmed)
    {
        m_pairArmed = true;
        return;
    }
    m_pairArmed = false;
    if (m_active.empty())
        return;
    const st_DancePart& oldest = *m_active.front();
    if (!(oldest.y > m_bandTop))
    {
        Miss(0);
        return;
    }
    const int a = oldest.arrows[0].key;
    const int b = oldest.arrows[1].key;
    const bool right =
        std::all_of(m_heldKeys.begin(), m_heldKeys.end(), [&](int held) { return held == a || held == b; });
    if (right)
        Hit(0);
    else
        Miss(0);
}

void cl_MGDance::OnKeyReleased(int key)
{
    cl_Minigame::OnKeyReleased(key);
    const auto held = std::find(m_heldKeys.begin(), m_heldKeys.end(), key);
    if (held != m_heldKeys.end())
        m_heldKeys.erase(held);
    if (m_heldKeys.empty())
        m_pairArmed = false;
}

void cl_MGDance::Tint(st_DancePart& part, bool right)
{
    if (Ogre::TextureUnitState* unit = part.unit)
        unit->setColourOperationEx(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_MANUAL, Ogre::ColourValue::White,
                                   right ? Ogre::ColourValue::Green : Ogre::ColourValue::Red, 0.25f);
}

void cl_MGDance::Judge(std::unique_ptr<st_DancePart> part, int verdict)
{
    st_JudgedPart judged;
    judged.part = std::move(part);
    judged.verdict = verdict;
    m_judged.push_back(std::move(judged));
}

bool cl_MGDance::Hit(size_t index)
{
    if (m_failed)
        return true;
    std::unique_ptr<st_DancePart> part = std::move(m_active[index]);
    m_active.erase(m_active.begin() + long(index));
    Tint(*part, true);
    const st_DanceStep& step = m_steps[size_t(part->step)];
    const Ogre::String rightEvent = step.rightEvent;
    const unsigned run = m_runs;
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
    {
        cl_ArgList results;
        scripts->ExecuteString(step.script, &results);
    }
    if (!StillRunning(run))
    {
        DestroyPart(*part);
        return false;
    }
    Judge(std::move(part), 0);
    ++m_hits;
    PlaySound(OK_SOUND);
    return rightEvent.empty() || Send(rightEvent);
}

bool cl_MGDance::Miss(size_t index)
{
    std::unique_ptr<st_DancePart> part = std::move(m_active[index]);
    m_active.erase(m_active.begin() + long(index));
    Tint(*part, false);
    const st_DanceStep& step = m_steps[size_t(part->step)];
    const Ogre::String rightEvent = step.rightEvent;
    const Ogre::String wrongEvent = step.wrongEvent;
    Judge(std::move(part), 1);
    PlaySound(FAIL_SOUND);
    ++m_misses;
    if (m_misses < m_allowedMisses)
    {
        ShowMarker(m_misses);
        return rightEvent.empty() || Send(rightEvent);
    }
    if (m_failed)
        return true;
    Fail();
    return wrongEvent.empty() || Send(wrongEvent);
}

void cl_MGDance::Fail()
{
    if (m_failed)
        return;
    ++m_failCount;
    // The crash takes over from the polka for good, also when it comes before the polka's time.
    m_musicTimer = -1.0f;
    PlayMusic(CRASH_MUSIC, 0.0f, false);
    m_misses = m_allowedMisses;
    for (int i = 1; i <= m_misses; ++i)
        ShowMarker(i);
    for (auto& part : m_active)
        Judge(std::move(part), 1);
    m_active.clear();
    m_failed = true;
    m_animationQueue.assign(1, m_failAnimation);
}

void cl_MGDance::ShowMarker(int number)
{
    char name[64];
    std::snprintf(name, sizeof(name), kMarkerFormat, number);
    if (Ogre::OverlayElement* marker = m_overlay ? FindElement(name) : nullptr)
        marker->show();
}

bool cl_MGDance::Send(const Ogre::String& event)
{
    const unsigned run = m_runs;
    SendEvent(event);
    return StillRunning(run);
}

// ---------------------------------------------------------------------------------------------
// The dancer and the verdict

void cl_MGDance::OnDone(int code)
{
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
        const Ogre::String next = m_animationQueue.front();
        m_animationQueue.erase(m_animationQueue.begin());
        Perform(next);
        return;
    }
    SendVerdict();
}

void cl_MGDance::OnLetGo()
{
    m_awaitingDancer = false;
    if (!m_running)
        return;
    m_withoutDancer = true;
}

bool cl_MGDance::CheckVerdictWithoutDancer()
{
    if (!m_withoutDancer || m_verdictSent)
        return false;
    const bool allMade = m_failed || m_nextStep >= m_steps.size();
    if (!allMade || !m_active.empty())
        return false;
    SendVerdict();
    return true;
}

void cl_MGDance::SendVerdict()
{
    m_verdictSent = true;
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
    if (cl_SoundMixer* mixer = Mixer())
        mixer->PlayMusic(id, fadeOut, true, loop);
}

void cl_MGDance::PlaySound(const Ogre::String& id)
{
    if (cl_SoundMixer* mixer = Mixer())
        mixer->PlaySound(id, nullptr, 2, 1.0f);
}
