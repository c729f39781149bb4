// The placeholder minigame without a window: its help text, the keys that send its events to
// the owner, TAB, and what a chapter read twice or a broken element gives.
#include "MinigameWorld.h"

#include "minigames/MGDummy.h"

#include <gtest/gtest.h>

namespace
{
// Both arguments go into the XML unescaped. The attributes follow the type directly, so a
// non-empty string must begin with a space; the events may hold stray text as well as elements.
std::string Placeholder(const std::string& events, const std::string& attributes = "")
{
    return R"(<minigame name="d" type="dummy")" + attributes + "><name>Well</name><events>" + events +
           "</events></minigame>";
}

// Makes one element per character, so "abc" gives three events named a, b and c, and a repeated
// letter gives a repeated event.
std::string Events(const std::string& names)
{
    std::string xml;
    for (char name : names)
        xml += std::string("<e>") + name + "</e>";
    return xml;
}

class MGDummyTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    // Looked up anew on each call, so it follows whatever the last parse left under "d"; null if
    // nothing is there or it is of another class.
    cl_MGDummy* Dummy() { return dynamic_cast<cl_MGDummy*>(m_minigames->FindMinigame("d")); }
};
} // namespace

TEST_F(MGDummyTest, TheKeysAreOneToNineThenZero)
{
    // The rows sit at the edges: up to index 9 the key is the index plus 2 (8 gives 10, 9 gives
    // 11), while the label turns from "9" to "0". From index 10 on there is no key, shown as "-"
    // and 0.
    const struct
    {
        int index;
        const char* label;
        int key;
    } cases[] = {{0, "1", 2}, {1, "2", 3}, {8, "9", 10}, {9, "0", 11}, {10, "-", 0}, {25, "-", 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(cl_MGDummy::GetStringForIndex(c.index), c.label) << c.index;
        EXPECT_EQ(cl_MGDummy::GetKeycodeForIndex(c.index), c.key) << c.index;
    }
}

TEST_F(MGDummyTest, ThreeEventsGiveFiveLinesAndTheirKeysSendThem)
{
    ParseMinigames(Placeholder(Events("abc")));
    ASSERT_NE(Dummy(), nullptr);
    EXPECT_EQ(Dummy()->GetHeaderCaption(), "Minigame - Well\n WORK IN PROGRESS");
    EXPECT_EQ(Dummy()->GetHelpText(),
              "Press one of the following keys:\n(1) - a\n(2) - b\n(3) - c\nPress TAB to hide this text");
    m_minigames->StartMinigame("d", Owner());
    // The rows run in order within one run. Key 5 would belong to a fourth event, which "abc" does
    // not have, and the two 15s are TAB, hiding the text and showing it again.
    const struct
    {
        int key;
        const char* heard;
    } keys[] = {{3, "owner b"}, {2, "owner a"}, {4, "owner c"}, {5, ""}, {11, ""}, {0, ""}, {15, ""}, {15, ""}};
    for (const auto& k : keys)
    {
        Dummy()->OnKeyPressed(k.key);
        EXPECT_EQ(Take(), k.heard) << "key " << k.key;
    }
    EXPECT_FALSE(Dummy()->IsHelpHidden()) << "TAB twice shows the text again";
    Dummy()->OnKeyPressed(15);
    EXPECT_TRUE(Dummy()->IsHelpHidden());
    Dummy()->OnKeyPressed(2);
    EXPECT_EQ(Take(), "owner a") << "TAB does not affect the keys";
    m_minigames->StopMinigame();
    // One press after the stop and one in a run with a null owner; the single Take below covers
    // both.
    Dummy()->OnKeyPressed(2);
    m_minigames->StartMinigame("d", nullptr);
    Dummy()->OnKeyPressed(2);
    EXPECT_EQ(Take(), "") << "without an owner nothing is sent";
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(MGDummyTest, TheTenthEventHasKeyZeroAndAnEleventhNoKeyWithOneWarning)
{
    ParseMinigames(Placeholder(Events("abcdefghijk")));
    const std::vector<st_DummyEvent>& events = Dummy()->GetEvents();
    ASSERT_EQ(events.size(), 11u);
    EXPECT_EQ(events[9].label, "0");
    EXPECT_EQ(events[9].key, 11);
    EXPECT_EQ(events[10].label, "-");
    EXPECT_EQ(events[10].key, 0);
    EXPECT_NE(Dummy()->GetHelpText().find("(-) - k\n"), std::string::npos);
    // std::string::find looks through the whole stored length, so a NUL in the middle of the text
    // would be found too.
    EXPECT_EQ(Dummy()->GetHelpText().find('\0'), std::string::npos);
    EXPECT_EQ(m_world->m_log.Count("Max events for dummy-minigame reachd!"), 1);
    EXPECT_EQ(m_world->m_log.Count("test.vrd"), 1) << m_world->m_log.Complaints();
    m_world->m_log.Clear();

    m_minigames->StartMinigame("d", Owner());
    Dummy()->OnKeyPressed(11);
    EXPECT_EQ(Take(), "owner j");
    // 0 is also the key stored for the eleventh event, yet pressing it must not send "k".
    Dummy()->OnKeyPressed(0);
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(MGDummyTest, AChapterReadAgainListsEachEventOnce)
{
    ParseMinigames(Placeholder(Events("aba")));
    ParseMinigames(Placeholder(Events("aba")));
    ASSERT_EQ(Dummy()->GetEvents().size(), 3u) << "repeats inside one element stay, a second reading adds none";
    // The second "a" keeps its own place: index 2 gives key 4, not the key 2 of the first "a".
    EXPECT_EQ(Dummy()->GetEvents()[2].key, 4);
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(MGDummyTest, AChildOfEventsThatIsNoElementIsSkippedWithAWarning)
{
    ParseMinigames(Placeholder("stray<e>a</e>"));
    ASSERT_EQ(Dummy()->GetEvents().size(), 1u);
    // The skipped text uses up no index, so "a" is still the first event.
    EXPECT_EQ(Dummy()->GetEvents()[0].key, 2);
    EXPECT_EQ(m_world->m_log.Count("is no element"), 1);
    EXPECT_EQ(m_world->m_log.Count("test.vrd"), 1) << m_world->m_log.Complaints();
}

TEST_F(MGDummyTest, AnOwnerThatStopsOrRestartsItInsideAnEventLeavesItWhole)
{
    ParseMinigames(Placeholder(Events("ab")));
    for (const bool restart : {false, true})
    {
        // Runs inside OnKeyPressed, so the minigame is stopped or started again before that call
        // has returned. It holds the loop's variable by reference and must not outlive the pass.
        m_heard->onEvent = [&](const std::string&) {
            if (restart)
                m_minigames->StartMinigame("d", Owner());
            else
                m_minigames->StopMinigame();
        };
        m_minigames->StartMinigame("d", Owner());
        Dummy()->OnKeyPressed(2);
        EXPECT_EQ(Take(), "owner a");
        EXPECT_EQ(Dummy()->IsRunning(), restart);
        EXPECT_EQ(m_minigames->GetCurrentMinigame() != nullptr, restart);
        // Taken off before the stop, so nothing heard from here on can start the minigame again.
        m_heard->onEvent = nullptr;
        m_minigames->StopMinigame();
        EXPECT_FALSE(Dummy()->IsRunning());
    }
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}
