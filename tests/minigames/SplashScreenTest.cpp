// The splash screen without a window: the fade of each picture, the end after the last with
// one "done", skipping by input, the fit of a picture to the window's shape and what a chapter
// read twice or a broken element gives.
#include "MinigameWorld.h"

#include "minigames/SplashScreen.h"

#include <gtest/gtest.h>

namespace
{
// Runs the splash minigame in a small test world and checks its clock, its fade and the events its
// owner hears. A test parses a chapter snippet, starts the minigame and passes time with Run or,
// for times off the tick grid, with Update; input goes straight to the object. The owner's events
// collect in m_calls, which Heard counts, so a test that starts the minigame more than once clears
// the list after each start. Without timings in the data a picture takes 7 s: 1 in, 5 held, 1 out.
const char* const kThreePictures = R"(<minigame name="s" type="splash">
  <image>a.png</image><image>b.png</image><image>c.png</image>
</minigame>)";

class SplashScreenTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    // The window shows the game's camera, as it always does when a minigame starts.
    void SetUp() override { m_host.shown = m_camera; }
    cl_SplashScreen* Splash(const char* name = "s")
    {
        return dynamic_cast<cl_SplashScreen*>(m_minigames->FindMinigame(name));
    }
    int Heard(const std::string& event)
    {
        // The whole string has to match, so \"done\" is counted only as \"owner done\"; calls
        // logged by others or with other events add nothing.
        int count = 0;
        for (const std::string& call : m_calls)
            count += call == "owner " + event ? 1 : 0;
        return count;
    }
    /** Ticks of a quarter second (exact in binary) for the seconds given. */
    void Run(float seconds)
    {
        for (int tick = 0; tick < int(seconds * 4.0f + 0.5f); ++tick)
            Tick(0.25f);
    }
};
} // namespace

TEST_F(SplashScreenTest, EachPictureFadesInIsHeldAndFadesOut)
{
    struct st_Case
    {
        float time;
        float alpha;
    };
    // The rows cover the three phases: alpha rises with the time up to 1 s, stays at 1 until 6 s,
    // then falls, so 6.25 s gives 1 - 0.25 = 0.75.
    const st_Case cases[] = {{0.25f, 0.25f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {3.0f, 1.0f},
                             {5.75f, 1.0f},  {6.25f, 0.75f}, {6.75f, 0.25f}};
    ParseMinigames(kThreePictures);
    ASSERT_NE(Splash(), nullptr);
    m_minigames->StartMinigame("s", Owner());
    EXPECT_FLOAT_EQ(Splash()->GetAlpha(), 0.0f) << "the panel starts invisible";
    EXPECT_EQ(Splash()->GetShownImage(), 0);
    float elapsed = 0.0f;
    for (const st_Case& c : cases)
    {
        Run(c.time - elapsed);
        elapsed = c.time;
        EXPECT_FLOAT_EQ(Splash()->GetTime(), c.time);
        EXPECT_NEAR(Splash()->GetAlpha(), c.alpha, 1e-5f) << "at " << c.time;
    }
    Run(7.0f - elapsed);
    EXPECT_EQ(Splash()->GetShownImage(), 1) << "the next picture comes after the fade-out";
    EXPECT_FLOAT_EQ(Splash()->GetTime(), 0.0f);
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(SplashScreenTest, ThreePicturesEndAfterTwentyOneSecondsWithOneDone)
{
    ParseMinigames(kThreePictures);
    for (int run = 0; run < 2; ++run)
    {
        m_minigames->StartMinigame("s", Owner());
        m_calls.clear();
        // Three pictures of 7 s end at 21 s, so 20.75 s is the last tick before the end. The
        // second run shows that a start goes back to the first picture.
        Run(20.75f);
        EXPECT_EQ(Heard("done"), 0) << "run " << run;
        EXPECT_EQ(Splash()->GetShownImage(), 2) << "run " << run;
        Run(0.25f);
        EXPECT_EQ(Heard("done"), 1) << "run " << run;
        EXPECT_EQ(m_minigames->GetCurrentMinigame(), nullptr) << "the manager stops it";
        Run(1.0f);
        EXPECT_EQ(Heard("done"), 1) << "run " << run;
    }
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(SplashScreenTest, InputSkipsAHeldPictureOnlyWhenTheDataAllowsIt)
{
    struct st_Case
    {
        const char* skip;
        float time;
        bool key; // else a mouse button
        float after;
    };
    // A skip jumps to the start of the fade-out, 1 s in plus 5 s held = 6.0. It works from fadein
    // plus minduration, 1 + 2 = 3 s, so 3.5 jumps while 2.9 stays. At 6.5 the fade-out already
    // runs and the time must not go back to 6.0. Only the exact lower-case \"true\" turns skipping
    // on.
    const st_Case cases[] = {
        {"true", 3.5f, true, 6.0f},  {"true", 3.5f, false, 6.0f}, {"true", 2.9f, true, 2.9f},
        {"true", 1.5f, true, 1.5f},  {"true", 6.5f, true, 6.5f},  {"True", 3.5f, true, 3.5f},
        {"1", 3.5f, true, 3.5f},     {"", 3.5f, true, 3.5f},
    };
    for (const st_Case& c : cases)
    {
        ParseMinigames(std::string(R"(<minigame name="s" type="splash" fadein="1" minduration="2" skiponinput=")") +
                       c.skip + R"("><image>a.png</image></minigame>)");
        m_minigames->StartMinigame("s", Owner());
        // One step sets the time directly, since 2.9 is no multiple of the quarter-second tick
        // that Run uses.
        Splash()->Update(c.time);
        if (c.key)
            Splash()->OnKeyPressed(57);
        else
            Splash()->OnMousePressed(0.5f, 0.5f, 0);
        EXPECT_FLOAT_EQ(Splash()->GetTime(), c.after) << "'" << c.skip << "' at " << c.time;
        EXPECT_EQ(Splash()->GetSkipOnInput(), std::string(c.skip) == "true") << c.skip;
        m_minigames->StopMinigame();
    }
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(SplashScreenTest, APictureFillsTheHeightOfAWideWindowAndTheWidthOfANarrowOne)
{
    struct st_Case
    {
        // The window is given in pixels, the rectangle in fractions of the window. At 1920x1080 a
        // 4:3 picture of full height is 1440 pixels wide, 1440 / 1920 = 0.75, which leaves 0.125
        // on each side.
        float width, height;
        st_SplashRect rect;
    };
    const float aspect = 4.0f / 3.0f;
    const st_Case cases[] = {
        {1920, 1080, {0.125f, 0.0f, 0.75f, 1.0f}},
        {1280, 1024, {0.0f, -0.0333333f, 1.0f, 1.0666667f}},
        {800, 600, {0.0f, 0.0f, 1.0f, 1.0f}},
        {1600, 600, {0.25f, 0.0f, 0.5f, 1.0f}},
    };
    for (const st_Case& c : cases)
    {
        const st_SplashRect rect = cl_SplashScreen::FitPicture(aspect, c.width, c.height);
        EXPECT_NEAR(rect.left, c.rect.left, 1e-5f) << c.width << "x" << c.height;
        EXPECT_NEAR(rect.top, c.rect.top, 1e-5f) << c.width << "x" << c.height;
        EXPECT_NEAR(rect.width, c.rect.width, 1e-5f) << c.width << "x" << c.height;
        EXPECT_NEAR(rect.height, c.rect.height, 1e-5f) << c.width << "x" << c.height;
    }
}

TEST_F(SplashScreenTest, TheElementGivesTimingsAndThePartOfEachTexture)
{
    ParseMinigames(R"(<minigame name="s" type="splash" fadein="0.5" fadeout="x" maxduration="2">
      <image texsize="0" width="1024" height="768">a.png</image>
      <image>b.png</image>
      <image texsize="512" width="256" height="128">c.png</image>
    </minigame>)");
    const std::vector<st_SplashImage>& images = Splash()->GetImages();
    ASSERT_EQ(images.size(), 3u);
    // Each row holds u, v and aspect. The third picture uses 256 / 512 = 0.5 and 128 / 512 = 0.25
    // of its texture, with an aspect of 256 / 128 = 2; without sizes all three are 1.
    const float expected[][3] = {{1.0f, 0.75f, 4.0f / 3.0f}, {1.0f, 1.0f, 1.0f}, {0.5f, 0.25f, 2.0f}};
    for (size_t i = 0; i < images.size(); ++i)
    {
        EXPECT_FLOAT_EQ(images[i].u, expected[i][0]) << images[i].texture;
        EXPECT_FLOAT_EQ(images[i].v, expected[i][1]) << images[i].texture;
        EXPECT_FLOAT_EQ(images[i].aspect, expected[i][2]) << images[i].texture;
    }
    // 0.5 in, 2 held, 1 out ("x" is no number): the first picture goes at 3.5 s.
    m_minigames->StartMinigame("s", Owner());
    Run(3.25f);
    EXPECT_EQ(Splash()->GetShownImage(), 0);
    Run(0.25f);
    EXPECT_EQ(Splash()->GetShownImage(), 1);
}

TEST_F(SplashScreenTest, AChapterReadAgainShowsEachPictureOnce)
{
    const std::string twice = R"(<minigame name="s" type="splash"><image>a.png</image><image>a.png</image></minigame>)";
    ParseMinigames(twice);
    ParseMinigames(twice);
    ASSERT_EQ(Splash()->GetImages().size(), 2u) << "repeats inside one element stay, a second reading adds none";
    m_minigames->StartMinigame("s", Owner());
    m_calls.clear();
    // Two pictures take 2 * 7 = 14 s. Had the second reading added its pictures, four would take
    // 28 s and no \"done\" would be heard yet.
    Run(14.0f);
    EXPECT_EQ(Heard("done"), 1);
}

TEST_F(SplashScreenTest, WithoutPicturesEverySplashRunLastsTheFullTime)
{
    ParseMinigames(R"(<minigame name="s" type="splash"><image/></minigame>)");
    EXPECT_EQ(m_world->m_log.Count("names no texture"), 1);
    EXPECT_EQ(m_world->m_log.Count("test.vrd"), 1) << m_world->m_log.Complaints();
    EXPECT_TRUE(Splash()->GetImages().empty());
    // Drops the complaints about the element, so that the check at the end sees only what the two
    // runs log.
    m_world->m_log.Clear();
    for (int run = 0; run < 2; ++run)
    {
        m_minigames->StartMinigame("s", Owner());
        m_calls.clear();
        Run(6.75f);
        EXPECT_EQ(Heard("done"), 0) << "run " << run << ": the time starts again at 0";
        Run(0.25f);
        EXPECT_EQ(Heard("done"), 1) << "run " << run;
    }
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(SplashScreenTest, AnOwnerThatStopsOrRestartsItInsideDoneLeavesItWhole)
{
    ParseMinigames(R"(<minigame name="s" type="splash" fadein="0" fadeout="0" maxduration="1"><image>a.png</image></minigame>)");
    for (const bool restart : {false, true})
    {
        // The handler holds the loop's restart by reference, so it has to be taken off before the
        // pass ends. It stops or starts the minigame while the splash is still inside the update
        // that sent \"done\".
        m_heard->onEvent = [&](const std::string& event) {
            if (event != "done")
                return;
            if (restart)
                m_minigames->StartMinigame("s", Owner());
            else
                m_minigames->StopMinigame();
        };
        m_minigames->StartMinigame("s", Owner());
        m_calls.clear();
        // Without fades the picture lasts exactly 1 s, so \"done\" comes in the last of four
        // ticks. No tick follows a restart, hence the time must still be 0: the rest of the
        // interrupted update may not advance or end the new run.
        Run(1.0f);
        EXPECT_EQ(Heard("done"), 1) << restart;
        EXPECT_EQ(m_minigames->GetCurrentMinigame() != nullptr, restart);
        if (restart)
        {
            EXPECT_EQ(Splash()->GetShownImage(), 0);
            EXPECT_FLOAT_EQ(Splash()->GetTime(), 0.0f);
            EXPECT_TRUE(Splash()->IsFullscreen());
        }
        m_heard->onEvent = nullptr;
        // Ends the restarted run; in the other pass nothing is running any more, and this second
        // stop must leave the splash not fullscreen as well.
        m_minigames->StopMinigame();
        EXPECT_FALSE(Splash()->IsFullscreen());
    }
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}
