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

/** Appends every file below folder (recursively) whose extension is exactly extension (".xml"); folders are not listed. */
void ListFiles(std::list<String>& out, const String& folder, const String& extension);

/** True for a regular file (a link to one included); false for folders and missing paths. */
bool IsRegularFile(const String& path);

/**
 * Parses an XML file. Only regular files are opened: TinyXML would try to
 * read a folder whole and end the program. False, with the document's
 * error set by TinyXML, when the file is there but not well-formed.
 */
bool LoadXmlFile(TiXmlDocument& document, const String& path);

/** Reads the resource (from "GAMEDATA", else any group) and parses it; parse errors stay in the document. */
void LoadXmlFromGameData(const String& resourceName, TiXmlDocument& document);
