/*
 * Chooses the sequence an interaction with a character plays and selects the dialogue topics on
 * offer. The character stores topic ids only; ResolveTopics looks them up in the topics pool anew
 * for each query, so the answers follow the pool's present content. Talking first asks
 * HasAvailableTopic for the current character and, when nothing is open, turns to the no-topic
 * sequences, which are stored as further interaction modes of the item.
 */
#include "assets/CharacterAsset.h"

#include "assets/GameState.h"
#include "assets/PoolManager.h"
#include "assets/TopicAsset.h"
#include "assets/TopicPool.h"

namespace
{
// Leaves exit topics out, so they do not count as something to talk about and CollectTopics can
// add them in a pass of its own.
bool IsOpenTo(const cl_TopicAsset* topic, const Ogre::String& characterId)
{
    return topic->IsActive() && !topic->IsExitTopic() && topic->IsForCharacter(characterId);
}

Ogre::String CurrentCharacter()
{
    cl_GameState* gameState = cl_GameState::GetSingletonPtr();
    return gameState ? gameState->GetCurrentCharacter() : Ogre::String();
}
} // namespace

std::vector<cl_TopicAsset*> cl_CharacterAsset::ResolveTopics() const
{
    std::vector<cl_TopicAsset*> topics;
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (!pools)
        return topics;
    for (const Ogre::String& id : m_topics)
    {
        if (cl_TopicAsset* topic = pools->GetTopicPool().FindTopic(id))
            topics.push_back(topic);
    }
    return topics;
}

// For "talk", both "" and "none" mean that no no-topic sequence is set; the item's own "talk"
// sequence is then used even though no topic is open.
Ogre::String cl_CharacterAsset::GetInteractionSequence(const Ogre::String& mode) const
{
    if (mode != "talk")
        return cl_ItemAsset::GetInteractionSequence(mode);
    const Ogre::String noTopic = GetNoTopicSequence();
    if (!HasAvailableTopic() && !noTopic.empty() && noTopic != "none")
        return noTopic;
    return cl_ItemAsset::GetInteractionSequence(mode);
}

// With "anna" as current character, "notopic_anna" is tried first, then the shared "notopic".
Ogre::String cl_CharacterAsset::GetNoTopicSequence() const
{
    const Ogre::String personal = cl_ItemAsset::GetInteractionSequence("notopic_" + CurrentCharacter());
    if (!personal.empty() && personal != "none")
        return personal;
    return cl_ItemAsset::GetInteractionSequence("notopic");
}

void cl_CharacterAsset::SetNoTopicSequence(const Ogre::String& sequenceId,
                                           const Ogre::String& characterId)
{
    SetInteractionSequence(characterId.empty() ? "notopic" : "notopic_" + characterId, sequenceId);
}

Ogre::String cl_CharacterAsset::GetNotAllowedInteractionSequence() const
{
    return cl_ItemAsset::GetInteractionSequence("forbiddeninteract");
}

void cl_CharacterAsset::SetNotAllowedInteractionSequence(const Ogre::String& sequenceId)
{
    SetInteractionSequence("forbiddeninteract", sequenceId);
}

bool cl_CharacterAsset::HasAvailableTopic() const
{
    const Ogre::String current = CurrentCharacter();
    for (const cl_TopicAsset* topic : ResolveTopics())
    {
        if (IsOpenTo(topic, current) && topic->GetParentRef() == "none")
            return true;
    }
    return false;
}

// Parents are compared by pointer, so a null parent selects the topics whose GetParent is null.
int cl_CharacterAsset::CountActiveSubTopics(const Ogre::String& characterId,
                                            const cl_TopicAsset* parent) const
{
    int count = 0;
    for (const cl_TopicAsset* topic : ResolveTopics())
    {
        if (IsOpenTo(topic, characterId) && topic->GetParent() == parent)
            ++count;
    }
    return count;
}

void cl_CharacterAsset::CollectTopics(const Ogre::String& characterId, const cl_TopicAsset* parent,
                                      std::list<cl_TopicAsset*>& out) const
{
    const std::vector<cl_TopicAsset*> topics = ResolveTopics();
    for (cl_TopicAsset* topic : topics)
    {
        if (IsOpenTo(topic, characterId) && topic->GetParent() == parent)
            out.push_back(topic);
    }
    // Second pass, so that exit topics end up behind the ordinary ones, whatever their place in
    // the character's list.
    for (cl_TopicAsset* topic : topics)
    {
        if (topic->IsExitTopic() && topic->IsActive() && topic->GetParent() == parent &&
            topic->IsForCharacter(characterId))
            out.push_back(topic);
    }
}
