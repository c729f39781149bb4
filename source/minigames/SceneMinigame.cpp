/*
 * Moves the player into the minigame's scene and back, with the curtain as the signal. Start notes
 * where to return to, joins the curtain's listeners and requests the scene; OnCurtainClosed leaves
 * the list and calls OnSceneReady. m_waitingForScene pairs each AddListener with one
 * RemoveListener, and m_changedScene lets Stop go back only after a request made by Start.
 */
#include "minigames/SceneMinigame.h"

#include "common/Logger.h"
#include "common/VreldataLoader.h"
#include "common/XmlHelpers.h"
#include "graphics/Curtain.h"
#include "graphics/SceneManager.h"

cl_SceneMinigame::~cl_SceneMinigame()
{
    // The curtain was given a pointer to this object, which must not outlive it.
    StopListening();
}

void cl_SceneMinigame::FromXml(pugi::xml_node element)
{
    m_scene = XmlAttribute(element, "scene");
    if (!m_scene.empty())
        return;
    const cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr();
    LOG_W("The minigame '%s' in '%s' (row %i) names no scene; it plays in the current one.",
          XmlAttribute(element, "name"), loader ? loader->GetParsingFile().c_str() : "", XmlRow(element));
}

void cl_SceneMinigame::Start(const Ogre::String& name)
{
    m_name = name;
    m_changedScene = false;
    // A Start while an earlier one still waits would otherwise register twice.
    StopListening();
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    cl_Curtain* curtain = scenes ? scenes->GetCurtain() : nullptr;
    const bool pending = scenes && scenes->IsSceneChangePending();
    // A pending change is where the player is going: that is where Stop returns to.
    m_previousScene = !scenes ? "" : pending ? scenes->GetTargetScene() : scenes->GetCurrentSceneName();
    // Equal names are not enough: during a pending change m_previousScene is its target, which is
    // not shown yet.
    if (m_scene.empty() || !curtain || (m_scene == m_previousScene && !pending))
    {
        OnSceneReady(m_name);
        return;
    }
    m_waitingForScene = true;
    // Last in the list: the scene manager, told first, has switched the scene when we are told.
    curtain->AddListener(this);
    if (m_scene == m_previousScene)
        return; // the pending change goes there already
    m_changedScene = true;
    scenes->RequestScene(m_scene);
}

void cl_SceneMinigame::Stop()
{
    StopListening();
    if (!m_changedScene)
        return;
    // Cleared first, so a second Stop requests nothing.
    m_changedScene = false;
    if (cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr())
        scenes->RequestScene(m_previousScene);
}

void cl_SceneMinigame::OnCurtainClosed()
{
    if (!m_waitingForScene)
        return;
    // Before the call, so that OnSceneReady may itself call Start or Stop.
    StopListening();
    OnSceneReady(m_name);
}

void cl_SceneMinigame::StopListening()
{
    if (!m_waitingForScene)
        return;
    m_waitingForScene = false;
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    if (cl_Curtain* curtain = scenes ? scenes->GetCurtain() : nullptr)
        curtain->RemoveListener(this);
}
