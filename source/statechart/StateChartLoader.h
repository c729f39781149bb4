#pragma once
/**
 * Builds a state chart from an SCXML file or its "scxml" element. The asset
 * pool loader builds one per asset logic (from files it reads once, see
 * cl_StateChartFileCache); charts are not shared. Missing ids and unknown
 * targets are logged and skipped, so the chart holds only real states.
 */
#include "common/XmlHelpers.h"

#include <OgrePrerequisites.h>

class StateChartTemplate;

/**
 * How chart files are read: comments stay in the tree, because a script is
 * the text that comes first in its element and a comment before it means
 * there is none.
 */
constexpr unsigned kStateChartXmlOptions = kXmlReadOptions | pugi::parse_comments;

/** The chart of the file (backslashes are read as "/"), or null; owned by the caller. */
StateChartTemplate* LoadStateChartTemplate(const Ogre::String& path);

/** The chart of the element, or null for a null element; name labels the log lines. */
StateChartTemplate* BuildStateChartTemplate(const pugi::xml_node& scxml,
                                            const Ogre::String& name = Ogre::String());
