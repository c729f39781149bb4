#include "graphics/SceneManager.h"

void cl_SceneManager::Init(Ogre::SceneManager* sceneManager, Ogre::Camera* camera)
{
    m_sceneManager = sceneManager;
    m_camera = camera;
}
