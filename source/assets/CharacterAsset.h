#pragma once
/**
 * A character is an item too, so it takes part in the same interaction
 * machinery (talking is an interaction mode). Adds the speech colour, the
 * character's dialogue topics and the choice of what "talk" plays.
 */
#include "assets/ItemAsset.h"

#include <OgreColourValue.h>

#include <list>
#include <vector>

class cl_TopicAsset;

class cl_CharacterAsset : public cl_ItemAsset
{
public:
    Ogre::String GetTypeName() const override { return "character"; }
    Ogre::String GetThingType() const override { return "character"; }
    bool IsThing() const override { return true; }
    Ogre::String GetInteractionSequence(const Ogre::String& mode) const override;

    Ogre::String GetNoTopicSequence() const;
    void SetNoTopicSequence(const Ogre::String& sequenceId, const Ogre::String& characterId);
    Ogre::String GetNotAllowedInteractionSequence() const;
    void SetNotAllowedInteractionSequence(const Ogre::String& sequenceId);

    bool HasAvailableTopic() const;
    int CountActiveSubTopics(const Ogre::String& characterId, const cl_TopicAsset* parent) const;
    void CollectTopics(const Ogre::String& characterId, const cl_TopicAsset* parent,
                       std::list<cl_TopicAsset*>& out) const;

    void SetSpeechColour(const Ogre::ColourValue& colour) { m_speechColour = colour; }
    const Ogre::ColourValue& GetSpeechColour() const { return m_speechColour; }
    std::vector<Ogre::String>& GetTopicIds() { return m_topics; }
    const std::vector<Ogre::String>& GetTopicIds() const { return m_topics; }

private:
    /** The character's topics that the topics pool knows, in list order. */
    std::vector<cl_TopicAsset*> ResolveTopics() const;

    Ogre::ColourValue m_speechColour = Ogre::ColourValue::White;
    std::vector<Ogre::String> m_topics;
};
