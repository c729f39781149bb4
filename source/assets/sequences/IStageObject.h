#pragma once
/**
 * A scene object (an item or a character) as the sequence actions approach
 * and place it. The scene objects of the locations implement it; the
 * sequences reach them only through this view and ISequenceStage.
 */
#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

class IActionInitiator;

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
    /** False when the object cannot be placed there. */
    virtual bool SetLocation(Ogre::SceneNode* node) = 0;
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

    /**
     * Plays the animation in place; the initiator hears OnActionStarted when
     * it begins and OnDone (0 ended, 1 replaced or cancelled, 2 cannot be
     * played). An object without a body cannot play it.
     */
    virtual void PerformAnimation(const Ogre::String& animation, IActionInitiator* initiator);
    /** As PerformAnimation, placed relative to the parent (a location or object). */
    virtual void PlayAnimation(const Ogre::String& animation, const Ogre::String& parent,
                               const Ogre::Vector3& offset, const Ogre::Quaternion& rotation,
                               IActionInitiator* initiator);
    /** Aborts the animation played for an initiator, which hears of it through OnDone. */
    virtual void AbortAnimation() {}
    /** The manual alpha of one texture unit of one pass of a sub-entity of a slave object. */
    virtual void SetSlaveAlpha(const Ogre::String& slave, Ogre::uint16 subEntity, Ogre::uint16 pass,
                               Ogre::uint16 textureUnit, float alpha)
    {
    }
    /** Activates the named visual state ("" is "default"). */
    virtual void SetVisualState(const Ogre::String& name) {}

protected:
    ~IStageObject() = default;
};
