#pragma once
/** The pool of items: nothing beyond the common part is read. */
#include "assets/AssetPool.h"
#include "assets/ItemAsset.h"

class cl_ItemPool : public cl_AssetPool
{
public:
    cl_ItemPool() : cl_AssetPool("items") {}
    cl_Asset* CreateAsset(pugi::xml_node) override { return new cl_ItemAsset(); }
    void UpdateAsset(cl_Asset*, pugi::xml_node) override {}

protected:
    explicit cl_ItemPool(const Ogre::String& name) : cl_AssetPool(name) {}
};
