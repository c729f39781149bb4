/*
 * Edits the quest log in place in the game state's document. The setters all go through FindQuest,
 * which creates the quest at its first mention, so title, texts and slots may arrive in any order.
 * After a reset the node handle is null until the next OnLoad, and the setters do nothing.
 */
#include "gamecomponents/QuestSystem.h"

#include "assets/GameState.h"

#include "gamecomponents/StateElements.h"

using stateelements::AppendWith;
using stateelements::FindChild;
using stateelements::GetOrAppend;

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
    m_questlog = gameState.GetDocument() ? gameState.GetQuestlogNode() : pugi::xml_node();
}

pugi::xml_node cl_QuestSystem::FindQuest(const Ogre::String& questId, bool create)
{
    pugi::xml_node quest = FindChild(m_questlog, "quest", "id", questId);
    // Null comes back when the quest is missing and not wanted, or when there is no log to append
    // to; callers therefore test the result.
    if (quest || !create || !m_questlog)
        return quest;
    return AppendWith(m_questlog, "quest", "id", questId);
}

void cl_QuestSystem::SetQuestTitle(const Ogre::String& titleTextId, const Ogre::String& questId)
{
    if (pugi::xml_node quest = FindQuest(questId, true))
        XmlSetAttribute(quest, "titleref", titleTextId);
}

void cl_QuestSystem::AddQuestText(const Ogre::String& textId, const Ogre::String& questId)
{
    pugi::xml_node quest = FindQuest(questId, true);
    if (!quest)
        return;
    pugi::xml_node texts = GetOrAppend(quest, "texts");
    if (!FindChild(texts, "text", "textref", textId))
        AppendWith(texts, "text", "textref", textId);
}

void cl_QuestSystem::SetQuestSlotText(const Ogre::String& slotId, const Ogre::String& questId,
                                      const Ogre::String& textId, bool done)
{
    pugi::xml_node quest = FindQuest(questId, true);
    if (!quest)
        return;
    pugi::xml_node slots = GetOrAppend(quest, "slots");
    pugi::xml_node slot = FindChild(slots, "slot", "id", slotId);
    if (!slot)
        slot = AppendWith(slots, "slot", "id", slotId);
    // A known slot is overwritten in place: "a" set to "t1" and not done, then to "t2" and done,
    // stays one slot with "t2" and "true".
    XmlSetAttribute(slot, "textref", textId);
    XmlSetAttribute(slot, "done", done ? "true" : "false");
}

void cl_QuestSystem::DeleteQuest(const Ogre::String& questId)
{
    // Looked up without creating, or an unknown quest would be appended just to be removed.
    if (pugi::xml_node quest = FindQuest(questId, false))
        m_questlog.remove_child(quest);
}
