/*
 * Turns XML sound definitions into a folder tree and builds playback objects from it. Reading and
 * lookup share one path walk, which adds missing folders while reading and leaves the tree
 * unchanged while looking up. Definitions have to be read before a playback can be made from a
 * sound id; spoken text and sample streams need none. Each playback made here goes into one list
 * that marks it as owned, and it leaves that list before it is deleted, singly or with the pool.
 */
#include "sound/SoundPool.h"

#include "sound/ManualPlaybackObject.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "common/Random15.h"
#include "sound/MultiFilePlaybackObject.h"
#include "sound/SingleFilePlaybackObject.h"
#include "sound/SpokentextPlaybackObject.h"
#include "sound/StreamedPlaybackObject.h"

#include <OgreResourceGroupManager.h>

#include <algorithm>
#include <cstring>

namespace
{
const char kSeparator = '\\';
const char kGameGroup[] = "GAMEDATA";
} // namespace

cl_SoundPool::cl_SoundPool() = default;

cl_SoundPool::~cl_SoundPool()
{
    // Each playback leaves the list before it is deleted, so a destructor
    // that reports to the mixer finds it no longer held here.
    while (!m_playbacks.empty())
    {
        cl_PlaybackObject* playback = m_playbacks.back();
        m_playbacks.pop_back();
        delete playback;
    }
}

// Cuts the path at each backslash and steps down one folder per part; what follows the last
// separator becomes the name. "a\b\c" ends in folder b inside a with the name "c", while "a\" ends
// in folder a with an empty name.
cl_SoundPool::st_Folder* cl_SoundPool::WalkFolders(st_Folder& start, const Ogre::String& path, Ogre::String& name,
                                                   bool create)
{
    st_Folder* folder = &start;
    size_t from = 0;
    for (;;)
    {
        // An empty part ends the walk early: for "a\\b\c" it stops in folder a, and the name is
        // "b\c" with its separator.
        const size_t split = path.find(kSeparator, from);
        if (split == Ogre::String::npos || split == from)
        {
            // No separator left, or an empty head: the rest names the definition here.
            name = path.substr(split == from ? from + 1 : from);
            return folder;
        }
        const Ogre::String head = path.substr(from, split - from);
        from = split + 1;
        auto found = folder->folders.find(head);
        if (found != folder->folders.end())
            folder = found->second.get();
        else if (create)
            folder = (folder->folders[head] = std::make_unique<st_Folder>()).get();
        else
        {
            // Looking up, an unknown folder is dropped: the rest is looked up where the walk stands.
            name = path.substr(from);
            return folder;
        }
    }
}

const cl_SoundPool::st_Folder* cl_SoundPool::FindFolder(const st_Folder& start, const Ogre::String& path,
                                                        Ogre::String& name) const
{
    // With create false the walk adds no folder, so casting const away here does not let a lookup
    // change the tree.
    return WalkFolders(const_cast<st_Folder&>(start), path, name, false);
}

cl_SoundPool::st_Folder& cl_SoundPool::MakeFolder(st_Folder& start, const Ogre::String& path, Ogre::String& name)
{
    return *WalkFolders(start, path, name, true);
}

// Because the walk drops unknown folders, "x\shot" finds a "shot" in the root when there is no
// folder x. The pointer leads into the tree itself: it stays valid while other sounds are added,
// but reading the same id again overwrites the definition behind it.
const st_SoundDefinition* cl_SoundPool::Find(const Ogre::String& path) const
{
    Ogre::String name;
    const st_Folder* folder = FindFolder(m_root, path, name);
    auto found = folder->sounds.find(name);
    return found == folder->sounds.end() ? nullptr : &found->second;
}

bool cl_SoundPool::HasSound(const Ogre::String& path) const
{
    return Find(path) != nullptr;
}

bool cl_SoundPool::GetSoundDefinition(const Ogre::String& path, st_SoundDefinition& out) const
{
    const st_SoundDefinition* definition = Find(path);
    if (!definition)
    {
        LOG_E("Sound Definition '%s' not found.", path.c_str());
        return false;
    }
    out = *definition;
    return true;
}

Ogre::String cl_SoundPool::GetRandomSourceFile(const Ogre::String& path) const
{
    const st_SoundDefinition* definition = Find(path);
    if (!definition)
    {
        LOG_E("Sound Definition '%s' not found.", path.c_str());
        return "";
    }
    const int count = static_cast<int>(definition->sources.size());
    if (count == 0)
        return "";
    // The cast cuts off the fraction: with 3 sources a draw of 0.5 gives 1.5 and so index 1. The
    // clamp below keeps the index in range even if the product reaches the count.
    const int index = static_cast<int>(cl_Random15::Shared().NextUnit() * static_cast<float>(count));
    return definition->sources[static_cast<size_t>(std::min(index, count - 1))];
}

cl_PlaybackObject* cl_SoundPool::CreatePlaybackObject(const Ogre::String& path)
{
    const st_SoundDefinition* definition = Find(path);
    if (!definition)
    {
        LOG_E("Sound Definition '%s' not found.", path.c_str());
        return nullptr;
    }
    // Streaming is decided first, so a streamed definition ignores its loop count here and plays
    // one source drawn at random.
    if (definition->streamed)
    {
        const Ogre::String file = GetRandomSourceFile(path);
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // The group is tested before the file because Ogre throws when asked for a resource in an
        // unknown group.
        if (file.empty() || !groups.resourceGroupExists(kGameGroup) || !groups.resourceExists(kGameGroup, file))
        {
            LOG_E("Unable to open file '%s'. File not found.", file.c_str());
            return nullptr;
        }
        return Keep(new cl_StreamedPlaybackObject(file));
    }
    // One source with loop count 3 or -1 needs the multi-part playback just as two sources do; one
    // source with loop count 1 goes to the single-file playback below.
    if (definition->sources.size() >= 2 || definition->loopCount >= 2 || definition->loopCount < 0)
        return Keep(new cl_MultiFilePlaybackObject(*definition));
    const Ogre::String file = definition->sources.empty() ? "" : definition->sources.front();
    return Keep(new cl_SingleFilePlaybackObject(file));
}

cl_SpokentextPlaybackObject* cl_SoundPool::CreateSpokenTextPlayback(const Ogre::String& speakerId)
{
    cl_SpokentextPlaybackObject* playback = new cl_SpokentextPlaybackObject(speakerId);
    Keep(playback);
    return playback;
}

cl_ManualPlaybackObject* cl_SoundPool::CreateManualPlayback(int channels, int sampleRate)
{
    cl_ManualPlaybackObject* playback = new cl_ManualPlaybackObject(channels, sampleRate);
    Keep(playback);
    return playback;
}

void cl_SoundPool::ResolveSpokenTextFile(const Ogre::String& id, cl_SpokentextPlaybackObject* playback) const
{
    if (!playback)
        return;
    // Asking HasSound first keeps an id without a definition from being logged as an error. A
    // definition that has no sources still wins over the ".wav" name and gives an empty file name.
    playback->SetFileName(HasSound(id) ? GetRandomSourceFile(id) : id + ".wav");
}

cl_PlaybackObject* cl_SoundPool::Keep(cl_PlaybackObject* playback)
{
    m_playbacks.push_back(playback);
    return playback;
}

bool cl_SoundPool::Owns(const cl_PlaybackObject* playback) const
{
    return playback && std::find(m_playbacks.begin(), m_playbacks.end(), playback) != m_playbacks.end();
}

bool cl_SoundPool::DestroyPlaybackObject(cl_PlaybackObject* playback)
{
    if (!playback)
        return false;
    // Only the address is compared, so a pointer the pool does not hold is never dereferenced.
    auto found = std::find(m_playbacks.begin(), m_playbacks.end(), playback);
    if (found == m_playbacks.end())
        return false;
    // Removed before the delete, so a destructor that leads back here for the same playback gets
    // false instead of a second delete.
    m_playbacks.erase(found);
    delete playback;
    return true;
}

// Applied to source file names only; sound ids keep their backslashes, which separate folders.
Ogre::String cl_SoundPool::NormaliseSoundPath(Ogre::String path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Reading ---------------------------------------------------------------------

bool cl_SoundPool::ReadSounds(const pugi::xml_node& sounds)
{
    if (!sounds || std::strcmp(sounds.name(), "sounds") != 0)
        return false;
    // Each call adds to the same root, so several "sounds" elements merge into one tree.
    ReadElement(sounds, m_root);
    return true;
}

bool cl_SoundPool::UnloadSounds(const pugi::xml_node& sounds)
{
    // Definitions stay until the pool goes; the element is only checked.
    return sounds && std::strcmp(sounds.name(), "sounds") == 0;
}

void cl_SoundPool::ReadElement(const pugi::xml_node& element, st_Folder& folder)
{
    // The sounds of a level are read before its nodes, whatever their order in the file. If a
    // sound "a\b" and a sound "b" inside node "a" both exist, the one in the node is stored last
    // and stays.
    for (pugi::xml_node sound = XmlFirstElement(element, "sound"); sound; sound = XmlNextElement(sound, "sound"))
        ReadSound(sound, folder);
    for (pugi::xml_node node = XmlFirstElement(element, "node"); node; node = XmlNextElement(node, "node"))
    {
        if (!node.attribute("id"))
            continue; // a node without an id is skipped with everything inside it
        Ogre::String id = XmlAttribute(node, "id");
        // Without the closing separator the walk would take the last part for a sound name: "a\b"
        // would stop in folder a, while "a\b\" creates and returns b.
        if (id.empty() || id.back() != kSeparator)
            id += kSeparator;
        Ogre::String name;
        ReadElement(node, MakeFolder(folder, id, name));
    }
}

void cl_SoundPool::ReadSound(const pugi::xml_node& sound, st_Folder& folder)
{
    const Ogre::String id = XmlAttribute(sound, "id");
    if (id.empty())
        return;
    st_SoundDefinition definition;
    // The id is relative to the enclosing node, so "b\c" inside node "a" is stored as c in folder
    // a\b. The definition's name gets only the last part.
    st_Folder& target = MakeFolder(folder, id, definition.name);
    // The attribute's file comes first, then those of the child elements. Repeats are kept, so a
    // file listed twice is twice as likely to be drawn.
    if (sound.attribute("src"))
        definition.sources.push_back(NormaliseSoundPath(XmlAttribute(sound, "src")));
    for (pugi::xml_node src = XmlFirstElement(sound, "src"); src; src = XmlNextElement(src, "src"))
        if (*XmlText(src)) // a src without a file name names nothing to play
            definition.sources.push_back(NormaliseSoundPath(XmlText(src)));
    for (pugi::xml_node param = XmlFirstElement(sound, "param"); param; param = XmlNextElement(param, "param"))
        definition.params[XmlAttribute(param, "name")] = XmlText(param);
    if (sound.attribute("loopcount"))
    {
        const Ogre::String loop = XmlAttribute(sound, "loopcount");
        const int count = XmlAttributeInt(sound, "loopcount", 0);
        // "true" loops without end; 0 and text that is no number play once.
        definition.loopCount = loop == "true" ? -1 : (count == 0 ? 1 : count);
    }
    // Only the exact text "true" turns streaming on; "1" or "True" leaves it off.
    definition.streamed = Ogre::String(XmlAttribute(sound, "streamed")) == "true";
    // Replaces an earlier definition of the same path as a whole; its sources and parameters are
    // not merged.
    target.sounds[definition.name] = definition;
}
