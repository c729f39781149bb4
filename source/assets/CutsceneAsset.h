#pragma once
/** A cut-scene, named by id. */
#include "assets/Asset.h"

class cl_CutsceneAsset : public cl_Asset
{
public:
    Ogre::String GetTypeName() const override { return "cutscene"; }
};
