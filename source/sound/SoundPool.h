#pragma once
/**
 * The sound definitions of "sounds.xml" as a tree of folders: a sound id is
 * a path whose parts are separated by "\" (all but the last name folders).
 * The pool answers lookups, decides from a definition which kind of
 * playback plays it (stream, multi-part or single file), and creates and
 * owns every playback object; the mixer decides when they start and go.
 * The set-up hands it the file's "sounds" element.
 */
#include "sound/SoundDefinition.h"

#include <OgrePrerequisites.h>

#include <map>
#include <memory>
#include <vector>

namespace pugi
{
class xml_node;
}
class cl_PlaybackObject;
class cl_SpokentextPlaybackObject;
class cl_ManualPlaybackObject;

class cl_SoundPool
{
public:
    cl_SoundPool();
    virtual ~cl_SoundPool();
    cl_SoundPool(const cl_SoundPool&) = delete;
    cl_SoundPool& operator=(const cl_SoundPool&) = delete;

    /** Reads the definitions below a "sounds" element; false for any other (or null) element. */
    virtual bool ReadSounds(const pugi::xml_node& sounds);
    /** Definitions live until the pool goes: checks the element only. */
    virtual bool UnloadSounds(const pugi::xml_node& sounds);

    /** Copies the definition out; false (logged) when there is none. */
    bool GetSoundDefinition(const Ogre::String& path, st_SoundDefinition& out) const;
    /** The same lookup without a message. */
    bool HasSound(const Ogre::String& path) const;
    /** One of the definition's sources chosen uniformly; empty when it is missing (logged). */
    Ogre::String GetRandomSourceFile(const Ogre::String& path) const;

    /** The playback the definition asks for; null when it is missing or its stream file is. */
    cl_PlaybackObject* CreatePlaybackObject(const Ogre::String& path);
    cl_SpokentextPlaybackObject* CreateSpokenTextPlayback(const Ogre::String& speakerId);
    /** A stream of samples fed while it plays (movie sound), kept by the pool. */
    cl_ManualPlaybackObject* CreateManualPlayback(int channels, int sampleRate);
    /** Gives the spoken-text playback a random source of the id's definition, else id + ".wav". */
    void ResolveSpokenTextFile(const Ogre::String& id, cl_SpokentextPlaybackObject* playback) const;
    /**
     * Deletes a playback this pool made; false for null and for one it does
     * not hold (also one that is being deleted), which is left alone.
     */
    bool DestroyPlaybackObject(cl_PlaybackObject* playback);
    /** Whether the pool holds (and so will delete) the playback. */
    bool Owns(const cl_PlaybackObject* playback) const;
    size_t GetPlaybackCount() const { return m_playbacks.size(); }

    /** Backslashes of a source file name become forward slashes. */
    static Ogre::String NormaliseSoundPath(Ogre::String path);

private:
    struct st_Folder
    {
        std::map<Ogre::String, std::unique_ptr<st_Folder>> folders;
        std::map<Ogre::String, st_SoundDefinition> sounds;
    };

    /** Walks the path's folders (creating missing ones when asked); name gets the definition's name. */
    static st_Folder* WalkFolders(st_Folder& start, const Ogre::String& path, Ogre::String& name, bool create);
    const st_Folder* FindFolder(const st_Folder& start, const Ogre::String& path, Ogre::String& name) const;
    st_Folder& MakeFolder(st_Folder& start, const Ogre::String& path, Ogre::String& name);
    const st_SoundDefinition* Find(const Ogre::String& path) const;
    void ReadElement(const pugi::xml_node& element, st_Folder& folder);
    void ReadSound(const pugi::xml_node& sound, st_Folder& folder);
    cl_PlaybackObject* Keep(cl_PlaybackObject* playback);

    std::vector<cl_PlaybackObject*> m_playbacks;
    st_Folder m_root;
};
