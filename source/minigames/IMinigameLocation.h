#pragma once
/**
 * What a minigame played in a location asks of the running game: the
 * current scene's nodes, entities, patches and exact pick, the Lua globals,
 * the assets' states, the world sounds, the sequence player and the HUD.
 * cl_GameLocation answers from the game's singletons; the tests give a
 * location of their own. Every lookup gives null or false for what the
 * scene lacks, so the minigame can play without it.
 */
#include "common/CameraShot.h"

#include <OgrePrerequisites.h>

#include <cstdint>

class cl_AnimatedPatch;
class cl_Backdrop;
class cl_Patch;
class IActionInitiator;
class IMixerCallback;

class IMinigameLocation
{
public:
    /** The HUD's pointer flags a minigame writes. */
    enum en_Pointer : int
    {
        POINTER_USE = 0,
        POINTER_TAKE = 1,
        POINTER_LEAVE = 2,
        POINTER_SELECTED = 3,
        POINTER_WAIT = 4,
        POINTER_COUNT = 5
    };

    /** The current scene's name, for the warnings; "" without one. */
    virtual Ogre::String GetSceneName() = 0;
    /** The name of the nearest entity whose triangles the ray through (x, y) meets; "" for none. */
    virtual Ogre::String Pick(float x, float y, uint32_t queryMask) = 0;
    /** The render engine's scene manager and camera of the current scene; null without one. */
    virtual Ogre::SceneManager* GetOgreSceneManager() = 0;
    virtual Ogre::Camera* GetCamera() = 0;
    /** The imported (plain) entity of that name. */
    virtual Ogre::Entity* FindSceneEntity(const Ogre::String& name) = 0;
    /** The scene node of that name. */
    virtual Ogre::SceneNode* FindNode(const Ogre::String& name) = 0;
    /** The parent node of the imported (plain) entity. */
    virtual Ogre::SceneNode* FindEntityNode(const Ogre::String& entity) = 0;
    /** False when the entity or its sub-entity is missing; a material that is set already stays. */
    virtual bool SetEntityMaterial(const Ogre::String& entity, int subEntity, const Ogre::String& material) = 0;
    virtual bool SetEntityVisible(const Ogre::String& entity, bool visible) = 0;
    /** The first unit of the first pass of the sub-entity's material. */
    virtual Ogre::TextureUnitState* FindEntityTextureUnit(const Ogre::String& entity, int subEntity) = 0;
    virtual cl_Patch* FindPatch(const Ogre::String& name) = 0;
    /** Null as well when the patch of that name is no animated one. */
    virtual cl_AnimatedPatch* FindAnimatedPatch(const Ogre::String& name) = 0;
    /** The click entity of that name, and whether it hangs on a node (with the node's world position). */
    virtual bool FindClickEntity(const Ogre::String& name, bool& attached, Ogre::Vector3& position) = 0;
    /** Hangs the click entity on the node; false when either is missing. */
    virtual bool AttachClickEntity(const Ogre::String& entity, const Ogre::String& node) = 0;
    /** Takes every object off the node; false without the node. */
    virtual bool DetachAll(const Ogre::String& node) = 0;
    /** The world position as fractions of the viewport from the top left. */
    virtual void WorldToScreen(const Ogre::Vector3& position, float& x, float& y) = 0;
    /** The current scene's active backdrop, for pictures laid over it; null without one. */
    virtual cl_Backdrop* GetBackdrop() = 0;
    /** The node everything of the current scene hangs under; null without a scene. */
    virtual Ogre::SceneNode* GetSceneRoot() = 0;

    /**
     * The entry of _globals (its full name): false when it is unset (0 and
     * false); otherwise asInt and asBool hold its value.
     */
    virtual bool ReadGlobal(const Ogre::String& entry, int& asInt, bool& asBool) = 0;
    /** _globals.<entry> = value, value written as Lua code ("3", "true"). */
    virtual void WriteGlobal(const Ogre::String& entry, const Ogre::String& value) = 0;
    /** False as well when the asset or its logic is missing. */
    virtual bool IsAssetInState(const Ogre::String& asset, const Ogre::String& state) = 0;
    virtual bool HasAsset(const Ogre::String& asset) = 0;
    /** _globals.difficulty, 0 without one. */
    virtual int GetDifficulty() = 0;
    /** On the world channel at volume 1; the playback id, 0 when nothing plays. */
    virtual int PlaySound(const Ogre::String& soundId, IMixerCallback* callback) = 0;
    /** Takes the callback off a playback that has not ended yet. */
    virtual void ForgetSound(int playbackId, IMixerCallback* callback) = 0;

    virtual bool IsForegroundBusy() = 0;
    virtual void SkipForeground() = 0;

    /** The HUD's flag that lets the inventory panel slide in at the bottom. */
    virtual void SetInventoryMayOpen(bool may) = 0;
    /** Hidden while a minigame plays; shown again afterwards when the party has more than one member. */
    virtual void HidePartyPanel() = 0;
    virtual void RestorePartyPanel() = 0;
    /** Sets the HUD's pointer flag and lets the HUD choose the pointer. */
    virtual void SetPointer(en_Pointer flag, bool on) = 0;
    /** The HUD shown again, with the party panel while the party has more than one member. */
    virtual void ShowHud() = 0;

    // The view of puzzles that take a backdrop and a camera shot of their own while they play.
    /** The current scene's active backdrop; "" without a scene. */
    virtual Ogre::String GetActiveBackdrop() = 0;
    /** False when the current scene has no backdrop of that name (nothing changes then). */
    virtual bool ActivateBackdrop(const Ogre::String& name) = 0;
    /** A copy of the camera's shot ("current" for the one it shows). */
    virtual st_Shot GetShot(const Ogre::String& id) = 0;
    /** False when the camera knows no shot or generator of that id (nothing changes then). */
    virtual bool ActivateShot(const Ogre::String& id) = 0;
    virtual void ApplyShot(const st_Shot& shot) = 0;

    // Lua chunks of the chapter data and of the puzzles' positions.
    virtual void RunScript(const Ogre::String& chunk) = 0;
    /** The chunk's first result as an int; false when it gives none or no number (value stays). */
    virtual bool RunScriptForInt(const Ogre::String& chunk, int& value) = 0;
    /** The first of the chunk's results that is a bool; false when none is (value stays). */
    virtual bool RunScriptForBool(const Ogre::String& chunk, bool& value) = 0;

    // Patch items of the item manager.
    /**
     * Plays the patch item's animation for the initiator, which hears its end
     * (0), its replacement (1) or, at once, that it could not play (2). False,
     * and no report, when there is no patch item of that id.
     */
    virtual bool PlayPatchAnimation(const Ogre::String& itemId, const Ogre::String& animation,
                                    IActionInitiator* initiator) = 0;
    /** Ends the item's animation when it reports to that initiator (which hears 1). */
    virtual void StopPatchAnimation(const Ogre::String& itemId, IActionInitiator* initiator) = 0;
    /** The HUD's pointer goes while the mouse steers something of the minigame, and comes back. */
    virtual void HidePointer() = 0;
    virtual void ShowPointer() = 0;
    /** The pointer's last motion as fractions of the window's width and height; 0 before any. */
    virtual void GetPointerMotion(float& dx, float& dy) = 0;

protected:
    ~IMinigameLocation() = default;
};
