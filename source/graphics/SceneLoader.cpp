/*
 * Builds a scene from its XML element and takes it down again. LoadScene resets the per-load
 * fields, works through the element's sections in a fixed order, partly with its own methods and
 * partly through the game's singleton managers, and ends with the init script. UnloadScene begins
 * with the exit script, undoes those steps and gives up the Ogre scene manager and camera that
 * were lent to the scene. ReloadScene joins the two and carries the active backdrop and the lent
 * pointers across. The reload flag decides whether characters and items outlive the change. A game
 * manager that does not exist is skipped together with its section.
 */
#include "graphics/SceneLoader.h"

#include "assets/GameState.h"
#include "assets/SceneAsset.h"
#include "common/ControllerManager.h"
#include "common/GameTime.h"
#include "common/Logger.h"
#include "common/SceneLookup.h"
#include "common/XmlHelpers.h"
#include "common/ScriptSystem.h"
#include "common/ValueSourceManager.h"
#include "gamecomponents/GameComponents.h"
#include "graphics/Backdrop.h"
#include "graphics/Camera.h"
#include "graphics/Patch.h"
#include "graphics/CharacterManager.h"
#include "graphics/EffectManager.h"
#include "graphics/ItemManager.h"
#include "graphics/Scene.h"
#include "graphics/ShotGeneratorFactory.h"
#include "graphics/TriggerManager.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>


#include <cmath>
#include <cstdio>
#include <list>
#include <sstream>

namespace
{
const char* const SCENE_ROOT = "_game";
const char* const DEBUG_GROUP = "debug";

uint32_t Milliseconds()
{
    cl_GameTime* clock = cl_GameTime::GetSingletonPtr();
    return clock ? clock->GetTimerMilliseconds() : 0;
}

void RunScript(pugi::xml_node element)
{
    const Ogre::String code = XmlText(element);
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    if (scripts && !code.empty())
        scripts->ExecuteString(code);
}

/**
 * "%lf": the value only when exactly one number is read. The camera refuses a
 * near distance of 0 or less and any distance that is not finite (a far one
 * of 0 means no far plane): such a value is warned of and the default kept.
 */
void ReadClipDistance(pugi::xml_node element, const char* name, bool nearPlane, float& value)
{
    const char* text = XmlAttribute(element, name);
    double number = 0.0;
    // sscanf gives 0 for text that is no number and EOF for empty text, so a missing attribute
    // ends here without a warning. Trailing text is not noticed: "12abc" reads as 12.
    if (std::sscanf(text, "%lf", &number) != 1)
        return;
    const float distance = static_cast<float>(number);
    // The test follows the narrowing to float on purpose of range: a near distance of 1e-50 is
    // positive as a double but 0 as a float, and is refused. A 0 is refused for the near plane and
    // accepted for the far one.
    if (!std::isfinite(distance) || (nearPlane ? distance <= 0.0f : distance < 0.0f))
    {
        LOG_W("The %s: \"%s\" is '%s', which is no %s distance; %g is kept.", XmlWhere(element).c_str(), name, text,
              nearPlane ? "positive" : "finite, non-negative", static_cast<double>(value));
        return;
    }
    value = distance;
}

/** A float of a present, non-empty attribute, else the default. */
float OptionalFloat(pugi::xml_node element, const char* name, float fallback)
{
    // Tests for presence instead of for a zero result, so a written "0" counts as 0 and does not
    // fall back to the default.
    return *XmlAttribute(element, name) ? XmlAttributeFloat(element, name) : fallback;
}

Ogre::SceneNode* SceneRoot(Ogre::SceneManager* sceneManager)
{
    // The root is shared by the backdrops and the exported scene, so whichever comes first makes
    // it. Ogre throws when a second node of the same name is created, hence the lookup before the
    // creation.
    if (Ogre::SceneNode* root = FindSceneNode(sceneManager, SCENE_ROOT))
        return root;
    return sceneManager->getRootSceneNode()->createChildSceneNode(SCENE_ROOT);
}
} // namespace

// -------------------------------------------------------------------------------------------------
// Load

void cl_SceneLoader::LoadScene(cl_Scene* scene, bool reload, int qualityLevel, const Ogre::String& backdrop)
{
    // A scene that has not been lent a scene manager is left as it is. UnloadScene takes the loan
    // back, so a new Lend has to come before each further load.
    if (!scene || !scene->GetOgreSceneManager())
        return;
    const uint32_t start = Milliseconds();
    m_scene = scene;
    m_qualityLevel = qualityLevel;
    m_oldShadows = m_newShadows = false;
    m_lightMaskBit = 1;
    m_shadowTextureSize = m_shadowTextureCount = 0;

    Ogre::SceneManager* sceneManager = scene->GetOgreSceneManager();
    const pugi::xml_node element = scene->GetElement();
    createClickMaterials();
    loadSceneAttributes(element);
    loadClickObjects(element.child("clickobjects"));
    loadEnvironment(element.child("environment"));
    // The constraints have to be in place before the sections below are built, because
    // IsWithinConstraint answers from them and the effect manager is handed this loader.
    loadQuality(element.child("quality"));
    if (cl_ValueSourceManager* values = cl_ValueSourceManager::GetSingletonPtr())
        values->LoadFromXml(element.child("valuesources"));
    if (cl_TriggerManager* triggers = cl_TriggerManager::GetSingletonPtr())
        triggers->LoadFromXml(element.child("triggers"));
    loadBackdrops(element);
    loadOsmData(element.child("osmdata"), SceneRoot(sceneManager));
    loadShots(element.child("shots"));
    if (cl_ControllerManager* controllers = cl_ControllerManager::GetSingletonPtr())
        controllers->LoadControllers(sceneManager, element.child("controller"));
    if (cl_EffectManager* effects = cl_EffectManager::GetSingletonPtr())
        effects->LoadEffects(sceneManager, *this, element.child("effects"));
    if (pugi::xml_node sound = element.child("sound"))
        loadSound(sound);
    scene->ActivateBackdrop(backdrop);
    if (cl_Camera* camera = cl_Camera::GetSingletonPtr())
        camera->SetupForScene(scene->GetCamera());

    // On a reload the characters were never deactivated, so spawning them again is left out. On a
    // first load the character is spawned before it is made the current one.
    if (!reload)
    {
        cl_GameState* state = cl_GameState::GetSingletonPtr();
        const Ogre::String character = state && state->GetDocument() ? state->GetCurrentCharacter() : "";
        cl_SceneAsset* asset = scene->GetAsset();
        const Ogre::String location = asset ? asset->GetLocationOf(character) : "";
        if (cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr())
            characters->SpawnCharacter(character, location);
        if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
            game->SetCurrentCharacter(character);
    }
    InitShadows();
    scene->OnLoaded();
    // The unsigned difference stays right when the counter wraps: a start of 4294967290 and an end
    // of 10 give 16 ms. Without a clock both readings are 0 and the log shows 0 ms.
    LOG_I("Loading Scene took %i ms", static_cast<int>(Milliseconds() - start));
    // Comes last so that the script finds the backdrops, shots, characters and effects of its
    // scene already made.
    RunScript(element.child("initscript"));
}

void cl_SceneLoader::createClickMaterials()
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // The group doubles as the mark that the materials exist. They are shared by later scenes and
    // not removed on unload, and creating them a second time under the same names would make Ogre
    // throw.
    if (groups.resourceGroupExists(DEBUG_GROUP))
        return;
    groups.createResourceGroup(DEBUG_GROUP, false);
    const std::pair<const char*, Ogre::ColourValue> materials[] = {
        {"clickObjectMat", Ogre::ColourValue(1.0f, 0.0f, 0.0f)},
        {"clickMeshMat", Ogre::ColourValue(0.5f, 0.0f, 0.0f)},
    };
    for (const auto& entry : materials)
    {
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(entry.first, DEBUG_GROUP);
        // A newly created Ogre material already has one technique with one pass, so index 0 can be
        // used without creating either.
        material->getTechnique(0)->getPass(0)->setAmbient(entry.second);
    }
}

void cl_SceneLoader::loadSceneAttributes(pugi::xml_node scene)
{
    m_scene->m_overlay = Ogre::String(XmlAttribute(scene, "isOverlay")) == "true";
    // Cleared first because the same scene object is loaded repeatedly: a border exit that a new
    // element no longer has must not survive from the previous load.
    m_scene->m_edgeExit = false;
    m_scene->m_edgeExitTarget.clear();
    const pugi::xml_node exit = scene.child("exit");
    if (Ogre::String(XmlAttribute(exit, "type")) == "border")
    {
        m_scene->m_edgeExit = true;
        m_scene->m_edgeExitTarget = XmlAttribute(exit, "target");
    }
}

void cl_SceneLoader::loadClickObjects(pugi::xml_node clickObjects)
{
    for (pugi::xml_node entry : clickObjects.children("clickobject"))
    {
        // Asset and position are joined without a separator, and a lookup has to build its key the
        // same way. When two entries give the same key, the later name replaces the earlier one.
        const Ogre::String key = Ogre::String(XmlAttribute(entry, "asset")) + XmlAttribute(entry, "position");
        m_scene->m_clickObjects[key] = XmlAttribute(entry, "name");
    }
}

void cl_SceneLoader::loadEnvironment(pugi::xml_node environment)
{
    // These defaults hold for a scene without an environment section, and the open kind also holds
    // for a type other than "narrow" or "tight".
    m_scene->m_environmentKind = cl_Scene::ENVIRONMENT_OPEN;
    m_scene->m_navmeshRim = 0.0f;
    m_scene->m_running = 1.0f;
    m_scene->m_surface = 0;
    if (!environment)
        return;
    const Ogre::String type = XmlAttribute(environment, "type");
    if (type == "narrow")
        m_scene->m_environmentKind = cl_Scene::ENVIRONMENT_NARROW;
    else if (type == "tight")
        m_scene->m_environmentKind = cl_Scene::ENVIRONMENT_TIGHT;
    m_scene->m_navmeshRim = XmlAttributeFloat(environment, "navmeshrim");
    // The cast cuts a fraction off toward zero, so 2.7 becomes surface 2.
    m_scene->m_surface = static_cast<int>(XmlAttributeDouble(environment, "surface"));
    const Ogre::String running = XmlAttribute(environment, "running");
    // Running is a factor, not a flag: a missing attribute or "true" gives 1, and other text, such
    // as "false" or "1", gives 0.
    m_scene->m_running = !running.empty() && running != "true" ? 0.0f : 1.0f;
}

void cl_SceneLoader::loadQuality(pugi::xml_node quality)
{
    // Rules belong to one scene. Left in place, those of the previous scene would go on
    // restricting names in this one.
    m_constraints.clear();
    for (pugi::xml_node constraint : quality.children("constraint"))
    {
        const Ogre::String name = XmlAttribute(constraint, "name");
        if (!name.empty())
            m_constraints[name] = {XmlAttributeInt(constraint, "min"), XmlAttributeInt(constraint, "max")};
    }
}

bool cl_SceneLoader::IsWithinConstraint(const Ogre::String& name) const
{
    const auto found = m_constraints.find(name);
    // Both bounds are inclusive. With min 1 and max 2, level 0 is refused while levels 1 and 2
    // pass; a rule whose min exceeds its max refuses each level.
    return found == m_constraints.end() ||
           (found->second.min <= m_qualityLevel && m_qualityLevel <= found->second.max);
}

void cl_SceneLoader::loadBackdrops(pugi::xml_node scene)
{
    for (pugi::xml_node backdrop : scene.children("backdrop"))
        createBackdrop(backdrop, XmlAttribute(backdrop, "name"));
}

void cl_SceneLoader::createBackdrop(pugi::xml_node element, const Ogre::String& name)
{
    auto backdrop = std::make_unique<cl_Backdrop>(XmlAttributeInt(element, "width"),
                                                  XmlAttributeInt(element, "height"), name);
    const bool horizontal = Ogre::String(XmlAttribute(element, "fov", "vertical")) == "horizontal";
    backdrop->Setup(SceneRoot(m_scene->GetOgreSceneManager()), m_scene->GetOgreSceneManager(),
                    XmlAttribute(element, "cam"), horizontal);
    // ReadClipDistance writes to these only when it accepts a value, so they double as the
    // defaults.
    float nearClip = 5.0f;
    float farClip = 100000.0f;
    ReadClipDistance(element, "nearClipDistance", true, nearClip);
    ReadClipDistance(element, "farClipDistance", false, farClip);
    backdrop->SetClipDistances(nearClip, farClip);

    cl_GameTime* clock = cl_GameTime::GetSingletonPtr();
    for (pugi::xml_node child : element.children())
    {
        // pugixml can also list text and comment nodes among the children; they are passed over
        // here so that they do not cause the warning about unknown children.
        if (child.type() != pugi::node_element)
            continue;
        const Ogre::String tag = child.name();
        if (tag == "script")
        {
            const Ogre::String event = XmlAttribute(child, "event");
            const Ogre::String code = XmlText(child);
            if (!event.empty() && !code.empty())
                backdrop->SetScript(event, code);
        }
        else if (tag == "patch" || tag == "animatedpatch" || tag == "foregroundpatch" || tag == "scenepatch" ||
                 tag == "lightpatch")
        {
            // The scene's table gets a plain pointer for lookup by id. A patch without an id still
            // belongs to the backdrop but cannot be found through that table.
            cl_Patch* patch = backdrop->CreatePatch(child);
            const Ogre::String id = XmlAttribute(child, "id");
            if (patch && !id.empty())
                m_scene->m_patches[id] = patch;
        }
        else
            LOG_W("Backdrop contains unknown childs!");
        // Ticks once per child element, whatever its tag, so the clock is served during a long
        // backdrop and not just after it.
        if (clock)
            clock->TickWhileLoading();
    }
    // Until here the local pointer owns the backdrop, so an exception on the way frees it; from
    // here on the scene owns it.
    m_scene->m_backdrops[name] = std::move(backdrop);
}

void cl_SceneLoader::loadShots(pugi::xml_node shots)
{
    cl_Camera* camera = cl_Camera::GetSingletonPtr();
    if (!camera)
        return;
    for (pugi::xml_node shot : shots.children("shot"))
    {
        const Ogre::Vector3 target(XmlAttributeFloat(shot, "x"), XmlAttributeFloat(shot, "y"),
                                   XmlAttributeFloat(shot, "z"));
        camera->AddShot(XmlAttribute(shot, "name"), target, OptionalFloat(shot, "zoom", 1.0f),
                        OptionalFloat(shot, "rotation", 0.0f),
                        XmlAttribute(shot, "backdrop", "default"));
    }
    for (pugi::xml_node activator : shots.children("shotactivator"))
    {
        // The factory may return nothing, in which case the activator is skipped. Otherwise the
        // camera takes over ownership of the generator.
        std::unique_ptr<cl_ShotGenerator> generator = CreateShotGenerator(activator, m_scene);
        if (generator)
            camera->AddShotGenerator(XmlAttribute(activator, "name"), std::move(generator));
    }
}

void cl_SceneLoader::loadSound(pugi::xml_node soundElement)
{
    cl_SoundMixer* mixer = cl_Sound::SharedMixer();
    if (!mixer)
        return;
    // Picks the first music element that has a name attribute; nameless ones before it are skipped
    // and later ones are ignored. A scene without a sound section never gets here, so the mixer is
    // not touched for it.
    const pugi::xml_node music = soundElement.find_child([](pugi::xml_node child) {
        return Ogre::String(child.name()) == "music" && child.attribute("name");
    });
    if (music)
        mixer->PlayMusic(XmlAttribute(music, "name"), 1.0f, true,
                         Ogre::String(XmlAttribute(music, "loop")) == "true");
    else
        mixer->PlayMusic("", 1.0f, true, false);
}

// -------------------------------------------------------------------------------------------------
// Unload

void cl_SceneLoader::UnloadScene(cl_Scene* scene, bool reload)
{
    if (!scene || !scene->GetOgreSceneManager())
        return;
    m_scene = scene;
    Ogre::SceneManager* sceneManager = scene->GetOgreSceneManager();
    const pugi::xml_node element = scene->GetElement();
    // Runs before anything is taken down, so the exit script still sees the complete scene.
    RunScript(element.child("exitscript"));
    sceneManager->setShadowTechnique(Ogre::SHADOWTYPE_NONE);
    scene->OnUnloaded();
    if (!reload)
    {
        if (cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr())
            characters->DeactivateAllCharacters();
        if (cl_ItemManager* items = cl_ItemManager::GetSingletonPtr())
            items->RemoveAllItemsFromScene();
    }
    else if (cl_ItemManager* items = cl_ItemManager::GetSingletonPtr())
    {
        // The items stay, but the patches they animate go with the backdrops.
        items->StopPatchAnimations();
    }
    if (cl_Camera* camera = cl_Camera::GetSingletonPtr())
    {
        // The view is noted before Reset so that it can be taken up after the reload: the
        // generator's id while one is steering the camera, else the id of the fixed shot.
        if (reload)
            camera->SetPendingShotId(camera->IsDynamic() && !camera->GetCurrentGeneratorId().empty()
                                         ? camera->GetCurrentGeneratorId()
                                         : camera->GetCurrentShotId());
        camera->Reset();
    }
    scene->m_clickObjects.clear();
    scene->DestroyBackdrops();
    // These are plain pointers to patches that were destroyed with their backdrops one step
    // earlier, so the table must not outlive this point.
    scene->m_patches.clear();
    // These arguments are Ogre's own defaults for setFog, so the next scene starts without fog
    // unless it sets its own.
    sceneManager->setFog(Ogre::FOG_NONE, Ogre::ColourValue::White, 0.001f, 0.0f, 1.0f);
    for (Ogre::Light* light : scene->m_lights)
        sceneManager->destroyLight(light);
    scene->m_lights.clear();
    // From here the removals are driven by the element that was loaded, so the scene must still
    // hold that same element.
    if (cl_ValueSourceManager* values = cl_ValueSourceManager::GetSingletonPtr())
        values->RemoveByXml(element.child("valuesources"));
    if (cl_ControllerManager* controllers = cl_ControllerManager::GetSingletonPtr())
        controllers->RemoveControllers(element.child("controller"));
    if (cl_TriggerManager* triggers = cl_TriggerManager::GetSingletonPtr())
        triggers->RemoveByXml(element.child("triggers"));
    if (cl_EffectManager* effects = cl_EffectManager::GetSingletonPtr())
        effects->UnloadEffects(element.child("effects"));
    destroySceneContent();

    scene->m_navmeshRim = 0.0f;
    scene->Lend(nullptr, nullptr);
    // The element's own flag, not false: an unloaded overlay scene must still be refused as a target.
    scene->m_overlay = Ogre::String(XmlAttribute(element, "isOverlay")) == "true";
    scene->m_edgeExit = false;
    scene->m_environmentKind = cl_Scene::ENVIRONMENT_OPEN;
}

void cl_SceneLoader::ReloadScene(pugi::xml_node element, cl_Scene* scene, int qualityLevel)
{
    if (!scene)
        return;
    // Both pointers are saved because UnloadScene ends the loan; without them the load below would
    // return at once.
    Ogre::SceneManager* sceneManager = scene->GetOgreSceneManager();
    Ogre::Camera* camera = scene->GetCamera();
    // Taken before the unload, which destroys the backdrops: the active one stays active.
    const Ogre::String backdrop = scene->GetCurrentBackdropName();
    UnloadScene(scene, true);
    // Replaced only after the unload, which needs the old element to find what it has to remove.
    // An empty node keeps the present element. The comparison is by node identity, not by content.
    if (element && element != scene->GetElement())
        scene->SetElement(element);
    scene->Lend(sceneManager, camera);
    LoadScene(scene, true, qualityLevel, backdrop);
}
