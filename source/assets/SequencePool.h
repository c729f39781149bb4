#pragma once
/** The pool of sequences: nothing beyond the common part is read. */
#include "assets/AssetPool.h"
#include "assets/SequenceAsset.h"

class cl_SequencePool : public cl_AssetPool
{
public:
    cl_SequencePool() : cl_AssetPool("sequences") {}
    cl_Asset* CreateAsset(pugi::xml_node) override { return new cl_SequenceAsset(); }
    void UpdateAsset(cl_Asset*, pugi::xml_node) override {}
};
