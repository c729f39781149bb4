#include "minigames/MinigameManager.h"

#include "common/Logger.h"
#include "minigames/Minigame.h"

cl_MinigameManager::~cl_MinigameManager()
{
    StopMinigame();
    for (auto& entry : m_registry)
        delete entry.second;
    m_registry.clear();
}

void cl_MinigameManager::RegisterMinigame(const Ogre::String& name, cl_Minigame* minigame)
{
    auto found = m_registry.find(name);
    if (found != m_registry.end())
    {
        if (found->second == m_current)
            StopMinigame();
        delete found->second;
        m_registry.erase(found);
    }
    if (minigame)
        m_registry[name] = minigame;
}

bool cl_MinigameManager::HasMinigame(const Ogre::String& name) const
{
    return m_registry.count(name) != 0;
}

bool cl_MinigameManager::StartMinigame(const Ogre::String& name, cl_AssetLogic* owner)
{
    StopMinigame();
    auto found = m_registry.find(name);
    if (found == m_registry.end())
        found = m_registry.find("default");
    if (found == m_registry.end())
    {
        LOG_W("Minigame '%s' is not registered.", name.c_str());
        return false;
    }
    m_current = found->second;
    m_owner = owner;
    return m_current->Start(name);
}

void cl_MinigameManager::StopMinigame()
{
    if (!m_current)
        return;
    cl_Minigame* stopping = m_current;
    m_current = nullptr;
    m_owner = nullptr;
    stopping->Stop();
}

void cl_MinigameManager::OnMinigameEnded(cl_Minigame* minigame)
{
    if (minigame != m_current)
        return;
    m_current = nullptr;
    m_owner = nullptr;
}
