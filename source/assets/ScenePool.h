/*
 * Creates a scene from its XML element and copies the parentScene attribute if there is one; later
 * updates from XML leave an existing scene as it is.
 */
#pragma once
/** The pool of scenes: reads the parent scene. */
#include "assets/AssetPool.h"
#include "assets/SceneAsset.h"
#include "common/XmlHelpers.h"

class cl_ScenePool : public cl_AssetPool
{
public:
    cl_ScenePool() : cl_AssetPool("scenes") {}
    cl_Asset* CreateAsset(pugi::xml_node element) override
    {
        cl_SceneAsset* scene = new cl_SceneAsset();
        if (const char* parent = XmlAttribute(element, "parentScene", nullptr))
            scene->SetParentScene(parent);
        return scene;
    }
    void UpdateAsset(cl_Asset*, pugi::xml_node) override {}
};
