/*
 * Answers a minigame's questions from maps and public fields that the test fills, and stores what
 * the minigame changes in members the test can read back. Sounds and patch animations do not end
 * by themselves: the call keeps the callback or initiator, and the test later ends them through
 * FinishSounds, EndPatchAnimation or EndPatchAnimations. Script errors go into the same list of
 * calls as the sounds, so a test that compares the list notices them. The scene manager and the
 * list are borrowed and must outlive the fake.
 */
#pragma once
/**
 * A location for the minigames played in a scene, without a scene: real
 * Ogre nodes in the test's scene manager, real patches without a backdrop
 * (the test ticks them), and tables for the globals, the entities'
 * materials and visibility, the click entities, the assets' states and the
 * pick under the pointer, and the backdrop and pointer motion the test
 * gives. Sounds and pointer flags are written into the test's list of calls
 * as "sound <id>" and "pointer <flag> <on>". Lua chunks run in a Lua state
 * of the fake's own (with a table _globals); patch items are names that
 * record each animation played ("anim <item> <animation>") and keep its
 * initiator until the test ends it.
 */
#include "assets/IActionInitiator.h"
#include "graphics/AnimatedPatch.h"
#include "graphics/Patch.h"
#include "minigames/IMinigameLocation.h"
#include "sound/IMixerCallback.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <lua.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class cl_FakeLocation : public IMinigameLocation
{
public:
    // Both readings of a value are kept side by side, since ReadGlobal hands out the two at once.
    struct st_Global
    {
        int asInt = 0;
        bool asBool = false;
    };
    struct st_ClickEntity
    {
        Ogre::String node; // "" while unattached
    };

    /** An animation that reports to its initiator when the test ends it. */
    struct st_PatchPlay
    {
        Ogre::String item;
        Ogre::String animation;
        IActionInitiator* initiator = nullptr;
    };

    cl_FakeLocation(Ogre::SceneManager* ogre, std::vector<std::string>& calls) : m_ogre(ogre), m_calls(calls)
    {
        m_lua = luaL_newstate();
        luaL_openlibs(m_lua);
        // The table must exist before any chunk runs, as indexing a nil _globals would be a Lua
        // error.
        Lua("_globals = {}");
    }
    ~cl_FakeLocation()
    {
        lua_close(m_lua);
        m_patches.clear();
        // Entity nodes are in m_nodes too, so this loop covers them; going through m_entities as
        // well would destroy them twice.
        for (const auto& node : m_nodes)
            m_ogre->destroySceneNode(node.second);
        // Materials live in Ogre's global manager and would outlast the fake. The next one to
        // create the same name would then get an exception.
        for (const Ogre::String& material : m_materials)
            Ogre::MaterialManager::getSingleton().remove(material, Ogre::RGN_DEFAULT);
    }

    // What the test puts into the scene.
    Ogre::SceneNode* AddNode(const Ogre::String& name)
    {
        // Ogre throws on a node name already in use, so each name can be added once per scene
        // manager.
        Ogre::SceneNode* node = m_ogre->getRootSceneNode()->createChildSceneNode(name);
        m_nodes[name] = node;
        return node;
    }
    /** An entity on a node of its own ("positions_" + name) with two sub-entities. */
    Ogre::SceneNode* AddEntity(const Ogre::String& name)
    {
        // The node can be found both as the entity's, by "door", and as a plain node, by
        // "positions_door".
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
        // The unit belongs to the material's pass, so the returned pointer holds until the
        // destructor removes the material.
        m_units[entity] = material->getTechnique(0)->getPass(0)->createTextureUnitState("fake.png");
        return m_units[entity];
    }
    /** A button sheet: 16 frames, one second each at speed 1, not playing. */
    cl_AnimatedPatch* AddAnimatedPatch(const Ogre::String& name, int frames = 16)
    {
        auto patch = std::make_unique<cl_AnimatedPatch>(nullptr, 68.0f, 68.0f);
        patch->SetName(name);
        patch->SetFrameLayout(4, frames);
        // As many seconds as frames gives the one second per frame: 16 frames last 16 s.
        patch->SetDuration(float(frames));
        patch->SetPlaying(false);
        // Taken before the move, which leaves the unique_ptr empty. Adding the same name again
        // destroys the earlier patch, and pointers to it go stale.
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
    // Destroys the patch, so pointers got from AddPatch or AddAnimatedPatch must not be used
    // afterwards.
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
    // The position plays no part: the answer is whatever the test put in picked. The mask is kept
    // so that a test can check what kind of object was asked for.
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
        // Entities here have the sub-entities 0 and 1. Any other index, or an unknown entity, is
        // refused and leaves the materials as they were.
        if (!m_entities.count(entity) || subEntity < 0 || subEntity > 1)
            return false;
        // The key joins entity and index, so sub-entity 1 of "door" is read back as "door/1".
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
        // A dynamic_cast of null gives null, so a missing patch and one that is not animated both
        // come back as nullptr.
        return dynamic_cast<cl_AnimatedPatch*>(FindPatch(name));
    }
    // Tells three cases apart: unknown (false), known but unattached (true, attached false) and
    // attached. The position is written only in the last, so callers must check attached before
    // using it.
    bool FindClickEntity(const Ogre::String& name, bool& attached, Ogre::Vector3& position) override
    {
        const auto found = m_clickEntities.find(name);
        attached = found != m_clickEntities.end() && !found->second.node.empty();
        // FindNode cannot give null here: AttachClickEntity accepts only nodes that exist, and
        // nodes stay until the destructor.
        if (attached)
            position = FindNode(found->second.node)->_getDerivedPosition();
        return found != m_clickEntities.end();
    }
    bool AttachClickEntity(const Ogre::String& entity, const Ogre::String& node) override
    {
        const auto found = m_clickEntities.find(entity);
        if (found == m_clickEntities.end() || !FindNode(node))
            return false;
        // An entity already attached stays where it is, yet the call succeeds. To move it from one
        // node to another, DetachAll has to be called on the first node before.
        if (found->second.node.empty())
            found->second.node = node;
        return true;
    }
    // False means that the node is unknown; a node with nothing attached still gives true.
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
    // Depth is ignored and nothing is clamped: a world x of 25 gives 0.25, and 150 gives 1.5,
    // beyond the right edge.
    void WorldToScreen(const Ogre::Vector3& position, float& x, float& y) override
    {
        // A flat view: world x and y of 0 to 100 cover the screen.
        x = position.x / 100.0f;
        y = position.y / 100.0f;
    }

    // Both outputs are written in either case, so an entry that does not exist reads as 0 and
    // false, and only the return value tells it from a stored 0.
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
        // "true" gives 1 and "false" gives 0. Other text must begin with a whole number, as
        // std::stoi throws otherwise; "7" is stored as 7 with asBool false.
        global.asInt = value == "true" ? 1 : value == "false" ? 0 : std::stoi(value);
        globals[entry] = global;
    }
    // -1 stands for an entry never written, to keep it apart from a stored 0.
    int Int(const Ogre::String& entry) { return globals.count(entry) ? globals[entry].asInt : -1; }
    void SetInt(const Ogre::String& entry, int value) { globals[entry] = {value, value != 0}; }
    void SetBool(const Ogre::String& entry, bool value) { globals[entry] = {value ? 1 : 0, value}; }
    bool IsAssetInState(const Ogre::String& asset, const Ogre::String& state) override
    {
        // The test fills states with "asset:state" strings, such as "door:open".
        return states.count(asset + ":" + state) > 0;
    }
    bool HasAsset(const Ogre::String& asset) override { return assets.count(asset) > 0; }
    int GetDifficulty() override { return difficulty; }
    // The request is logged even when the sound is listed as missing. In that case 0 is returned
    // and the callback is not kept, so it never hears an end. Real ids count up from 1, which
    // keeps 0 free for failure.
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
        // Id and callback must both match, so nobody can drop another listener's sound; an unknown
        // id does nothing.
        if (found != playing.end() && found->second == callback)
            playing.erase(found);
    }
    /** Every sound with a callback ends, as the mixer tells it. */
    void FinishSounds(bool stopped = false)
    {
        // Works on a copy with the map already cleared, because a callback may start its next
        // sound. That one goes into playing and waits for the next FinishSounds.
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
    // Keeps the last state of each flag in pointers; the list of calls is not touched.
    void SetPointer(en_Pointer flag, bool on) override { pointers[flag] = on; }
    void ShowHud() override { m_calls.push_back("showhud"); }

    Ogre::String GetActiveBackdrop() override { return activeBackdrop; }
    bool ActivateBackdrop(const Ogre::String& name) override
    {
        if (!backdrops.count(name))
            return false;
        activeBackdrop = name;
        return true;
    }
    // "current" is a reserved id. An unknown id also gives the current shot, so the result does
    // not tell whether the shot exists.
    st_Shot GetShot(const Ogre::String& id) override
    {
        const auto found = shots.find(id);
        return id == "current" || found == shots.end() ? currentShot : found->second;
    }
    // Changes the current shot but not the active backdrop; ApplyShot is the one that switches
    // both.
    bool ActivateShot(const Ogre::String& id) override
    {
        const auto found = shots.find(id);
        if (found == shots.end())
            return false;
        currentShot = found->second;
        return true;
    }
    void ApplyShot(const st_Shot& shot) override
    {
        currentShot = shot;
        // A backdrop name not in backdrops is refused, which leaves the former one active under
        // the new shot.
        ActivateBackdrop(shot.backdrop);
    }

    void RunScript(const Ogre::String& chunk) override
    {
        const int top = lua_gettop(m_lua);
        Run(chunk);
        // Puts the stack back to its height before the chunk, which drops results nobody asked
        // for. Without this they would pile up from call to call.
        lua_settop(m_lua, top);
    }
    bool RunScriptForInt(const Ogre::String& chunk, int& value) override
    {
        const int top = lua_gettop(m_lua);
        // Only the first result counts, and it must really be a number: the string "3" is refused
        // although Lua could convert it. Fractions are cut, so 2.9 gives 2. On false, value is
        // left untouched.
        const bool number = Run(chunk) && lua_gettop(m_lua) > top && lua_type(m_lua, top + 1) == LUA_TNUMBER;
        if (number)
            value = static_cast<int>(lua_tonumber(m_lua, top + 1));
        lua_settop(m_lua, top);
        return number;
    }
    bool RunScriptForBool(const Ogre::String& chunk, bool& value) override
    {
        const int top = lua_gettop(m_lua);
        bool found = false;
        // Takes the first boolean among all the results, whatever comes before it: "return nil, 4,
        // true" gives true. Other types are skipped, not converted.
        if (Run(chunk))
            for (int i = top + 1; i <= lua_gettop(m_lua) && !found; ++i)
                if (lua_type(m_lua, i) == LUA_TBOOLEAN)
                {
                    value = lua_toboolean(m_lua, i) != 0;
                    found = true;
                }
        lua_settop(m_lua, top);
        return found;
    }
    /** The chunk's first result as text ("nil" for none); an error is the test's failure. */
    std::string Lua(const std::string& chunk)
    {
        const int top = lua_gettop(m_lua);
        std::string text = "error";
        if (Run(chunk))
        {
            text = "nil";
            if (lua_gettop(m_lua) > top)
            {
                // Goes through Lua's own tostring, because lua_tostring gives null for booleans
                // and tables. The text is copied into the std::string before the stack is reset,
                // after which Lua may free it.
                lua_getglobal(m_lua, "tostring");
                lua_pushvalue(m_lua, top + 1);
                lua_call(m_lua, 1, 1);
                text = lua_tostring(m_lua, -1);
            }
        }
        lua_settop(m_lua, top);
        return text;
    }

    bool PlayPatchAnimation(const Ogre::String& itemId, const Ogre::String& animation,
                            IActionInitiator* initiator) override
    {
        // False is kept for an unknown item. An animation that cannot play still returns true and
        // reports its failure through the initiator.
        if (!patchItems.count(itemId))
            return false;
        m_calls.push_back("anim " + itemId + " " + animation);
        // As a patch item: what plays ends first, and its initiator hears 1.
        EndPatchAnimation(itemId, IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
        if (failingAnimations.count(itemId + " " + animation))
        {
            IActionInitiator::ReportStartedAndDone(initiator, IActionInitiator::DONE_FAILED);
            return true;
        }
        // Without an initiator there is nobody to tell, so nothing is kept and a later
        // EndPatchAnimation finds no animation on the item.
        if (initiator)
        {
            initiator->OnActionStarted();
            patchPlays.push_back({itemId, animation, initiator});
        }
        return true;
    }
    void StopPatchAnimation(const Ogre::String& itemId, IActionInitiator* initiator) override
    {
        // Ends the animation only if this initiator started it, so a late stop cannot cut off one
        // that somebody else has since begun on the same item.
        for (const st_PatchPlay& play : patchPlays)
            if (play.item == itemId && play.initiator == initiator && initiator)
            {
                EndPatchAnimation(itemId, IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
                // Leaves at once, because the call above erased an entry from the vector being
                // walked and the loop's iterators are no longer valid.
                return;
            }
    }
    /** The item's animation ends: its initiator hears the code. False when none played. */
    bool EndPatchAnimation(const Ogre::String& itemId, int code = IActionInitiator::DONE_FINISHED)
    {
        for (auto play = patchPlays.begin(); play != patchPlays.end(); ++play)
            if (play->item == itemId)
            {
                IActionInitiator* initiator = play->initiator;
                // The initiator is copied first and the entry erased before OnDone, which may
                // start a new animation and change patchPlays. The itemId may refer to the erased
                // entry, as when EndPatchAnimations passes it, so it must not be read after this
                // line.
                patchPlays.erase(play);
                initiator->OnDone(code);
                return true;
            }
        return false;
    }
    /** Every animation that plays ends, in the order they began. */
    void EndPatchAnimations()
    {
        // Checks afresh each round, so animations begun inside OnDone are ended too. An initiator
        // that starts a new one every time would keep this loop going forever.
        while (!patchPlays.empty())
            EndPatchAnimation(patchPlays.front().item);
    }
    void HidePointer() override { pointerHidden = true; }
    void ShowPointer() override { pointerHidden = false; }
    // Reading does not use the motion up: each call gives the same values until the test changes
    // them.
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
    // Holds only sounds with a callback, by playback id; a sound played without one gets an id but
    // no entry.
    std::map<int, IMixerCallback*> playing;
    int difficulty = 1;
    bool busy = false;
    bool inventoryMayOpen = true;
    bool partyHidden = false;
    bool pointers[POINTER_COUNT] = {};
    // ActivateBackdrop accepts only these names, so a test must add any other before switching to
    // it.
    std::set<Ogre::String> backdrops = {"default"};
    Ogre::String activeBackdrop = "default";
    std::map<Ogre::String, st_Shot> shots;
    st_Shot currentShot;
    std::set<Ogre::String> patchItems;
    /** "item animation" pairs that cannot play (their initiator hears 2 at once). */
    std::set<Ogre::String> failingAnimations;
    // PlayPatchAnimation adds entries only with an initiator, which is why EndPatchAnimation calls
    // it without a null check.
    std::vector<st_PatchPlay> patchPlays;

private:
    // On success all the chunk's results stay on the stack, and the caller has to restore the
    // height. On a syntax or runtime error the message is logged and popped, so the stack is as
    // before.
    bool Run(const std::string& chunk)
    {
        if (luaL_loadstring(m_lua, chunk.c_str()) == 0 && lua_pcall(m_lua, 0, LUA_MULTRET, 0) == 0)
            return true;
        m_calls.push_back(std::string("lua error ") + lua_tostring(m_lua, -1));
        lua_pop(m_lua, 1);
        return false;
    }

    lua_State* m_lua = nullptr;
    Ogre::SceneManager* m_ogre;
    std::vector<std::string>& m_calls;
    std::map<Ogre::String, Ogre::SceneNode*> m_nodes;
    std::map<Ogre::String, Ogre::SceneNode*> m_entities;
    std::map<Ogre::String, bool> m_visible;
    std::map<Ogre::String, Ogre::TextureUnitState*> m_units;
    // The fake owns the patches; the Find and Add methods hand out plain pointers into this map.
    std::map<Ogre::String, std::unique_ptr<cl_Patch>> m_patches;
    std::map<Ogre::String, st_ClickEntity> m_clickEntities;
    std::vector<Ogre::String> m_materials;
    int m_lastPlayback = 0;
};
