// The picture map without a window: where its areas go, which place a point finds, the veil of
// conditions, the shared highlight materials, hovering, clicks, Escape's "exit", and an owner that
// closes it inside an event.
#include "MinigameWorld.h"

#include "common/ScriptSystem.h"
#include "minigames/MGMap.h"

#include <gtest/gtest.h>

namespace
{
class MGMapTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    // The map is made by reading its element, not by the fixture, so this is null before
    // ParseMinigames(). Looking it up on each call avoids keeping a pointer over a new reading.
    cl_MGMap* Map() { return dynamic_cast<cl_MGMap*>(m_minigames->FindMinigame("hall_map")); }
    // The places' conditions are Lua globals. A failing assertion leaves this helper and marks the
    // test as failed, but the calling test goes on.
    void Lua(const std::string& code) { ASSERT_TRUE(cl_ScriptSystem::GetSingletonPtr()->ExecuteString(code)); }
    // Needs a map that has been read: before that, both sides can be null and compare equal.
    bool Running() { return m_minigames->GetCurrentMinigame() == Map(); }
};

// Without a window the screen is 4:3: the map is 1.2 / (4/3) = 0.9 wide, 0.9 high, at (0.05, 0.05).
const char* const kMap = R"(<minigame name="hall_map" type="map" mainpicture="map.png" ElseEvent="j"
    SizeX="1.2" SizeY="0.9" U="1" V="0.75">
  <part ID="well"><event>a</event><condition>map_well</condition>
    <image posx="0.1" posy="0.2" U0="0" V0="0" U1="0.5" V1="0.5" Width="0.25" Height="0.25">well.png</image></part>
  <part ID="tower"><event>b</event><condition>map_tower</condition>
    <image posx="0.5" posy="0.5">well.png</image></part>
  <part ID="gate"><event>c</event><condition>true</condition><image>gate.png</image></part>
  <part ID="cellar"><event>won</event><image>cellar.png</image></part>
  <picarea type="circle" ID="well"><center>0.5 0.5</center><radius>0.1</radius></picarea>
  <picarea type="rect" ID="tower"><upperleft>0.4 0.4</upperleft><bottomright>1 1</bottomright></picarea>
  <picarea type="rect" ID="gate"><upperleft>0 0</upperleft><bottomright>0.2 0.2</bottomright></picarea>
  <picarea type="rect" ID="cellar"><upperleft>0.8 0</upperleft><bottomright>1 0.2</bottomright></picarea>
  <picarea type="square" ID="gate"><upperleft>0 0</upperleft></picarea>
  <picarea type="rect" ID="nobody"><upperleft>0 0</upperleft></picarea>
  <picarea ID="gate"><upperleft>0 0</upperleft></picarea>
</minigame>)";
} // namespace

TEST_F(MGMapTest, TheAreasArePlacedOnTheMapAndTheFirstAvailablePlaceWins)
{
    Lua("map_well = true map_tower = true");
    ParseMinigames(kMap);
    ASSERT_NE(Map(), nullptr);
    // Four parts for seven areas: an area is attached to the part with its ID, and the one for
    // "nobody" adds no part.
    ASSERT_EQ(Map()->GetParts().size(), 4u);
    EXPECT_EQ(Map()->GetParts()[2]->areas.size(), 1u) << "an area of another type, or without type, goes";
    m_minigames->StartMinigame("hall_map", Owner());
    EXPECT_NEAR(Map()->GetMapLeft(), 0.05f, 1e-5f);
    EXPECT_NEAR(Map()->GetMapWidth(), 0.9f, 1e-5f);
    const st_PictureMapArea& well = Map()->GetParts()[0]->areas[0];
    EXPECT_NEAR(well.cx, 0.5f, 1e-5f);
    // Positions are scaled to the map and the radius is not: scaled by the map's width it would be
    // 0.09.
    EXPECT_NEAR(well.radius, 0.1f, 1e-5f) << "a radius stays in overlay units";
    const st_PictureMapArea& tower = Map()->GetParts()[1]->areas[0];
    // The left edge plus the share of the width: 0.05 + 0.4 * 0.9 = 0.41. The lower right corner
    // at 1 ends at 0.95.
    EXPECT_NEAR(tower.x1, 0.05f + 0.4f * 0.9f, 1e-5f);
    EXPECT_NEAR(tower.y2, 0.95f, 1e-5f);

    struct st_Case
    {
        float x, y;
        const char* id; // "" for none
    };
    // The points lie close to the edges on purpose: 0.59 is 0.09 from the well's centre and inside
    // its radius of 0.1, while (0.61, 0.61) is about 0.16 away and falls to the tower behind it.
    const st_Case cases[] = {
        {0.5f, 0.5f, "well"},   // in the well's circle and the tower's rectangle: the well comes first
        {0.59f, 0.5f, "well"},  {0.61f, 0.61f, "tower"}, {0.1f, 0.1f, "gate"},
        {0.9f, 0.1f, ""},       // the cellar has no condition: never available
        {0.3f, 0.2f, ""},
    };
    for (const st_Case& c : cases)
    {
        const st_PictureMapPart* part = Map()->FindPartAt(c.x, c.y);
        EXPECT_EQ(part ? part->id : std::string(), c.id) << c.x << ", " << c.y;
    }
    m_minigames->StopMinigame();

    // With the well's condition false, a click on it reaches the tower; on the cellar the else event.
    Lua("map_well = false");
    m_minigames->StartMinigame("hall_map", Owner());
    Map()->OnMouseReleased(0.5f, 0.5f, 0);
    // The other button clicks too. The point is inside the cellar's area, but as that place is
    // never available the map's "j" is sent and not the cellar's "won".
    Map()->OnMouseReleased(0.9f, 0.1f, 1);
    EXPECT_EQ(Take(), "owner b | owner j");
    EXPECT_TRUE(Running()) << "it never ends by itself";
    m_minigames->StopMinigame();
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(MGMapTest, PlacesOfOnePictureShareAMaterialNumberedByPosition)
{
    Lua("map_well = true map_tower = true");
    ParseMinigames(kMap);
    m_minigames->StartMinigame("hall_map", Owner());
    const auto& parts = Map()->GetParts();
    EXPECT_EQ(parts[0]->material, "map_part_00");
    EXPECT_EQ(parts[1]->material, "map_part_00") << "the same picture";
    // The number is the position of the first part with that picture, so sharing leaves a gap: the
    // gate is third and gets 02, not 01.
    EXPECT_EQ(parts[2]->material, "map_part_02");
    EXPECT_EQ(parts[3]->material, "map_part_03");
    m_minigames->StopMinigame();
}

TEST_F(MGMapTest, HoveringShowsOneHighlightAtATime)
{
    Lua("map_well = true map_tower = true");
    ParseMinigames(kMap);
    m_minigames->StartMinigame("hall_map", Owner());
    const auto& parts = Map()->GetParts();
    // The point is in the well and the tower; as with a click, the earlier part is the one
    // highlighted.
    Map()->OnMouseMoved(0.5f, 0.5f);
    EXPECT_TRUE(parts[0]->highlighted);
    // Inside the tower, which spans 0.41 to 0.95, and far outside the well, so the highlight
    // passes from one to the other in a single move.
    Map()->OnMouseMoved(0.9f, 0.9f);
    EXPECT_FALSE(parts[0]->highlighted);
    EXPECT_TRUE(parts[1]->highlighted);
    EXPECT_EQ(Map()->GetHoveredPart(), parts[1].get());
    Map()->OnMouseMoved(0.3f, 0.2f);
    EXPECT_FALSE(parts[1]->highlighted);
    Map()->OnMouseMoved(0.3f, 0.25f);
    EXPECT_FALSE(parts[1]->highlighted) << "moving on over empty map changes nothing";
    m_minigames->StopMinigame();
}

TEST_F(MGMapTest, EscapeSendsExitAndClosesTheMapUnlessTheOwnerDidSo)
{
    ParseMinigames(kMap);
    m_minigames->StartMinigame("hall_map", Owner());
    Map()->OnKeyPressed(2);
    EXPECT_TRUE(Running());
    Map()->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
    EXPECT_FALSE(Running());
    // The exact text also shows that the other key pressed before sent nothing.
    EXPECT_EQ(Take(), "owner exit");

    // An owner that opens the map again inside "exit" keeps it open.
    m_heard->onEvent = [&](const std::string& event) {
        // The owner starts the map from within the key's handling. Escape must notice the new run
        // afterwards and not close it.
        if (event == "exit")
            m_minigames->StartMinigame("hall_map", Owner());
    };
    m_minigames->StartMinigame("hall_map", Owner());
    Map()->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
    EXPECT_TRUE(Running());
    // Stops on whatever event comes. No condition is set in this test, so it does not matter which
    // place the click finds, or whether it sends the else event.
    m_heard->onEvent = [&](const std::string&) { m_minigames->StopMinigame(); };
    Map()->OnMouseReleased(0.5f, 0.5f, 0);
    EXPECT_FALSE(Running()) << "closed inside the click's event";
    m_heard->onEvent = nullptr;
}

TEST_F(MGMapTest, AChapterReadAgainListsEachPlaceOnceAndPlacesTheAreasAgain)
{
    Lua("map_well = true map_tower = true");
    ParseMinigames(kMap);
    m_minigames->StartMinigame("hall_map", Owner());
    m_minigames->StopMinigame();
    ParseMinigames(kMap);
    // The new reading replaces the old list; adding to it would give eight.
    EXPECT_EQ(Map()->GetParts().size(), 4u);
    m_minigames->StartMinigame("hall_map", Owner());
    EXPECT_NEAR(Map()->GetParts()[0]->areas[0].cx, 0.5f, 1e-5f) << "placed once, from the new reading";
    m_minigames->StopMinigame();
    // The same name without parts or type: the existing map is read again and emptied.
    ParseMinigames(R"(<minigame name="hall_map"/>)");
    m_minigames->StartMinigame("hall_map", Owner());
    EXPECT_TRUE(Map()->GetParts().empty());
    Map()->OnMouseReleased(0.5f, 0.5f, 0); // an empty event, which the owner's chart has no transition for
    // The else event "j" of the earlier reading is gone too, otherwise this click would have sent
    // it.
    EXPECT_EQ(Take(), "");
    m_minigames->StopMinigame();
}
