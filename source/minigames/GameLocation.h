#pragma once
/**
 * The minigames' location in the running game: the scene manager's current
 * scene, the script system's globals, the pool manager's assets, the sound
 * mixer, the sequence player and the GUI system's HUD. Each call looks the
 * service up again, so a minigame made before the game exists finds it
 * later; a missing service answers null, false or nothing.
 */
#include "minigames/IMinigameLocation.h"

class cl_Scene;

class cl_GameLocation : public IMinigameLocation
{
public:
    /** The one instance the minigames use unless they are given another. */
    static cl_GameLocation& Get();

    Ogre::String GetSceneName() override;
    Ogre::String Pick(float x, float y, uint32_t queryMask) override;
    Ogre::SceneManager* GetOgreSceneManager() override;
    Ogre::Camera* GetCamera() override;
    Ogre::Entity* FindSceneEntity(const Ogre::String& name) override;
    Ogre::SceneNode* FindNode(const Ogre::String& name) override;
    Ogre::SceneNode* FindEntityNode(const Ogre::String& entity) override;
    bool SetEntityMaterial(const Ogre::String& entity, int subEntity, const Ogre::String& material) override;
    bool SetEntityVisible(const Ogre::String& entity, bool visible) override;
    Ogre::TextureUnitState* FindEntityTextureUnit(const Ogre::String& entity, int subEntity) override;
    cl_Patch* FindPatch(const Ogre::String& name) override;
    cl_AnimatedPatch* FindAnimatedPatch(const Ogre::String& name) override;
    bool FindClickEntity(const Ogre::String& name, bool& attached, Ogre::Vector3& position) override;
    bool AttachClickEntity(const Ogre::String& entity, const Ogre::String& node) override;
    bool DetachAll(const Ogre::String& node) override;
    void WorldToScreen(const Ogre::Vector3& position, float& x, float& y) override;
    cl_Backdrop* GetBackdrop() override;
    Ogre::SceneNode* GetSceneRoot() override;

    bool ReadGlobal(const Ogre::String& entry, int& asInt, bool& asBool) override;
    void WriteGlobal(const Ogre::String& entry, const Ogre::String& value) override;
    bool IsAssetInState(const Ogre::String& asset, const Ogre::String& state) override;
    bool HasAsset(const Ogre::String& asset) override;
    int GetDifficulty() override;
    int PlaySound(const Ogre::String& soundId, IMixerCallback* callback) override;
    void ForgetSound(int playbackId, IMixerCallback* callback) override;

    bool IsForegroundBusy() override;
    void SkipForeground() override;

    void SetInventoryMayOpen(bool may) override;
    void HidePartyPanel() override;
    void RestorePartyPanel() override;
    void SetPointer(en_Pointer flag, bool on) override;
    void ShowHud() override;

    Ogre::String GetActiveBackdrop() override;
    bool ActivateBackdrop(const Ogre::String& name) override;
    st_Shot GetShot(const Ogre::String& id) override;
    bool ActivateShot(const Ogre::String& id) override;
    void ApplyShot(const st_Shot& shot) override;

    void RunScript(const Ogre::String& chunk) override;
    bool RunScriptForInt(const Ogre::String& chunk, int& value) override;
    bool RunScriptForBool(const Ogre::String& chunk, bool& value) override;

    bool PlayPatchAnimation(const Ogre::String& itemId, const Ogre::String& animation,
                            IActionInitiator* initiator) override;
    void StopPatchAnimation(const Ogre::String& itemId, IActionInitiator* initiator) override;
    void HidePointer() override;
    void ShowPointer() override;
    void GetPointerMotion(float& dx, float& dy) override;

private:
    static cl_Scene* Scene();
};
