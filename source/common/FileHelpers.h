#pragma once
/**
 * File and resource helpers: creating folders, listing files by extension
 * and reading an XML document out of the "GAMEDATA" resource group.
 */
#include "common/XmlHelpers.h"

#include <OgrePrerequisites.h>

#include <list>

using Ogre::String;

/** Creates the folder and its missing parents; throws the file-system library's error on failure. */
void CreateDirectories(const String& path);

/** Appends every file below folder (recursively) whose extension is exactly extension (".xml"); folders are not listed. */
void ListFiles(std::list<String>& out, const String& folder, const String& extension);

/** True for a regular file (a link to one included); false for folders and missing paths. */
bool IsRegularFile(const String& path);

/**
 * Reads the resource (from "GAMEDATA", else any group) and parses it
 * (ParseXml); logs nothing. Missing when there is no such resource, TooLarge
 * past kXmlFileSizeLimit.
 */
st_XmlResult LoadXmlFromGameData(const String& resourceName, pugi::xml_document& document);
