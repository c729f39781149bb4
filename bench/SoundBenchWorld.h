#pragma once
/**
 * The sound system on OpenAL's null device over sound files in a temporary
 * folder ("GAMEDATA"), for the benchmarks of the mixer and of the actions
 * that play sounds: "long" (30 s), "click" (0.05 s), the stream "music",
 * "f0.wav".."f29.wav" and the voice "voice.wav" (three syllables).
 */
#include "common/TempFolder.h"
#include "common/XmlHelpers.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"
#include "sound/SoundPool.h"
#include "sound/SoundSynth.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace bench
{
/** The sound system on sound files in a temporary folder. */
class cl_SoundBenchWorld
{
public:
    cl_SoundBenchWorld()
    {
        setenv("ALSOFT_DRIVERS", "null", 0);
        const std::string folder = m_folder.Path();
        SoundSynth::WriteFile(folder + "long.wav", SoundSynth::WavBytes(SoundSynth::Tone(440.0, 30.0, 0.5, 1, 11025)));
        SoundSynth::WriteFile(folder + "click.wav", SoundSynth::WavBytes(SoundSynth::Tone(1000.0, 0.05, 0.5, 1, 22050)));
        SoundSynth::WriteFile(folder + "voice.wav", SoundSynth::WavBytes(SoundSynth::Syllables(3, 180.0)));
        SoundSynth::WriteFile(folder + "music.ogg", SoundSynth::OggBytes(SoundSynth::Tone(330.0, 10.0, 0.5, 2, 44100)));
        std::string sounds = "<sounds><sound id=\"long\" src=\"long.wav\"/><sound id=\"click\" src=\"click.wav\"/>"
                             "<sound id=\"music\" src=\"music.ogg\" streamed=\"true\"/>";
        for (int i = 0; i < 30; ++i)
        {
            const std::string name = "f" + std::to_string(i) + ".wav";
            SoundSynth::WriteFile(folder + name, SoundSynth::WavBytes(SoundSynth::Tone(500.0, 0.05, 0.5, 1, 11025)));
        }
        sounds += "</sounds>";

        m_logs = std::make_unique<Ogre::LogManager>();
        m_logs->createLog("vrel-soundbench.log", true, false, true);
        m_root = std::make_unique<Ogre::Root>("", "", "");
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup("GAMEDATA");
        groups.addResourceLocation(folder, "FileSystem", "GAMEDATA");
        groups.initialiseAllResourceGroups();
        m_sound = std::make_unique<cl_Sound>();
        m_sound->Init();
        pugi::xml_document document;
        ParseXml(document, sounds);
        m_sound->GetPool()->ReadSounds(XmlFirstElement(document, "sounds"));
    }
    ~cl_SoundBenchWorld()
    {
        m_sound.reset();
        m_root.reset();
        m_logs.reset();
    }

    cl_Sound& Sound() { return *m_sound; }

private:
    cl_TempFolder m_folder;
    std::unique_ptr<Ogre::LogManager> m_logs;
    std::unique_ptr<Ogre::Root> m_root;
    std::unique_ptr<cl_Sound> m_sound;
};
} // namespace bench
