/*
 * Builds characters from their XML elements, reading the speech colour and the topic ids.
 * CreateAsset hands its new object to UpdateAsset, so new and existing characters are filled by
 * the same code. Reading the topic list also registers the character as owner of the topics found
 * in the topics pool at that moment.
 */
#include "assets/CharacterPool.h"

#include "assets/CharacterAsset.h"
#include "assets/PoolManager.h"
#include "assets/TopicAsset.h"
#include "assets/TopicPool.h"
#include "common/Logger.h"
#include "common/StringHelpers.h"
#include "common/XmlHelpers.h"

#include <cstdlib>

cl_Asset* cl_CharacterPool::CreateAsset(pugi::xml_node element)
{
    cl_CharacterAsset* character = new cl_CharacterAsset();
    if (element)
        UpdateAsset(character, element);
    return character;
}

void cl_CharacterPool::UpdateAsset(cl_Asset* asset, pugi::xml_node element)
{
    cl_CharacterAsset* character = dynamic_cast<cl_CharacterAsset*>(asset);
    if (!character || !element)
        return;

    // Without the attribute the present colour stays. "255,128,0" is cut into "255" and "128,0",
    // then "128" and "0", giving about 1.0, 0.5, 0.0; a text with fewer than three parts gives
    // black.
    if (const char* colour = XmlAttribute(element, "speechcolor", nullptr))
    {
        Ogre::String red, rest, green, blue;
        SplitString(colour, ",", red, rest);
        SplitString(rest, ",", green, blue);
        if (!red.empty() && !green.empty() && !blue.empty())
        {
            character->SetSpeechColour(Ogre::ColourValue(atoi(red.c_str()) / 255.0f,
                                                         atoi(green.c_str()) / 255.0f,
                                                         atoi(blue.c_str()) / 255.0f, 1.0f));
        }
        else
        {
            LOG_E("Speechcolor of character could not be parsed. Defaulting to Black");
            character->SetSpeechColour(Ogre::ColourValue::Black);
        }
    }

    std::vector<Ogre::String>& topics = character->GetTopicIds();
    // Emptied before the check for "topics", so a repeated update neither doubles the ids nor
    // keeps old ones.
    topics.clear();
    pugi::xml_node list = XmlFirstElement(element, "topics");
    if (!list)
        return;
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    for (pugi::xml_node topic = XmlFirstElement(list, "topic"); topic;
         topic = XmlNextElement(topic, "topic"))
    {
        const char* ref = XmlAttribute(topic, "topicref", nullptr);
        if (!ref)
            continue;
        // The id is kept even when the pool has no such topic; ResolveTopics skips it for as long
        // as that is so.
        topics.push_back(ref);
        if (cl_TopicAsset* owned = pools ? pools->GetTopicPool().FindTopic(ref) : nullptr)
            owned->SetOwner(character);
    }
}
