#pragma once
/** The pool of scenes: reads the parent scene. */
#include "assets/AssetPool.h"
#include "assets/SceneAsset.h"

#include <tinyxml.h>

class cl_ScenePool : public cl_AssetPool
{
public:
    cl_ScenePool() : cl_AssetPool("scenes") {}
    cl_Asset* CreateAsset(const TiXmlElement* element) override
    {
        cl_SceneAsset* scene = new cl_SceneAsset();
        if (const char* parent = element ? element->Attribute("parentScene") : nullptr)
            scene->SetParentScene(parent);
        return scene;
    }
    void UpdateAsset(cl_Asset*, const TiXmlElement*) override {}
};
