#pragma once
/**
 * Builds a state chart from an SCXML file or its "scxml" element. The asset
 * pool loader calls it once per asset logic; charts are neither cached nor
 * shared. Missing ids and unknown targets are logged and skipped, so the
 * chart holds only real states.
 */
#include <OgrePrerequisites.h>

class StateChartTemplate;
class TiXmlElement;

/** The chart of the file (backslashes are read as "/"), or null; owned by the caller. */
StateChartTemplate* LoadStateChartTemplate(const Ogre::String& path);

/** The chart of the element, or null for a null element; name labels the log lines. */
StateChartTemplate* BuildStateChartTemplate(const TiXmlElement* scxml,
                                            const Ogre::String& name = Ogre::String());
