#include "assets/CharacterPool.h"

#include "assets/CharacterAsset.h"
#include "assets/PoolManager.h"
#include "assets/TopicAsset.h"
#include "assets/TopicPool.h"
#include "common/Logger.h"
#include "common/StringHelpers.h"

#include <tinyxml.h>

#include <cstdlib>

cl_Asset* cl_CharacterPool::CreateAsset(const TiXmlElement* element)
{
    cl_CharacterAsset* character = new cl_CharacterAsset();
    if (element)
        UpdateAsset(character, element);
    return character;
}

void cl_CharacterPool::UpdateAsset(cl_Asset* asset, const TiXmlElement* element)
{
    cl_CharacterAsset* character = dynamic_cast<cl_CharacterAsset*>(asset);
    if (!character || !element)
        return;

    if (const char* colour = element->Attribute("speechcolor"))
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
    topics.clear();
    const TiXmlElement* list = element->FirstChildElement("topics");
    if (!list)
        return;
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    for (const TiXmlElement* topic = list->FirstChildElement("topic"); topic;
         topic = topic->NextSiblingElement("topic"))
    {
        const char* ref = topic->Attribute("topicref");
        if (!ref)
            continue;
        topics.push_back(ref);
        if (cl_TopicAsset* owned = pools ? pools->GetTopicPool().FindTopic(ref) : nullptr)
            owned->SetOwner(character);
    }
}
