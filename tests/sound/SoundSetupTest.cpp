/*
 * Checks how the sound system sets itself up from preferences and takes itself down again. Apart
 * from the plain table of source limits, a test builds a rig, sets preferences, calls Start and
 * then reads the result from the channels, the mixer or the captured log. The order matters:
 * preferences set before Start go into the config.xml that Start writes and loads, later ones
 * reach the running sound through its listeners.
 */
#include "SoundRig.h"

#include <algorithm>

namespace
{
// Matches by substring and gives the first hit only, so the order test compares first occurrences;
// -1 means no line holds the text.
int IndexOf(const std::vector<std::string>& lines, const std::string& text)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}
} // namespace

TEST(SoundSetupTest, MaxSoundChannelsGivesTheSourcesToProbe)
{
    // Empty text and 0 give the full 32, other values are held within 10 to 32: 5 is raised to 10,
    // 100 is cut to 32.
    const std::pair<const char*, int> cases[] = {{"", 32},   {"0", 32},  {"5", 10},  {"10", 10},
                                                 {"11", 11}, {"31", 31}, {"32", 32}, {"100", 32}};
    for (const auto& c : cases)
        EXPECT_EQ(cl_Sound::SourceLimit(c.first), c.second) << "'" << c.first << "'";
}

TEST(SoundSetupTest, ProbedSourcesAreDividedAmongTheFourChannels)
{
    // The sizes add up to one less than the probed count, as in 1 + 5 + 21 + 4 = 31 of 32. From 16
    // down to 15 channel 3 drops from 4 to 1, so channel 2 grows from 5 to 7.
    const struct
    {
        const char* preference;
        int probed;
        int sizes[4];
    } cases[] = {{"32", 32, {1, 5, 21, 4}}, {"16", 16, {1, 5, 5, 4}}, {"15", 15, {1, 5, 7, 1}},
                 {"10", 10, {1, 5, 2, 1}}};
    for (const auto& c : cases)
    {
        // A new rig per case, destroyed before the next one, because Ogre's root and log manager
        // are singletons.
        cl_SoundRig rig;
        rig.Preference("maxsoundchannels", c.preference);
        rig.Start();
        EXPECT_EQ(rig.Sound().GetProbedSources(), c.probed);
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_EQ(rig.Channel(channel).GetSourceCount(), c.sizes[channel])
                << "n = " << c.probed << ", channel " << channel;
    }
}

TEST(SoundSetupTest, DeviceAndProbeLinesGoToTheRenderLogInOrder)
{
    cl_SoundRig rig;
    rig.Preference("sounddevice", "nosuch");
    rig.Start();
    ASSERT_TRUE(rig.Sound().HasDevice()) << "an unknown name opens the default device";

    const std::vector<std::string>& lines = rig.m_ogreLines.lines;
    const char* const expected[] = {"load device list", " * found some", "Possible sounddevice found: ",
                                    "alcOpenDevice ...", "... complete!", "Choosen Sounddevice is: ",
                                    "AL Source test successfully found 32 possible sources"};
    int last = -1;
    for (const char* text : expected)
    {
        const int at = IndexOf(lines, text);
        EXPECT_GT(at, last) << "'" << text << "' missing or out of order";
        // A missing text gives -1 and fails above; keeping the maximum stops it from loosening the
        // check on the texts after it.
        last = std::max(last, at);
    }
    EXPECT_EQ(rig.m_log.Count("Couldn't initialize OpenAL Device."), 0);
    EXPECT_EQ(rig.m_log.Count("OpenAL error"), 0) << "set-up raised no error";
}

TEST(SoundSetupTest, VolumePreferencesSetTheChannels)
{
    cl_SoundRig rig;
    rig.Preference("music", "80");
    rig.Preference("sound", "50");
    rig.Start();
    EXPECT_FLOAT_EQ(rig.Mixer().GetMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(rig.Channel(0).GetVolume(), 0.8f);
    EXPECT_FLOAT_EQ(rig.Channel(2).GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(rig.Channel(3).GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(rig.Channel(1).GetVolume(), 1.0f) << "an absent key keeps full volume";

    // The rig is started, so this changes the live value; the 0.5 set from 50 has to survive it.
    rig.Preference("sound", "abc");
    EXPECT_FLOAT_EQ(rig.Channel(2).GetVolume(), 0.5f) << "text that is no number changes nothing";
    rig.Preference("sound", "0");
    EXPECT_FLOAT_EQ(rig.Channel(2).GetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(rig.Channel(3).GetVolume(), 0.0f);
    rig.Preference("music", "50");
    EXPECT_FLOAT_EQ(rig.Channel(0).GetVolume(), 0.5f);
    rig.Preference("speach", "0");
    EXPECT_FLOAT_EQ(rig.Channel(1).GetVolume(), 0.0f);
    EXPECT_TRUE(rig.Mixer().IsSpeechMuted());
}

TEST(SoundSetupTest, ShutdownLeavesTheReceiverAndTheClock)
{
    cl_SoundRig rig;
    rig.Start();
    EXPECT_NE(rig.m_lua.FindReceiver("sound"), nullptr);
    // Ends the sound alone while the script system and the clock live on; the rig's destructor
    // then resets an empty pointer, which does nothing.
    rig.m_sound.reset();
    EXPECT_EQ(rig.m_lua.FindReceiver("sound"), nullptr);
    EXPECT_FALSE(rig.m_clock.RemoveListener(nullptr));
    // A listener still registered here would be called after its destruction.
    rig.m_clock.Update(0.05f); // ticks nobody that is gone
    rig.m_clock.TickWhileLoading();
}
