// The pools still hand their elements over as TinyXML; the sequence pool
// works on pugixml. These overrides carry an element across until the pools
// move to pugixml themselves.
#include "assets/sequences/SequencePool.h"

#include "assets/sequences/SequenceAsset.h"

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
    const std::string text = Print(element);
    document.load_buffer(text.data(), text.size(),
                         pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol);
    return document.document_element();
}

struct st_Writer : pugi::xml_writer
{
    std::string text;
    void write(const void* data, size_t size) override
    {
        text.append(static_cast<const char*>(data), size);
    }
};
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
    st_Writer writer;
    node.print(writer, "", pugi::format_raw);
    TiXmlDocument written;
    written.Parse(writer.text.c_str());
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
