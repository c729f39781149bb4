#pragma once
/**
 * A sequence of actions that scripts a cut-scene or an interaction. For now
 * it is only a named asset; its actions and its run come with the sequence
 * player.
 */
#include "assets/Asset.h"

class cl_SequenceAsset : public cl_Asset
{
public:
    Ogre::String GetTypeName() const override { return "sequence"; }
};
