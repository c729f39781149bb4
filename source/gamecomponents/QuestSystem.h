#pragma once
/**
 * The quest log in the game state's "questlog" element: quests with a
 * title, a list of texts and slots with a text and a done flag. Changed by
 * the "game" commands and saved with the game state. Owned by the game
 * components.
 */
#include "assets/IGameStateListener.h"
#include "common/XmlHelpers.h"

#include <OgrePrerequisites.h>


class cl_QuestSystem : public IGameStateListener
{
public:
    cl_QuestSystem();
    virtual ~cl_QuestSystem();
    cl_QuestSystem(const cl_QuestSystem&) = delete;
    cl_QuestSystem& operator=(const cl_QuestSystem&) = delete;

    /** The quest of that id; created (appended) when missing and create is set. */
    pugi::xml_node FindQuest(const Ogre::String& questId, bool create);
    void SetQuestTitle(const Ogre::String& titleTextId, const Ogre::String& questId);
    /** Adds the text unless the quest lists it already. */
    void AddQuestText(const Ogre::String& textId, const Ogre::String& questId);
    /** Sets text and done flag of the slot, created when missing. */
    void SetQuestSlotText(const Ogre::String& slotId, const Ogre::String& questId,
                          const Ogre::String& textId, bool done);
    /** Removes the quest with its texts and slots; nothing when there is none. */
    void DeleteQuest(const Ogre::String& questId);

    void OnReset() override { m_questlog = pugi::xml_node(); }
    void OnLoad(cl_GameState& gameState) override;

private:
    pugi::xml_node m_questlog;
};
