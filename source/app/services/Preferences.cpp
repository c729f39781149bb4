/*
 * Keeps settings as child elements of a "config" root in an XML document and tells listeners
 * registered per key when a value is loaded, set or about to be saved. Loading tries the user
 * folder first and falls back to the working folder, while saving writes to the user folder only.
 * The root is a handle into the document held by the same object, so the two must be replaced
 * together. Folder paths for user data, game data and scripts are built here too, the last two
 * from stored settings.
 */
#include "app/services/Preferences.h"

#include "common/FileHelpers.h"
#include "common/IPreferenceListener.h"
#include "common/Logger.h"

#include <OgreException.h>
#include <OgreRoot.h>
#include <OgreString.h>
#include <boost/filesystem.hpp>

#include <cctype>

namespace fs = boost::filesystem;

namespace
{
/** The folder followed by the name; folders are given with their trailing slash. */
Ogre::String JoinPath(const Ogre::String& folder, const Ogre::String& name)
{
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\')
        return folder + name;
    return folder + "/" + name;
}

/** Slashes forward and a trailing slash; an empty path stays empty (the current folder). */
Ogre::String StandardisedFolder(const Ogre::String& path)
{
    if (path.empty())
        return path;
    return Ogre::StringUtil::standardisePath(path);
}

/**
 * True for a file with at least one byte. A save without a "config" root
 * writes an empty file; that one holds nothing to keep or to complain about.
 */
bool HoldsContent(const Ogre::String& path)
{
    // With an error code the size query does not throw; a missing file or a folder sets the code
    // and counts as holding nothing.
    boost::system::error_code error;
    const boost::uintmax_t size = fs::file_size(fs::path(path), error);
    return !error && size > 0;
}

Ogre::String ValueIn(const pugi::xml_node& root, const Ogre::String& key)
{
    return XmlChildText(root, key.c_str());
}
} // namespace

cl_Preferences::cl_Preferences(const Ogre::String& userFolder, const Ogre::String& workingFolder,
                               const Ogre::String& dataBaseFolder)
    : m_userFolder(userFolder), m_workingFolder(workingFolder), m_dataBaseFolder(dataBaseFolder)
{
}

Ogre::String cl_Preferences::GetValue(const Ogre::String& key) const
{
    return ValueIn(m_root, key);
}

// Without a root there is nowhere to store the value, so the document stays as it is; listeners
// are told in every case, with the immediate flag set.
void cl_Preferences::SetValue(const Ogre::String& key, const Ogre::String& value)
{
    // A key becomes an element name; one that is no XML name would make the
    // written file unreadable and so lose every setting at the next start.
    if (m_root && !IsXmlName(key))
    {
        LOG_E("Preference key '%s' is no valid XML element name; the value is not stored.",
              key.c_str());
    }
    else if (m_root)
    {
        pugi::xml_node element = XmlFirstElement(m_root, key.c_str());
        if (!element)
            element = XmlAppendElement(m_root, key.c_str());
        XmlSetText(element, value);
        m_changed = true;
    }
    Notify(key, value, true);
}

void cl_Preferences::Load(const Ogre::String& fileName)
{
    // An empty name keeps the one already set, which Save also uses.
    if (!fileName.empty())
        m_fileName = fileName;

    // The old handle points into the document that is about to be parsed over, so it is dropped
    // first.
    m_root = pugi::xml_node();
    m_changed = false;
    // Remembers which of the two files was tried last, so that the warning about a wrong root
    // names the right one.
    Ogre::String read = UserFile();
    if (!ParseUserFile(m_document))
    {
        read = JoinPath(m_workingFolder, m_fileName);
        if (!LoadXmlFile(m_document, read, false, kXmlKeepOptions))
        {
            LOG_W("No readable '%s' in the user or the working folder; all preferences are empty.",
                  m_fileName.c_str());
            m_document.reset();
        }
    }
    m_root = XmlFirstElement(m_document, "config");
    if (!m_root && XmlFirstElement(m_document))
    {
        LOG_W("The preferences file '%s' has the root '%s' and not 'config'; all preferences are empty.",
              read.c_str(), XmlFirstElement(m_document).name());
    }

    // Only keys with a non-empty value are announced, so a listener whose setting is absent hears
    // nothing from a load.
    for (const auto& entry : m_listeners)
    {
        const Ogre::String value = GetValue(entry.first);
        if (!value.empty())
            Notify(entry.first, value, false);
    }
}

void cl_Preferences::Save()
{
    // The file on disk is parsed into a separate document, leaving the settings in memory
    // untouched for the comparison below.
    pugi::xml_document onDisk;
    pugi::xml_node diskRoot;
    if (ParseUserFile(onDisk))
        diskRoot = XmlFirstElement(onDisk, "config");
    else
        KeepBrokenUserFile();

    // Must run before the write, since afterwards disk and memory agree and no difference could be
    // found. If the disk holds "80" and memory "100", the key's listeners get "100"; with no
    // readable file, every non-empty value counts as changed.
    for (const auto& entry : m_listeners)
    {
        const Ogre::String current = GetValue(entry.first);
        if (ValueIn(diskRoot, entry.first) != current)
            Notify(entry.first, current, false);
    }

    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
    {
        // A failure here is logged and goes no further, so the preferences are still written.
        try
        {
            root->saveConfig();
        }
        catch (const Ogre::Exception& e)
        {
            LOG_E("Could not save the Ogre configuration: %s", e.getFullDescription().c_str());
        }
    }

    const Ogre::String path = UserFile();
    const st_XmlResult written = SaveXmlFile(m_document, path);
    // The flag is cleared by a successful write only; after a failed one, unsaved changes stay
    // marked.
    m_changed = m_changed && !written;
    if (!written)
        LOG_E("Could not write the preferences to '%s': %s", path.c_str(),
              written.description.c_str());
}

cl_Preferences::ListenerList& cl_Preferences::GetListeners(const Ogre::String& key)
{
    // Looking up an unknown key creates an empty list for it, and Load and Save then walk over
    // that key as well.
    return m_listeners[key];
}

void cl_Preferences::AddListener(const Ogre::String& key, IPreferenceListener* listener)
{
    GetListeners(key).push_back(listener);
}

void cl_Preferences::RemoveListener(const Ogre::String& key, IPreferenceListener* listener)
{
    GetListeners(key).remove(listener);
}

// Creates the folder as a side effect, so the argument names a folder, not a file: with "user/"
// and "saves" the result is "user/saves/". The path is returned even if creating it failed. An
// empty argument returns the user folder unchanged and creates nothing.
Ogre::String cl_Preferences::GetUserPath(const Ogre::String& relativePath) const
{
    if (relativePath.empty())
        return m_userFolder;
    const Ogre::String path = StandardisedFolder(JoinPath(m_userFolder, relativePath));
    try
    {
        CreateDirectories(path);
    }
    catch (const fs::filesystem_error& e)
    {
        LOG_E("Could not create the folder '%s': %s", path.c_str(), e.what());
    }
    return path;
}

Ogre::String cl_Preferences::GetDataPath() const
{
    // The two parts are joined without a separator, so the base folder has to bring its own
    // trailing slash.
    return StandardisedFolder(m_dataBaseFolder + GetValue("gamedata"));
}

Ogre::String cl_Preferences::GetScriptPath() const
{
    return StandardisedFolder(m_dataBaseFolder + GetValue("trubdata"));
}

Ogre::String cl_Preferences::UserFile() const
{
    return JoinPath(m_userFolder, m_fileName);
}

bool cl_Preferences::ParseUserFile(pugi::xml_document& document) const
{
    const Ogre::String path = UserFile();
    const st_XmlResult result = ReadXmlFile(document, path, kXmlKeepOptions);
    if (result)
        return true;
    // A missing or empty file (and a folder in its place) is no error: there is nothing to read.
    if (result.status == e_XmlStatus::ParseError && HoldsContent(path))
    {
        LOG_E("The preferences file '%s' cannot be read: %s (row %i, column %i).", path.c_str(),
              result.description.c_str(), result.row, result.column);
    }
    else if (result.status == e_XmlStatus::TooLarge || result.status == e_XmlStatus::ReadFailed)
    {
        LogXmlFileFailure(path, result);
    }
    // Discards whatever a failed parse left behind, so callers get an empty document along with
    // false.
    document.reset();
    return false;
}

// Moves the file aside before Save writes to the same path, which would otherwise replace its
// content.
void cl_Preferences::KeepBrokenUserFile() const
{
    const fs::path path(UserFile());
    if (!HoldsContent(path.string()))
        return;
    // A kept copy is never overwritten: the first one holds the player's own settings.
    boost::system::error_code error;
    fs::path kept(path.string() + ".broken");
    // Tries ".broken", then ".broken.1", ".broken.2" and so on until a name is free. The link
    // itself is examined, not its target, so a dangling link also counts as taken.
    for (int number = 1; fs::exists(fs::symlink_status(kept, error)); ++number)
        kept = path.string() + ".broken." + std::to_string(number);
    fs::rename(path, kept, error);
    if (error)
        LOG_E("Could not keep the unreadable '%s' as '%s': %s", path.string().c_str(),
              kept.string().c_str(), error.message().c_str());
    else
        LOG_W("The unreadable '%s' is kept as '%s'.", path.string().c_str(), kept.string().c_str());
}

void cl_Preferences::Notify(const Ogre::String& key, const Ogre::String& value, bool immediate)
{
    // A plain search, unlike GetListeners, adds no entry for a key without listeners, so the map
    // is not changed while Load or Save loops over it.
    const auto found = m_listeners.find(key);
    if (found == m_listeners.end())
        return;
    // A copy, so that a listener may unregister itself while it is told.
    const ListenerList listeners = found->second;
    for (IPreferenceListener* listener : listeners)
        listener->OnPreferenceChanged(key, value, immediate);
}
