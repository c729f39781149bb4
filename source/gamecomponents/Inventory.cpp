#include "gamecomponents/Inventory.h"

#include "assets/GameState.h"

#include <pugixml.hpp>

bool cl_Inventory::HasItem(const Ogre::String& characterId, const Ogre::String& itemId) const
{
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    if (!state)
        return false;
    pugi::xml_node inventory = state->GetDocument().child("inventory");
    for (pugi::xml_node character : inventory.children("character"))
    {
        if (characterId != character.attribute("characterid").value())
            continue;
        for (pugi::xml_node item : character.children("item"))
            if (itemId == item.attribute("itemid").value())
                return true;
    }
    return false;
}
