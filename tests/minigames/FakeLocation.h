#pragma once
/**
 * A location for the minigames played in a scene, without a scene: real
 * Ogre nodes in the test's scene manager, real patches without a backdrop
 * (the test ticks them), and tables for the globals, the entities'
 * materials and visibility, the click entities, the assets' states and the
 * pick under the pointer, and the backdrop and pointer motion the test
 * gives. Sounds and pointer flags are written into the
 * test's list of calls as "sound <id>" and "pointer <flag> <on>".
 */
#include "graphics/AnimatedPatch.h"
#include "graphics/Patch.h"
#include "minigames/IMinigameLocation.h"
#include "sound/IMixerCallback.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class cl_FakeLocation : public IMinigameLocation
{
public:
    struct st_Global
    {
        int asInt = 0;
        bool asBool = false;
    };
    struct st_ClickEntity
    {
        Ogre::String node; // "" while unattached
    };

    cl_FakeLocation(Ogre::SceneManager* ogre, std::vector<std::string>& calls) : m_ogre(ogre), m_calls(calls) {}
    ~cl_FakeLocation()
    {
        m_patches.clear();
        for (const auto& node : m_nodes)
            m_ogre->destroySceneNode(node.second);
        for (const Ogre::String& material : m_materials)
            Ogre::MaterialManager::getSingleton().remove(material, Ogre::RGN_DEFAULT);
    }

    // What the test puts into the scene.
    Ogre::SceneNode* AddNode(const Ogre::String& name)
    {
        Ogre::SceneNode* node = m_ogre->getRootSceneNode()->createChildSceneNode(name);
        m_nodes[name] = node;
        return node;
    }
    /** An entity on a node of its own ("positions_" + name) with two sub-entities. */
    Ogre::SceneNode* AddEntity(const Ogre::String& name)
    {
        m_entities[name] = AddNode("positions_" + name);
        m_visible[name] = true;
        return m_entities[name];
    }
    /** The entity's sub-entity 0 gets a material with one texture unit to scroll. */
    Ogre::TextureUnitState* AddTextureUnit(const Ogre::String& entity)
    {
        const Ogre::String name = "fake_" + entity;
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(name, Ogre::RGN_DEFAULT);
        m_materials.push_back(name);
        m_units[entity] = material->getTechnique(0)->getPass(0)->createTextureUnitState("fake.png");
        return m_units[entity];
    }
    /** A button sheet: 16 frames, one second each at speed 1, not playing. */
    cl_AnimatedPatch* AddAnimatedPatch(const Ogre::String& name, int frames = 16)
    {
        auto patch = std::make_unique<cl_AnimatedPatch>(nullptr, 68.0f, 68.0f);
        patch->SetName(name);
        patch->SetFrameLayout(4, frames);
        patch->SetDuration(float(frames));
        patch->SetPlaying(false);
        cl_AnimatedPatch* made = patch.get();
        m_patches[name] = std::move(patch);
        return made;
    }
    cl_Patch* AddPatch(const Ogre::String& name)
    {
        auto patch = std::make_unique<cl_Patch>(nullptr, 64.0f, 64.0f);
        patch->SetName(name);
        cl_Patch* made = patch.get();
        m_patches[name] = std::move(patch);
        return made;
    }
    void AddClickEntity(const Ogre::String& name) { m_clickEntities[name] = {}; }
    void RemovePatch(const Ogre::String& name) { m_patches.erase(name); }
    /** The patches' own tick, as their backdrop gives it. */
    void TickPatches(float seconds)
    {
        for (auto& patch : m_patches)
            patch.second->Update(seconds);
    }
    cl_AnimatedPatch* Animated(const Ogre::String& name) { return FindAnimatedPatch(name); }
    bool IsPatchShown(const Ogre::String& name)
    {
        cl_Patch* patch = FindPatch(name);
        return patch && patch->IsVisible();
    }

    // IMinigameLocation
    Ogre::String GetSceneName() override { return "workshop"; }
    Ogre::String Pick(float x, float y, uint32_t queryMask) override
    {
        lastMask = queryMask;
        return picked;
    }
    Ogre::SceneManager* GetOgreSceneManager() override { return m_ogre; }
    Ogre::Camera* GetCamera() override { return camera; }
    Ogre::Entity* FindSceneEntity(const Ogre::String& name) override
    {
        const auto found = sceneEntities.find(name);
        return found == sceneEntities.end() ? nullptr : found->second;
    }
    Ogre::SceneNode* FindNode(const Ogre::String& name) override
    {
        const auto found = m_nodes.find(name);
        return found == m_nodes.end() ? nullptr : found->second;
    }
    Ogre::SceneNode* FindEntityNode(const Ogre::String& entity) override
    {
        const auto found = m_entities.find(entity);
        return found == m_entities.end() ? nullptr : found->second;
    }
    bool SetEntityMaterial(const Ogre::String& entity, int subEntity, const Ogre::String& material) override
    {
        if (!m_entities.count(entity) || subEntity < 0 || subEntity > 1)
            return false;
        materials[entity + "/" + std::to_string(subEntity)] = material;
        return true;
    }
    bool SetEntityVisible(const Ogre::String& entity, bool visible) override
    {
        if (!m_entities.count(entity))
            return false;
        m_visible[entity] = visible;
        return true;
    }
    bool IsVisible(const Ogre::String& entity) { return m_visible[entity]; }
    Ogre::TextureUnitState* FindEntityTextureUnit(const Ogre::String& entity, int subEntity) override
    {
        const auto found = m_units.find(entity);
        return found == m_units.end() || subEntity != 0 ? nullptr : found->second;
    }
    cl_Patch* FindPatch(const Ogre::String& name) override
    {
        const auto found = m_patches.find(name);
        return found == m_patches.end() ? nullptr : found->second.get();
    }
    cl_AnimatedPatch* FindAnimatedPatch(const Ogre::String& name) override
    {
        return dynamic_cast<cl_AnimatedPatch*>(FindPatch(name));
    }
    bool FindClickEntity(const Ogre::String& name, bool& attached, Ogre::Vector3& position) override
    {
        const auto found = m_clickEntities.find(name);
        attached = found != m_clickEntities.end() && !found->second.node.empty();
        if (attached)
            position = FindNode(found->second.node)->_getDerivedPosition();
        return found != m_clickEntities.end();
    }
    bool AttachClickEntity(const Ogre::String& entity, const Ogre::String& node) override
    {
        const auto found = m_clickEntities.find(entity);
        if (found == m_clickEntities.end() || !FindNode(node))
            return false;
        if (found->second.node.empty())
            found->second.node = node;
        return true;
    }
    bool DetachAll(const Ogre::String& node) override
    {
        if (!FindNode(node))
            return false;
        for (auto& entity : m_clickEntities)
            if (entity.second.node == node)
                entity.second.node.clear();
        return true;
    }
    Ogre::String AttachedTo(const Ogre::String& entity) { return m_clickEntities[entity].node; }
    cl_Backdrop* GetBackdrop() override { return backdrop; }
    Ogre::SceneNode* GetSceneRoot() override { return m_ogre->getRootSceneNode(); }
    void WorldToScreen(const Ogre::Vector3& position, float& x, float& y) override
    {
        // A flat view: world x and y of 0 to 100 cover the screen.
        x = position.x / 100.0f;
        y = position.y / 100.0f;
    }

    bool ReadGlobal(const Ogre::String& entry, int& asInt, bool& asBool) override
    {
        const auto found = globals.find(entry);
        asInt = found == globals.end() ? 0 : found->second.asInt;
        asBool = found == globals.end() ? false : found->second.asBool;
        return found != globals.end();
    }
    void WriteGlobal(const Ogre::String& entry, const Ogre::String& value) override
    {
        st_Global global;
        global.asBool = value == "true";
        global.asInt = value == "true" ? 1 : value == "false" ? 0 : std::stoi(value);
        globals[entry] = global;
    }
    int Int(const Ogre::String& entry) { return globals.count(entry) ? globals[entry].asInt : -1; }
    void SetInt(const Ogre::String& entry, int value) { globals[entry] = {value, value != 0}; }
    void SetBool(const Ogre::String& entry, bool value) { globals[entry] = {value ? 1 : 0, value}; }
    bool IsAssetInState(const Ogre::String& asset, const Ogre::String& state) override
    {
        return states.count(asset + ":" + state) > 0;
    }
    bool HasAsset(const Ogre::String& asset) override { return assets.count(asset) > 0; }
    int GetDifficulty() override { return difficulty; }
    int PlaySound(const Ogre::String& soundId, IMixerCallback* callback) override
    {
        m_calls.push_back("sound " + soundId);
        if (missingSounds.count(soundId))
            return 0;
        ++m_lastPlayback;
        if (callback)
            playing[m_lastPlayback] = callback;
        return m_lastPlayback;
    }
    void ForgetSound(int playbackId, IMixerCallback* callback) override
    {
        const auto found = playing.find(playbackId);
        if (found != playing.end() && found->second == callback)
            playing.erase(found);
    }
    /** Every sound with a callback ends, as the mixer tells it. */
    void FinishSounds(bool stopped = false)
    {
        const auto ended = playing;
        playing.clear();
        for (const auto& sound : ended)
            sound.second->OnPlaybackFinished(sound.first, stopped);
    }
    bool IsForegroundBusy() override { return busy; }
    void SkipForeground() override { m_calls.push_back("skip"); }
    void SetInventoryMayOpen(bool may) override { inventoryMayOpen = may; }
    void HidePartyPanel() override { partyHidden = true; }
    void RestorePartyPanel() override { partyHidden = false; }
    void SetPointer(en_Pointer flag, bool on) override { pointers[flag] = on; }
    void HidePointer() override { pointerHidden = true; }
    void ShowPointer() override { pointerHidden = false; }
    void GetPointerMotion(float& dx, float& dy) override
    {
        dx = motionX;
        dy = motionY;
    }

    Ogre::String picked;
    uint32_t lastMask = 0;
    Ogre::Camera* camera = nullptr;
    cl_Backdrop* backdrop = nullptr;
    float motionX = 0.0f;
    float motionY = 0.0f;
    bool pointerHidden = false;
    std::map<Ogre::String, Ogre::Entity*> sceneEntities;
    std::map<Ogre::String, st_Global> globals;
    std::map<Ogre::String, Ogre::String> materials;
    std::set<Ogre::String> states;
    std::set<Ogre::String> assets;
    std::set<Ogre::String> missingSounds;
    std::map<int, IMixerCallback*> playing;
    int difficulty = 1;
    bool busy = false;
    bool inventoryMayOpen = true;
    bool partyHidden = false;
    bool pointers[3] = {false, false, false};

private:
    Ogre::SceneManager* m_ogre;
    std::vector<std::string>& m_calls;
    std::map<Ogre::String, Ogre::SceneNode*> m_nodes;
    std::map<Ogre::String, Ogre::SceneNode*> m_entities;
    std::map<Ogre::String, bool> m_visible;
    std::map<Ogre::String, Ogre::TextureUnitState*> m_units;
    std::map<Ogre::String, std::unique_ptr<cl_Patch>> m_patches;
    std::map<Ogre::String, st_ClickEntity> m_clickEntities;
    std::vector<Ogre::String> m_materials;
    int m_lastPlayback = 0;
};
