// The pools still hand their elements over as TinyXML; the sequence pool
// works on pugixml. These overrides carry an element across until the pools
// move to pugixml themselves.
#include "assets/sequences/SequencePool.h"

#include "assets/sequences/SequenceAsset.h"
#include "common/XmlHelpers.h"

#include <tinyxml.h>

namespace
{
std::string Print(const TiXmlElement* element)
{
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element->Accept(&printer);
    return printer.CStr();
}

pugi::xml_node Parse(pugi::xml_document& document, const TiXmlElement* element)
{
    if (!element)
        return pugi::xml_node();
    ParseXml(document, Print(element));
    return document.document_element();
}
} // namespace

cl_Asset* cl_SequencePool::CreateAsset(const TiXmlElement* element)
{
    pugi::xml_document document;
    return CreateSequence(Parse(document, element));
}

void cl_SequencePool::UpdateAsset(cl_Asset* asset, const TiXmlElement* element)
{
    pugi::xml_document document;
    UpdateSequence(asset, Parse(document, element));
}

void cl_SequencePool::WriteAsset(TiXmlElement* element, cl_Asset* asset)
{
    if (!element)
        return;
    pugi::xml_document document;
    pugi::xml_node node = Parse(document, element);
    WriteSequence(node, asset);
    TiXmlDocument written;
    written.Parse(XmlToString(node).c_str());
    const TiXmlElement* result = written.RootElement();
    if (!result)
        return;
    element->Clear();
    while (element->FirstAttribute())
        element->RemoveAttribute(element->FirstAttribute()->Name());
    for (const TiXmlAttribute* attribute = result->FirstAttribute(); attribute;
         attribute = attribute->Next())
        element->SetAttribute(attribute->Name(), attribute->Value());
    for (const TiXmlNode* child = result->FirstChild(); child; child = child->NextSibling())
        element->InsertEndChild(*child);
}
