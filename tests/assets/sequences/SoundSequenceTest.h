#pragma once
/**
 * Sequences with the real sound system on OpenAL's null device: the
 * sequence world, a headless Ogre root whose "GAMEDATA" and "SPEACHDATA"
 * read a temporary folder, and the sounds "beep" (0.3 s), "hum" (endless,
 * with a 0.2 s end part) and the voice "spokentexts.hello" (0.4 s). Tests
 * named "...Heard..." run again in a child that writes what it played to a
 * WAV file (HEARD_IN_CHILD_AT with m_files.Path()).
 */
#include "assets/sequences/SequenceWorld.h"
#include "app/services/Preferences.h"
#include "common/TempFolder.h"
#include "sound/PlaybackObject.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"
#include "sound/SoundPool.h"
#include "sound/SoundSynth.h"
#include "sound/WaveCapture.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <thread>

class cl_SoundSequenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_ogreLog = std::make_unique<Ogre::LogManager>();
        m_ogreLog->createLog("vrel-sound-actions.log", true, false, true);
        m_root = std::make_unique<Ogre::Root>("", "", "");
        m_files.Write("user/config.xml", "<?xml version=\"1.0\" ?>\n<config></config>\n");
        m_files.Write("game/beep.wav", SoundSynth::WavBytes(SoundSynth::Tone(440.0, 0.3, 0.5)));
        m_files.Write("game/hum.wav", SoundSynth::WavBytes(SoundSynth::Tone(220.0, 0.5, 0.5)));
        m_files.Write("game/hello.wav", SoundSynth::WavBytes(SoundSynth::Tone(300.0, 0.4, 0.5)));
        m_files.Write("game/tail.wav", SoundSynth::WavBytes(SoundSynth::Tone(330.0, 0.2, 0.5)));
        m_preferences = std::make_unique<cl_Preferences>(m_files.Path("user"), m_files.Path("work") + "/", "");
        m_preferences->Load("config.xml");
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup("GAMEDATA");
        groups.addResourceLocation(m_files.Path("game"), "FileSystem", "GAMEDATA");
        groups.createResourceGroup("SPEACHDATA");
        groups.initialiseAllResourceGroups();
        m_sound = std::make_unique<cl_Sound>();
        m_sound->Init();
        m_soundStart = std::chrono::steady_clock::now();
        pugi::xml_document sounds;
        ParseXml(sounds, "<sounds><sound id=\"beep\" src=\"beep.wav\"/>"
                         "<sound id=\"hum\" loopcount=\"true\"><src>hum.wav</src><src>tail.wav</src>"
                         "<param name=\"end\">true</param></sound>"
                         "<sound id=\"spokentexts.hello\" src=\"hello.wav\"/></sounds>");
        ASSERT_TRUE(m_sound->GetPool()->ReadSounds(XmlFirstElement(sounds, "sounds")));
        AddFixtures();
        m_world.Begin();
    }
    void TearDown() override
    {
        m_world.m_log.Clear();
        m_sound.reset();
        m_preferences.reset();
        m_root.reset();
        m_ogreLog.reset();
    }

    /** Pools and stages the test adds before the world loads. */
    virtual void AddFixtures() {}

    cl_SoundMixer& Mixer() { return *m_sound->GetMixer(); }

    /** Seconds since the sound device opened, which is where a capture of what was heard starts. */
    double SoundTime() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_soundStart).count();
    }
    /** Closes the sound device, which finishes the capture, and reads it. */
    bool Hear(cl_WaveCapture& capture)
    {
        m_sound.reset();
        return capture.Read(cl_WaveCapture::File());
    }

    /** Ticks the sequences and the sound by the wall clock until the condition holds; false after 20 s. */
    template <typename Condition>
    bool RunUntil(std::initializer_list<cl_SequenceAsset*> sequences, Condition condition)
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
        Clock::time_point last = Clock::now();
        while (!condition())
        {
            if (Clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const Clock::time_point now = Clock::now();
            const float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            m_sound->Update(dt);
            for (cl_SequenceAsset* sequence : sequences)
                if (!sequence->IsFinished())
                    sequence->Update(dt);
        }
        return true;
    }

    cl_SequenceWorld m_world;
    cl_TempFolder m_files;
    std::unique_ptr<Ogre::LogManager> m_ogreLog;
    std::unique_ptr<Ogre::Root> m_root;
    std::unique_ptr<cl_Preferences> m_preferences;
    std::unique_ptr<cl_Sound> m_sound;
    std::chrono::steady_clock::time_point m_soundStart;
};
