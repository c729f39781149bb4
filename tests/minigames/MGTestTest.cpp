// The object viewer's rules without a window: the page numbers it shows, the regions of its fixed
// buttons for hovering and pressing, the ambient light's steps, and its "object" list.
#include "MinigameWorld.h"

#include "minigames/MGTest.h"

#include <gtest/gtest.h>

namespace
{
class MGTestTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    // Gives null if the viewer is not registered or has another type, so a test asserts it before
    // use.
    cl_MGTest* Viewer() { return dynamic_cast<cl_MGTest*>(m_minigames->FindMinigame("minigames_test")); }
};
} // namespace

TEST_F(MGTestTest, ThePageNumbersFollowTheCurrentPage)
{
    struct st_Case
    {
        unsigned page, pages, first;
    };
    // Pages count from 0, the numbers shown from 1. The row begins at the current page but keeps
    // its last five numbers full: page 9 of 40 begins at 10, page 37 at 36 because 36 to 40 are
    // the last five, and page 6 of 7 at 3. With five pages or fewer, or none, it begins at 1.
    const st_Case cases[] = {
        {0, 3, 1}, {1, 3, 1}, {2, 3, 1}, {0, 40, 1}, {9, 40, 10}, {35, 40, 36}, {36, 40, 36},
        {37, 40, 36}, {39, 40, 36}, {0, 5, 1}, {3, 5, 1}, {0, 0, 1}, {6, 7, 3},
    };
    for (const st_Case& c : cases)
        EXPECT_EQ(cl_MGTest::FirstPageNumber(c.page, c.pages), c.first) << c.page << " of " << c.pages;
}

TEST_F(MGTestTest, TheAlphaButtonIsHoveredWiderThanItIsPressed)
{
    struct st_Case
    {
        float x, y;
        bool hover, press, mode, exit;
    };
    // The first three rows hold the point: 0.88 is hovered but too far left to press, 0.95 is
    // both, and at a height of 0.06 it is neither.
    const st_Case cases[] = {
        {0.88f, 0.02f, true, false, false, false}, {0.95f, 0.02f, true, true, false, false},
        {0.95f, 0.06f, false, false, false, false}, {0.8f, 0.97f, false, false, true, false},
        {0.05f, 0.97f, false, false, false, true},  {0.05f, 0.9f, false, false, false, false},
    };
    for (const st_Case& c : cases)
    {
        EXPECT_EQ(cl_MGTest::InAlphaHover(c.x, c.y), c.hover) << c.x << ", " << c.y;
        EXPECT_EQ(cl_MGTest::InAlphaButton(c.x, c.y), c.press) << c.x << ", " << c.y;
        EXPECT_EQ(cl_MGTest::InModeButton(c.x, c.y), c.mode) << c.x << ", " << c.y;
        EXPECT_EQ(cl_MGTest::InExitButton(c.x, c.y), c.exit) << c.x << ", " << c.y;
    }
}

TEST_F(MGTestTest, TheAmbientLightStepsByATenthAndNeverGoesBelowZero)
{
    struct st_Case
    {
        float from;
        bool darker;
        float to;
    };
    // A step that crosses the limit is taken, so 0.05 darkens to 0, cut there, and 0.95 brightens
    // to 1.05, which is not cut. From 0.01 or 0.99 there is no step at all: the value is already
    // too close to the limit.
    const st_Case cases[] = {
        {0.5f, true, 0.4f},   {0.05f, true, 0.0f},  {0.01f, true, 0.01f}, {0.0f, true, 0.0f},
        {0.5f, false, 0.6f},  {0.95f, false, 1.05f}, {0.99f, false, 0.99f}, {1.0f, false, 1.0f},
    };
    for (const st_Case& c : cases)
    {
        const Ogre::ColourValue from(c.from, c.from, c.from, 0.5f);
        const Ogre::ColourValue to = c.darker ? cl_MGTest::DarkerAmbient(from) : cl_MGTest::BrighterAmbient(from);
        EXPECT_NEAR(to.r, c.to, 1e-5f) << c.from << (c.darker ? " darker" : " brighter");
        EXPECT_NEAR(to.g, c.to, 1e-5f) << c.from;
        EXPECT_NEAR(to.b, c.to, 1e-5f) << c.from;
        EXPECT_FLOAT_EQ(to.a, 0.5f) << "alpha stays";
    }
}

TEST_F(MGTestTest, ObjectsAreListedOnceAcrossReadingsAndItHasNoCheat)
{
    ASSERT_NE(Viewer(), nullptr) << "a built-in";
    // Four elements but two meshes: the second a.mesh and the object without a file are refused,
    // with one warning each.
    const char* const xml = R"(<minigame name="minigames_test">
      <object objfile="a.mesh"/><object objfile="b.mesh"/><object objfile="a.mesh"/><object/></minigame>)";
    ParseMinigames(xml);
    EXPECT_EQ(Viewer()->GetObjectFiles(), (std::vector<Ogre::String>{"a.mesh", "b.mesh"}));
    EXPECT_EQ(m_world->m_log.Count("names no mesh or one already listed"), 2) << m_world->m_log.Complaints();
    ParseMinigames(xml);
    EXPECT_EQ(Viewer()->GetObjectFiles().size(), 2u) << "a second reading adds nothing";

    m_host.shown = m_camera;
    m_minigames->StartMinigame("minigames_test", Owner());
    // Three releases of this key make the travel map send "_cheat"; the viewer has to stay silent.
    for (int i = 0; i < 3; ++i)
        Viewer()->OnKeyReleased(cl_Minigame::KEY_CHEAT);
    Tick(0.05f);
    EXPECT_EQ(Take(), "") << "no _cheat, no event at all";
    // The viewer ends itself here, without the owner's help.
    Viewer()->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
    EXPECT_EQ(m_minigames->GetCurrentMinigame(), nullptr) << "Escape leaves";
    EXPECT_FALSE(Viewer()->IsFullscreen());
}
