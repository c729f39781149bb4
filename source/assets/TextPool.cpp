/*
 * Fills text assets from their XML and answers display lookups, asking the localizer first and
 * falling back to the asset's own content.
 */
#include "assets/TextPool.h"

#include "assets/TextAsset.h"
#include "common/Localizer.h"
#include "common/XmlHelpers.h"

cl_Asset* cl_TextPool::CreateAsset(pugi::xml_node element)
{
    cl_TextAsset* text = new cl_TextAsset();
    if (element)
        UpdateAsset(text, element);
    return text;
}

void cl_TextPool::UpdateAsset(cl_Asset* asset, pugi::xml_node element)
{
    ReadContent(asset, element);
}

void cl_TextPool::ReadContent(cl_Asset* asset, pugi::xml_node element)
{
    cl_TextAsset* text = dynamic_cast<cl_TextAsset*>(asset);
    const pugi::xml_node content = XmlFirstElement(element, "content");
    if (!text || !content)
        return;
    // Only the first child counts: "Hi <b>you</b>" stores "Hi ", and an empty element or one that
    // begins with a nested element stores "".
    const pugi::xml_node first = content.first_child();
    const bool isText = first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata;
    text->SetContent(isText ? first.value() : "");
}

bool cl_TextPool::FindLocalisedText(const Ogre::String& id, Ogre::String& text)
{
    cl_Localizer* localizer = cl_Localizer::GetSingletonPtr();
    if (!localizer)
        return false;
    text = localizer->GetText(id);
    // Getting the id itself back counts as a miss, yet the caller's string has been overwritten by
    // then.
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
