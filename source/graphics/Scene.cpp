/*
 * Ties a location's content to its scene asset and answers lookups by name against the tables
 * filled while it loads. OnLoaded finds the asset, starts listening to it, spawns the objects and
 * then hands a navigation mesh to the character manager; OnUnloaded withdraws all that while the
 * Ogre scene manager is still lent. The asset, not the scene, stores which navigation mesh is
 * active, so the mesh methods go through GetAsset. Most lookups return null for an unknown name,
 * and the spawn and interaction lookups try several helper names from the most specific to the
 * most general.
 */
#include "graphics/Scene.h"

#include "assets/GameState.h"
#include "assets/PoolManager.h"
#include "assets/SceneAsset.h"
#include "assets/ScenePool.h"
#include "common/Logger.h"
#include "common/SceneLookup.h"
#include "common/XmlHelpers.h"
#include "gamecomponents/GameComponents.h"
#include "graphics/Backdrop.h"
#include "graphics/Camera.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "graphics/ItemManager.h"
#include "graphics/navmesh/Navmesh.h"

#include <OgreEntity.h>
#include <OgreGpuProgramParams.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreWireBoundingBox.h>

#include <list>

namespace
{
const char* const SCENE_ROOT = "_game";

} // namespace

cl_Scene::cl_Scene() = default;

cl_Scene::~cl_Scene()
{
    // Otherwise the asset could go on notifying a scene that no longer exists.
    if (m_asset)
        m_asset->RemoveListener(this);
}

// The element must not come from m_element itself, because the reset destroys that tree before the
// copy is made. Without the reset the copy would be appended behind the old element, and
// GetElement would still return the old one. Only the exact text "true" marks an overlay.
void cl_Scene::SetElement(pugi::xml_node element)
{
    m_element.reset();
    if (element)
        m_element.append_copy(element);
    // Known before the first load: an overlay scene is never a switch target.
    m_overlay = Ogre::String(XmlAttribute(element, "isOverlay")) == "true";
}

void cl_Scene::Lend(Ogre::SceneManager* sceneManager, Ogre::Camera* camera)
{
    m_sceneManager = sceneManager;
    m_camera = camera;
}

// -------------------------------------------------------------------------------------------------
// Lifecycle

void cl_Scene::PreloadIncludes()
{
    const pugi::xml_node element = GetElement();
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    if (items)
    {
        // A missing "preload" element needs no check: pugixml returns an empty node, which has no
        // children to visit.
        for (pugi::xml_node patchItem : element.child("preload").children("patchitem"))
        {
            const Ogre::String id = XmlAttribute(patchItem, "id");
            if (!id.empty())
                items->LoadItem(id);
        }
    }
    if (cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr())
        characters->LoadSceneIncludes(element.child("characters"));
    if (items)
        items->LoadSceneIncludes(element.child("items"));
    // Set even when a manager was absent, so OnLoaded does not repeat the preload until
    // ClearPreloaded is called.
    m_preloaded = true;
}

cl_SceneAsset* cl_Scene::GetAsset()
{
    if (m_asset)
        return m_asset;
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    const Ogre::String id = XmlAttribute(GetElement(), "assetref");
    // The cast gives null for an asset of another type. A null result is not kept, so the next
    // call searches the pool again.
    if (pools && !id.empty())
        m_asset = dynamic_cast<cl_SceneAsset*>(pools->GetScenePool().Find(id));
    return m_asset;
}

void cl_Scene::OnLoaded()
{
    if (!m_preloaded)
        PreloadIncludes();
    // The old asset has to be released before the pointer is cleared; GetAsset then resolves
    // "assetref" afresh instead of returning the cached asset.
    if (m_asset)
        m_asset->RemoveListener(this);
    m_asset = nullptr;
    if (cl_SceneAsset* asset = GetAsset())
    {
        // Removing first keeps a scene that is already listening from being added twice.
        asset->RemoveListener(this);
        asset->AddListener(this);
    }
    SpawnSceneObjects();
    // A name stored in the asset wins. Without one, the first mesh in map order is chosen and
    // written to the asset: of "cellar" and "yard" that is "cellar".
    if (!GetActiveNavmeshName().empty())
        ApplyActiveNavmesh();
    else if (!m_navmeshes.empty())
        SetActiveNavmesh(m_navmeshes.begin()->first);
}

void cl_Scene::OnUnloaded()
{
    ClearNavmeshes();
    RemoveSceneObjects();
    if (m_asset)
        m_asset->RemoveListener(this);
    // The query is destroyed through the Ogre scene manager, so this must run before that manager
    // is taken back.
    if (m_sceneManager && m_rayQuery)
        m_sceneManager->destroyQuery(m_rayQuery);
    m_rayQuery = nullptr;
    // The table is keyed by entity address, and a later entity could get the same address and
    // match old triangles.
    m_pickMeshes.clear();
    if (m_pickBox)
    {
        if (m_pickBox->isAttached())
            m_pickBox->detachFromParent();
        delete m_pickBox;
        m_pickBox = nullptr;
    }
    if (m_sceneManager && m_nodeMarker)
        m_sceneManager->destroyEntity(m_nodeMarker);
    m_nodeMarker = nullptr;
}

// -------------------------------------------------------------------------------------------------
// Navigation meshes

std::vector<Ogre::String> cl_Scene::GetNavmeshNames() const
{
    std::vector<Ogre::String> names;
    for (const auto& entry : m_navmeshes)
        names.push_back(entry.first);
    return names;
}

Ogre::String cl_Scene::GetActiveNavmeshName()
{
    cl_SceneAsset* asset = GetAsset();
    return asset ? asset->GetNavmeshRef() : "";
}

cl_Navmesh* cl_Scene::GetActiveNavmesh()
{
    const auto found = m_navmeshes.find(GetActiveNavmeshName());
    return found == m_navmeshes.end() ? nullptr : found->second.navmesh.get();
}

cl_Navmesh* cl_Scene::GetNavmeshForRegions()
{
    if (!GetActiveNavmeshName().empty() || m_navmeshes.empty())
        return GetActiveNavmesh();
    return m_navmeshes.begin()->second.navmesh.get();
}

void cl_Scene::SetActiveNavmesh(const Ogre::String& name)
{
    // The name is stored first because ApplyActiveNavmesh reads it back from the asset. It is
    // stored even if no such mesh is loaded; the characters then keep the mesh they have.
    if (cl_SceneAsset* asset = GetAsset())
        asset->SetNavmeshRef(name);
    if (m_navmeshes.count(name))
        ApplyActiveNavmesh();
}

// -------------------------------------------------------------------------------------------------
// Backdrops

void cl_Scene::ActivateBackdrop(const Ogre::String& name)
{
    cl_Backdrop* backdrop = FindBackdrop(name);
    // Asking for the active backdrop again must not restart it or select its start shot anew. An
    // unknown name leaves the current one running.
    if (!backdrop || backdrop == m_currentBackdrop)
        return;
    if (m_currentBackdrop)
        m_currentBackdrop->Deactivate();
    // Switched before Activate, so that anything asking for the current backdrop from there on
    // gets the new one.
    m_currentBackdrop = backdrop;
    if (cl_GameState* state = cl_GameState::GetSingletonPtr(); state && state->GetDocument())
        state->SetCurrentBackdrop(name);
    backdrop->Activate();
    if (cl_Camera* camera = cl_Camera::GetSingletonPtr())
        camera->SelectStartShot(name);
}

Ogre::String cl_Scene::GetCurrentBackdropName() const
{
    for (const auto& entry : m_backdrops)
    {
        // The second test matters when no backdrop is active: a null table entry would otherwise
        // compare equal.
        if (entry.second.get() == m_currentBackdrop && m_currentBackdrop)
            return entry.first;
    }
    return "default";
}

cl_Backdrop* cl_Scene::FindBackdrop(const Ogre::String& name) const
{
    const auto found = m_backdrops.find(name);
    return found == m_backdrops.end() ? nullptr : found->second.get();
}

void cl_Scene::DestroyBackdrops()
{
    // m_currentBackdrop points into this table without owning anything, so it is cleared along
    // with it.
    m_backdrops.clear();
    m_currentBackdrop = nullptr;
}

// -------------------------------------------------------------------------------------------------
// Nodes and helpers

Ogre::SceneNode* cl_Scene::GetSceneRoot() const
{
    if (!m_sceneManager)
    {
        LOG_E("Cannot retrieve SceneRoot because this scene is not loaded.");
        return nullptr;
    }
    return FindSceneNode(m_sceneManager, SCENE_ROOT);
}

Ogre::SceneNode* cl_Scene::GetSceneNode(const Ogre::String& name) const
{
    if (!m_sceneManager)
    {
        LOG_E("Cannot retrieve scenenode '%s' because this scene is not loaded.", name.c_str());
        return nullptr;
    }
    if (name == "SceneRoot")
        return GetSceneRoot();
    return FindSceneNode(m_sceneManager, name);
}

cl_Patch* cl_Scene::FindPatch(const Ogre::String& name) const
{
    const auto found = m_patches.find(name);
    return found == m_patches.end() ? nullptr : found->second;
}

Ogre::SceneNode* cl_Scene::FindHelper(const Ogre::String& name) const
{
    const auto found = m_helpers.find(name);
    return found == m_helpers.end() ? nullptr : found->second;
}

Ogre::SceneNode* cl_Scene::GetSpawnPointNode(const Ogre::String& spawnHint, const Ogre::String& previousScene) const
{
    // The match is case-sensitive. "items_3" loses its first six characters and becomes "sp_3"; if
    // that helper is missing, the hint is dropped and the previous scene decides.
    if (Ogre::StringUtil::startsWith(spawnHint, "items_", false))
    {
        if (Ogre::SceneNode* node = FindHelper("sp_" + spawnHint.substr(6)))
            return node;
    }
    if (Ogre::SceneNode* node = FindHelper("sp_" + previousScene))
        return node;
    if (Ogre::SceneNode* node = FindHelper("sp_default"))
        return node;
    // The map is sorted, so if any name begins with "sp_", lower_bound lands on the first of them.
    // With only "op_a" and "tree" it lands on "tree", which the prefix test rejects.
    const auto first = m_helpers.lower_bound("sp_");
    if (first == m_helpers.end() || first->first.compare(0, 3, "sp_") != 0)
        return nullptr;
    LOG_W("No spawnpoint defined for entering the current scene from scene '%s'!", previousScene.c_str());
    return first->second;
}

Ogre::SceneNode* cl_Scene::GetSpawnTargetNode(const Ogre::String& spawnHint, const Ogre::String& previousScene) const
{
    const Ogre::SceneNode* spawn = GetSpawnPointNode(spawnHint, previousScene);
    // Built from the name of the node actually chosen, so a fallback to "sp_default" looks for
    // "sp_default_target".
    return spawn ? FindHelper(spawn->getName() + "_target") : nullptr;
}

Ogre::SceneNode* cl_Scene::GetInteractionNode(const Ogre::String& characterName) const
{
    cl_Character* character = nullptr;
    // For "avatar" the controlled character supplies the custom point and the visual state, but
    // the helper names below still contain the word "avatar".
    if (characterName.empty() || characterName == "avatar")
    {
        cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
        character = game ? game->GetCurrentCharacter() : nullptr;
    }
    else if (cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr())
        character = characters->FindCharacter(characterName);

    if (character)
    {
        const Ogre::String custom = character->GetCustomOP();
        // The character's own point comes first, then the one for its visual state, then the plain
        // one. For "guard" in state "sit" the last two are "op_guard_sit" and "op_guard".
        if (Ogre::SceneNode* node = custom.empty() ? nullptr : FindHelper(custom))
            return node;
        if (Ogre::SceneNode* node = FindHelper("op_" + characterName + "_" + character->GetVisualStateName()))
            return node;
    }
    return FindHelper("op_" + characterName);
}

Ogre::SceneNode* cl_Scene::GetInteractionTargetNode(const Ogre::String& characterName) const
{
    cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr();
    cl_Character* character = characters ? characters->FindCharacter(characterName) : nullptr;
    if (character)
    {
        const Ogre::String custom = character->GetCustomOP();
        if (Ogre::SceneNode* node = custom.empty() ? nullptr : FindHelper(custom + "_target"))
            return node;
        // The state follows "_target" here: "op_guard_target_sit", not "op_guard_sit_target".
        if (Ogre::SceneNode* node =
                FindHelper("op_" + characterName + "_target_" + character->GetVisualStateName()))
            return node;
    }
    return FindHelper("op_" + characterName + "_target");
}

void cl_Scene::VisualizeSceneNode(const Ogre::String& name)
{
    if (!m_sceneManager)
        return;
    // One marker is created on first use and moved from then on. If creation fails the pointer
    // stays null, so the next call tries again.
    if (!m_nodeMarker)
    {
        try
        {
            m_nodeMarker = m_sceneManager->createEntity("sceneNodeVis", "axes.mesh");
            m_nodeMarker->setRenderQueueGroup(100);
        }
        catch (const Ogre::Exception& exception)
        {
            LOG_W("%s", exception.getFullDescription().c_str());
            return;
        }
    }
    // Ogre refuses to attach an object that already has a parent. With an unknown name the marker
    // stays detached and is not drawn.
    if (m_nodeMarker->getParentSceneNode())
        m_nodeMarker->getParentSceneNode()->detachObject(m_nodeMarker);
    if (Ogre::SceneNode* node = GetSceneNode(name))
        node->attachObject(m_nodeMarker);
}

void cl_Scene::ToggleDebugView()
{
    m_debug = !m_debug;
    for (Ogre::Entity* entity : m_clickEntities)
        entity->setVisible(m_debug);
}

void cl_Scene::SetShadowsEnabled(int mode)
{
    if ((mode != 0 && mode != 1) || !m_sceneManager)
        return;
    // A load that set no shadows up (quality 0, no shadow lights, a mixed technique) stays
    // without: the technique with Ogre's default textures would bring them back.
    const bool on = mode == 1 && m_shadowsReady;
    m_sceneManager->setShadowTechnique(on ? Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED : Ogre::SHADOWTYPE_NONE);
    for (Ogre::Entity* receiver : m_shadowReceivers)
    {
        // Visibility follows the mode, the program flag follows what is really on. Mode 1 without
        // m_shadowsReady shows the receivers but tells them to ignore the map.
        receiver->setVisible(mode == 1);
        TellReceiverShadows(receiver, on);
    }
}

void cl_Scene::TellReceiverShadows(Ogre::Entity* receiver, bool on)
{
    // Without texture shadows the shadow unit holds no map (or the last one drawn): the
    // receiver programs are told to ignore it.
    for (size_t index = 0; index < receiver->getNumSubEntities(); ++index)
    {
        // Ogre shares materials, so the change also reaches other entities that use the same one.
        const Ogre::MaterialPtr& material = receiver->getSubEntity(index)->getMaterial();
        if (!material)
            continue;
        material->load();
        for (Ogre::Technique* technique : material->getTechniques())
        {
            for (Ogre::Pass* pass : technique->getPasses())
            {
                if (!pass->hasFragmentProgram())
                    continue;
                const Ogre::GpuProgramParametersSharedPtr& parameters = pass->getFragmentProgramParameters();
                // Setting a constant the program does not declare can throw, so programs without
                // "shadowsOn" are passed over.
                if (parameters->_findNamedConstantDefinition("shadowsOn"))
                    parameters->setNamedConstant("shadowsOn", on ? 1.0f : 0.0f);
            }
        }
    }
}

void cl_Scene::ClearNavmeshes()
{
    // The character manager was given a raw pointer to a mesh owned by this table, so both are
    // cleared in the same call.
    m_navmeshes.clear();
    if (cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr())
        characters->SetNavMesh(nullptr);
}

void cl_Scene::ApplyActiveNavmesh()
{
    cl_Navmesh* navmesh = GetActiveNavmesh();
    if (!navmesh)
        return;
    // A rim of 0.3 is switched on with width 0.3. At 0 it is switched off and the mesh's own width
    // is passed back to it.
    if (m_navmeshRim > 0.0f)
        navmesh->SetRim(true, m_navmeshRim);
    else
        navmesh->SetRim(false, navmesh->GetRimWidth());
    if (cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr())
        characters->SetNavMesh(navmesh);
}

void cl_Scene::AddNavmesh(const st_Placement& placement, const Ogre::String& name)
{
    // A name added twice reuses its entry: the earlier mesh is destroyed, and pointers obtained
    // from GetActiveNavmesh for it become invalid. m_surface is read during this call, so it has
    // to be set beforehand.
    st_NavmeshEntry& entry = m_navmeshes[name];
    entry.name = name;
    entry.placement = placement;
    entry.navmesh = std::make_unique<cl_Navmesh>();
    entry.navmesh->LoadFromMesh(name, placement.position, placement.orientation, placement.scale, m_surface);
}
