#include "graphics/SceneManager.h"

#include "assets/GameState.h"
#include "assets/PoolManager.h"
#include "common/Argument.h"
#include "common/Logger.h"
#include "common/VreldataLoader.h"
#include "graphics/Scene.h"

#include <tinyxml.h>

cl_SceneManager::cl_SceneManager()
{
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
        loader->RegisterParser("scene", this);
    if (cl_GameState* gameState = cl_GameState::GetSingletonPtr())
        gameState->AddListener(this);
}

cl_SceneManager::~cl_SceneManager()
{
    if (cl_GameState* gameState = cl_GameState::GetSingletonPtr())
        gameState->RemoveListener(this);
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
        loader->UnregisterParser("scene", this);
}

void cl_SceneManager::Init(Ogre::SceneManager* sceneManager, Ogre::Camera* camera)
{
    m_sceneManager = sceneManager;
    m_camera = camera;
}

void cl_SceneManager::Parse(TiXmlElement* element, const Ogre::String& resourceGroup, bool unload)
{
    const char* assetref = element && !unload ? element->Attribute("assetref") : nullptr;
    if (!assetref || !*assetref)
        return;
    st_SceneEntry& entry = m_scenes[assetref];
    if (!entry.scene)
        entry.scene = std::make_unique<cl_Scene>();
    const char* overlay = element->Attribute("isOverlay");
    entry.isOverlay = overlay && Ogre::String(overlay) == "true";
}

bool cl_SceneManager::IsOverlayScene(const Ogre::String& name) const
{
    const auto found = m_scenes.find(name);
    return found != m_scenes.end() && found->second.isOverlay;
}

Ogre::String cl_SceneManager::GetCurrentSceneName() const
{
    return m_switchPending ? "" : m_currentSceneName;
}

void cl_SceneManager::SwitchScene(const Ogre::String& name, const Ogre::String& backdrop, bool sendEvents,
                                  bool placeAvatar)
{
    const auto found = m_scenes.find(name);
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (found == m_scenes.end() || !found->second.scene)
        LOG_W("Diese Szene gibt es noch nicht!");
    else if (name != m_currentSceneName)
    {
        if (m_currentScene && sendEvents && pools)
        {
            cl_Argument next;
            next.SetString(name);
            pools->SendToAsset(pools->FindAsset(m_currentSceneName), "scene.Leave", &next, 0.0f);
        }
        const Ogre::String oldName = m_currentSceneName;
        UnloadCurrentScene();
        m_currentSceneName = name;
        m_currentScene = found->second.scene.get();
        if (cl_GameState* gameState = cl_GameState::GetSingletonPtr())
        {
            gameState->SetCurrentScene(name);
            gameState->SetCurrentBackdrop(backdrop);
        }
        if (sendEvents && pools)
        {
            cl_Argument previous;
            previous.SetString(oldName);
            pools->SendToAsset(pools->FindAsset(name), "scene.Enter", &previous, 0.0f);
        }
    }
    m_switchPending = false;
}

void cl_SceneManager::UnloadCurrentScene()
{
    m_currentScene = nullptr;
    m_currentSceneName.clear();
}

void cl_SceneManager::OnBeforeLoad()
{
    UnloadCurrentScene();
}

void cl_SceneManager::OnPathChanged()
{
    UnloadCurrentScene();
}
