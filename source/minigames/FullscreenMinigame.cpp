#include "minigames/FullscreenMinigame.h"

#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/GameComponents.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"
#include "minigames/IMinigameHost.h"
#include "minigames/MinigameManager.h"

#include <OgreCamera.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace
{
IMinigameHost* Host()
{
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    return minigames ? minigames->GetHost() : nullptr;
}
}

cl_FullscreenMinigame::~cl_FullscreenMinigame()
{
    // The manager stops a running minigame before it deletes it; this covers one deleted running.
    LeaveFullscreen();
}

void cl_FullscreenMinigame::EnterFullscreen(const Ogre::String& name)
{
    if (m_entered)
        return;
    m_entered = true;
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
    {
        m_sceneManager =
            root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "minigame_" + name);
        m_camera = m_sceneManager->createCamera("MinigameCam_" + name);
        m_camera->setFOVy(Ogre::Degree(45.0f));
        m_camera->setNearClipDistance(5.0f);
        Ogre::SceneNode* cameraNode = m_sceneManager->getRootSceneNode()->createChildSceneNode();
        cameraNode->setPosition(0.0f, 0.0f, -100.0f);
        cameraNode->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
        cameraNode->attachObject(m_camera);
        m_rootNode = m_sceneManager->getRootSceneNode()->createChildSceneNode(
            "_root_" + name, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
        TakeCamera();
        m_sceneManager->setAmbientLight(Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f));
    }
    HideHud();
}

void cl_FullscreenMinigame::LeaveFullscreen()
{
    if (!m_entered)
        return;
    m_entered = false;
    GiveCameraBack();
    if (m_sceneManager)
    {
        if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
            root->destroySceneManager(m_sceneManager);
    }
    m_sceneManager = nullptr;
    m_camera = nullptr;
    m_rootNode = nullptr;
    RestoreHud();
    // The "default" time flow is not written back: nothing here changed it, and a flow the
    // application set meanwhile (leaving the game for the end splash) must stay.
}

void cl_FullscreenMinigame::TakeCamera()
{
    IMinigameHost* host = Host();
    if (!host)
        return;
    host->SetCamera(m_camera);
    m_cameraBefore = host->GetPreviousCamera();
}

void cl_FullscreenMinigame::GiveCameraBack()
{
    IMinigameHost* host = Host();
    if (!host || !m_camera)
        return;
    Ogre::Camera* back = host->GetPreviousCamera();
    // A movie shown meanwhile gave our camera back and kept nothing: the window would go on
    // showing a camera that is destroyed below.
    if (!back && host->GetCamera() == m_camera)
        back = m_cameraBefore;
    if (back && back != m_camera)
        host->SetCamera(back);
    host->ClearPreviousCamera();
    m_cameraBefore = nullptr;
}

void cl_FullscreenMinigame::HideHud()
{
    cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu();
    m_hudWasShown = hud && hud->IsHudShown();
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
        game->GetDialogSystem()->ExitDialog();
    if (!hud)
        return;
    hud->ResetHud();
    if (hud->IsHudShown())
        hud->HideHud();
    hud->SetWaitPointer(false);
    hud->UpdatePointer();
}

void cl_FullscreenMinigame::RestoreHud()
{
    cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu();
    if (!hud)
        return;
    hud->ResetHud();
    if (m_hudWasShown)
        hud->ShowHud();
    else if (hud->IsHudShown())
        hud->HideHud();
}
