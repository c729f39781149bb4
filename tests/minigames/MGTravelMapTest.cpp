// The travel map without a window: the icon's path comes from the test, the stamps are counted.
// The first stamp at Start, then one each time the icon has moved the distance, none while it
// stands (a distance of 0 too), and a patch element that lacks its numbers.
#include "MinigameWorld.h"

#include "minigames/MGTravelMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** The travel map over an icon the test moves; the stamps' places are kept. */
class cl_TestTravelMap : public cl_MGTravelMap
{
public:
    Ogre::Vector2 icon = Ogre::Vector2(100.0f, 100.0f);
    // Read when the map starts, so a test sets it before StartMinigame().
    bool iconThere = true;
    std::vector<Ogre::Vector2> stamps;

protected:
    bool FindIcon(const Ogre::String& name) override { return iconThere; }
    Ogre::Vector2 IconPosition() const override { return icon; }
    void Stamp(const Ogre::Vector2& p) override { stamps.push_back(p); }
};

class MGTravelMapTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    void SetUp() override
    {
        m_map = new cl_TestTravelMap;
        m_minigames->RegisterMinigame("travel_demo", m_map);
    }
    void Read(float distance)
    {
        // The empty patch in front is passed over without a warning, and the complete one after it
        // counts. The first test relies on this when it expects no complaints.
        ParseMinigames(R"(<minigame name="travel_demo"><patch/><patch name="Trail/Dot" width="8" height="6" distance=")" +
                       std::to_string(distance) + R"("/></minigame>)");
    }
    cl_TestTravelMap* m_map = nullptr;
};
} // namespace

TEST_F(MGTravelMapTest, AnIconMovingTenPixelsAFrameIsStampedEveryThirdFrameAtADistanceOf25)
{
    Read(25.0f);
    m_minigames->StartMinigame("travel_demo", Owner());
    ASSERT_EQ(m_map->stamps.size(), 1u) << "the first stamp at Start, before the icon moves";
    EXPECT_EQ(m_map->stamps[0], Ogre::Vector2(100.0f, 100.0f));
    for (int frame = 1; frame <= 9; ++frame)
    {
        m_map->icon.x += 10.0f;
        Tick(0.05f);
        // The distance is measured from the last stamp. 10 and 20 pixels are too few, 30 is
        // enough, and counting begins again there: stamps at 130, 160 and 190. Carrying over the 5
        // extra pixels would bring the second one in frame 5 instead of 6.
        EXPECT_EQ(m_map->GetStampCount(), 1 + frame / 3) << "frame " << frame;
    }
    EXPECT_EQ(m_map->stamps.back(), Ogre::Vector2(190.0f, 100.0f));
    // A fast icon: one stamp in the frame, where it is now.
    m_map->icon.x += 100.0f;
    Tick(0.05f);
    EXPECT_EQ(m_map->GetStampCount(), 5);
    EXPECT_EQ(m_map->stamps.back(), Ogre::Vector2(290.0f, 100.0f));
    m_minigames->StopMinigame();
    EXPECT_EQ(m_map->GetStampCount(), 5) << "Stop keeps the stamps";
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(MGTravelMapTest, ADistanceOfZeroStampsOnlyWhileTheIconMoves)
{
    Read(0.0f);
    m_minigames->StartMinigame("travel_demo", Owner());
    // With a distance of 0 a plain "moved at least this far" would be true in every frame, even at
    // a standstill.
    for (int frame = 0; frame < 20; ++frame)
        Tick(0.05f);
    EXPECT_EQ(m_map->GetStampCount(), 1) << "the icon stands still";
    for (int frame = 0; frame < 3; ++frame)
    {
        m_map->icon.y += 1.0f;
        Tick(0.05f);
    }
    // The stamp from the start and one for each of the three moves of a single pixel.
    EXPECT_EQ(m_map->GetStampCount(), 4);
    EXPECT_TRUE(m_minigames->GetCurrentMinigame() == m_map) << "it never ends by itself";
    m_minigames->StopMinigame();
}

TEST_F(MGTravelMapTest, WithoutItsNumbersOrItsIconItStampsNothing)
{
    // The height is missing and the distance is not a number. The map is still registered and can
    // be started; it just never stamps.
    ParseMinigames(R"(<minigame name="travel_demo"><patch name="Trail/Dot" width="8" distance="x"/></minigame>)");
    EXPECT_EQ(m_world->m_log.Count("needs a 'patch' with 'width', 'height' and 'distance'"), 1)
        << m_world->m_log.Complaints();
    EXPECT_EQ(m_world->m_log.Count("test.vrd"), 1);
    m_minigames->StartMinigame("travel_demo", Owner());
    // Twice the distance used below, so a map able to stamp would do so in the next tick.
    m_map->icon.x += 50.0f;
    Tick(0.05f);
    EXPECT_EQ(m_map->GetStampCount(), 0);
    m_minigames->StopMinigame();

    // The same map now gets valid numbers, which leaves the missing icon as the only reason not to
    // stamp.
    Read(25.0f);
    m_map->iconThere = false;
    m_minigames->StartMinigame("travel_demo", Owner());
    m_map->icon.x += 50.0f;
    Tick(0.05f);
    EXPECT_EQ(m_map->GetStampCount(), 0);
    m_minigames->StopMinigame();
}

TEST_F(MGTravelMapTest, TheRealIconIsLookedForInTheSceneAndItsAbsenceIsWarned)
{
    // The type creates the real map under a name of its own, so the search in the scene runs
    // instead of the test's override.
    ParseMinigames(R"(<minigame name="travel_typed" type="travelmap"><patch name="M" width="4" height="4" distance="10"/></minigame>)");
    auto* typed = dynamic_cast<cl_MGTravelMap*>(m_minigames->FindMinigame("travel_typed"));
    ASSERT_NE(typed, nullptr);
    m_minigames->StartMinigame("travel_typed", Owner());
    EXPECT_EQ(m_world->m_log.Count("finds no icon item 'ao_luftschiff_icon'"), 1) << m_world->m_log.Complaints();
    EXPECT_FALSE(typed->CanStamp());
    Tick(0.05f);
    EXPECT_EQ(typed->GetStampCount(), 0);
    // Even a map that cannot stamp still answers the cheat key, so the owner can get past it.
    for (int i = 0; i < 3; ++i)
        typed->OnKeyReleased(cl_Minigame::KEY_CHEAT);
    EXPECT_NE(Take().find("owner _cheat"), std::string::npos);
    m_minigames->StopMinigame();
}
