/*
 * Builds spoken lines from their XML, with creation and later updates sharing UpdateAsset, while
 * the speech key comes in separately by id through SetLeafId.
 */
#include "assets/SpokentextPool.h"

#include "assets/SpokentextAsset.h"
#include "common/Logger.h"
#include "common/XmlHelpers.h"

cl_Asset* cl_SpokentextPool::CreateAsset(pugi::xml_node element)
{
    cl_SpokentextAsset* text = new cl_SpokentextAsset();
    if (element)
        UpdateAsset(text, element);
    return text;
}

void cl_SpokentextPool::UpdateAsset(cl_Asset* asset, pugi::xml_node element)
{
    cl_SpokentextAsset* text = dynamic_cast<cl_SpokentextAsset*>(asset);
    if (!text || !element)
        return;
    // An element without this attribute leaves the earlier speaker in place, so a partial update
    // changes the content alone.
    if (const char* speaker = XmlAttribute(element, "speakerref", nullptr))
        text->SetSpeaker(speaker);
    ReadContent(text, element);
}

void cl_SpokentextPool::SetLeafId(const Ogre::String& id, const Ogre::String& leafId)
{
    cl_SpokentextAsset* text = dynamic_cast<cl_SpokentextAsset*>(Find(id));
    if (!text)
    {
        LOG_E("Spokentext's leafid could not be set: Spokenttext '%s' not found.", id.c_str());
        return;
    }
    text->SetLeafId(leafId);
}
