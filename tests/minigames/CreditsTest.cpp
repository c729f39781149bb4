// The credits without a window and with a recording mixer: the pictures' fit, their times and
// fades, the scroll's end with "done", Escape's "cancel", the music waiting for the menu's track,
// the fade at a stop from outside, and the element's faults.
#include "MinigameWorld.h"

#include "minigames/Credits.h"

#include <gtest/gtest.h>

namespace
{
/** The credits over a mixer that records what it is asked and plays what a test says. */
class cl_RecordingCredits : public cl_Credits
{
public:
    // Calls is held by reference and shared with the world, so music requests and the owner's
    // events end up in one list, in the order they happened.
    explicit cl_RecordingCredits(Calls& calls) : m_calls(calls) {}
    bool playing = false;
    Ogre::String track;

protected:
    bool MusicPlays() const override { return playing; }
    Ogre::String CurrentMusic() const override { return track; }
    // An empty id asks for a fade to silence. It is written down but leaves track and playing
    // alone, so to the credits their music still plays while it fades, until a test says
    // otherwise.
    void PlayMusic(const Ogre::String& soundId, float fadeOut) override
    {
        m_calls.push_back("PlayMusic '" + soundId + "' " + std::to_string(int(fadeOut)));
        if (!soundId.empty())
        {
            track = soundId;
            playing = true;
        }
    }

private:
    Calls& m_calls;
};

// Deriving from the world as well lets the tests call its helpers directly. GoogleTest builds a
// new fixture for each test, so no credits, calls or log entries carry over.
class CreditsTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    void SetUp() override
    {
        m_host.shown = m_camera;
        m_credits = new cl_RecordingCredits(m_calls);
        // Registered under the name that kCredits uses, so ParseMinigames fills this recording
        // object instead of making one from the type attribute.
        m_minigames->RegisterMinigame("credits_demo", m_credits);
    }
    bool Running() { return m_minigames->GetCurrentMinigame() == m_credits; }
    /** Ticks of a quarter second (exact in binary) for the seconds given. */
    void Run(float seconds)
    {
        // The added half rounds to the nearest tick count before the cast truncates: 0.75 s gives
        // 3.5, so 3 ticks, and 0 s gives none.
        for (int tick = 0; tick < int(seconds * 4.0f + 0.5f); ++tick)
            Tick(0.25f);
    }
    cl_RecordingCredits* m_credits = nullptr;
};

// The second picture leaves out its fade time and size, and the third its time and fade time, to
// show that these carry over. Both end up with 3 s and a fade of 2 s, but only the second keeps
// the aspect 1600 / 800 = 2.
const char* const kCredits = R"(<minigame name="credits_demo" type="credits" duration="20">
  <music>credits_music</music>
  <credits width="512" height="2048" offset="0">credits_text.png</credits>
  <image time="5" fadetime="2" width="1600" height="800">one.png</image>
  <image time="3">two.png</image>
  <image width="1000" height="1000">three.png</image>
</minigame>)";
} // namespace

TEST_F(CreditsTest, APictureIsFittedWholeAndCentred)
{
    struct st_Case
    {
        float aspect, width, height;
        st_CreditsRect expected;
    };
    // A picture wider than the screen takes the full width: 1680 / 2.0 = 840 high, with (1050 -
    // 840) / 2 = 105 above it. A narrower one takes the full height: 1050 wide, with (1680 - 1050)
    // / 2 = 315 to its left.
    const st_Case cases[] = {
        {2.0f, 1680.0f, 1050.0f, {0.0f, 105.0f, 1680.0f, 840.0f}},
        {1.0f, 1680.0f, 1050.0f, {315.0f, 0.0f, 1050.0f, 1050.0f}},
        {1.6f, 1680.0f, 1050.0f, {0.0f, 0.0f, 1680.0f, 1050.0f}},
        {2.0f, 1280.0f, 1024.0f, {0.0f, 192.0f, 1280.0f, 640.0f}},
    };
    for (const st_Case& c : cases)
    {
        const st_CreditsRect rect = cl_Credits::FitPicture(c.aspect, c.width, c.height);
        EXPECT_NEAR(rect.left, c.expected.left, 0.01f) << c.aspect << " on " << c.width;
        EXPECT_NEAR(rect.top, c.expected.top, 0.01f) << c.aspect << " on " << c.width;
        EXPECT_NEAR(rect.width, c.expected.width, 0.01f) << c.aspect << " on " << c.width;
        EXPECT_NEAR(rect.height, c.expected.height, 0.01f) << c.aspect << " on " << c.width;
    }
}

TEST_F(CreditsTest, PicturesKeepTheirTimesAndFadeIntoTheNextWhileTheTextScrollsToDone)
{
    ParseMinigames(kCredits);
    const std::vector<st_CreditsImage>& images = m_credits->GetImages();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_FLOAT_EQ(images[1].fadeTime, 2.0f) << "a left-out attribute keeps the picture before's";
    EXPECT_FLOAT_EQ(images[1].aspect, 2.0f);
    EXPECT_FLOAT_EQ(images[2].time, 3.0f);
    EXPECT_FLOAT_EQ(images[2].aspect, 1.0f);

    m_minigames->StartMinigame("credits_demo", Owner());
    struct st_Step
    {
        float at;
        int index, next;
        float alpha;
    };
    // Picture 0: full for 5 s, fading over 2; picture 1 from 7 s: 3 + 2; picture 2 from 12 s:
    // 3 + 2, gone at 17 s; the text has run through at 20 s.
    const st_Step steps[] = {
        {0.0f, 0, 1, 1.0f},   {5.0f, 0, 1, 1.0f},  {6.0f, 0, 1, 0.5f},   {7.0f, 1, 2, 1.0f},
        {11.0f, 1, 2, 0.5f},  {12.0f, 2, -1, 1.0f}, {16.0f, 2, -1, 0.5f}, {17.0f, -1, -1, 0.0f},
        {19.75f, -1, -1, 0.0f},
    };
    float elapsed = 0.0f;
    for (const st_Step& s : steps)
    {
        // The steps hold absolute times, so just the difference is played. They are multiples of
        // 0.25 s and must stay in rising order, or the ticks would no longer land on them.
        Run(s.at - elapsed);
        elapsed = s.at;
        EXPECT_EQ(m_credits->GetIndex(), s.index) << "at " << s.at;
        EXPECT_EQ(m_credits->GetNextIndex(), s.next) << "at " << s.at;
        EXPECT_NEAR(m_credits->GetImageAlpha(), s.alpha, 1e-4f) << "at " << s.at;
    }
    EXPECT_NEAR(m_credits->GetScroll(), 19.75f / 20.0f, 1e-4f);
    EXPECT_TRUE(Running());
    EXPECT_EQ(Take(), "PlayMusic 'credits_music' 0");
    // The scroll reaches 1 at 20 s (give or take the sum's rounding); the tick after ends it.
    Run(0.75f);
    // The 3 ticks reach 20.0, 20.25 and 20.5 s, which leaves one to spare if rounding keeps the
    // scroll just below 1 at 20 s.
    EXPECT_FALSE(Running());
    EXPECT_EQ(Take(), "PlayMusic '' 3 | owner done") << "the music fades over 3 s, then done, once";
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(CreditsTest, TheMusicWaitsForTheMenuTrackToEnd)
{
    ParseMinigames(kCredits);
    // With another track playing at the start, the credits must hold back their own request and
    // ask again at later ticks. One tick after the silence is enough.
    m_credits->playing = true;
    m_credits->track = "menu";
    m_minigames->StartMinigame("credits_demo", Owner());
    Run(2.0f);
    EXPECT_FALSE(m_credits->IsMusicStarted());
    EXPECT_EQ(Take(), "");
    m_credits->playing = false;
    Run(0.25f);
    EXPECT_TRUE(m_credits->IsMusicStarted());
    EXPECT_EQ(Take(), "PlayMusic 'credits_music' 0");
    Run(1.0f);
    EXPECT_EQ(Take(), "") << "asked for once";
}

TEST_F(CreditsTest, EscapeCancelsAtOnceAndTheCreditsStillEndWithDone)
{
    ParseMinigames(kCredits);
    m_minigames->StartMinigame("credits_demo", Owner());
    // Drops the request for the music made at the start, so the checks below see only what the
    // keys cause.
    Take();
    m_credits->OnKeyPressed(2);
    EXPECT_EQ(Take(), "");
    // Escape only tells the owner "cancel" and fades the music. Ending the minigame is left to the
    // owner, and as this one does nothing, the credits run on to "done".
    m_credits->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
    EXPECT_EQ(Take(), "PlayMusic '' 3 | owner cancel");
    Run(20.75f);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Take(), "owner done") << "the music fading already is not asked again";
}

TEST_F(CreditsTest, AStopFromOutsideFadesTheirMusicButNotAnotherTrack)
{
    ParseMinigames(kCredits);
    m_minigames->StartMinigame("credits_demo", Owner());
    Run(1.0f);
    Take();
    m_minigames->StopMinigame();
    EXPECT_EQ(Take(), "PlayMusic '' 3");

    m_minigames->StartMinigame("credits_demo", Owner());
    Take();
    // The mixer still reports music as playing; only the name differs. The stop therefore has to
    // compare the track with its own before it asks for a fade.
    m_credits->track = "someone_elses";
    m_minigames->StopMinigame();
    EXPECT_EQ(Take(), "") << "a track that followed theirs plays on";
}

TEST_F(CreditsTest, TheOwnerMayStopOrRestartThemInsideTheirEvents)
{
    ParseMinigames(kCredits);
    std::function<void()> reaction;
    // The handler goes through a variable so that each half of the test can swap the reaction
    // without setting the handler again. An empty reaction ignores the event.
    m_heard->onEvent = [&](const std::string&) {
        if (reaction)
            reaction();
    };
    // Here the minigame is stopped while its own key handler is still running, inside "cancel".
    reaction = [&] { m_minigames->StopMinigame(); };
    m_minigames->StartMinigame("credits_demo", Owner());
    m_credits->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
    EXPECT_FALSE(Running());
    EXPECT_FALSE(m_credits->IsFullscreen());

    reaction = [&] { m_minigames->StartMinigame("credits_demo", Owner()); };
    m_minigames->StartMinigame("credits_demo", Owner());
    // "done" comes at about 20.25 s, so the restarted run has had at most 0.75 s of its 20 by the
    // end, a scroll of 0.0375 and well under the limit checked below.
    Run(21.0f);
    EXPECT_TRUE(Running()) << "restarted inside done";
    EXPECT_EQ(m_credits->GetIndex(), 0);
    EXPECT_LT(m_credits->GetScroll(), 0.1f) << "the new run scrolls from the start";
    // Cleared first, so that no event during the last stop can start the credits again.
    reaction = nullptr;
    m_minigames->StopMinigame();
}

TEST_F(CreditsTest, FewPicturesAndABadDurationAreSafe)
{
    struct st_Case
    {
        const char* xml;
        int index, next;
        const char* warning; // "" for none
        // Without a positive duration the scroll has no time to run through, so "done" is due at
        // the first tick, even with pictures waiting.
        bool doneAtFirstTick;
    };
    const st_Case cases[] = {
        {R"(<minigame name="credits_demo" duration="10"/>)", -1, -1, "", false},
        {R"(<minigame name="credits_demo" duration="10"><image>one.png</image></minigame>)", 0, -1, "", false},
        {R"(<minigame name="credits_demo"><image>a.png</image><image>b.png</image></minigame>)", 0, 1,
         "no positive 'duration'", true},
        {R"(<minigame name="credits_demo" duration="-4"/>)", -1, -1, "no positive 'duration'", true},
        {R"(<minigame name="credits_demo" duration="fast"/>)", -1, -1, "no positive 'duration'", true},
        {R"(<minigame name="credits_demo" duration="10"><image/></minigame>)", -1, -1, "names no texture", false},
        {R"(<minigame name="credits_demo" duration="10"><credits>t.png</credits></minigame>)", -1, -1,
         "needs a texture, a 'width' and a 'height'", false},
    };
    for (const st_Case& c : cases)
    {
        m_world->m_log.Clear();
        // The same object is read again for each case, so what a case leaves out must not survive
        // from the one before: the case with duration -4 expects no picture although two were just
        // read.
        ParseMinigames(c.xml);
        if (*c.warning)
        {
            EXPECT_EQ(m_world->m_log.Count(c.warning), 1) << c.xml << "\n" << m_world->m_log.Complaints();
            // The warning has to name the file it came from, so that a faulty element can be
            // found.
            EXPECT_EQ(m_world->m_log.Count("test.vrd"), 1) << c.xml;
        }
        else
        {
            EXPECT_EQ(m_world->m_log.Complaints(), "") << c.xml;
        }
        m_minigames->StartMinigame("credits_demo", Owner());
        EXPECT_EQ(m_credits->GetIndex(), c.index) << c.xml;
        EXPECT_EQ(m_credits->GetNextIndex(), c.next) << c.xml;
        Take();
        Tick(0.05f);
        EXPECT_EQ(!Running(), c.doneAtFirstTick) << c.xml;
        EXPECT_EQ(Take().find("owner done") != std::string::npos, c.doneAtFirstTick) << c.xml;
        // Ends the cases that still run, so that each one starts from nothing running.
        m_minigames->StopMinigame();
        Take();
    }
}

// Reading the same element twice must replace the pictures, giving 3 and not 6.
TEST_F(CreditsTest, AChapterReadAgainShowsEachPictureOnce)
{
    ParseMinigames(kCredits);
    ParseMinigames(kCredits);
    EXPECT_EQ(m_credits->GetImages().size(), 3u);
    EXPECT_EQ(m_credits->GetMusic(), "credits_music");
}

TEST_F(CreditsTest, TheDataTypeMakesCreditsAndTheCheatCountsEveryThirdC)
{
    // No minigame of this name was registered, so the type attribute alone decides which class is
    // made.
    ParseMinigames(R"(<minigame name="credits_typed" type="credits" duration="100"/>)");
    auto* typed = dynamic_cast<cl_Credits*>(m_minigames->FindMinigame("credits_typed"));
    ASSERT_NE(typed, nullptr);
    m_minigames->StartMinigame("credits_typed", Owner());
    for (int i = 0; i < 3; ++i)
        typed->OnKeyReleased(cl_Minigame::KEY_CHEAT);
    // Searched for rather than compared whole, because starting the credits may put other calls in
    // the list.
    EXPECT_NE(Take().find("owner _cheat"), std::string::npos);
    m_minigames->StopMinigame();
}
