#pragma once
/**
 * Runs the branching conversations between the controlled character and a
 * partner (a tree of the partner's topics, each with a sequence and a
 * chart) and the choice queries scripts put to the player. The game
 * components route clicks and the "game" commands here; the dialog panel
 * listens through IDialogSystemListener. Owned by the game components.
 */
#include "gamecomponents/ISequencePlayerListener.h"

#include <OgrePrerequisites.h>

#include <list>
#include <map>
#include <vector>

class cl_AssetLogic;
class cl_CharacterAsset;
class cl_SequenceAsset;
class cl_SequencePlayer;
class cl_TopicAsset;
class IDialogSystemListener;
class IStageCharacter;

class cl_DialogSystem : public ISequencePlayerListener
{
public:
    /** Without a player (tests of the stand-ins) topic sequences are not played. */
    explicit cl_DialogSystem(cl_SequencePlayer* player = nullptr);
    virtual ~cl_DialogSystem();
    cl_DialogSystem(const cl_DialogSystem&) = delete;
    cl_DialogSystem& operator=(const cl_DialogSystem&) = delete;

    /** True while a partner is set, a choice query runs or a conversation end is pending. */
    virtual bool IsActive() const;
    /** Talks with the character at its top level; the caller checked that it has a topic. */
    void StartDialog(cl_CharacterAsset* character);
    /** Talks with the character at the topic (null: the top level); nothing during a choice query. */
    void StartSubDialog(cl_CharacterAsset* character, cl_TopicAsset* topic);
    /** Shows the sub-topics of the topic (null: the top level); an exit topic leaves the level instead. */
    void SetTopic(cl_TopicAsset* topic);
    /** Climbs one level; at the top level the conversation ends. */
    void LeaveTopic();
    void ChooseTopic(cl_TopicAsset* topic);
    /** Chooses the first active exit topic of the level; nothing without a partner. */
    virtual void ChooseExitTopic();
    /** A click on line index: a topic in a conversation, a choice in a query; out of range: the exit topic. */
    void SelectOption(int index);
    /** Puts the added choices to the player for the logic; ignored while anything else runs. */
    void QueryChoice(cl_AssetLogic* caller);
    void ChooseChoice(const Ogre::String& key);
    /** Ends a conversation or a choice query at once. */
    void ExitDialog();
    /** Drops the choices and ends a choice query without telling the listeners, giving its hold back. */
    void ClearChoices();
    void AddChoice(const Ogre::String& key, const Ogre::String& textId) { m_choices[key] = textId; }
    /** The localised lines of the options: topic titles in a conversation, choice texts in a query. */
    virtual void GetTopicTexts(std::vector<Ogre::String>& out) const;

    std::list<IDialogSystemListener*>& GetListeners() { return m_listeners; }
    void RemoveListener(IDialogSystemListener* listener);

    cl_CharacterAsset* GetPartner() const { return m_partner; }
    cl_TopicAsset* GetCurrentTopic() const { return m_currentTopic; }
    const std::vector<cl_TopicAsset*>& GetAvailableTopics() const { return m_availableTopics; }
    const std::map<Ogre::String, Ogre::String>& GetChoices() const { return m_choices; }
    bool IsChoiceQueryActive() const { return m_choiceQueryActive; }
    bool IsExitPending() const { return m_exitPending; }
    cl_SequenceAsset* GetLastTopicSequence() const { return m_lastTopicSequence; }

    void OnSequenceStarted(cl_SequenceAsset* sequence, int channel) override {}
    void OnSequenceNotified(cl_SequenceAsset* sequence) override {}
    void OnSequenceAborted(cl_SequenceAsset* sequence) override { OnTopicSequenceEnded(sequence); }
    void OnSequenceFinished(cl_SequenceAsset* sequence) override { OnTopicSequenceEnded(sequence); }

private:
    void BeginConversation();
    void EndConversation();
    void OnTopicSequenceEnded(cl_SequenceAsset* sequence);
    /** Releases what the conversation holds, once. */
    void ReleaseConversationHold();
    void ReleaseAvatarFocus();
    IStageCharacter* Avatar() const;
    IStageCharacter* LoadedCharacter(const Ogre::String& id) const;
    static void Hold(IStageCharacter* character);
    static void Release(IStageCharacter* character);

    cl_SequencePlayer* m_player;
    std::list<IDialogSystemListener*> m_listeners;
    std::map<Ogre::String, Ogre::String> m_choices;
    std::vector<cl_TopicAsset*> m_availableTopics;
    cl_CharacterAsset* m_partner = nullptr;
    cl_AssetLogic* m_choiceCaller = nullptr;
    cl_TopicAsset* m_currentTopic = nullptr;
    bool m_choiceQueryActive = false;
    bool m_topicsChanged = false;
    bool m_exitPending = false;
    bool m_focusReleasePending = false;
    cl_SequenceAsset* m_lastTopicSequence = nullptr;
    /**
     * What the conversation holds, released once. The avatar's count moves
     * with the controlled character, so the current one is released; the
     * partner is found again by id, so a removed character is never touched.
     */
    bool m_holdsAvatar = false;
    bool m_holdsPartner = false;
    Ogre::String m_heldPartnerId;
    /** Whether the running choice query holds the avatar. */
    bool m_queryHoldsAvatar = false;
};
