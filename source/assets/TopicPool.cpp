/*
 * Creates topics and copies the description's attributes onto them, with creation and later
 * updates both going through UpdateAsset.
 */
#include "assets/TopicPool.h"

#include "assets/TopicAsset.h"
#include "common/XmlHelpers.h"

#include <OgreString.h>

cl_Asset* cl_TopicPool::CreateAsset(pugi::xml_node element)
{
    cl_TopicAsset* topic = new cl_TopicAsset();
    if (element)
        UpdateAsset(topic, element);
    return topic;
}

void cl_TopicPool::UpdateAsset(cl_Asset* asset, pugi::xml_node element)
{
    cl_TopicAsset* topic = dynamic_cast<cl_TopicAsset*>(asset);
    if (!topic || !element)
        return;
    // Each attribute is applied only when present, so an update from a partial element keeps the
    // topic's other values.
    if (const char* title = XmlAttribute(element, "titleref", nullptr))
        topic->SetTitle(title);
    if (const char* parent = XmlAttribute(element, "parentref", nullptr))
        topic->SetParentRef(parent);
    if (const char* player = XmlAttribute(element, "playercharref", nullptr))
        topic->SetPlayerCharacter(player);
    if (const char* sequence = XmlAttribute(element, "sequenceref", nullptr))
        topic->SetSequence(sequence);
    if (const char* exitTopic = XmlAttribute(element, "exittopic", nullptr))
    {
        // The copy is needed because toLowerCase works in place. "True" and "TRUE" set the flag,
        // while "1" or "yes" clears it.
        Ogre::String text = exitTopic;
        Ogre::StringUtil::toLowerCase(text);
        topic->SetExitTopic(text == "true");
    }
}

cl_TopicAsset* cl_TopicPool::FindTopic(const Ogre::String& id) const
{
    return dynamic_cast<cl_TopicAsset*>(Find(id));
}
