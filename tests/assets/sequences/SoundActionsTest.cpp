// The sound actions with the real mixer on OpenAL's null device: volumes,
// unknown sounds, endless sounds held by a background sequence until a stop
// action elsewhere fades them out, restarting and deleting running actions.
#include "assets/sequences/SequenceWorld.h"
#include "assets/sequences/actions/SoundActions.h"
#include "app/services/Preferences.h"
#include "common/TempFolder.h"
#include "sound/PlaybackObject.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"
#include "sound/SoundPool.h"
#include "sound/SoundSynth.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
class SoundActionsTest : public ::testing::Test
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
        pugi::xml_document sounds;
        ParseXml(sounds, "<sounds><sound id=\"beep\" src=\"beep.wav\"/>"
                         "<sound id=\"hum\" loopcount=\"true\"><src>hum.wav</src><src>tail.wav</src>"
                         "<param name=\"end\">true</param></sound></sounds>");
        ASSERT_TRUE(m_sound->GetPool()->ReadSounds(XmlFirstElement(sounds, "sounds")));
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

    cl_SoundMixer& Mixer() { return *m_sound->GetMixer(); }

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
};

pugi::xml_node Element(pugi::xml_document& document, const std::string& text)
{
    ParseXml(document, text);
    return document.document_element();
}
}  // namespace

TEST_F(SoundActionsTest, VolumeIsClampedAndTheActionEndsWithItsSound)
{
    struct
    {
        const char* volume;
        float played;
    } cases[] = {{"1.5", 1.0f}, {"-2", 0.0f}, {"0.25", 0.25f}};
    for (const auto& c : cases)
    {
        pugi::xml_document document;
        cl_PlaySoundAction action(Element(document, std::string("<action type=\"PlaySoundAction\" soundid=\"beep\" "
                                                                "volume=\"") + c.volume + "\"/>"));
        action.Start();
        ASSERT_GT(action.GetPlaybackId(), 0) << c.volume;
        cl_PlaybackObject* playback = Mixer().GetPlaybackObject(action.GetPlaybackId());
        ASSERT_NE(playback, nullptr);
        EXPECT_FLOAT_EQ(playback->GetVolume(), c.played) << c.volume;
        EXPECT_FALSE(action.IsDone());
        EXPECT_TRUE(RunUntil({}, [&] { return action.IsDone(); })) << c.volume;
        EXPECT_EQ(action.GetPlaybackId(), -1);
    }
}

TEST_F(SoundActionsTest, UnknownSoundAndUnusedChannelCompleteAtOnce)
{
    cl_SequenceAsset* sequence = m_world.MakeList(
        "s", "<action type=\"PlaySoundAction\" id=\"p\" soundid=\"nothing\"/>"
             "<action type=\"StopSoundAction\" id=\"q\" virtualchannel=\"never\"/>");
    sequence->Start();
    sequence->Update(0.01f);
    sequence->Update(0.01f);
    EXPECT_TRUE(sequence->IsFinished());
}

// An endless sound holds its background sequence; a stop action in another
// sequence fades it out, and both sequences finish once it has stopped.
TEST_F(SoundActionsTest, EndlessSoundRunsUntilAStopActionFadesItOut)
{
    cl_SequenceAsset* background =
        m_world.MakeList("bg", "<action type=\"PlaySoundAction\" id=\"amb\" soundid=\"hum\" virtualchannel=\"amb\"/>");
    cl_SequenceAsset* stopper = m_world.MakeList(
        "stop", "<action type=\"StopSoundAction\" id=\"off\" virtualchannel=\"amb\" fadetime=\"0.5\" "
                "fadetype=\"outin\"/>");
    background->Start();
    const int id = Mixer().GetVirtualChannel("amb");
    ASSERT_GT(id, 0);
    // Well past two rounds of the half-second loop, the sequence still waits.
    const auto looped = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
    ASSERT_TRUE(RunUntil({background}, [&] { return std::chrono::steady_clock::now() >= looped; }));
    EXPECT_FALSE(background->IsFinished());
    ASSERT_NE(Mixer().GetPlaybackObject(id), nullptr);

    const auto stopped = std::chrono::steady_clock::now();
    stopper->Start();
    EXPECT_FALSE(stopper->IsFinished());
    ASSERT_TRUE(RunUntil({background, stopper}, [&] { return background->IsFinished() && stopper->IsFinished(); }));
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count(), 0.45);
    EXPECT_EQ(Mixer().GetPlaybackCount(), 0u);
    EXPECT_EQ(m_world.m_log.Count("no playback"), 0);
}

// Started again, the action ends its earlier playback first; deleted, it
// stops the playback it holds without being called back.
TEST_F(SoundActionsTest, RestartAndDeleteLeaveNoSoundBehind)
{
    pugi::xml_document document;
    auto action = std::make_unique<cl_PlaySoundAction>(
        Element(document, "<action type=\"PlaySoundAction\" soundid=\"hum\" virtualchannel=\"amb\"/>"));
    action->Start();
    const int first = action->GetPlaybackId();
    action->Reset();
    action->Start();
    const int second = action->GetPlaybackId();
    EXPECT_NE(first, second);
    EXPECT_TRUE(RunUntil({}, [&] { return Mixer().GetPlaybackCount() == 1; }));
    EXPECT_EQ(Mixer().GetVirtualChannel("amb"), second);
    action.reset();
    EXPECT_TRUE(RunUntil({}, [&] { return Mixer().GetPlaybackCount() == 0; }));
}

TEST_F(SoundActionsTest, StopActionWritesItsFadeTypeBack)
{
    struct
    {
        const char* read;
        const char* written;
    } cases[] = {{"cross", "cross"}, {"outin", "outin"}, {"fancy", "none"}, {"", "none"}};
    for (const auto& c : cases)
    {
        pugi::xml_document document;
        cl_StopSoundAction action(Element(document, std::string("<action type=\"StopSoundAction\" virtualchannel=\"a\" "
                                                                "fadetime=\"1.5\" preserveCurrent=\"true\" fadetype=\"") +
                                                        c.read + "\"/>"));
        pugi::xml_document out;
        pugi::xml_node element = out.append_child("action");
        action.WriteXml(element);
        EXPECT_STREQ(element.attribute("fadetype").value(), c.written) << c.read;
        EXPECT_STREQ(element.attribute("fadetime").value(), "1.5");
        EXPECT_STREQ(element.attribute("preserveCurrent").value(), "true");
        EXPECT_STREQ(element.attribute("virtualchannel").value(), "a");
    }
    pugi::xml_document document;
    cl_PlaySoundAction play(Element(document, "<action type=\"PlaySoundAction\" soundid=\"beep\" volume=\"7\"/>"));
    pugi::xml_document out;
    pugi::xml_node element = out.append_child("action");
    play.WriteXml(element);
    EXPECT_STREQ(element.attribute("soundid").value(), "beep");
    EXPECT_STREQ(element.attribute("volume").value(), "1");
    EXPECT_FALSE(element.attribute("virtualchannel"));
}
