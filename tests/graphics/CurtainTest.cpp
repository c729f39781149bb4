// The curtain on synthetic time: when a fade tells its listeners, what the
// alpha does on the way, and what listeners may do while they are told.
#include "graphics/Curtain.h"
#include "assets/sequences/ICurtainListener.h"
#include "support/HeadlessChapterRuntime.h"
#include "support/StoppedClock.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

namespace
{
// Records what a curtain tells its listeners and compares the words with the expected order.
// CurtainTest drives a bare curtain through a stopped clock, and CurtainOverlayTest adds Ogre's
// overlay system to see what is drawn. Listeners write into one shared list of strings, so the
// order between them shows, and that list also ends the loops that wait for a fade to finish.
class cl_RecordingListener : public ICurtainListener
{
public:
    explicit cl_RecordingListener(std::vector<std::string>& heard, std::string name = "listener")
        : m_heard(heard), m_name(std::move(name))
    {
    }
    void OnCurtainClosed() override { Hear("closed"); }
    void OnCurtainOpened() override { Hear("opened"); }

    cl_Curtain* leaveFrom = nullptr; // removes itself from this curtain when told

private:
    void Hear(const std::string& what)
    {
        m_heard.push_back(m_name + " " + what);
        // This runs while the curtain is going through m_listeners, which is the case the leaving
        // test is after. The entry is written first, so the leaver is still heard once.
        if (leaveFrom)
            leaveFrom->m_listeners.remove(this);
    }
    std::vector<std::string>& m_heard;
    std::string m_name;
};

class CurtainTest : public ::testing::Test
{
protected:
    // m_heard is declared before m_listener, so it is already built when the listener takes its
    // reference.
    CurtainTest() : m_listener(m_heard) { m_curtain.m_listeners.push_back(&m_listener); }

    /** Updates the curtain through the clock until a listener is told; the number of that update. */
    int FramesUntilTold(float frame, int limit = 1000)
    {
        for (int update = 1; update <= limit; ++update)
        {
            m_clock.Update(frame);
            // An entry left from before would end the loop at update 1, so callers must empty
            // m_heard first.
            if (!m_heard.empty())
                return update;
        }
        // -1 matches no expected update number and fails a check for more than 0.
        return -1;
    }

    cl_StoppedClock m_clock;
    cl_Curtain m_curtain;
    std::vector<std::string> m_heard;
    cl_RecordingListener m_listener;
};
} // namespace

TEST_F(CurtainTest, FadeTellsTheListenersOneUpdateAfterTheAlphaArrived)
{
    m_clock.GetTimeGroup("default").maxcap = 1.0f;
    struct st_Case
    {
        float seconds;
        float frame;
        int toldIn;
    };
    // The first update takes 0.001 s; frames above 0.1 s count as 0.1 s.
    const st_Case cases[] = {{1.0f, 1.0f / 60.0f, 62}, {1.0f, 0.5f, 12}, {0.5f, 0.1f, 7}};
    // Worked for 1 s at 1/60 s: update 61 brings the time to 0.001 + 60/60 = 1.001 s and the alpha
    // arrives; update 62 tells. With 0.5 s frames counted as 0.1 s, update 11 reaches 1.001 s and
    // update 12 tells.
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.frame) + " s frames");
        m_heard.clear();
        m_curtain.FadeToBlack(c.seconds);
        EXPECT_EQ(FramesUntilTold(c.frame), c.toldIn);
        EXPECT_EQ(m_heard, std::vector<std::string>{"listener closed"});
        EXPECT_FALSE(m_curtain.m_open);
        EXPECT_FLOAT_EQ(m_curtain.GetAlpha(), 1.0f);

        // Emptied again, or FramesUntilTold would stop on the "closed" entry.
        m_heard.clear();
        m_curtain.FadeFromBlack(c.seconds);
        EXPECT_EQ(FramesUntilTold(c.frame), c.toldIn);
        EXPECT_EQ(m_heard, std::vector<std::string>{"listener opened"});
        EXPECT_TRUE(m_curtain.m_open);
        EXPECT_FLOAT_EQ(m_curtain.GetAlpha(), 0.0f);
    }
}

TEST_F(CurtainTest, FirstStepMovesTheAlphaByAThousandthOfASecond)
{
    m_curtain.FadeToBlack(1.0f);
    EXPECT_FLOAT_EQ(m_curtain.GetAlpha(), 0.0f);
    m_clock.Update(1.0f / 60.0f);
    EXPECT_NEAR(m_curtain.GetAlpha(), 0.001f, 1e-6f);
    m_clock.Update(1.0f / 60.0f);
    EXPECT_NEAR(m_curtain.GetAlpha(), 0.001f + 1.0f / 60.0f, 1e-5f);
}

TEST_F(CurtainTest, ZeroSecondFadeTellsBeforeReturning)
{
    // No clock update runs in this test, so what is heard here was told inside the calls. A
    // negative length acts like zero.
    m_curtain.FadeToBlack(0.0f);
    EXPECT_EQ(m_heard, std::vector<std::string>{"listener closed"});
    EXPECT_FLOAT_EQ(m_curtain.GetAlpha(), 1.0f);
    // Already black: told again all the same.
    m_curtain.FadeToBlack(-1.0f);
    m_curtain.FadeFromBlack(0.0f);
    EXPECT_EQ(m_heard, (std::vector<std::string>{"listener closed", "listener closed", "listener opened"}));
    EXPECT_TRUE(m_curtain.m_open);
    EXPECT_FALSE(m_curtain.IsFading());
}

TEST_F(CurtainTest, NothingMovesWhileTheDefaultChannelStands)
{
    m_clock.GetTimeGroup("default").timeflow = 0.0f;
    m_curtain.FadeToBlack(1.0f);
    // 200 updates of 0.05 s make 10 s, ten times the fade's length.
    for (int frame = 0; frame < 200; ++frame)
        m_clock.Update(0.05f);
    // Every update was a step of 0: only the fixed first step has moved the alpha.
    EXPECT_LE(m_curtain.GetAlpha(), 0.001f + 1e-6f);
    EXPECT_TRUE(m_heard.empty());

    m_clock.GetTimeGroup("default").timeflow = 1.0f;
    // The halted fade is still pending and finishes once time flows.
    EXPECT_GT(FramesUntilTold(0.05f), 0);
}

TEST_F(CurtainTest, ListenersKeepTheirPlaceAndMayLeaveWhileTold)
{
    cl_RecordingListener leaver(m_heard, "leaver");
    cl_RecordingListener last(m_heard, "last");
    leaver.leaveFrom = &m_curtain;
    // The leaver stands first, so its removal happens while two others still wait; a pass that
    // lost its place would miss one of them.
    m_curtain.m_listeners = {&leaver, &m_listener, &last};

    m_curtain.FadeToBlack(0.0f);
    EXPECT_EQ(m_heard, (std::vector<std::string>{"leaver closed", "listener closed", "last closed"}));
    m_heard.clear();
    m_curtain.FadeFromBlack(0.0f);
    EXPECT_EQ(m_heard, (std::vector<std::string>{"listener opened", "last opened"}));
}

TEST_F(CurtainTest, NewFadeDuringAFadeRestartsFromItsOwnStart)
{
    m_curtain.FadeToBlack(1.0f);
    for (int frame = 0; frame < 30; ++frame)
        m_clock.Update(1.0f / 60.0f);
    // By now the alpha is about 0.001 + 29/60 = 0.484. The new fade doesn't go on from there but
    // jumps to 1.
    m_curtain.FadeFromBlack(1.0f);
    EXPECT_FLOAT_EQ(m_curtain.GetAlpha(), 1.0f);
    EXPECT_EQ(FramesUntilTold(1.0f / 60.0f), 62);
    // The broken-off fade never reports "closed".
    EXPECT_EQ(m_heard, std::vector<std::string>{"listener opened"});
}

// ---------------------------------------------------------------------------------------------
// The overlay, through Ogre's overlay system without a window.

namespace
{
class CurtainOverlayTest : public ::testing::Test, public cl_HeadlessChapterRuntime
{
protected:
    void SetUp() override
    {
        StartOgre("curtain-test.log", nullptr);
        // Creating the overlay system also creates the OverlayManager singleton, which
        // CreateOverlay and the lookup below need.
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        m_curtain = std::make_unique<cl_Curtain>();
        m_curtain->m_listeners.push_back(&m_listener);
        m_curtain->CreateOverlay();
        m_overlay = Ogre::OverlayManager::getSingleton().getByName("Overlay/Fade");
    }
    void TearDown() override
    {
        // The curtain goes while the overlay manager still lives, and Ogre stops last.
        m_curtain.reset();
        m_overlays.reset();
        StopOgre();
    }

    /** The panel's alpha as its material draws it. */
    float DrawnAlpha() const
    {
        const Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName("Material/Fade");
        // The fade is read from the texture unit's manual alpha, not from a rendered picture.
        return material->getTechnique(0)->getPass(0)->getTextureUnitState(0)->getAlphaBlendMode().alphaArg1;
    }

    cl_StoppedClock m_clock;
    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    std::unique_ptr<cl_Curtain> m_curtain;
    std::vector<std::string> m_heard;
    cl_RecordingListener m_listener{m_heard};
    Ogre::Overlay* m_overlay = nullptr;
};
} // namespace

TEST_F(CurtainOverlayTest, PanelStartsClearAndFollowsTheFade)
{
    ASSERT_NE(m_overlay, nullptr);
    EXPECT_TRUE(m_overlay->isVisible());
    EXPECT_TRUE(m_curtain->m_open);
    EXPECT_FLOAT_EQ(DrawnAlpha(), 0.0f);
    EXPECT_EQ(m_overlay->getChild("FadePanel")->getMaterialName(), "Material/Fade");

    m_clock.GetTimeGroup("default").maxcap = 1.0f;
    m_curtain->FadeToBlack(0.5f);
    for (int frame = 0; frame < 3; ++frame)
        m_clock.Update(0.1f);
    // Three updates are 0.001 + 2 * 0.1 = 0.201 s of 0.5 s, an alpha of 0.402.
    EXPECT_NEAR(DrawnAlpha(), (0.001f + 0.2f) / 0.5f, 1e-4f);
}

TEST_F(CurtainOverlayTest, AClearCurtainDrawsNoPanelAndAnyCoverDrawsIt)
{
    ASSERT_NE(m_overlay, nullptr);
    const Ogre::OverlayElement* panel = m_overlay->getChild("FadePanel");
    EXPECT_FALSE(panel->isVisible()) << "clear at the start";

    m_clock.GetTimeGroup("default").maxcap = 1.0f;
    m_curtain->FadeToBlack(0.5f);
    // One step covers only 0.001 / 0.5 = 0.002, yet the panel must show.
    m_clock.Update(0.1f);
    EXPECT_TRUE(panel->isVisible()) << "the first step of a fade covers a little";
    m_curtain->CloseAtOnce();
    EXPECT_TRUE(panel->isVisible());

    m_curtain->FadeFromBlack(0.3f);
    for (int frame = 0; frame < 2; ++frame)
        m_clock.Update(0.1f);
    EXPECT_TRUE(panel->isVisible()) << "still fading";
    // This loop needs m_heard still empty, so CloseAtOnce must not have told the listener. The
    // time passes 0.3 s at update 4 and update 5 tells, three rounds into the loop.
    for (int frame = 0; frame < 10 && m_heard.empty(); ++frame)
        m_clock.Update(0.1f);
    EXPECT_FALSE(panel->isVisible()) << "open again";
    EXPECT_TRUE(m_overlay->isVisible()) << "the overlay itself stays shown";
}

TEST_F(CurtainOverlayTest, HiddenCurtainKeepsCountingAndShowsItsStateWhenShownAgain)
{
    m_clock.GetTimeGroup("default").maxcap = 1.0f;
    m_curtain->FadeToBlack(0.3f);
    m_clock.Update(0.1f);
    m_curtain->m_shown = false;
    // m_shown is a plain field; the overlay takes it over at the next update.
    m_clock.Update(0.1f);
    EXPECT_FALSE(m_overlay->isVisible()) << "hidden in the middle of the fade";
    for (int frame = 0; frame < 10 && m_heard.empty(); ++frame)
        m_clock.Update(0.1f);
    EXPECT_EQ(m_heard, std::vector<std::string>{"listener closed"}) << "the countdown went on";
    EXPECT_FALSE(m_overlay->isVisible());

    m_curtain->m_shown = true;
    // A step of 0 hands m_shown to the overlay without moving the time.
    m_curtain->Update(0.0f);
    EXPECT_TRUE(m_overlay->isVisible());
    EXPECT_FLOAT_EQ(DrawnAlpha(), 1.0f) << "closed: black";
}

TEST(CurtainAsTheFadeActionsDriveIt, ListenersAreKeptOnceAndASkippedFadeEndsSilently)
{
    cl_StoppedClock clock;
    cl_Curtain curtain;
    curtain.m_listeners.clear();
    struct st_Counter : ICurtainListener
    {
        void OnCurtainClosed() override { ++closed; }
        void OnCurtainOpened() override { ++opened; }
        int closed = 0;
        int opened = 0;
    } counter;
    curtain.AddListener(&counter);
    curtain.AddListener(&counter);
    curtain.FadeToBlack(0.0f);
    EXPECT_EQ(1, counter.closed);

    curtain.FadeFromBlack(1.0f);
    // The fade was on its way to open, but the argument decides the end state: true leaves the
    // curtain closed and black.
    curtain.EndFadeAt(true);
    EXPECT_FALSE(curtain.IsFading());
    EXPECT_FALSE(curtain.m_open);
    EXPECT_FLOAT_EQ(1.0f, curtain.GetAlpha());
    curtain.RemoveListener(&counter);
    curtain.FadeFromBlack(0.0f);
    // Zero covers both the skipped fade and the one after RemoveListener.
    EXPECT_EQ(0, counter.opened);
    EXPECT_TRUE(curtain.m_open);
}
