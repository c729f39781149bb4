/*
 * Walks a partner's topic tree as topics are chosen, and runs choice queries for scripts.
 * StartDialog and StartSubDialog pass through BeginConversation to SetTopic; ChooseTopic queues
 * the topic's sequence, signals its logic and enters it, and LeaveTopic climbs back until the top
 * level ends the conversation. Events sent to a logic can call back into this class, so partner,
 * topic or caller are compared after sending, and the step stops if they changed. Holds on the
 * characters can outlast the conversation while its last topic sequence is still queued;
 * OnTopicSequenceEnded then gives them back.
 */
#include "gamecomponents/DialogSystem.h"

#include "assets/AssetLogic.h"
#include "assets/CharacterAsset.h"
#include "assets/GameState.h"
#include "assets/PoolManager.h"
#include "assets/TextPool.h"
#include "assets/TopicAsset.h"
#include "assets/TopicPool.h"
#include "assets/sequences/IStageCharacter.h"
#include "assets/sequences/SequenceAsset.h"
#include "assets/sequences/SequencePool.h"
#include "common/Logger.h"
#include "common/TellListeners.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/ICharacterDirectory.h"
#include "gamecomponents/IDialogSystemListener.h"
#include "gamecomponents/SequencePlayer.h"

#include <algorithm>

namespace
{
Ogre::String LocalisedText(const Ogre::String& textId)
{
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    return pools ? pools->GetTextPool().GetText(textId) : Ogre::String();
}

void SendToLogic(cl_Asset* asset, const Ogre::String& event)
{
    if (cl_AssetLogic* logic = asset ? asset->GetLogic() : nullptr)
        logic->SendEvent(event, nullptr);
}
} // namespace

cl_DialogSystem::cl_DialogSystem(cl_SequencePlayer* player) : m_player(player)
{
    // The player reports ended sequences through this list. The destructor takes the entry out
    // again, so the player must outlive this object.
    if (m_player)
        m_player->GetListeners().push_back(this);
}

cl_DialogSystem::~cl_DialogSystem()
{
    if (m_player)
        m_player->GetListeners().remove(this);
}

bool cl_DialogSystem::IsActive() const
{
    return m_partner || m_choiceQueryActive || m_exitPending;
}

IStageCharacter* cl_DialogSystem::Avatar() const
{
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    return game ? game->GetCurrentStageCharacter() : nullptr;
}

IStageCharacter* cl_DialogSystem::LoadedCharacter(const Ogre::String& id) const
{
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    ICharacterDirectory* directory = game ? game->GetCharacterDirectory() : nullptr;
    return directory && !id.empty() ? directory->FindStageCharacter(id) : nullptr;
}

void cl_DialogSystem::Hold(IStageCharacter* character)
{
    if (!character)
        return;
    // The busy count is a counter, not a flag. Starting from 0, a conversation raises the avatar
    // to 1, and a choice query opened while the ended conversation still waits for its sequence
    // raises it to 2; each side later gives back its own one.
    character->SetBusyCount(character->GetBusyCount() + 1);
    character->SetIdleTimer(0.0f);
}

void cl_DialogSystem::Release(IStageCharacter* character)
{
    if (!character)
        return;
    character->SetBusyCount(character->GetBusyCount() - 1);
    character->SetIdleTimer(0.0f);
}

void cl_DialogSystem::ReleaseAvatarFocus()
{
    if (IStageCharacter* avatar = Avatar())
        avatar->ReleaseFocus();
}

void cl_DialogSystem::ReleaseConversationHold()
{
    // The flags make a second call harmless: ExitDialog calls this again after EndConversation may
    // already have done so, and the count must not drop twice.
    if (m_holdsAvatar)
        Release(Avatar());
    if (m_holdsPartner)
        Release(LoadedCharacter(m_heldPartnerId));
    m_holdsAvatar = false;
    m_holdsPartner = false;
    m_heldPartnerId.clear();
    m_focusReleasePending = false;
}

void cl_DialogSystem::StartDialog(cl_CharacterAsset* character)
{
    if (!character || m_choiceQueryActive)
        return;
    m_partner = character;
    BeginConversation();
    SetTopic(nullptr);
}

void cl_DialogSystem::StartSubDialog(cl_CharacterAsset* character, cl_TopicAsset* topic)
{
    // A null topic is accepted only if the character has an available topic; otherwise SetTopic
    // could find an empty top level and end the conversation it just began.
    if (!character || m_choiceQueryActive || (!topic && !character->HasAvailableTopic()))
        return;
    m_partner = character;
    BeginConversation();
    SetTopic(topic);
}

void cl_DialogSystem::BeginConversation()
{
    // A hold left over from the conversation before is given back first.
    ReleaseConversationHold();
    IStageCharacter* avatar = Avatar();
    IStageCharacter* partner = LoadedCharacter(m_partner->GetId());
    Hold(partner);
    Hold(avatar);
    m_holdsAvatar = avatar != nullptr;
    m_holdsPartner = partner != nullptr;
    m_heldPartnerId = partner ? m_partner->GetId() : Ogre::String();
    if (avatar)
    {
        if (partner)
            avatar->LockFocusOn(partner, 40.0f);
        else
            avatar->ReleaseFocus();
    }
    m_exitPending = false;
    m_focusReleasePending = false;
    // A sequence from the conversation before must not make EndConversation wait, so the pointer
    // starts out empty.
    m_lastTopicSequence = nullptr;
    LOG_TRACE("DialogStart :: '%s' talks with '%s'", avatar ? avatar->GetCharacterId().c_str() : "",
              partner ? partner->GetCharacterId().c_str() : "");
    TellListeners(m_listeners, [](IDialogSystemListener* l) { l->OnDialogStarted(); });
}

void cl_DialogSystem::EndConversation()
{
    m_exitPending = true;
    m_focusReleasePending = true;
    LOG_TRACE("DialogExit");
    // Without a topic sequence still to play out nothing would ever give the hold back.
    const bool waits = m_lastTopicSequence && m_player && m_player->IsQueued(m_lastTopicSequence);
    if (!waits)
    {
        ReleaseAvatarFocus();
        ReleaseConversationHold();
        m_exitPending = false;
    }
    TellListeners(m_listeners, [](IDialogSystemListener* l) { l->OnDialogEnded(); });
}

void cl_DialogSystem::SetTopic(cl_TopicAsset* topic)
{
    if (!m_partner)
        return;
    // An exit topic is never entered: it gets no topic.Enter and does not become the current
    // topic. LeaveTopic acts on the topic whose level is shown.
    if (topic && topic->IsExitTopic())
    {
        LeaveTopic();
        return;
    }
    cl_CharacterAsset* partner = m_partner;
    m_currentTopic = topic;
    if (topic)
    {
        SendToLogic(topic, "topic.Enter");
        // The handler may have ended or replaced the conversation.
        if (m_partner != partner || m_currentTopic != topic)
            return;
    }
    std::list<cl_TopicAsset*> topics;
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    m_partner->CollectTopics(state ? state->GetCurrentCharacter() : Ogre::String(), topic, topics);
    m_availableTopics.assign(topics.begin(), topics.end());
    // Tells a ChooseTopic further up the call stack that the level has already been rebuilt.
    m_topicsChanged = true;
    // A level that offers just an exit topic is left at once. With topic T under P and only exit E
    // inside T, ChooseTopic(E) leads to LeaveTopic, which sends topic.Exit to T and shows P.
    if (m_availableTopics.size() == 1 && m_availableTopics.front()->IsExitTopic())
        ChooseTopic(m_availableTopics.front());
    else if (m_availableTopics.empty())
        LeaveTopic();
    // Nested calls may have told the listeners already, so one step can bring several of these,
    // and the last may come after OnDialogEnded with an empty list.
    TellListeners(m_listeners, [](IDialogSystemListener* l) { l->OnTopicsChanged(); });
}

void cl_DialogSystem::LeaveTopic()
{
    if (!m_partner)
        return;
    if (!m_currentTopic)
    {
        cl_CharacterAsset* partner = m_partner;
        SendToLogic(partner, "character.DialogExit");
        if (m_partner != partner)
            return; // the handler ended or replaced the conversation itself
        // Cleared before EndConversation, so that listeners told of the end find no partner, and a
        // sequence that ends later can drop m_lastTopicSequence.
        m_partner = nullptr;
        m_availableTopics.clear();
        m_topicsChanged = true;
        EndConversation();
        return;
    }
    cl_TopicAsset* topic = m_currentTopic;
    cl_CharacterAsset* partner = m_partner;
    SendToLogic(topic, "topic.Exit");
    if (m_partner != partner || m_currentTopic != topic)
        return;
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    // A null parent is taken as the top level: SetTopic(nullptr) then lists the partner's topics
    // from the root of the tree.
    cl_TopicAsset* parent = pools ? pools->GetTopicPool().FindTopic(topic->GetParentRef()) : nullptr;
    SetTopic(parent);
}

void cl_DialogSystem::ChooseTopic(cl_TopicAsset* topic)
{
    if (!topic || !m_partner)
        return;
    LOG_TRACE("ChooseTopic :: %s (%s)", LocalisedText(topic->GetTitleRef()).c_str(), topic->GetId().c_str());
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    cl_SequenceAsset* sequence =
        pools ? static_cast<cl_SequenceAsset*>(pools->GetSequencePool().Find(topic->GetSequenceRef())) : nullptr;
    m_lastTopicSequence = sequence;
    if (sequence && m_player)
    {
        sequence->SetCallerLogic(topic->GetLogic());
        sequence->SetAvatarLock(true);
        m_player->Enqueue(sequence, cl_SequencePlayer::FOREGROUND, false);
    }
    // Cleared just before the event, so that a set flag afterwards means the handler moved the
    // conversation itself, for example through SetTopic or ExitDialog; entering the topic on top
    // of that would undo it.
    m_topicsChanged = false;
    cl_CharacterAsset* partner = m_partner;
    SendToLogic(topic, "choosen");
    if (!m_topicsChanged && m_partner == partner)
        SetTopic(topic);
}

void cl_DialogSystem::ChooseExitTopic()
{
    if (!m_partner)
        return;
    for (cl_TopicAsset* topic : m_availableTopics)
    {
        if (topic->IsExitTopic() && topic->IsActive())
        {
            ChooseTopic(topic);
            // Stops here because ChooseTopic can refill m_availableTopics, which invalidates the
            // loop's iterators.
            return;
        }
    }
}

void cl_DialogSystem::SelectOption(int index)
{
    if (m_partner)
    {
        if (index >= 0 && index < static_cast<int>(m_availableTopics.size()))
            ChooseTopic(m_availableTopics[static_cast<size_t>(index)]);
        else
            ChooseExitTopic();
        return;
    }
    if (!m_choiceQueryActive || index < 0 || index >= static_cast<int>(m_choices.size()))
        return;
    // Choices are ordered by key, not by when they were added: after adding b and then a, index 0
    // is a. GetTopicTexts walks the same map, so lines and indices agree.
    auto it = m_choices.begin();
    std::advance(it, index);
    // A copy, because ChooseChoice takes a reference and the map entry goes away when the choices
    // are cleared.
    const Ogre::String key = it->first;
    ChooseChoice(key);
}

void cl_DialogSystem::QueryChoice(cl_AssetLogic* caller)
{
    if (!caller || m_partner || m_choiceQueryActive || m_choiceCaller)
        return;
    m_choiceCaller = caller;
    m_choiceQueryActive = true;
    IStageCharacter* avatar = Avatar();
    Hold(avatar);
    m_queryHoldsAvatar = avatar != nullptr;
    TellListeners(m_listeners, [](IDialogSystemListener* l) { l->OnChoiceQueryStarted(); });
}

void cl_DialogSystem::ChooseChoice(const Ogre::String& key)
{
    if (!m_choiceQueryActive)
        return;
    const Ogre::String text = LocalisedText(m_choices[key]);
    LOG_TRACE("ChooseChoice :: %s (%s)", text.c_str(), key.c_str());
    cl_AssetLogic* caller = m_choiceCaller;
    if (caller && caller->HasChart())
        caller->SendEvent(key, nullptr);
    if (caller != m_choiceCaller || !m_choiceQueryActive)
        return; // the handler ended the query (and gave its hold back) or asked a new one
    ClearChoices();
    TellListeners(m_listeners, [](IDialogSystemListener* l) { l->OnChoiceQueryEnded(); });
}

void cl_DialogSystem::ExitDialog()
{
    // An end already waiting for its sequence has no partner any more and skips this block; the
    // lines below then cut the wait short.
    if (m_partner)
    {
        m_partner = nullptr;
        EndConversation();
    }
    m_exitPending = false;
    ReleaseAvatarFocus();
    ReleaseConversationHold();
    m_partner = nullptr;
    m_availableTopics.clear();
    m_topicsChanged = true;
    m_currentTopic = nullptr;
    m_lastTopicSequence = nullptr;
    const bool queryWasActive = m_choiceQueryActive;
    ClearChoices();
    if (queryWasActive)
        TellListeners(m_listeners, [](IDialogSystemListener* l) { l->OnChoiceQueryEnded(); });
}

void cl_DialogSystem::ClearChoices()
{
    if (m_queryHoldsAvatar)
        Release(Avatar());
    m_queryHoldsAvatar = false;
    m_choices.clear();
    m_choiceCaller = nullptr;
    m_choiceQueryActive = false;
}

void cl_DialogSystem::OnTopicSequenceEnded(cl_SequenceAsset* sequence)
{
    // Ends of other sequences are ignored, including that of an earlier topic once a topic with a
    // different sequence was chosen.
    if (!sequence || sequence != m_lastTopicSequence)
        return;
    if (m_focusReleasePending)
    {
        ReleaseAvatarFocus();
        ReleaseConversationHold();
    }
    if (m_exitPending)
        m_exitPending = false;
    if (!m_partner)
        m_lastTopicSequence = nullptr;
}

void cl_DialogSystem::GetTopicTexts(std::vector<Ogre::String>& out) const
{
    if (m_partner)
    {
        for (const cl_TopicAsset* topic : m_availableTopics)
            out.push_back(LocalisedText(topic->GetTitleRef()));
        return;
    }
    if (!m_choiceQueryActive)
        return;
    for (const auto& choice : m_choices)
        out.push_back(LocalisedText(choice.second));
}

void cl_DialogSystem::RemoveListener(IDialogSystemListener* listener)
{
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end())
        m_listeners.erase(it);
}
