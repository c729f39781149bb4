#pragma once
/** The pool of minigames: reads the events a minigame may send. */
#include "assets/AssetPool.h"
#include "assets/MinigameAsset.h"

#include <tinyxml.h>

class cl_MinigamePool : public cl_AssetPool
{
public:
    cl_MinigamePool() : cl_AssetPool("minigames") {}
    cl_Asset* CreateAsset(const TiXmlElement* element) override
    {
        cl_MinigameAsset* minigame = new cl_MinigameAsset();
        if (element)
            UpdateAsset(minigame, element);
        return minigame;
    }
    void UpdateAsset(cl_Asset* asset, const TiXmlElement* element) override
    {
        cl_MinigameAsset* minigame = dynamic_cast<cl_MinigameAsset*>(asset);
        if (!minigame || !element)
            return;
        minigame->ClearPossibleEvents();
        for (const TiXmlElement* event = element->FirstChildElement("possibleevent"); event;
             event = event->NextSiblingElement("possibleevent"))
        {
            const char* text = event->GetText();
            minigame->AddPossibleEvent(text ? text : "");
        }
    }
};
