#include "common/FileHelpers.h"

#include <OgreResourceGroupManager.h>
#include <boost/filesystem.hpp>
#include <tinyxml.h>

namespace fs = boost::filesystem;

void CreateDirectories(const String& path)
{
    fs::create_directories(fs::path(path));
}

void ListFiles(std::list<String>& out, const String& folder, const String& extension)
{
    boost::system::error_code error;
    if (!fs::is_directory(fs::path(folder), error))
        return;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const fs::path& entry = it->path();
        if (fs::is_directory(entry, error))
            ListFiles(out, entry.string(), extension);
        if (entry.extension().string() == extension)
            out.push_back(entry.string());
    }
}

void LoadXmlFromGameData(const String& resourceName, TiXmlDocument& document)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    Ogre::DataStreamPtr stream = groups.openResource(resourceName, "GAMEDATA", nullptr, false);
    if (!stream)
        stream = groups.openResource(resourceName, Ogre::RGN_AUTODETECT, nullptr, false);
    if (!stream)
        return;
    const String text = stream->getAsString();
    document.Parse(text.c_str());
}
