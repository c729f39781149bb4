/*
 * Sends sound commands down both of their routes, script calls to sendcmd and cl_Command objects
 * given straight to ExecuteCmd, and checks the answers, the log lines and what the mixer then
 * plays. The fixture writes three tones, starts the rig and then defines the sounds; the log is
 * emptied last, so that message counts cover the test alone. Playback ids start at 1 with each new
 * fixture, which is why the tests can name them as constants.
 */
#include "SoundRig.h"

#include "common/Command.h"
#include "sound/PlaybackObject.h"

namespace
{
class SoundCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_rig.WriteWav("click.wav", SoundSynth::Tone(1000.0, 2.0, 0.5));
        m_rig.WriteWav("tune.wav", SoundSynth::Tone(440.0, 5.0, 0.5));
        m_rig.WriteWav("other.wav", SoundSynth::Tone(660.0, 5.0, 0.5));
        m_rig.Start();
        ASSERT_TRUE(m_rig.Define("<sounds><sound id=\"click\" src=\"click.wav\"/>"
                                 "<sound id=\"tune\" src=\"tune.wav\" loopcount=\"1\"/>"
                                 "<sound id=\"other\" src=\"other.wav\"/></sounds>"));
        m_rig.m_log.Clear();
    }

    /** The values a script expression gives, first value first, as text. */
    std::vector<std::string> Values(const std::string& expression)
    {
        // The list holds the last value at index 0, so the loop walks it from the end to give
        // script order. An expression without values leaves the vector empty, which the argument
        // count test relies on.
        cl_ArgList results;
        EXPECT_TRUE(m_rig.m_lua.ExecuteString("return " + expression, &results)) << expression;
        std::vector<std::string> values;
        for (int i = results.GetCount() - 1; i >= 0; --i)
            values.push_back(results.Get(i)->ToString());
        return values;
    }

    cl_SoundRig m_rig;
};
} // namespace

TEST_F(SoundCommandsTest, PlaySoundGivesConsecutiveIdsAndZeroForAnUndefinedOne)
{
    EXPECT_EQ(Values("sendcmd('sound', 'PlaySound', 'click')"), std::vector<std::string>{"1"});
    EXPECT_EQ(Values("sendcmd('sound', 'PlaySound', 'click', 0.5)"), std::vector<std::string>{"2"});
    EXPECT_EQ(Values("sendcmd('sound', 'PlaySound', 'nosuch')"), std::vector<std::string>{"0"});
    EXPECT_EQ(m_rig.m_log.Count("Sound Definition 'nosuch' not found."), 1);
    EXPECT_EQ(Values("sendcmd('sound', 'PlaySound', 'click')"), std::vector<std::string>{"3"})
        << "the failed play used no id";
    // Id 2 is the play that passed 0.5 as its second argument.
    EXPECT_FLOAT_EQ(m_rig.Mixer().GetPlaybackObject(2)->GetVolume(), 0.5f);
    EXPECT_EQ(m_rig.Channel(cl_Sound::CHANNEL_SOUNDS).GetPlaybackAt(0), m_rig.Mixer().GetPlaybackObject(1));
}

TEST_F(SoundCommandsTest, PlaySoundArgumentCounts)
{
    EXPECT_TRUE(Values("sendcmd('sound', 'PlaySound', 'click', 1, 2)").empty()) << "3 arguments: no result";
    EXPECT_EQ(m_rig.m_log.Count("'PlaySound' takes 1, 2, 4 or 5 arguments but got 3"), 1);
    EXPECT_EQ(m_rig.Mixer().GetPlaybackCount(), 0u);

    EXPECT_EQ(Values("sendcmd('sound', 'PlaySound', 'click', 1, 2, 3)"), std::vector<std::string>{"1"});
    EXPECT_EQ(Values("sendcmd('sound', 'PlaySound', 'click', 4, 5, 6, 'ignored')"), std::vector<std::string>{"2"});
    // The refused call used no id, so the two positioned plays are 1 and 2. The first gives x 1
    // and z 3, the second x 4 and z 6; the extra fifth argument changes neither.
    for (int id : {1, 2})
    {
        cl_PlaybackObject* playback = m_rig.Mixer().GetPlaybackObject(id);
        ASSERT_NE(playback, nullptr);
        EXPECT_TRUE(playback->IsPositioned()) << id;
        ALfloat position[3] = {};
        alGetSourcefv(playback->GetSource(), AL_POSITION, position);
        EXPECT_FLOAT_EQ(position[0], id == 1 ? 1.0f : 4.0f);
        EXPECT_FLOAT_EQ(position[2], id == 1 ? 3.0f : 6.0f);
    }
}

TEST_F(SoundCommandsTest, AnswerIsTrueOnlyWhenACommandRan)
{
    cl_Command music("PlayMusic");
    music.GetArguments().Get(-1)->SetString("tune");
    music.GetArguments().Get(-1)->SetInt(0);
    music.GetArguments().Get(-1)->SetBool(true);
    music.GetArguments().Get(-1)->SetBool(false);
    EXPECT_TRUE(m_rig.Sound().ExecuteCmd(music));
    EXPECT_EQ(m_rig.Mixer().GetMusic(), "tune");

    // A known command with too few arguments answers false, just as an unknown one does.
    cl_Command shortMusic("PlayMusic");
    shortMusic.GetArguments().Get(-1)->SetString("tune");
    EXPECT_FALSE(m_rig.Sound().ExecuteCmd(shortMusic));
    cl_Command unknown("Whistle");
    EXPECT_FALSE(m_rig.Sound().ExecuteCmd(unknown));
    EXPECT_EQ(m_rig.m_log.Count("Received unknown command 'Whistle'."), 1);
}

TEST_F(SoundCommandsTest, PlayMusicTakesAnIntOrADoubleFade)
{
    // Whole and fractional seconds must both arrive intact. After 1 s the old track stands at 1 -
    // 1/2 = 0.5 or at 1 - 1/2.5 = 0.6; a fade cut to a whole number would give 0.5 both times.
    for (const char* fade : {"2", "2.5"})
    {
        m_rig.Mixer().PlayMusic("tune", 0.0f, true, false);
        ASSERT_NE(m_rig.Mixer().GetMusicPlayback(), nullptr);
        m_rig.Sound().Update(0.05f);
        Values(std::string("sendcmd('sound', 'PlayMusic', 'other', ") + fade + ", true, false)");
        m_rig.Sound().Update(1.0f);
        const float expected = std::string(fade) == "2" ? 0.5f : 0.6f;
        EXPECT_NEAR(m_rig.Channel(0).GetVolume(), expected, 1e-4) << fade;
        // By now 3 s of the fade have passed, more than either length, so the new track has taken
        // over.
        m_rig.Sound().Update(2.0f);
        EXPECT_EQ(m_rig.Mixer().GetMusic(), "other");
    }
    EXPECT_EQ(m_rig.m_log.Count("WARNING"), 0);
}

TEST_F(SoundCommandsTest, SpeachAtZeroEndsDucking)
{
    m_rig.WriteSpeech("line_001.wav", SoundSynth::Tone(300.0, 3.0, 0.5));
    // Ogre lists a folder's files when the location is added, so a file written after Start is
    // found only once the location is added again.
    Ogre::ResourceGroupManager::getSingleton().removeResourceLocation(m_rig.m_temp.Path("speech"), "SPEACHDATA");
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(m_rig.m_temp.Path("speech"), "FileSystem", "SPEACHDATA");
    const cl_TestLine line("line", "wenna", "line_001");
    ASSERT_TRUE(m_rig.Mixer().PlaySpokenText(line, nullptr));
    EXPECT_FLOAT_EQ(m_rig.Mixer().GetDampingTarget(), 0.3f);
    // No time has passed and the line has not ended: the preference alone sends the target from
    // 0.3 back to 1.
    m_rig.Preference("speach", "0");
    EXPECT_FLOAT_EQ(m_rig.Mixer().GetDampingTarget(), 1.0f);
}
