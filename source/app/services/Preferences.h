#pragma once
/**
 * The player's settings, kept as the XML document "config.xml" (root "config",
 * one child element per key holding the value as text). Read from the user
 * folder, or from the working folder when the user's file cannot be read, and
 * always written to the user folder. The application, the sound system and the
 * save games read keys and register as listeners for the keys they react to.
 */
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>
#include <pugixml.hpp>

#include <list>
#include <map>

class IPreferenceListener;

class cl_Preferences : public ISingleton<cl_Preferences>
{
public:
    using ListenerList = std::list<IPreferenceListener*>;

    cl_Preferences(const Ogre::String& userFolder, const Ogre::String& workingFolder,
                   const Ogre::String& dataBaseFolder);
    ~cl_Preferences() override = default;

    /** The text of the key's element; "" when there is no root, no element or no text. */
    Ogre::String GetValue(const Ogre::String& key) const;
    /** Stores the value (when there is a root) and tells the key's listeners, always. */
    void SetValue(const Ogre::String& key, const Ogre::String& value);

    /** Reads the file (the stored name when fileName is empty) and tells listeners of set keys. */
    void Load(const Ogre::String& fileName);
    /** Tells listeners of keys that differ from the file on disk, then writes the document. */
    void Save();

    /** The key's listeners in registration order; callers append and remove themselves. */
    ListenerList& GetListeners(const Ogre::String& key);
    void AddListener(const Ogre::String& key, IPreferenceListener* listener);
    void RemoveListener(const Ogre::String& key, IPreferenceListener* listener);

    /** The user folder, or the folder below it (created when missing) as a path with a trailing slash. */
    Ogre::String GetUserPath(const Ogre::String& relativePath) const;
    /** The data folder: the data base folder followed by "gamedata", standardised. */
    Ogre::String GetDataPath() const;
    /** The script folder: the data base folder followed by "trubdata", standardised. */
    Ogre::String GetScriptPath() const;

    const Ogre::String& GetFileName() const { return m_fileName; }
    /** True when a value was set since the file was last read or written. */
    bool IsChanged() const { return m_changed; }

private:
    Ogre::String UserFile() const;
    /** Parses the user's file; logs where a file that exists is not well-formed. */
    bool ParseUserFile(pugi::xml_document& document) const;
    /** Moves a user file that cannot be parsed aside so that writing does not destroy it. */
    void KeepBrokenUserFile() const;
    void Notify(const Ogre::String& key, const Ogre::String& value, bool immediate);

    std::map<Ogre::String, ListenerList> m_listeners;
    pugi::xml_document m_document;
    pugi::xml_node m_root;
    Ogre::String m_fileName = "config.xml";
    bool m_changed = false;
    const Ogre::String m_userFolder;
    const Ogre::String m_workingFolder;
    const Ogre::String m_dataBaseFolder;
};
