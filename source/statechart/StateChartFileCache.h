#pragma once
/**
 * Chart files read once for many charts: the asset pool keeps one while it
 * loads, so a chart file that a thousand assets use is read and parsed once,
 * and each asset still gets a chart of its own built from the parsed file.
 */
#include <OgrePrerequisites.h>
#include <pugixml.hpp>

#include <memory>
#include <unordered_map>

class StateChartTemplate;

class cl_StateChartFileCache
{
public:
    /** A new chart of the file (as LoadStateChartTemplate builds it), or null; owned by the caller. */
    StateChartTemplate* Build(const Ogre::String& path);

private:
    /** By path (slashes forward); a null entry stands for a file that did not load (logged once). */
    std::unordered_map<Ogre::String, std::unique_ptr<pugi::xml_document>> m_documents;
};
