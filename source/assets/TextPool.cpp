#include "assets/TextPool.h"

#include "assets/TextAsset.h"
#include "common/Localizer.h"

#include <tinyxml.h>

cl_Asset* cl_TextPool::CreateAsset(const TiXmlElement* element)
{
    cl_TextAsset* text = new cl_TextAsset();
    if (element)
        UpdateAsset(text, element);
    return text;
}

void cl_TextPool::UpdateAsset(cl_Asset* asset, const TiXmlElement* element)
{
    ReadContent(asset, element);
}

void cl_TextPool::ReadContent(cl_Asset* asset, const TiXmlElement* element)
{
    cl_TextAsset* text = dynamic_cast<cl_TextAsset*>(asset);
    const TiXmlElement* content = element ? element->FirstChildElement("content") : nullptr;
    if (!text || !content)
        return;
    const TiXmlNode* first = content->FirstChild();
    text->SetContent(first && first->ToText() ? first->Value() : "");
}

bool cl_TextPool::FindLocalisedText(const Ogre::String& id, Ogre::String& text)
{
    cl_Localizer* localizer = cl_Localizer::GetSingletonPtr();
    if (!localizer)
        return false;
    text = localizer->GetText(id);
    return text != id;
}

Ogre::String cl_TextPool::GetText(const Ogre::String& id) const
{
    Ogre::String localised;
    if (FindLocalisedText(id, localised))
        return localised;
    const cl_TextAsset* text = dynamic_cast<const cl_TextAsset*>(Find(id));
    return text ? text->GetContent() : "";
}
