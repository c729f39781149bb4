#pragma once
/** The pool of characters: reads the speech colour and the topic list. */
#include "assets/ItemPool.h"

class cl_CharacterPool : public cl_ItemPool
{
public:
    cl_CharacterPool() : cl_ItemPool("characters") {}
    cl_Asset* CreateAsset(pugi::xml_node element) override;
    void UpdateAsset(cl_Asset* asset, pugi::xml_node element) override;
};
