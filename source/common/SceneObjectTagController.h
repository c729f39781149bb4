#pragma once
/**
 * Keeps a scene node at a bone of a character's or item's puppet (or at a
 * tag point of one of its slave objects) every frame, so that effects and
 * lights declared in a scene can ride on a moving character.
 */
#include "common/Controller.h"
#include "common/IGameTimeListener.h"

#include <OgrePrerequisites.h>

class cl_SceneObjectTagController : public cl_Controller, public IGameTimeListener
{
public:
    /** Registers with the game clock on "default" with order 1, after the value sources. */
    cl_SceneObjectTagController(const Ogre::String& sceneObjectId, const Ogre::String& slaveName,
                                const Ogre::String& boneName, Ogre::SceneNode* node);
    ~cl_SceneObjectTagController() override;

    void Update(float dt) override;

    Ogre::SceneNode* GetSceneNode() const { return m_node; }

private:
    Ogre::String m_sceneObjectId;
    Ogre::String m_slaveName;
    Ogre::String m_boneName;
    Ogre::SceneNode* m_node;
};
