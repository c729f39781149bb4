#pragma once
/** The pool of dialogue topics: reads the topic attributes. */
#include "assets/AssetPool.h"

class cl_TopicAsset;

class cl_TopicPool : public cl_AssetPool
{
public:
    cl_TopicPool() : cl_AssetPool("topics") {}
    cl_Asset* CreateAsset(pugi::xml_node element) override;
    void UpdateAsset(cl_Asset* asset, pugi::xml_node element) override;
    cl_TopicAsset* FindTopic(const Ogre::String& id) const;
};
