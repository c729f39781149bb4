#include "gamecomponents/Inventory.h"

#include "assets/GameState.h"

#include <tinyxml.h>

bool cl_Inventory::HasItem(const Ogre::String& characterId, const Ogre::String& itemId) const
{
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    const TiXmlElement* root = state ? state->GetDocument() : nullptr;
    const TiXmlElement* inventory = root ? root->FirstChildElement("inventory") : nullptr;
    if (!inventory)
        return false;
    for (const TiXmlElement* character = inventory->FirstChildElement("character"); character;
         character = character->NextSiblingElement("character"))
    {
        const char* id = character->Attribute("characterid");
        if (!id || characterId != id)
            continue;
        for (const TiXmlElement* item = character->FirstChildElement("item"); item;
             item = item->NextSiblingElement("item"))
        {
            const char* carried = item->Attribute("itemid");
            if (carried && itemId == carried)
                return true;
        }
    }
    return false;
}
