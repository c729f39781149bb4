#pragma once
/** The pool of tasks: nothing beyond the common part is read. */
#include "assets/AssetPool.h"
#include "assets/TaskAsset.h"

class cl_TaskPool : public cl_AssetPool
{
public:
    cl_TaskPool() : cl_AssetPool("tasks") {}
    cl_Asset* CreateAsset(pugi::xml_node) override { return new cl_TaskAsset(); }
    void UpdateAsset(cl_Asset*, pugi::xml_node) override {}
};
