#pragma once
/** The pool of spoken texts: reads speaker and content; holds the speech keys. */
#include "assets/TextPool.h"

class cl_SpokentextPool : public cl_TextPool
{
public:
    cl_SpokentextPool() : cl_TextPool("spokentexts") {}
    cl_Asset* CreateAsset(pugi::xml_node element) override;
    void UpdateAsset(cl_Asset* asset, pugi::xml_node element) override;
    void SetLeafId(const Ogre::String& id, const Ogre::String& leafId);
};
