#include "gamecomponents/Inventory.h"

#include "assets/GameState.h"


bool cl_Inventory::HasItem(const Ogre::String& characterId, const Ogre::String& itemId) const
{
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    const pugi::xml_node root = state ? state->GetDocument() : pugi::xml_node();
    for (pugi::xml_node character : root.child("inventory").children("character"))
    {
        if (characterId != character.attribute("characterid").value())
            continue;
        for (pugi::xml_node item : character.children("item"))
            if (itemId == item.attribute("itemid").value())
                return true;
    }
    return false;
}
