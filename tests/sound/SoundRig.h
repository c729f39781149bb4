#pragma once
/**
 * A sound system for tests: a log capture, a headless Ogre root whose
 * "GAMEDATA" and "SPEACHDATA" groups read a temporary folder, preferences,
 * a stopped game clock, a Lua script system (for "sound" from scripts) and
 * a real cl_Sound on OpenAL (the null device unless the test hears). Tests
 * write their fixture files first, then Start the sound.
 */
#include "app/services/Preferences.h"
#include "common/LuaScriptSystem.h"
#include "common/TempFolder.h"
#include "sound/IMixerCallback.h"
#include "sound/ISpokenLine.h"
#include "sound/Sound.h"
#include "sound/SoundChannel.h"
#include "sound/SoundLoader.h"
#include "sound/SoundMixer.h"
#include "sound/SoundPool.h"
#include "sound/SoundSynth.h"
#include "support/LogCapture.h"
#include "support/OgreLogLines.h"
#include "support/StoppedClock.h"

#include <OgreLog.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

/** Records every end it is told of, in order. */
class cl_EndLog : public IMixerCallback
{
public:
    void OnPlaybackFinished(int playbackId, bool stopped) override
    {
        ends.emplace_back(playbackId, stopped);
        if (then)
            then(playbackId, stopped);
    }
    std::vector<std::pair<int, bool>> ends;
    std::function<void(int, bool)> then;
};

/** A spoken line as a test hands it to the mixer. */
class cl_TestLine : public ISpokenLine
{
public:
    cl_TestLine(std::string id, std::string speaker, std::string leafId)
        : m_id(std::move(id)), m_speaker(std::move(speaker)), m_leafId(std::move(leafId))
    {
    }
    const Ogre::String& GetSpokenLineId() const override { return m_id; }
    const Ogre::String& GetSpeaker() const override { return m_speaker; }
    const Ogre::String& GetLeafId() const override { return m_leafId; }

private:
    Ogre::String m_id, m_speaker, m_leafId;
};

class cl_SoundRig
{
public:
    cl_SoundRig()
    {
        m_ogreLog = std::make_unique<Ogre::LogManager>();
        Ogre::Log* log = m_ogreLog->createLog("vrel-sound-tests.log", true, false, true);
        log->addListener(&m_ogreLines);
        m_root = std::make_unique<Ogre::Root>("", "", "");
        boost::filesystem::create_directories(m_temp.Path("user"));
        boost::filesystem::create_directories(m_temp.Path("game"));
        boost::filesystem::create_directories(m_temp.Path("speech"));
    }
    ~cl_SoundRig()
    {
        m_sound.reset();
        m_preferences.reset();
        m_root.reset();
        m_ogreLog.reset();
    }

    /** Sets a preference before Start (config.xml) or after it (told to the listeners). */
    void Preference(const std::string& key, const std::string& value)
    {
        if (m_preferences)
            m_preferences->SetValue(key, value);
        else
            m_config[key] = value;
    }

    void WriteWav(const std::string& name, const SoundSynth::st_Pcm& pcm, int bits = 16)
    {
        m_temp.Write("game/" + name, SoundSynth::WavBytes(pcm, bits));
    }
    void WriteOgg(const std::string& name, const SoundSynth::st_Pcm& pcm)
    {
        m_temp.Write("game/" + name, SoundSynth::OggBytes(pcm));
    }
    void WriteSpeech(const std::string& name, const SoundSynth::st_Pcm& pcm)
    {
        m_temp.Write("speech/" + name, SoundSynth::WavBytes(pcm));
    }
    void WriteRaw(const std::string& name, const std::string& bytes) { m_temp.Write("game/" + name, bytes); }

    /** Reads the groups, the preferences and starts the sound (Init). */
    void Start()
    {
        std::string config = "<?xml version=\"1.0\" ?>\n<config>\n";
        for (const auto& entry : m_config)
            config += "<" + entry.first + ">" + entry.second + "</" + entry.first + ">\n";
        m_temp.Write("user/config.xml", config + "</config>\n");
        m_preferences = std::make_unique<cl_Preferences>(m_temp.Path("user"), m_temp.Path("work") + "/", "");
        m_preferences->Load("config.xml");

        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup("GAMEDATA");
        groups.addResourceLocation(m_temp.Path("game"), "FileSystem", "GAMEDATA");
        groups.createResourceGroup("SPEACHDATA");
        groups.addResourceLocation(m_temp.Path("speech"), "FileSystem", "SPEACHDATA");
        groups.initialiseAllResourceGroups();

        m_sound = std::make_unique<cl_Sound>();
        m_sound->Init();
    }

    /** A definition read from "sounds" XML text (through the pool's reader). */
    bool Define(const std::string& xml);

    cl_Sound& Sound() { return *m_sound; }
    cl_SoundMixer& Mixer() { return *m_sound->GetMixer(); }
    cl_SoundPool& Pool() { return *m_sound->GetPool(); }
    cl_SoundLoader& Loader() { return *m_sound->GetLoader(); }
    cl_SoundChannel& Channel(int index) { return *m_sound->GetChannel(index); }

    /** Runs the sound by the wall clock until the condition holds or the deadline passes. */
    bool RunUntil(const std::function<bool()>& condition, double deadlineSeconds = 10.0)
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        Clock::time_point last = start;
        while (!condition())
        {
            if (std::chrono::duration<double>(Clock::now() - start).count() > deadlineSeconds)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const Clock::time_point now = Clock::now();
            m_sound->Update(static_cast<float>(std::chrono::duration<double>(now - last).count()));
            last = now;
        }
        return true;
    }

    /** Runs the sound by the wall clock for the seconds. */
    void RunFor(double seconds)
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(seconds));
        RunUntil([&] { return Clock::now() >= end; }, seconds + 60.0);
    }

    cl_LogCapture m_log;
    cl_TempFolder m_temp;
    cl_OgreLogLines m_ogreLines;
    std::unique_ptr<Ogre::LogManager> m_ogreLog;
    std::unique_ptr<Ogre::Root> m_root;
    cl_StoppedClock m_clock;
    cl_LuaScriptSystem m_lua;
    std::map<std::string, std::string> m_config;
    std::unique_ptr<cl_Preferences> m_preferences;
    std::unique_ptr<cl_Sound> m_sound;
};

#include "common/XmlHelpers.h"

inline bool cl_SoundRig::Define(const std::string& xml)
{
    pugi::xml_document document;
    if (!ParseXml(document, xml))
        return false;
    return Pool().ReadSounds(XmlFirstElement(document, "sounds"));
}
