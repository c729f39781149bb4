// The scroll map without a window (a 1024 x 768 screen): how its tiles are laid out, where its
// areas go, which scroll zone a point finds, how far it scrolls, the route of clicks with its
// misses and restarts, the line strip, the markers' growth, and a tile whose picture is missing.
#include "MinigameWorld.h"

#include "minigames/MGScrollMap.h"

#include <gtest/gtest.h>

namespace
{
// Four tiles of 0.75 x 1 screen (768 x 768 px) in two rows: the map is 1536 x 1536 px.
const char* const kMap = R"(<minigame name="route_map" type="scrollmap" SizeX="1" SizeY="1" xparts="2" yparts="2"
    ScrollSpeed="1" StartPosx="0" StartPosy="0" NumKlicks="3">
  <part ID="a"><image U="1" V="1" Width="1" Height="1">tile_a.png</image></part>
  <part ID="b"><image U="1" V="1" Width="1" Height="1">tile_b.png</image></part>
  <part ID="c"><image U="1" V="1" Width="1" Height="1">tile_c.png</image></part>
  <part ID="d"><image U="0.5" V="0.5" Width="1" Height="1">tile_d.png</image></part>
  <picarea type="circle" ID="b" logic="1"><action>a</action><elseaction>j</elseaction>
    <center>0.2 0.5</center><radius>0.1</radius></picarea>
  <picarea type="rect" ID="c" logic="2"><action>b</action><elseaction>j</elseaction>
    <upperleft>0.1 0.1</upperleft><bottomright>0.3 0.2</bottomright></picarea>
  <picarea type="circle" ID="a" logic="3"><action>c</action><elseaction>j</elseaction>
    <center>0.5 0.5</center><radius>0.1</radius></picarea>
  <picarea type="rect" ID="d" logic="3"><action>won</action>
    <upperleft>-0.45 -0.55</upperleft><bottomright>-0.3 -0.45</bottomright></picarea>
  <picarea type="rect" ID="a"><action>won</action><upperleft>0 0</upperleft><bottomright>2 2</bottomright></picarea>
  <picarea type="square" ID="a" logic="1"><upperleft>0 0</upperleft></picarea>
  <picarea type="rect" ID="nobody" logic="1"><upperleft>0 0</upperleft></picarea>
  <picarea ID="a" logic="1"><upperleft>0 0</upperleft></picarea>
  <line color="1 0 0 1" Width="512"/>
  <positionmarker U="1" V="1" Width="0.04" Height="0.04" GrowSpeed="1"><picture>marker.png</picture></positionmarker>
</minigame>)";

class MGScrollMapTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    cl_MGScrollMap* Map() { return dynamic_cast<cl_MGScrollMap*>(m_minigames->FindMinigame("route_map")); }
    void StartMap(const std::string& description = kMap)
    {
        ParseMinigames(description);
        ASSERT_NE(Map(), nullptr);
        m_minigames->StartMinigame("route_map", Owner());
        ASSERT_EQ(m_minigames->GetCurrentMinigame(), Map());
    }
    /** A click at a point of the map, wherever the map has scrolled to. */
    void Click(float x, float y)
    {
        const st_ScrollMapPart& first = *Map()->GetParts().front();
        Map()->OnMouseReleased(first.x + x, first.y + y, 0);
    }
    Ogre::Vector2 First() const
    {
        auto* map = dynamic_cast<cl_MGScrollMap*>(m_minigames->FindMinigame("route_map"));
        return Ogre::Vector2(map->GetParts().front()->x, map->GetParts().front()->y);
    }
};
} // namespace

TEST_F(MGScrollMapTest, TilesLieEdgeToEdgeAndAreasFollowTheirTileOrTheMapPanel)
{
    StartMap();
    const auto& parts = Map()->GetParts();
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_NEAR(Map()->GetAspect(), 4.0f / 3.0f, 1e-6f);
    struct st_Tile
    {
        float x, y;
        int pixelWidth, pixelHeight;
    };
    const st_Tile tiles[] = {{0.0f, 0.0f, 768, 768}, {0.75f, 0.0f, 768, 768}, {0.0f, 1.0f, 768, 768},
                             {0.75f, 1.0f, 768, 768}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(parts[i]->x, tiles[i].x, 1e-5f) << i;
        EXPECT_NEAR(parts[i]->y, tiles[i].y, 1e-5f) << i;
        EXPECT_EQ(parts[i]->pixelWidth, tiles[i].pixelWidth) << i;
        EXPECT_EQ(parts[i]->pixelHeight, tiles[i].pixelHeight) << i;
        EXPECT_TRUE(parts[i]->shown) << i;
    }
    EXPECT_EQ(Map()->GetMapPixelWidth(), 1536);
    EXPECT_EQ(Map()->GetMapPixelHeight(), 1536);
    EXPECT_EQ(Map()->GetScrollZoneCount(), 8u);

    // The areas of a wrong type, without a type, or of no tile are gone; the one without logic stays.
    EXPECT_EQ(parts[0]->areas.size(), 2u);
    // A circle by its tile: (0.75 + 0.2 * 0.75, 0 + 0.5 * 1); its radius stays.
    const st_MapArea& circle = parts[1]->areas[0];
    EXPECT_NEAR(circle.cx, 0.9f, 1e-5f);
    EXPECT_NEAR(circle.cy, 0.5f, 1e-5f);
    EXPECT_NEAR(circle.radius, 0.1f, 1e-6f);
    // A rectangle by the map panel (1 x 1), offset by its tile (0, 1).
    const st_MapArea& rect = parts[2]->areas[0];
    EXPECT_NEAR(rect.x1, 0.1f, 1e-5f);
    EXPECT_NEAR(rect.y1, 1.1f, 1e-5f);
    EXPECT_NEAR(rect.x2, 0.3f, 1e-5f);
    EXPECT_NEAR(rect.y2, 1.2f, 1e-5f);

    // The quad of the first tile in clip space: right-top, right-bottom, left-top, left-bottom.
    Ogre::Vector2 corners[4];
    Map()->QuadCorners(*parts[0], corners);
    const Ogre::Vector2 expected[4] = {{0.5f, 1.0f}, {0.5f, -1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}};
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(corners[i].distance(expected[i]), 1e-5f) << i;

    // A second start keeps the placed areas where they are.
    m_minigames->StopMinigame();
    m_minigames->StartMinigame("route_map", Owner());
    EXPECT_NEAR(Map()->GetParts()[1]->areas[0].cx, 0.9f, 1e-5f);
    m_minigames->StopMinigame();
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(MGScrollMapTest, HitTestsOfCirclesAndRectangles)
{
    st_MapArea circle;
    circle.type = "circle";
    circle.cx = 0.5f;
    circle.cy = 0.5f;
    circle.radius = 0.1f;
    st_MapArea rect;
    rect.type = "rect";
    rect.x1 = 0.1f;
    rect.y1 = 0.2f;
    rect.x2 = 0.3f;
    rect.y2 = 0.4f;
    st_MapArea other = rect;
    other.type = "square";
    struct st_Case
    {
        const st_MapArea* area;
        float x, y;
        bool inside;
    };
    const st_Case cases[] = {
        {&circle, 0.5f, 0.5f, true},  {&circle, 0.59f, 0.5f, true}, {&circle, 0.61f, 0.5f, false},
        {&circle, 0.57f, 0.57f, true}, {&circle, 0.58f, 0.58f, false},
        {&rect, 0.1f, 0.2f, true},     {&rect, 0.3f, 0.4f, true},   {&rect, 0.2f, 0.41f, false}, // edges count
        {&rect, 0.09f, 0.3f, false},   {&other, 0.2f, 0.3f, false},
    };
    for (const st_Case& c : cases)
        EXPECT_EQ(c.area->Contains(c.x, c.y), c.inside) << c.area->type << " " << c.x << ", " << c.y;
    EXPECT_LT(rect.Centre().distance(Ogre::Vector2(0.2f, 0.3f)), 1e-6f) << "D marks a rectangle at its middle";
    EXPECT_EQ(circle.Centre(), Ogre::Vector2(0.5f, 0.5f));
}

TEST_F(MGScrollMapTest, TheZonesAreTestedInOrderAndScrollingStopsShortOfTheEdges)
{
    StartMap();
    struct st_Zone
    {
        float x, y;
        const char* zone;
    };
    const st_Zone zones[] = {
        {0.99f, 0.99f, "RIGHTDOWN"}, {0.01f, 0.5f, "LEFT"},  {0.01f, 0.01f, "LEFTUP"}, {0.01f, 0.99f, "LEFTDOWN"},
        {0.99f, 0.01f, "RIGHTUP"},   {0.99f, 0.5f, "RIGHT"}, {0.5f, 0.01f, "UP"},      {0.5f, 0.99f, "DOWN"},
        {0.05f, 0.05f, "LEFT"}, // LEFT is tested before the corner it touches
        {0.5f, 0.5f, ""},
    };
    for (const st_Zone& z : zones)
    {
        Map()->OnMouseMoved(z.x, z.y);
        EXPECT_EQ(Map()->GetScrollDirection(), z.zone) << z.x << ", " << z.y;
    }

    // At the start the map's top-left corner is on the screen's: left and up do not move it.
    Map()->OnMouseMoved(0.01f, 0.01f);
    Map()->Update(0.125f);
    EXPECT_EQ(First(), Ogre::Vector2(0.0f, 0.0f));
    // Right and down: 0.125 a step, to 1 - 1536 / 1024 = -0.5 and 1 - 1536 / 768 = -1; then no further.
    Map()->OnMouseMoved(0.99f, 0.99f);
    for (int step = 1; step <= 10; ++step)
    {
        Map()->Update(0.125f);
        const float x = std::max(-0.125f * float(step), -0.5f);
        const float y = std::max(-0.125f * float(step), -1.0f);
        ASSERT_EQ(First(), Ogre::Vector2(x, y)) << step;
        EXPECT_NEAR(Map()->GetParts()[3]->x, x + 0.75f, 1e-6f) << "every tile moves";
    }
    // A step that would overshoot is dropped whole: 0.3 from -0.5 would reach -0.8.
    Map()->OnMouseMoved(0.01f, 0.5f);
    Map()->Update(0.3f);
    EXPECT_NEAR(First().x, -0.2f, 1e-6f);
    Map()->Update(0.3f);
    EXPECT_NEAR(First().x, -0.2f, 1e-6f) << "0.1 past the left edge";
    Map()->OnMouseMoved(0.5f, 0.5f);
    Map()->Update(0.3f);
    EXPECT_NEAR(First().x, -0.2f, 1e-6f);
    m_minigames->StopMinigame();
}

TEST_F(MGScrollMapTest, AMapSmallerThanTheScreenNeverScrollsAndNoClicksCountWithNumKlicksZero)
{
    StartMap(R"(<minigame name="route_map" type="scrollmap" SizeX="1" SizeY="1" xparts="1" yparts="1"
        ScrollSpeed="1" StartPosx="0.1" StartPosy="0.2" NumKlicks="0">
      <part ID="a"><image U="1" V="1" Width="0.5" Height="0.5">tile_a.png</image></part>
      <picarea type="rect" ID="a" logic="1"><action>a</action><elseaction>j</elseaction>
        <upperleft>0 0</upperleft><bottomright>1 1</bottomright></picarea></minigame>)");
    EXPECT_EQ(First(), Ogre::Vector2(-0.1f, -0.2f)) << "the start offset moves the map left and up";
    for (const float x : {0.01f, 0.99f})
    {
        Map()->OnMouseMoved(x, 0.99f);
        Map()->Update(0.05f);
    }
    EXPECT_EQ(First(), Ogre::Vector2(-0.1f, -0.2f));
    Click(0.1f, 0.1f);
    Click(0.1f, 0.1f);
    EXPECT_EQ(Take(), "");
    EXPECT_TRUE(Map()->GetMarkers().empty());
    EXPECT_TRUE(Map()->GetSegments().empty());
    m_minigames->StopMinigame();
}

TEST_F(MGScrollMapTest, TheRouteCountsItsClicksRestartsAfterALastMissAndIgnoresClicksPastTheLast)
{
    StartMap();
    struct st_Step
    {
        float x, y;       // map coordinates
        const char* heard; // the owner's events
        int count;         // clicks of the route afterwards
        size_t markers, segments;
    };
    const st_Step steps[] = {
        {0.1f, 0.1f, "owner j", 0, 1, 1},    // a first miss: the else of area 1, a marker, counts again
        {0.9f, 0.5f, "owner a", 1, 1, 1},    // click 1 starts anew
        {0.2f, 1.15f, "owner b", 2, 2, 2},   // click 2
        {0.1f, 0.1f, "owner j", 1, 1, 1},    // a miss at the last click: back to the first point
        {0.2f, 1.15f, "owner b", 2, 2, 2},   // the next click is click 2
        {0.375f, 0.5f, "owner c", 3, 3, 3},  // the earlier tile wins over "won" on tile d
        {0.9f, 0.5f, "", 4, 3, 3},           // past the last: ignored
    };
    for (const st_Step& step : steps)
    {
        Click(step.x, step.y);
        EXPECT_EQ(Take(), step.heard) << step.x << ", " << step.y;
        EXPECT_EQ(Map()->GetClickCount(), step.count) << step.x << ", " << step.y;
        EXPECT_EQ(Map()->GetMarkers().size(), step.markers) << step.x << ", " << step.y;
        EXPECT_EQ(Map()->GetSegments().size(), step.segments) << step.x << ", " << step.y;
    }
    // After the restart the route ran from the first point: its segments are (first, first), (first, 2), (2, 3).
    const auto& segments = Map()->GetSegments();
    EXPECT_EQ(segments[0], Ogre::Vector4(0.9f, 0.5f, 0.9f, 0.5f));
    EXPECT_EQ(segments[1], Ogre::Vector4(0.9f, 0.5f, 0.2f, 1.15f));
    EXPECT_EQ(segments[2], Ogre::Vector4(0.2f, 1.15f, 0.375f, 0.5f));
    // A new start forgets the route; the first click is click 1 again.
    m_minigames->StopMinigame();
    m_minigames->StartMinigame("route_map", Owner());
    EXPECT_TRUE(Map()->GetMarkers().empty());
    Click(0.9f, 0.5f);
    EXPECT_EQ(Take(), "owner a");
    m_minigames->StopMinigame();
}

TEST_F(MGScrollMapTest, TheLineStripHasTwoVerticesAtEachEndAndFollowsTheScrolledMap)
{
    StartMap();
    Map()->AddRouteSegment(0.0f, 0.0f, 0.5f, 0.0f);
    // The origin (-0.5, -0.5) in clip space: from (-1, 1) to (0, 1), half a unit to either side.
    std::vector<Ogre::Vector2> expected = {{-1.0f, 1.5f}, {-1.0f, 0.5f}, {0.0f, 1.5f}, {0.0f, 0.5f}};
    ASSERT_EQ(Map()->GetLineVertices().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_LT(Map()->GetLineVertices()[i].distance(expected[i]), 1e-5f) << i;
    // A segment of no length: four vertices at its point.
    Map()->AddRouteSegment(0.25f, 0.25f, 0.25f, 0.25f);
    ASSERT_EQ(Map()->GetLineVertices().size(), 8u);
    for (size_t i = 4; i < 8; ++i)
        EXPECT_LT(Map()->GetLineVertices()[i].distance(Ogre::Vector2(-0.5f, 0.5f)), 1e-5f) << i;
    // Scrolled right by 0.25, the strip moves with the map.
    Map()->OnMouseMoved(0.99f, 0.5f);
    Map()->Update(0.25f);
    EXPECT_LT(Map()->GetLineVertices()[0].distance(Ogre::Vector2(-1.5f, 1.5f)), 1e-5f);
    m_minigames->StopMinigame();
}

TEST_F(MGScrollMapTest, AMarkerGrowsCentredAndStopsWhenEitherSideReachesItsOwnTarget)
{
    StartMap();
    Map()->AddRouteSegment(0.5f, 0.5f, 0.5f, 0.5f);
    ASSERT_EQ(Map()->GetGrowingCount(), 1u);
    const st_ScrollMapPart& marker = *Map()->GetMarkers().front();
    EXPECT_EQ(marker.id, cl_MGScrollMap::MARKER_ID);
    EXPECT_NEAR(marker.width, 0.01f, 1e-6f);
    Map()->Update(0.02f);
    EXPECT_NEAR(marker.width, 0.03f, 1e-6f);
    EXPECT_NEAR(marker.x + marker.width / Map()->GetAspect() / 2.0f, 0.5f, 1e-6f) << "centred";
    EXPECT_NEAR(marker.y + marker.height / 2.0f, 0.5f, 1e-6f);
    Map()->Update(0.02f);
    EXPECT_NEAR(marker.width, 0.04f, 1e-6f) << "it reached its size";
    EXPECT_EQ(Map()->GetGrowingCount(), 0u);

    // A tall marker: its height is not its width's target. 0.01 x 0.2 towards 0.1 x 0.5 grows on.
    st_ScrollMapPart tall;
    tall.width = 0.01f;
    tall.height = 0.2f;
    tall.targetWidth = 0.1f;
    tall.targetHeight = 0.5f;
    EXPECT_FALSE(Map()->GrowMarker(tall, 0.01f));
    EXPECT_NEAR(tall.width, 0.02f, 1e-6f);
    EXPECT_NEAR(tall.height, 0.21f, 1e-6f);
    // Once the width reaches its target, both sides take theirs.
    EXPECT_TRUE(Map()->GrowMarker(tall, 0.09f));
    EXPECT_EQ(tall.width, 0.1f);
    EXPECT_EQ(tall.height, 0.5f);
    m_minigames->StopMinigame();
}

TEST_F(MGScrollMapTest, EscapeSendsExitDMarksEveryAreaAndAnOwnerMayStopItInsideAClick)
{
    StartMap();
    Map()->OnKeyPressed(cl_MGScrollMap::KEY_D);
    // Tile a's circle and its rectangle without logic, b's circle, c's rectangle, d's rectangle.
    ASSERT_EQ(Map()->GetSegments().size(), 5u);
    EXPECT_EQ(Map()->GetSegments()[2], Ogre::Vector4(0.9f, 0.5f, 0.9f, 0.5f));
    EXPECT_NEAR(Map()->GetSegments()[3].x, 0.2f, 1e-5f) << "the rectangle at its middle";
    EXPECT_NEAR(Map()->GetSegments()[3].y, 1.15f, 1e-5f);
    Map()->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
    EXPECT_EQ(Take(), "owner exit");
    EXPECT_EQ(m_minigames->GetCurrentMinigame(), Map()) << "the owner ends it";

    m_heard->onEvent = [&](const std::string& event) {
        if (event == "j")
            m_minigames->StopMinigame();
    };
    for (int i = 0; i < 3; ++i)
        Click(0.1f, 0.1f);
    EXPECT_EQ(Take(), "owner j");
    EXPECT_EQ(m_minigames->GetCurrentMinigame(), nullptr);
    EXPECT_TRUE(Map()->GetMarkers().empty());
    m_heard->onEvent = nullptr;
}
