// Locating points on a navigation mesh: the triangle under a point, the
// triangle a ray picks, regions, targets and surfaces.
#include "support/FloorGrid.h"

#include "graphics/navmesh/Navmesh.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using Ogre::Vector3;

namespace
{
const Vector3 DOWN = Vector3::NEGATIVE_UNIT_Y;

// Two 100 x 100 cells side by side (x 0..200, z 0..100): triangles 0 and 1
// in the first cell (0 above the diagonal, x < z), 2 and 3 in the second.
cl_Navmesh& TwoCells(cl_Navmesh& navmesh)
{
    st_FloorArrays floor;
    floor.AddGrid(0, 0, 2, 1, 100, 0);
    navmesh.LoadFromArrays("two_cells", floor.positions, floor.indices);
    return navmesh;
}
} // namespace

TEST(NavmeshLocation, APointAboveTheFloorGivesTheTriangleAndThePointBelow)
{
    cl_Navmesh navmesh;
    TwoCells(navmesh);
    const st_NavLocation location = navmesh.FindTriangle(Vector3(130, 75, 40), DOWN);
    EXPECT_EQ(location.triangle, 2);
    EXPECT_EQ(location.point, Vector3(130, 0, 40));
    EXPECT_EQ(location.offset, Vector3::ZERO);

    // A point on the diagonal counts as inside both triangles: the first one wins.
    EXPECT_EQ(navmesh.FindTriangle(Vector3(50, 10, 50), DOWN).triangle, 0);

    // A single triangle is found too.
    cl_Navmesh lone;
    lone.LoadFromArrays("lone", {Vector3(0, 5, 0), Vector3(0, 5, 90), Vector3(90, 5, 90)}, {0, 1, 2});
    const st_NavLocation onLone = lone.FindTriangle(Vector3(20, 40, 60), DOWN);
    EXPECT_EQ(onLone.triangle, 0);
    EXPECT_EQ(onLone.point, Vector3(20, 5, 60));
}

TEST(NavmeshLocation, APointBesideTheMeshGivesTheFacingTriangleWithTheSmallestMeasure)
{
    cl_Navmesh navmesh;
    TwoCells(navmesh);
    // Beyond the second cell's right side: the measure |P - origin| + |P - centroid|
    // is smallest for triangle 3 (x > z), whose centroid is (500/3, 0, 100/3).
    const Vector3 origin(260, 30, 20);
    const st_NavLocation location = navmesh.FindTriangle(origin, DOWN);
    ASSERT_EQ(location.triangle, 3);
    const Vector3 centroid = navmesh.GetTriangles()[3].centroid;
    EXPECT_EQ(location.point, centroid);
    EXPECT_TRUE(location.offset.positionEquals(Vector3(260, 0, 20) - centroid, 1e-4f));
}

TEST(NavmeshLocation, TheNearestInsideHitWinsAboveOrBelowThePoint)
{
    // A floor at 0 and a landing at 100 over its right half; only up-facing triangles count.
    st_FloorArrays floors;
    floors.AddGrid(0, 0, 2, 1, 100, 0);
    floors.AddGrid(100, 0, 1, 1, 100, 100);
    cl_Navmesh navmesh;
    navmesh.LoadFromArrays("floors", floors.positions, floors.indices);
    EXPECT_EQ(navmesh.FindTriangle(Vector3(150, 120, 20), DOWN).point, Vector3(150, 100, 20));
    EXPECT_EQ(navmesh.FindTriangle(Vector3(150, 30, 20), DOWN).point, Vector3(150, 0, 20));
    // Just below the landing, the ray reversed meets it first.
    EXPECT_EQ(navmesh.FindTriangle(Vector3(150, 70, 20), DOWN).point, Vector3(150, 100, 20));
    // Nothing faces a ray going up.
    EXPECT_EQ(navmesh.FindTriangle(Vector3(150, 70, 20), Vector3::UNIT_Y).triangle, -1);
}

TEST(NavmeshLocation, PickingFindsTheNearestHitAlongTheRayOrNothing)
{
    cl_Navmesh navmesh;
    TwoCells(navmesh);
    const Vector3 origin(-100, 100, 50);
    const st_NavLocation hit = navmesh.PickTriangle(origin, Vector3(1, -1, 0));
    EXPECT_EQ(hit.triangle, 0);
    EXPECT_TRUE(hit.point.positionEquals(Vector3(0, 0, 50), 1e-4f));
    const st_NavLocation miss = navmesh.PickTriangle(origin, Vector3(-1, -1, 0));
    EXPECT_EQ(miss.triangle, -1);
    EXPECT_EQ(miss.point, origin);
    // A ray whose line meets the floor behind its origin still picks it.
    EXPECT_EQ(navmesh.PickTriangle(Vector3(150, -40, 50), DOWN).triangle, 2);
}

TEST(NavmeshLocation, IsInRegionComparesTheLocatedPointWithTheTargetStrictly)
{
    cl_Navmesh navmesh;
    TwoCells(navmesh);
    // An unknown region falls back to the target test, on the located point's height.
    EXPECT_FALSE(navmesh.IsInRegion(Vector3(50.5f, 30, 20), "market", Vector3(50, 300, 20), 0.5f));
    EXPECT_TRUE(navmesh.IsInRegion(Vector3(50.4f, 30, 20), "market", Vector3(50, 300, 20), 0.5f));
    // Off the mesh: the fallback triangle's centroid is the located point.
    const Vector3 centroid = navmesh.GetTriangles()[3].centroid;
    EXPECT_TRUE(navmesh.IsInRegion(Vector3(260, 30, 20), "market", centroid, 0.01f));
    // No facing triangle at all.
    cl_Navmesh empty;
    EXPECT_FALSE(empty.IsInRegion(Vector3::ZERO, "market", Vector3::ZERO, 100.0f));
}

TEST(NavmeshLocation, RegionsAreMarkedOnlyWhereTheirCornersMeetTheFloor)
{
    cl_Navmesh navmesh;
    TwoCells(navmesh);
    // The second cell, raised by exactly 1.0: no corner is strictly closer than 1.0.
    st_FloorArrays raised;
    raised.AddGrid(100, 0, 1, 1, 100, 1.0f);
    navmesh.AddRegionFromArrays("stall", raised.positions, raised.indices);
    EXPECT_TRUE(navmesh.GetRegions().empty());
    for (const st_NavTriangle& triangle : navmesh.GetTriangles())
        EXPECT_TRUE(triangle.regions.empty());

    // Ids in order of first appearance; a name seen again keeps its id.
    st_FloorArrays first, second;
    first.AddGrid(100, 0, 1, 1, 100, 0.5f);
    second.AddGrid(0, 0, 1, 1, 100, 0.0f);
    navmesh.AddRegionFromArrays("stall", first.positions, first.indices);
    navmesh.AddRegionFromArrays("fountain", second.positions, second.indices);
    navmesh.AddRegionFromArrays("stall", second.positions, second.indices);
    EXPECT_EQ(navmesh.GetRegions().at("stall"), 0);
    EXPECT_EQ(navmesh.GetRegions().at("fountain"), 1);
    EXPECT_EQ(navmesh.GetTriangles()[0].regions, (std::set<int>{0, 1}));
    EXPECT_EQ(navmesh.GetTriangles()[2].regions, (std::set<int>{0}));
    EXPECT_TRUE(navmesh.IsInRegion(Vector3(20, 50, 60), "fountain", Vector3::ZERO, 0.0f));
    EXPECT_FALSE(navmesh.IsInRegion(Vector3(120, 50, 60), "fountain", Vector3(120, 0, 60), 100.0f));
}

TEST(NavmeshLocation, SurfaceBoxesIncludeCentroidsOnTheirFaces)
{
    // Corners chosen so that the centroid (10, 0, 20) is exact.
    cl_Navmesh navmesh;
    navmesh.LoadFromArrays("exact", {Vector3(0, 0, 0), Vector3(0, 0, 30), Vector3(30, 0, 30)},
                           {0, 1, 2}, Vector3::ZERO, Ogre::Quaternion::IDENTITY,
                           Vector3::UNIT_SCALE, 7);
    ASSERT_EQ(navmesh.GetTriangles()[0].centroid, Vector3(10, 0, 20));
    EXPECT_EQ(navmesh.GetSurfaceId(0), 7);
    navmesh.SetSurfaceInBox(2, Vector3(5, 0, 25), Vector3(4.9f, 1, 5));
    EXPECT_EQ(navmesh.GetTriangles()[0].surfaceId, -1);
    navmesh.SetSurfaceInBox(2, Vector3(5, 0, 25), Vector3(5, 0, 5));
    EXPECT_EQ(navmesh.GetTriangles()[0].surfaceId, 2);
    EXPECT_EQ(navmesh.GetSurfaceId(0), 2);
}

TEST(NavmeshLocation, LocationAfterAReloadOrAmongSeveralPointsGivesWhatAFreshMeshGives)
{
    // Location remembers its last points: a reload must forget them, and points
    // asked for in turn must each get their own triangle.
    cl_Navmesh navmesh;
    TwoCells(navmesh);
    const Vector3 points[3] = {Vector3(130, 75, 40), Vector3(20, 75, 80), Vector3(180, 75, 90)};
    for (int round = 0; round < 2; ++round)
        for (const Vector3& point : points)
        {
            cl_Navmesh fresh;
            const st_NavLocation expected = TwoCells(fresh).FindTriangle(point, DOWN);
            const st_NavLocation found = navmesh.FindTriangle(point, DOWN);
            EXPECT_EQ(found.triangle, expected.triangle);
            EXPECT_EQ(found.point, expected.point);
        }

    st_FloorArrays raised;
    raised.AddGrid(100, 0, 1, 1, 100, 30);
    navmesh.LoadFromArrays("raised", raised.positions, raised.indices);
    const st_NavLocation moved = navmesh.FindTriangle(points[2], DOWN); // the point asked for last
    EXPECT_EQ(moved.triangle, 0);
    EXPECT_EQ(moved.point, Vector3(180, 30, 90));
}
