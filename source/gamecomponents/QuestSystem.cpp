#include "gamecomponents/QuestSystem.h"

#include "assets/GameState.h"

#include "gamecomponents/StateElements.h"

namespace
{
/** The first child of that name whose attribute has that text; null when none. */
using stateelements::FindChild;

TiXmlElement* GetOrAppend(TiXmlElement* parent, const char* name)
{
    TiXmlElement* child = parent->FirstChildElement(name);
    return child ? child : parent->InsertEndChild(TiXmlElement(name))->ToElement();
}
} // namespace

cl_QuestSystem::cl_QuestSystem()
{
    if (cl_GameState* state = cl_GameState::GetSingletonPtr())
        state->AddListener(this);
}

cl_QuestSystem::~cl_QuestSystem()
{
    if (cl_GameState* state = cl_GameState::GetSingletonPtr())
        state->RemoveListener(this);
}

void cl_QuestSystem::OnLoad(cl_GameState& gameState)
{
    m_questlog = gameState.GetDocument() ? gameState.GetQuestlogNode() : nullptr;
}

TiXmlElement* cl_QuestSystem::FindQuest(const Ogre::String& questId, bool create)
{
    TiXmlElement* quest = FindChild(m_questlog, "quest", "id", questId);
    if (quest || !create || !m_questlog)
        return quest;
    TiXmlElement element("quest");
    element.SetAttribute("id", questId.c_str());
    return m_questlog->InsertEndChild(element)->ToElement();
}

void cl_QuestSystem::SetQuestTitle(const Ogre::String& titleTextId, const Ogre::String& questId)
{
    if (TiXmlElement* quest = FindQuest(questId, true))
        quest->SetAttribute("titleref", titleTextId.c_str());
}

void cl_QuestSystem::AddQuestText(const Ogre::String& textId, const Ogre::String& questId)
{
    TiXmlElement* quest = FindQuest(questId, true);
    if (!quest)
        return;
    TiXmlElement* texts = GetOrAppend(quest, "texts");
    if (FindChild(texts, "text", "textref", textId))
        return;
    TiXmlElement text("text");
    text.SetAttribute("textref", textId.c_str());
    texts->InsertEndChild(text);
}

void cl_QuestSystem::SetQuestSlotText(const Ogre::String& slotId, const Ogre::String& questId,
                                      const Ogre::String& textId, bool done)
{
    TiXmlElement* quest = FindQuest(questId, true);
    if (!quest)
        return;
    TiXmlElement* slots = GetOrAppend(quest, "slots");
    TiXmlElement* slot = FindChild(slots, "slot", "id", slotId);
    if (!slot)
    {
        TiXmlElement element("slot");
        element.SetAttribute("id", slotId.c_str());
        slot = slots->InsertEndChild(element)->ToElement();
    }
    slot->SetAttribute("textref", textId.c_str());
    slot->SetAttribute("done", done ? "true" : "false");
}

void cl_QuestSystem::DeleteQuest(const Ogre::String& questId)
{
    if (TiXmlElement* quest = FindQuest(questId, false))
        m_questlog->RemoveChild(quest);
}
