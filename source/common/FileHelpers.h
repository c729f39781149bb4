#pragma once
/**
 * File and resource helpers: creating folders, listing files by extension
 * and reading an XML document out of the "GAMEDATA" resource group.
 */
#include <OgrePrerequisites.h>

#include <list>

class TiXmlDocument;
using Ogre::String;

/** Creates the folder and its missing parents; throws the file-system library's error on failure. */
void CreateDirectories(const String& path);

/** Appends every file below folder (recursively) whose extension is exactly extension (".xml"). */
void ListFiles(std::list<String>& out, const String& folder, const String& extension);

/** Reads the resource (from "GAMEDATA", else any group) and parses it; parse errors stay in the document. */
void LoadXmlFromGameData(const String& resourceName, TiXmlDocument& document);
