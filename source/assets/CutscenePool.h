#pragma once
/** The pool of cut-scenes: nothing beyond the common part is read. */
#include "assets/AssetPool.h"
#include "assets/CutsceneAsset.h"

class cl_CutscenePool : public cl_AssetPool
{
public:
    cl_CutscenePool() : cl_AssetPool("cutscenes") {}
    cl_Asset* CreateAsset(pugi::xml_node) override { return new cl_CutsceneAsset(); }
    void UpdateAsset(cl_Asset*, pugi::xml_node) override {}
};
