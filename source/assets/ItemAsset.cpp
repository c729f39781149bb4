/*
 * Keeps an item's changing state in one XML element of the game-state document and answers
 * interaction and hover-text queries from it. BindGameState fetches the element; getters read it
 * afresh and setters write straight into it, so a change is in the document at once. Simple values
 * are attributes, while sequences and item-specific hover texts are child elements found by a
 * linear search on their key attributes. Until an element is bound, setters do nothing.
 */
#include "assets/ItemAsset.h"

#include "assets/AssetLogic.h"
#include "assets/GameState.h"
#include "common/Logger.h"
#include "common/StringHelpers.h"
#include "common/XmlHelpers.h"

#include <cstdio>

namespace
{
// A null text, the default passed for a missing attribute, matches nothing, not even an empty
// value.
bool AttributeIs(pugi::xml_node element, const char* name, const Ogre::String& value)
{
    const char* text = XmlAttribute(element, name, nullptr);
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

// A missing attribute and an unbound item both read as an empty string, so callers cannot tell
// them apart.
Ogre::String cl_ItemAsset::GetStateAttribute(const char* name) const
{
    const char* value = m_stateElement ? XmlAttribute(m_stateElement, name, nullptr) : nullptr;
    return value ? value : "";
}

void cl_ItemAsset::SetStateAttribute(const char* name, const Ogre::String& value)
{
    if (m_stateElement)
        XmlSetAttribute(m_stateElement, name, value);
}

Ogre::String cl_ItemAsset::GetInteractionMode() const { return GetStateAttribute("interactionmode"); }
void cl_ItemAsset::SetInteractionMode(const Ogre::String& mode) { SetStateAttribute("interactionmode", mode); }
Ogre::String cl_ItemAsset::GetVisualisation() const { return GetStateAttribute("visualisation"); }
void cl_ItemAsset::SetVisualisation(const Ogre::String& name) { SetStateAttribute("visualisation", name); }
Ogre::String cl_ItemAsset::GetCurrentScene() const { return GetStateAttribute("currentscene"); }
void cl_ItemAsset::SetCurrentScene(const Ogre::String& sceneId) { SetStateAttribute("currentscene", sceneId); }
Ogre::String cl_ItemAsset::GetNameRef() const { return GetStateAttribute("nameref"); }
void cl_ItemAsset::SetNameRef(const Ogre::String& textId) { SetStateAttribute("nameref", textId); }

// Text that does not start with a number reads as 0, as does a missing attribute. The flags are
// stored in decimal: FLAG_NO_INTERACTION and FLAG_NO_MOUSEOVER together are 65536 + 131072,
// written as "196608".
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

// Either flag alone rules interaction out, whatever the mode. Otherwise only the mode "none" does,
// so an item without a mode attribute counts as interactive.
bool cl_ItemAsset::IsInteractive() const
{
    if (GetInteractionFlags() & (FLAG_NO_INTERACTION | FLAG_NO_MOUSEOVER))
        return false;
    return GetInteractionMode() != "none";
}

// The first entry of the mode decides. "none" means no entry matched, while an empty string means
// the entry exists but has no sequenceref.
Ogre::String cl_ItemAsset::GetInteractionSequence(const Ogre::String& mode) const
{
    if (!m_stateElement)
        return "none";
    for (pugi::xml_node entry = XmlFirstElement(m_stateElement, "interaction"); entry;
         entry = XmlNextElement(entry, "interaction"))
    {
        if (AttributeIs(entry, "mode", mode))
        {
            const char* sequence = XmlAttribute(entry, "sequenceref", nullptr);
            return sequence ? sequence : "";
        }
    }
    return "none";
}

// Overwrites the first entry of the mode and appends only if there is none, so repeated calls do
// not pile up entries the getter would never reach.
void cl_ItemAsset::SetInteractionSequence(const Ogre::String& mode, const Ogre::String& sequenceId)
{
    if (!m_stateElement)
        return;
    for (pugi::xml_node entry = XmlFirstElement(m_stateElement, "interaction"); entry;
         entry = XmlNextElement(entry, "interaction"))
    {
        if (AttributeIs(entry, "mode", mode))
        {
            XmlSetAttribute(entry, "sequenceref", sequenceId);
            return;
        }
    }
    pugi::xml_node entry = XmlAppendElement(m_stateElement, "interaction");
    XmlSetAttribute(entry, "mode", mode);
    XmlSetAttribute(entry, "sequenceref", sequenceId);
}

// A conditional entry whose state the held item is in wins over an unconditional one, wherever
// either stands. With sequence "a" unconditional and "b" on the state "open", a held item in
// "open" gives "b", otherwise "a". Among several unconditional entries the last counts; no match
// gives an empty string.
Ogre::String cl_ItemAsset::GetUsedBySequence(const cl_Asset* heldItem) const
{
    if (!heldItem || !m_stateElement)
        return "";
    const char* fallback = nullptr;
    for (pugi::xml_node entry = XmlFirstElement(m_stateElement, "interaction"); entry;
         entry = XmlNextElement(entry, "interaction"))
    {
        if (!AttributeIs(entry, "mode", "used_by") || !AttributeIs(entry, "item", heldItem->GetId()))
            continue;
        const char* condition = XmlAttribute(entry, "condition", nullptr);
        const char* sequence = XmlAttribute(entry, "sequenceref", nullptr);
        // An empty condition counts as none, because SetUsedByInteractionSequence writes the
        // attribute even when the condition is empty.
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
    for (pugi::xml_node entry = XmlFirstElement(m_stateElement, "interaction"); entry;
         entry = XmlNextElement(entry, "interaction"))
    {
        // A missing condition attribute equals an empty one here, so an unconditional entry is
        // updated in either form instead of duplicated.
        const char* entryCondition = XmlAttribute(entry, "condition", nullptr);
        if (AttributeIs(entry, "mode", "used_by") && AttributeIs(entry, "item", heldItemId) &&
            condition == (entryCondition ? entryCondition : ""))
        {
            XmlSetAttribute(entry, "sequenceref", sequenceId);
            return;
        }
    }
    pugi::xml_node entry = XmlAppendElement(m_stateElement, "interaction");
    XmlSetAttribute(entry, "mode", "used_by");
    XmlSetAttribute(entry, "item", heldItemId);
    XmlSetAttribute(entry, "condition", condition);
    XmlSetAttribute(entry, "sequenceref", sequenceId);
}

// Without a held item the text comes from mouseoverref; with one, from the interactmouseover
// entries, provided the logic accepts the item. Suppressed text and a refused item give an empty
// string without the log line below.
Ogre::String cl_ItemAsset::GetCurrentMouseOverTextId(const cl_Asset* heldItem) const
{
    if (GetInteractionFlags() & FLAG_NO_MOUSEOVER)
        return "";
    if (!heldItem)
    {
        const char* text = XmlAttribute(m_stateElement, "mouseoverref", nullptr);
        if (text)
            return text;
    }
    else
    {
        const cl_AssetLogic* logic = GetLogic();
        if (!logic || !m_stateElement || !logic->AcceptsInteractionItem(heldItem))
            return "";
        pugi::xml_node fallback;
        for (pugi::xml_node entry = XmlFirstElement(m_stateElement, "interactmouseover");
             entry; entry = XmlNextElement(entry, "interactmouseover"))
        {
            if (!AttributeIs(entry, "itemref", heldItem->GetId()))
                continue;
            const char* condition = XmlAttribute(entry, "condition", nullptr);
            // Only a missing condition makes an entry the fallback; a present one, even empty, is
            // looked up as a state. The walk goes on after a fallback, since a later matching
            // state must win over it.
            if (!condition)
                fallback = entry;
            else if (InState(heldItem, condition) && XmlAttribute(entry, "textref", nullptr))
                return XmlAttribute(entry, "textref", nullptr);
        }
        if (fallback && XmlAttribute(fallback, "textref", nullptr))
            return XmlAttribute(fallback, "textref", nullptr);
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
    for (pugi::xml_node entry = XmlFirstElement(m_stateElement, "interactmouseover"); entry;
         entry = XmlNextElement(entry, "interactmouseover"))
    {
        if (!AttributeIs(entry, "itemref", heldItemId))
            continue;
        const char* entryCondition = XmlAttribute(entry, "condition", nullptr);
        if (condition.empty() && !entryCondition)
        {
            XmlSetAttribute(entry, "textref", textId.empty() ? "none" : textId);
            return;
        }
        if (!condition.empty() && entryCondition && condition == entryCondition)
        {
            XmlSetAttribute(entry, "textref", textId);
            return;
        }
    }
    pugi::xml_node entry = XmlAppendElement(m_stateElement, "interactmouseover");
    XmlSetAttribute(entry, "itemref", heldItemId);
    // The attribute is left out rather than written empty, because the search above and
    // GetCurrentMouseOverTextId recognise an unconditional entry by its absence.
    if (!condition.empty())
        XmlSetAttribute(entry, "condition", condition);
    XmlSetAttribute(entry, "textref", textId);
}
