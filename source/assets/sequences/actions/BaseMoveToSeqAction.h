#pragma once
/**
 * The base of the walks to an item, a character, a location and the
 * interaction target: resolves the moving character ("movingcharacter";
 * "" or "avatar" is the current character), hands it the walk with this
 * run's initiator and completes, always with success, when the character
 * reports back. Skipping leaves a walk running; the end of the
 * sequence stops it.
 */
#include "assets/sequences/NonInstantSeqAction.h"

class cl_BaseMoveToSeqAction : public cl_NonInstantSeqAction
{
public:
    explicit cl_BaseMoveToSeqAction(const pugi::xml_node& element);

    void Skip() override {}
    /** Stops a walk that still runs for this action, without being called back. */
    void Finish(bool aborted) override;
    void WriteXml(pugi::xml_node& element) const override;

    /** Logs the class's failure line on code 2; completes on every code. */
    void OnDone(int code) override;

protected:
    /** The class's failure line, logged when the character reports code 2. */
    virtual void LogFailure(const char* function) const = 0;

    /** "op": the scene's interaction node for the moving character; else the scene node of the name. */
    Ogre::SceneNode* FindTargetNode(const Ogre::String& name) const;
    void Examine(const Ogre::String& targetName, Ogre::SceneNode* node, float distance);
    void ExamineLocation(const Ogre::String& locationName, const Ogre::String& targetName,
                         float distance);
    void MoveTo(const Ogre::String& locationName, float positionTolerance,
                float rotationTolerance);
    /** The moving character and the location's node; when either is missing, logged and completed (null). */
    IStageCharacter* ResolveWalk(const Ogre::String& locationName, const char* function,
                                 Ogre::SceneNode*& node);

    Ogre::String m_movingCharacter;
};

/** Writes the moving character's attribute unless it is empty or "avatar". */
void WriteMovingCharacter(pugi::xml_node& element, const char* name, const Ogre::String& value);
