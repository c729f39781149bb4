#pragma once
/**
 * The world of the locations as the sequence actions see it: the
 * controlled character of the game components, the character manager's
 * characters, the scene manager's current scene and Ogre scene nodes, the
 * item manager's objects and the inventory. The set-up hands one to the
 * sequence pool.
 */
#include "assets/sequences/ISequenceStage.h"

class cl_SequenceStage : public ISequenceStage
{
public:
    IStageCharacter* GetCurrentCharacter() override;
    IStageCharacter* GetCharacter(const Ogre::String& id) override;
    IStageObject* FindSceneObject(const Ogre::String& id) override;
    IStageObject* GetItemObject(const Ogre::String& itemId) override;
    cl_SceneAsset* GetCurrentSceneAsset() override;
    Ogre::SceneNode* GetInteractionNode(const Ogre::String& characterName) override;
    Ogre::SceneNode* GetSceneNode(const Ogre::String& name) override;
    bool PlaceItem(const Ogre::String& itemId, const Ogre::String& positionHelper) override;
    bool IsInCurrentInventory(const Ogre::String& itemId) override;
    void UseExit(const Ogre::String& exitItemId) override;
    IStageCamera* GetCamera() override;
    bool GetCameraPosition(Ogre::Vector3& position) override;
    IStageCurtain* GetCurtain() override;
    bool SetPatchAlpha(const Ogre::String& patchName, float alpha) override;
    IStageObject* LoadItemObject(const Ogre::String& itemId) override;
    bool PlayPatchAnimation(const Ogre::String& itemId, const Ogre::String& animation,
                            IActionInitiator* initiator) override;
    void StopPatchAnimation(const Ogre::String& itemId, IActionInitiator* initiator) override;
    bool SetPatchItemVisualState(const Ogre::String& itemId, const Ogre::String& state) override;
};
