/*
 * Holds an asset's identity and tags and hands the calls for saving, binding, starting and
 * stopping on to its logic, or does nothing without one.
 */
#include "assets/Asset.h"

#include "assets/AssetLogic.h"

#include <algorithm>

cl_Asset::~cl_Asset()
{
    delete m_logic;
}

void cl_Asset::SetId(const Ogre::String& id)
{
    m_id = id;
    m_idArgument.SetString(id);
}

void cl_Asset::SetLogic(cl_AssetLogic* logic)
{
    // Setting the logic already held must stop here, or the delete below would leave m_logic
    // dangling.
    if (logic == m_logic)
        return;
    delete m_logic;
    m_logic = logic;
}

void cl_Asset::SaveLogicState(cl_GameState& gameState)
{
    if (m_logic)
        m_logic->SaveState(gameState);
}

void cl_Asset::BindGameState(cl_GameState& gameState)
{
    if (m_logic)
        m_logic->BindGameState(gameState);
}

void cl_Asset::StartLogic()
{
    if (m_logic)
        m_logic->Start();
}

void cl_Asset::StopLogic()
{
    if (m_logic)
        m_logic->Stop();
}

void cl_Asset::AddTag(const Ogre::String& tag)
{
    if (std::find(m_tags.begin(), m_tags.end(), tag) == m_tags.end())
        m_tags.push_back(tag);
}

bool cl_Asset::HasTags(const std::list<Ogre::String>& tags) const
{
    // Without this an empty list would pass the loop and match every asset.
    if (tags.empty())
        return false;
    for (const Ogre::String& tag : tags)
    {
        if (std::find(m_tags.begin(), m_tags.end(), tag) == m_tags.end())
            return false;
    }
    return true;
}
