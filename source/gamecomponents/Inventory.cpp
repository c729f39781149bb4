#include "gamecomponents/Inventory.h"

#include "assets/GameState.h"
#include "common/XmlHelpers.h"

bool cl_Inventory::HasItem(const Ogre::String& characterId, const Ogre::String& itemId) const
{
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    const pugi::xml_node inventory =
        state ? XmlFirstElement(state->GetDocument(), "inventory") : pugi::xml_node();
    for (pugi::xml_node character = XmlFirstElement(inventory, "character"); character;
         character = XmlNextElement(character, "character"))
    {
        if (characterId != XmlAttribute(character, "characterid"))
            continue;
        for (pugi::xml_node item = XmlFirstElement(character, "item"); item;
             item = XmlNextElement(item, "item"))
        {
            if (itemId == XmlAttribute(item, "itemid"))
                return true;
        }
    }
    return false;
}
