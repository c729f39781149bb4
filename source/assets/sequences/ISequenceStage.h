#pragma once
/**
 * The world the sequence actions act on: the controlled character, the
 * loaded characters and scene objects, the current location and its nodes,
 * the item placement and the inventory. Sequences sit below the locations
 * and characters, so they reach them only through this interface; the
 * location side implements it and the set-up hands it to the sequence pool.
 */
#include <OgrePrerequisites.h>
#include <OgreVector.h>

class cl_SceneAsset;
class IActionInitiator;
class IStageCamera;
class IStageCharacter;
class IStageCurtain;
class IStageObject;

class ISequenceStage
{
public:
    /** The controlled character, null while there is none. */
    virtual IStageCharacter* GetCurrentCharacter() = 0;
    /** The loaded character of that exact id ("avatar" is no alias); null when none. */
    virtual IStageCharacter* GetCharacter(const Ogre::String& id) = 0;
    /** "" and "avatar": the current character; then a character by id; then an item object. */
    virtual IStageObject* FindSceneObject(const Ogre::String& id) = 0;
    /** The scene object of a loaded item, null when there is none. */
    virtual IStageObject* GetItemObject(const Ogre::String& itemId) = 0;
    /** The current scene's asset; null while no scene is shown or it has no asset. */
    virtual cl_SceneAsset* GetCurrentSceneAsset() = 0;
    /** The current scene's interaction node for the named character; null when none. */
    virtual Ogre::SceneNode* GetInteractionNode(const Ogre::String& characterName) = 0;
    /** The game scene manager's node of that name; null when none. */
    virtual Ogre::SceneNode* GetSceneNode(const Ogre::String& name) = 0;
    /**
     * Places an item: "" or "void" removes it from the scene, "avatar" puts it
     * at the current character's puppet node, any other text at that location.
     * False, and nothing done, when the id names no item with a scene object.
     */
    virtual bool PlaceItem(const Ogre::String& itemId, const Ogre::String& positionHelper) = 0;
    /** Whether the current character's inventory holds the item. */
    virtual bool IsInCurrentInventory(const Ogre::String& itemId) = 0;
    /** The next scene change waits until the controlled character has walked out through the exit. */
    virtual void UseExit(const Ogre::String& exitItemId) = 0;

    /** The world position of a node the stage gave out. */
    virtual Ogre::Vector3 GetNodePosition(Ogre::SceneNode* node);
    /** The location camera; null when there is none. */
    virtual IStageCamera* GetCamera() { return nullptr; }
    /** The world position of the game camera; false when there is none. */
    virtual bool GetCameraPosition(Ogre::Vector3& position) { return false; }
    /** The scene manager's curtain; null when there is none. */
    virtual IStageCurtain* GetCurtain() { return nullptr; }
    /** Sets and applies the alpha of the current scene's patch; false when it has no such patch. */
    virtual bool SetPatchAlpha(const Ogre::String& patchName, float alpha) { return false; }
    /** Loads the item on first use, applies its stored placement and gives its scene object. */
    virtual IStageObject* LoadItemObject(const Ogre::String& itemId) { return nullptr; }
    /** Plays the animation of the item's patch item for the initiator; false without one. */
    virtual bool PlayPatchAnimation(const Ogre::String& itemId, const Ogre::String& animation,
                                    IActionInitiator* initiator)
    {
        return false;
    }
    /** Stops the animation of the item's patch item when it plays for that initiator. */
    virtual void StopPatchAnimation(const Ogre::String& itemId, IActionInitiator* initiator) {}
    /** Switches the visual state of a loaded item's patch item; false without one. */
    virtual bool SetPatchItemVisualState(const Ogre::String& itemId, const Ogre::String& state)
    {
        return false;
    }

protected:
    ~ISequenceStage() = default;
};
