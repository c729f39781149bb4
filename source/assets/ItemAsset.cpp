#include "assets/ItemAsset.h"

#include "assets/AssetLogic.h"
#include "assets/GameState.h"
#include "common/Logger.h"
#include "common/StringHelpers.h"

#include <tinyxml.h>

#include <cstdio>

namespace
{
bool AttributeIs(const TiXmlElement* element, const char* name, const Ogre::String& value)
{
    const char* text = element->Attribute(name);
    return text && value == text;
}

bool InState(const cl_Asset* asset, const char* stateId)
{
    const cl_AssetLogic* logic = asset ? asset->GetLogic() : nullptr;
    return logic && logic->IsInState(stateId);
}
} // namespace

void cl_ItemAsset::BindGameState(cl_GameState& gameState)
{
    m_stateElement = gameState.GetItemState(GetId());
    cl_Asset::BindGameState(gameState);
}

Ogre::String cl_ItemAsset::GetStateAttribute(const char* name) const
{
    const char* value = m_stateElement ? m_stateElement->Attribute(name) : nullptr;
    return value ? value : "";
}

void cl_ItemAsset::SetStateAttribute(const char* name, const Ogre::String& value)
{
    if (m_stateElement)
        m_stateElement->SetAttribute(name, value.c_str());
}

Ogre::String cl_ItemAsset::GetInteractionMode() const { return GetStateAttribute("interactionmode"); }
void cl_ItemAsset::SetInteractionMode(const Ogre::String& mode) { SetStateAttribute("interactionmode", mode); }
Ogre::String cl_ItemAsset::GetVisualisation() const { return GetStateAttribute("visualisation"); }
void cl_ItemAsset::SetVisualisation(const Ogre::String& name) { SetStateAttribute("visualisation", name); }
Ogre::String cl_ItemAsset::GetCurrentScene() const { return GetStateAttribute("currentscene"); }
void cl_ItemAsset::SetCurrentScene(const Ogre::String& sceneId) { SetStateAttribute("currentscene", sceneId); }
Ogre::String cl_ItemAsset::GetNameRef() const { return GetStateAttribute("nameref"); }
void cl_ItemAsset::SetNameRef(const Ogre::String& textId) { SetStateAttribute("nameref", textId); }

int cl_ItemAsset::GetInteractionFlags() const
{
    int flags = 0;
    const Ogre::String text = GetStateAttribute("interactionflags");
    if (!text.empty() && sscanf(text.c_str(), "%d", &flags) != 1)
        flags = 0;
    return flags;
}

void cl_ItemAsset::SetInteractionFlags(int flags)
{
    SetStateAttribute("interactionflags", FormatString("%d", flags));
}

bool cl_ItemAsset::IsInteractive() const
{
    if (GetInteractionFlags() & (FLAG_NO_INTERACTION | FLAG_NO_MOUSEOVER))
        return false;
    return GetInteractionMode() != "none";
}

Ogre::String cl_ItemAsset::GetInteractionSequence(const Ogre::String& mode) const
{
    if (!m_stateElement)
        return "none";
    for (const TiXmlElement* entry = m_stateElement->FirstChildElement("interaction"); entry;
         entry = entry->NextSiblingElement("interaction"))
    {
        if (AttributeIs(entry, "mode", mode))
        {
            const char* sequence = entry->Attribute("sequenceref");
            return sequence ? sequence : "";
        }
    }
    return "none";
}

void cl_ItemAsset::SetInteractionSequence(const Ogre::String& mode, const Ogre::String& sequenceId)
{
    if (!m_stateElement)
        return;
    for (TiXmlElement* entry = m_stateElement->FirstChildElement("interaction"); entry;
         entry = entry->NextSiblingElement("interaction"))
    {
        if (AttributeIs(entry, "mode", mode))
        {
            entry->SetAttribute("sequenceref", sequenceId.c_str());
            return;
        }
    }
    TiXmlElement entry("interaction");
    entry.SetAttribute("mode", mode.c_str());
    entry.SetAttribute("sequenceref", sequenceId.c_str());
    m_stateElement->InsertEndChild(entry);
}

Ogre::String cl_ItemAsset::GetUsedBySequence(const cl_Asset* heldItem) const
{
    if (!heldItem || !m_stateElement)
        return "";
    const char* fallback = nullptr;
    for (const TiXmlElement* entry = m_stateElement->FirstChildElement("interaction"); entry;
         entry = entry->NextSiblingElement("interaction"))
    {
        if (!AttributeIs(entry, "mode", "used_by") || !AttributeIs(entry, "item", heldItem->GetId()))
            continue;
        const char* condition = entry->Attribute("condition");
        const char* sequence = entry->Attribute("sequenceref");
        if (condition && *condition)
        {
            if (InState(heldItem, condition))
                return sequence ? sequence : "";
        }
        else
            fallback = sequence ? sequence : "";
    }
    return fallback ? fallback : "";
}

void cl_ItemAsset::SetUsedByInteractionSequence(const Ogre::String& heldItemId,
                                                const Ogre::String& sequenceId,
                                                const Ogre::String& condition)
{
    if (!m_stateElement)
        return;
    for (TiXmlElement* entry = m_stateElement->FirstChildElement("interaction"); entry;
         entry = entry->NextSiblingElement("interaction"))
    {
        const char* entryCondition = entry->Attribute("condition");
        if (AttributeIs(entry, "mode", "used_by") && AttributeIs(entry, "item", heldItemId) &&
            condition == (entryCondition ? entryCondition : ""))
        {
            entry->SetAttribute("sequenceref", sequenceId.c_str());
            return;
        }
    }
    TiXmlElement entry("interaction");
    entry.SetAttribute("mode", "used_by");
    entry.SetAttribute("item", heldItemId.c_str());
    entry.SetAttribute("condition", condition.c_str());
    entry.SetAttribute("sequenceref", sequenceId.c_str());
    m_stateElement->InsertEndChild(entry);
}

Ogre::String cl_ItemAsset::GetCurrentMouseOverTextId(const cl_Asset* heldItem) const
{
    if (GetInteractionFlags() & FLAG_NO_MOUSEOVER)
        return "";
    if (!heldItem)
    {
        const char* text = m_stateElement ? m_stateElement->Attribute("mouseoverref") : nullptr;
        if (text)
            return text;
    }
    else
    {
        const cl_AssetLogic* logic = GetLogic();
        if (!logic || !m_stateElement || !logic->AcceptsInteractionItem(heldItem))
            return "";
        const TiXmlElement* fallback = nullptr;
        for (const TiXmlElement* entry = m_stateElement->FirstChildElement("interactmouseover");
             entry; entry = entry->NextSiblingElement("interactmouseover"))
        {
            if (!AttributeIs(entry, "itemref", heldItem->GetId()))
                continue;
            const char* condition = entry->Attribute("condition");
            if (!condition)
                fallback = entry;
            else if (InState(heldItem, condition) && entry->Attribute("textref"))
                return entry->Attribute("textref");
        }
        if (fallback && fallback->Attribute("textref"))
            return fallback->Attribute("textref");
    }
    LOG_E("Current MouseOver-Text couldn't be retrieved for item-asset '%s'. State corrupted?",
          GetId().c_str());
    return "";
}

void cl_ItemAsset::SetMouseOverText(const Ogre::String& textId, const Ogre::String& heldItemId,
                                    const Ogre::String& condition)
{
    if (!m_stateElement)
        return;
    if (heldItemId.empty())
    {
        SetStateAttribute("mouseoverref", textId.empty() ? "none" : textId);
        return;
    }
    for (TiXmlElement* entry = m_stateElement->FirstChildElement("interactmouseover"); entry;
         entry = entry->NextSiblingElement("interactmouseover"))
    {
        if (!AttributeIs(entry, "itemref", heldItemId))
            continue;
        const char* entryCondition = entry->Attribute("condition");
        if (condition.empty() && !entryCondition)
        {
            entry->SetAttribute("textref", textId.empty() ? "none" : textId.c_str());
            return;
        }
        if (!condition.empty() && entryCondition && condition == entryCondition)
        {
            entry->SetAttribute("textref", textId.c_str());
            return;
        }
    }
    TiXmlElement entry("interactmouseover");
    entry.SetAttribute("itemref", heldItemId.c_str());
    if (!condition.empty())
        entry.SetAttribute("condition", condition.c_str());
    entry.SetAttribute("textref", textId.c_str());
    m_stateElement->InsertEndChild(entry);
}
