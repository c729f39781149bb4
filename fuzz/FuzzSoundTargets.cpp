// The sound targets: the sound definitions ("sounds.xml") with each defined
// sound played a few frames, and one sound file (WAV or Ogg Vorbis) buffered
// from memory and streamed. OpenAL runs on its null device.
#include "FuzzTargets.h"

#include "FuzzSupport.h"

#include "app/services/Preferences.h"
#include "common/XmlHelpers.h"
#include "sound/Sound.h"
#include "sound/SoundChannel.h"
#include "sound/SoundLoader.h"
#include "sound/SoundMixer.h"
#include "sound/SoundPool.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
/**
 * A headless root whose "GAMEDATA" reads a scratch folder (where the file
 * targets write their input) and the demo's sound folder, and the sound
 * system on the null device.
 */
class cl_FuzzSound
{
public:
    cl_FuzzSound()
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        m_folder = Folder();
        boost::filesystem::create_directories(m_folder + "user");
        // Listed now, so that a rig kept for later inputs finds them when they are written anew.
        for (const char* name : {"fuzz.wav", "fuzz.ogg"})
            if (!boost::filesystem::exists(m_folder + name))
                WriteFuzzFile(m_folder + name, "", 0);
        m_logs = std::make_unique<Ogre::LogManager>();
        m_logs->createLog("vrel-fuzz-sound.log", true, false, true);
        m_root = std::make_unique<Ogre::Root>("", "", "");
        WriteFuzzFile(m_folder + "user/config.xml", "<config/>", 9);
        m_preferences = std::make_unique<cl_Preferences>(m_folder + "user/", m_folder + "work/", "");
        m_preferences->Load("config.xml");
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup("GAMEDATA");
        groups.addResourceLocation(m_folder, "FileSystem", "GAMEDATA");
        groups.addResourceLocation(VREL_SOURCE_DIR "/data/sound", "FileSystem", "GAMEDATA");
        groups.createResourceGroup("SPEACHDATA");
        groups.initialiseAllResourceGroups();
        m_sound = std::make_unique<cl_Sound>();
        m_sound->Init();
    }
    ~cl_FuzzSound()
    {
        m_sound.reset();
        m_preferences.reset();
        m_root.reset();
        m_logs.reset();
    }

    /** The scratch folder that "GAMEDATA" reads: a file written there before the rig is made is found. */
    static std::string Folder() { return FuzzScratchFolder() + "sound/"; }
    cl_Sound& Sound() { return *m_sound; }

    /** Frames of the sound's update, then every channel stopped so the next input starts quiet. */
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            m_sound->Update(0.05f);
        m_sound->GetMixer()->PlayMusic("", 0.0f, false, false);
        for (int index = 0; index < 4; ++index)
            if (cl_SoundChannel* channel = m_sound->GetChannel(index))
                channel->StopAll();
        m_sound->Update(0.05f);
    }

private:
    std::string m_folder;
    std::unique_ptr<Ogre::LogManager> m_logs;
    std::unique_ptr<Ogre::Root> m_root;
    std::unique_ptr<cl_Preferences> m_preferences;
    std::unique_ptr<cl_Sound> m_sound;
};

/** Runs the use on a rig: one for the whole run when worlds are kept (opening the device is slow), else one of its own. */
template <typename t_Use>
void WithRig(const t_Use& use)
{
    if (FuzzKeepsWorlds())
    {
        static cl_FuzzSound* kept = new cl_FuzzSound();
        use(*kept);
        return;
    }
    cl_FuzzSound rig;
    use(rig);
}

void PlayDefinitions(cl_FuzzSound& rig, const uint8_t* data, size_t size)
{
    // A pool of its own as well: definitions live as long as their pool.
    cl_SoundPool pool;
    pugi::xml_document document;
    ParseXml(document, reinterpret_cast<const char*>(data), size, kXmlReadOptions);
    const pugi::xml_node sounds = XmlFirstElement(document, "sounds");
    if (!pool.ReadSounds(sounds))
        return;
    cl_SoundPool& played = *rig.Sound().GetPool();
    played.ReadSounds(sounds);
    int channel = 0;
    for (const pugi::xml_node& sound : sounds.children("sound"))
    {
        const Ogre::String id = sound.attribute("id").as_string();
        pool.GetRandomSourceFile(id);
        if (cl_PlaybackObject* playback = pool.CreatePlaybackObject(id))
            pool.DestroyPlaybackObject(playback);
        rig.Sound().GetMixer()->PlaySound(id, nullptr, channel++ % 4, 1.0f);
        if (channel > 8)
            break;
    }
    rig.Run(5);
}

void BufferAndStream(cl_FuzzSound& rig, const std::string& name, bool ogg)
{
    cl_SoundLoader loader;
    loader.BufferSound(name, true);
    loader.GetDuration(name);
    loader.GetLoudness(name);
    loader.UnbufferSound(name);
    if (ogg)
    {
        // The same file streamed, as music is.
        const std::string sounds = "<sounds><sound id=\"fuzzstream\" src=\"fuzz.ogg\" streamed=\"true\"/></sounds>";
        pugi::xml_document document;
        ParseXml(document, sounds);
        rig.Sound().GetPool()->ReadSounds(XmlFirstElement(document, "sounds"));
        rig.Sound().GetMixer()->PlaySound("fuzzstream", nullptr, 0, 1.0f);
        rig.Run(10);
    }
}
} // namespace

int FuzzSounds(const uint8_t* data, size_t size)
{
    cl_QuietLogger log;
    WithRig([&](cl_FuzzSound& rig) { PlayDefinitions(rig, data, size); });
    return 0;
}

int FuzzSoundFile(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    cl_QuietLogger log;
    // The first byte picks the format, the rest is the file.
    const bool ogg = (data[0] & 1) != 0;
    const std::string name = ogg ? "fuzz.ogg" : "fuzz.wav";
    WriteFuzzFile(cl_FuzzSound::Folder() + name, data + 1, size - 1);
    WithRig([&](cl_FuzzSound& rig) { BufferAndStream(rig, name, ogg); });
    return 0;
}
