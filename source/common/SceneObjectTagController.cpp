/*
 * Hands a scene node and the stored tag point names to the controller manager's placer on each
 * clock update. The constructor joins the game clock and the destructor leaves it again, so the
 * clock holds no pointer to a deleted controller.
 */
#include "common/SceneObjectTagController.h"

#include "common/ControllerManager.h"
#include "common/GameTime.h"
#include "common/ISceneObjectTagPlacer.h"

cl_SceneObjectTagController::cl_SceneObjectTagController(const Ogre::String& sceneObjectId,
                                                         const Ogre::String& slaveName,
                                                         const Ogre::String& boneName,
                                                         Ogre::SceneNode* node)
    : m_sceneObjectId(sceneObjectId), m_slaveName(slaveName), m_boneName(boneName), m_node(node)
{
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->AddListener(this, "default", 1);
}

cl_SceneObjectTagController::~cl_SceneObjectTagController()
{
    // The clock is looked up anew, since it may have ended before the controller.
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->RemoveListener(this);
}

void cl_SceneObjectTagController::Update(float)
{
    // Manager and placer are fetched on each update, so either may be absent for a while.
    cl_ControllerManager* manager = cl_ControllerManager::GetSingletonPtr();
    ISceneObjectTagPlacer* placer = manager ? manager->GetTagPointPlacer() : nullptr;
    // A missing scene object is no error: the node waits for it to appear.
    if (placer && m_node)
        placer->PlaceAtTagPoint(m_sceneObjectId, m_slaveName, m_boneName, m_node);
}
