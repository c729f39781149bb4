/*
 * Builds minigame assets from XML; CreateAsset fills a new one through UpdateAsset, so first
 * reading and re-reading follow the same path.
 */
#pragma once
/** The pool of minigames: reads the events a minigame may send. */
#include "assets/AssetPool.h"
#include "assets/MinigameAsset.h"
#include "common/XmlHelpers.h"

class cl_MinigamePool : public cl_AssetPool
{
public:
    cl_MinigamePool() : cl_AssetPool("minigames") {}
    cl_Asset* CreateAsset(pugi::xml_node element) override
    {
        cl_MinigameAsset* minigame = new cl_MinigameAsset();
        if (element)
            UpdateAsset(minigame, element);
        return minigame;
    }
    void UpdateAsset(cl_Asset* asset, pugi::xml_node element) override
    {
        cl_MinigameAsset* minigame = dynamic_cast<cl_MinigameAsset*>(asset);
        if (!minigame || !element)
            return;
        /* Clearing first makes a repeated update replace the list; without it, re-reading two
           events would leave four. */
        minigame->ClearPossibleEvents();
        for (pugi::xml_node event = XmlFirstElement(element, "possibleevent"); event;
             event = XmlNextElement(event, "possibleevent"))
            minigame->AddPossibleEvent(XmlText(event));
    }
};
