#pragma once
/** A task of the quest log, named by id. */
#include "assets/Asset.h"

class cl_TaskAsset : public cl_Asset
{
public:
    Ogre::String GetTypeName() const override { return "task"; }
};
