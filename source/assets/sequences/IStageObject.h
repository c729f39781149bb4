#pragma once
/**
 * A scene object (an item or a character) as the sequence actions approach
 * and place it. The scene objects of the locations implement it; the
 * sequences reach them only through this view and ISequenceStage.
 */
#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

class IStageObject
{
public:
    /** The node that carries the object; null before it is placed. */
    virtual Ogre::SceneNode* GetSceneNode() const = 0;
    /** Re-attaches the node by the object's attachment, so that its position is current. */
    virtual void UpdateAttachment() = 0;
    /** An item's examine distance (whole units), -1 when it sets none. */
    virtual int GetItemExamineDistance() const { return -1; }
    virtual void SetActive(bool active) = 0;
    virtual void SetLocation(Ogre::SceneNode* node) = 0;
    /** False when the location name cannot be resolved. */
    virtual bool SetLocation(const Ogre::String& locationName) = 0;
    virtual void SetLocation(Ogre::SceneNode* parent, const Ogre::Vector3& position,
                             const Ogre::Quaternion& orientation) = 0;
    /**
     * Places the object's animation-origin node at the origin of the named
     * animation of its puppet and gives the node; null when the object has
     * no animation-origin node.
     */
    virtual Ogre::SceneNode* PlaceAnimationOrigin(const Ogre::String& animationName) = 0;

    /** The pick query flags of its entities (2 other characters, 0 the controlled one). */
    virtual void SetQueryFlags(Ogre::uint32 flags) = 0;

protected:
    ~IStageObject() = default;
};
