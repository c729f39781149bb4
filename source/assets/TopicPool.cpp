#include "assets/TopicPool.h"

#include "assets/TopicAsset.h"

#include <OgreString.h>
#include <tinyxml.h>

cl_Asset* cl_TopicPool::CreateAsset(const TiXmlElement* element)
{
    cl_TopicAsset* topic = new cl_TopicAsset();
    if (element)
        UpdateAsset(topic, element);
    return topic;
}

void cl_TopicPool::UpdateAsset(cl_Asset* asset, const TiXmlElement* element)
{
    cl_TopicAsset* topic = dynamic_cast<cl_TopicAsset*>(asset);
    if (!topic || !element)
        return;
    if (const char* title = element->Attribute("titleref"))
        topic->SetTitle(title);
    if (const char* parent = element->Attribute("parentref"))
        topic->SetParentRef(parent);
    if (const char* player = element->Attribute("playercharref"))
        topic->SetPlayerCharacter(player);
    if (const char* sequence = element->Attribute("sequenceref"))
        topic->SetSequence(sequence);
    if (const char* exitTopic = element->Attribute("exittopic"))
    {
        Ogre::String text = exitTopic;
        Ogre::StringUtil::toLowerCase(text);
        topic->SetExitTopic(text == "true");
    }
}

cl_TopicAsset* cl_TopicPool::FindTopic(const Ogre::String& id) const
{
    return dynamic_cast<cl_TopicAsset*>(Find(id));
}
