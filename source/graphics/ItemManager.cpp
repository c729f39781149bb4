#include "graphics/ItemManager.h"

#include "common/Logger.h"

bool cl_ItemManager::LoadItem(const Ogre::String& id)
{
    return false;
}

bool cl_ItemManager::AddItem(const Ogre::String& id, const Ogre::String& location)
{
    if (LoadItem(id))
        return true;
    LOG_W("Failed to add item '%s'!", id.c_str());
    return false;
}
