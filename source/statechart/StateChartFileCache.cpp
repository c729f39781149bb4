/*
 * Parses each chart file at most once and builds a new chart from the parsed document on every
 * call.
 */
#include "statechart/StateChartFileCache.h"

#include "common/StringHelpers.h"
#include "common/XmlHelpers.h"
#include "statechart/StateChartLoader.h"

StateChartTemplate* cl_StateChartFileCache::Build(const Ogre::String& path)
{
    Ogre::String fileName = path;
    // Makes "charts\a" and "charts/a" share one entry.
    ReplaceAll(fileName, "\\", "/");
    auto found = m_documents.find(fileName);
    if (found == m_documents.end())
    {
        // A missing file is the caller's to report; a broken one is logged once, here.
        auto document = std::make_unique<pugi::xml_document>();
        if (!LoadXmlFile(*document, fileName, false, kStateChartXmlOptions))
            document.reset();
        // A failed load is stored as a null document, so later calls return null without trying
        // the file again.
        found = m_documents.emplace(fileName, std::move(document)).first;
    }
    if (!found->second)
        return nullptr;
    return BuildStateChartTemplate(XmlFirstElement(*found->second, "scxml"), fileName);
}
