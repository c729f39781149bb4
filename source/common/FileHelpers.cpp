/*
 * Wraps Boost.Filesystem for folders and files, and Ogre's resource groups for reading XML. The
 * listing and the file test use error codes instead of exceptions, whereas CreateDirectories lets
 * them through.
 */
#include "common/FileHelpers.h"

#include <OgreResourceGroupManager.h>
#include <boost/filesystem.hpp>

namespace fs = boost::filesystem;

void CreateDirectories(const String& path)
{
    fs::create_directories(fs::path(path));
}

void ListFiles(std::list<String>& out, const String& folder, const String& extension)
{
    boost::system::error_code error;
    // A missing or unreadable folder leaves the list as it was.
    if (!fs::is_directory(fs::path(folder), error))
        return;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const fs::path& entry = it->path();
        // An entry that cannot be examined (a broken link) is passed over;
        // it must not end the listing of the others.
        boost::system::error_code entryError;
        // Folders are tested first, so one named "a.xml" is searched and not listed.
        if (fs::is_directory(entry, entryError))
            ListFiles(out, entry.string(), extension);
        else if (entry.extension().string() == extension)
            out.push_back(entry.string());
    }
}

bool IsRegularFile(const String& path)
{
    boost::system::error_code error;
    return fs::is_regular_file(fs::path(path), error);
}

st_XmlResult LoadXmlFromGameData(const String& resourceName, pugi::xml_document& document)
{
    // Emptied before anything can fail, so a failed load never leaves the previous document's
    // content behind.
    document.reset();
    const st_XmlResult missing = XmlFailure(e_XmlStatus::Missing, "no such resource");
    Ogre::ResourceGroupManager* manager = Ogre::ResourceGroupManager::getSingletonPtr();
    if (!manager)
        return missing;
    Ogre::ResourceGroupManager& groups = *manager;
    // The final false makes Ogre return a null stream instead of throwing, which allows the second
    // lookup.
    Ogre::DataStreamPtr stream = groups.openResource(resourceName, "GAMEDATA", nullptr, false);
    if (!stream)
        stream = groups.openResource(resourceName, Ogre::RGN_AUTODETECT, nullptr, false);
    if (!stream)
        return missing;
    // Checked before the whole stream is copied into a string.
    if (stream->size() > kXmlFileSizeLimit)
        return XmlTooLarge();
    return ParseXml(document, stream->getAsString());
}
