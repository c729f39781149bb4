// The screensaver without a window: which picture is on top and which underneath over time,
// with and without "loop", the fade, the 16:9 and 4:3 frames, and what a chapter read twice or
// an element without pictures gives.
#include "MinigameWorld.h"

#include "minigames/Screensaver.h"

#include <gtest/gtest.h>

namespace
{
// Plays the screensaver in a small test world and compares what its getters report at chosen
// times. A test parses a chapter snippet, starts the minigame for an owner and passes time with
// Run, then looks at the current and next picture, the caption or the fade. Saver looks the object
// up by name at each use, so a chapter has to be parsed first.
class ScreensaverTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    void SetUp() override { m_host.shown = m_camera; }
    cl_Screensaver* Saver() { return dynamic_cast<cl_Screensaver*>(m_minigames->FindMinigame("screensaver")); }
    /** Ticks of a quarter second (exact in binary) for the seconds given. */
    void Run(float seconds)
    {
        // Adding 0.5 before the cut to int rounds to the nearest tick: 10.75 s gives 43 ticks, 0 s
        // gives none. Only multiples of 0.25 are met exactly.
        for (int tick = 0; tick < int(seconds * 4.0f + 0.5f); ++tick)
            Tick(0.25f);
    }
    bool Running() { return m_minigames->GetCurrentMinigame() == Saver(); }
};

const char* const kThree = R"(<minigame name="screensaver" loop="%s">
  <image caption="one">a.png</image><image caption="two">b.png</image><image caption="three">c.png</image>
</minigame>)";

std::string Three(const char* loop)
{
    // The filled template has about 160 characters, well within 512. It serves as a printf format,
    // so a literal percent sign added to it must be doubled.
    char xml[512];
    std::snprintf(xml, sizeof(xml), kThree, loop);
    return xml;
}
} // namespace

TEST_F(ScreensaverTest, EachPictureShowsWithItsCaptionForItsTimeAndTheLastFadesToBlack)
{
    struct st_Step
    {
        float at;
        // -1 means no picture: next is -1 on the last picture without loop, and both are -1 after
        // the end.
        int current, next;
        const char* caption;
        bool running;
    };
    const st_Step steps[] = {
        {0.0f, 0, 1, "one", true},      {10.75f, 0, 1, "one", true}, {11.0f, 1, 2, "two", true},
        {22.0f, 2, -1, "three", true},  {32.75f, 2, -1, "three", true}, {33.0f, -1, -1, "three", false},
    };
    ParseMinigames(Three("false"));
    ASSERT_NE(Saver(), nullptr);
    m_minigames->StartMinigame("screensaver", Owner());
    float elapsed = 0.0f;
    for (const st_Step& s : steps)
    {
        // The step times are absolute, so only the difference is run: 10.75 to 11.0 is one tick,
        // which pins the change of picture to it.
        Run(s.at - elapsed);
        elapsed = s.at;
        EXPECT_EQ(Running(), s.running) << "at " << s.at;
        EXPECT_EQ(Saver()->GetCurrent(), s.current) << "at " << s.at;
        EXPECT_EQ(Saver()->GetNext(), s.next) << "at " << s.at;
        if (s.running)
        {
            EXPECT_EQ(Saver()->GetCaption(), s.caption) << "at " << s.at;
        }
    }
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(ScreensaverTest, WithLoopThePicturesComeRoundAgainUntilStopped)
{
    ParseMinigames(Three("true"));
    m_minigames->StartMinigame("screensaver", Owner());
    const int expected[] = {0, 1, 2, 0, 1, 2, 0};
    for (int round = 0; round < 7; ++round)
    {
        // Checked before time runs, so round 0 looks at 0 s and round 6 at 66 s.
        EXPECT_EQ(Saver()->GetCurrent(), expected[round]) << round;
        EXPECT_EQ(Saver()->GetNext(), (expected[round] + 1) % 3) << round;
        Run(11.0f);
    }
    EXPECT_TRUE(Running());
    m_minigames->StopMinigame();
    EXPECT_FALSE(Saver()->IsFullscreen());
}

TEST_F(ScreensaverTest, TheFadeGoesFromOneToZeroForAnyFadeTime)
{
    for (const float fade : {1.0f, 2.0f, 0.5f})
    {
        ParseMinigames("<minigame name=\"screensaver\" fadetime=\"" + std::to_string(fade) +
                       "\" defaultduration=\"4\"><image>a.png</image><image>b.png</image></minigame>");
        m_minigames->StartMinigame("screensaver", Owner());
        Run(4.0f);
        EXPECT_FLOAT_EQ(Saver()->GetAlpha(), 1.0f) << fade;
        // Half the fade in one step, given to the saver itself: 1 s for a fade of 2.0, 0.25 s for
        // 0.5, and alpha is 0.5 either way.
        Saver()->Update(fade / 2.0f);
        EXPECT_NEAR(Saver()->GetAlpha(), 0.5f, 1e-5f) << fade;
        m_minigames->StopMinigame();
    }
}

TEST_F(ScreensaverTest, DurationsComeFromThePictureOrTheDefaultReadSoFar)
{
    ParseMinigames(R"(<minigame name="screensaver" defaultduration="4">
      <image duration="3">a.png</image><image>b.png</image><image duration="x">c.png</image></minigame>)");
    const std::vector<st_ScreensaverImage>& images = Saver()->GetImages();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_FLOAT_EQ(images[0].duration, 3.0f);
    EXPECT_FLOAT_EQ(images[1].duration, 4.0f);
    EXPECT_FLOAT_EQ(images[2].duration, 4.0f);
    ParseMinigames(R"(<minigame name="screensaver"><image>a.png</image></minigame>)");
    EXPECT_FLOAT_EQ(Saver()->GetImages()[0].duration, 4.0f) << "the earlier default stays";
}

TEST_F(ScreensaverTest, TheFrameIsSixteenByTenOfTheFullHeight)
{
    // The width is 1.6 times the height over the window's width: 1080 * 1.6 / 1920 = 0.9. At
    // 1024x768 it exceeds 1, so the frame is wider than the window.
    EXPECT_NEAR(cl_Screensaver::FrameWidth(1920, 1080), 0.9f, 1e-5f);
    EXPECT_NEAR(cl_Screensaver::FrameWidth(1024, 768), 1.2f, 1e-5f);
    EXPECT_NEAR(cl_Screensaver::FrameWidth(1680, 1050), 1.0f, 1e-5f);
}

TEST_F(ScreensaverTest, AChapterReadAgainShowsEachPictureOnceAndNoPictureEndsAtTheFirstTick)
{
    ParseMinigames(Three("false"));
    ParseMinigames(Three("false"));
    EXPECT_EQ(Saver()->GetImages().size(), 3u);

    ParseMinigames(R"(<minigame name="screensaver"><image caption="none"/></minigame>)");
    EXPECT_EQ(m_world->m_log.Count("names no texture"), 1);
    EXPECT_EQ(m_world->m_log.Count("test.vrd"), 1) << m_world->m_log.Complaints();
    EXPECT_TRUE(Saver()->GetImages().empty());
    m_minigames->StartMinigame("screensaver", Owner());
    EXPECT_TRUE(Running());
    Tick(0.05f);
    EXPECT_FALSE(Running());
}

TEST_F(ScreensaverTest, KeysAndClicksDoNotEndIt)
{
    ParseMinigames(Three("false"));
    m_minigames->StartMinigame("screensaver", Owner());
    Saver()->OnKeyPressed(1);
    Saver()->OnMousePressed(0.5f, 0.5f, 0);
    Saver()->OnMouseMoved(0.2f, 0.2f);
    // One second is far below the 11 s a picture lasts here, so a change could only come from the
    // input.
    Run(1.0f);
    EXPECT_TRUE(Running());
    EXPECT_EQ(Saver()->GetCurrent(), 0);
}
