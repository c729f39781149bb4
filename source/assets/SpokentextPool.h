#pragma once
/** The pool of spoken texts: reads speaker and content; holds the speech keys. */
#include "assets/TextPool.h"

class cl_SpokentextPool : public cl_TextPool
{
public:
    cl_SpokentextPool() : cl_TextPool("spokentexts") {}
    cl_Asset* CreateAsset(const TiXmlElement* element) override;
    void UpdateAsset(cl_Asset* asset, const TiXmlElement* element) override;
    void SetLeafId(const Ogre::String& id, const Ogre::String& leafId);
};
