// Reading navigation and region meshes out of Ogre meshes, and the checks
// that keep unusable meshes out.
#include "HeadlessOgre.h"

#include "graphics/navmesh/Navmesh.h"
#include "support/LogCapture.h"

using Ogre::Vector3;

namespace
{
// Two 100 x 100 squares side by side in x, facing up: 6 vertices, 4 triangles.
st_MeshPart Strip(bool wide)
{
    // Indices 0 to 3 form two triangles over the left square and the rest two over the right one.
    // Triangle 2 is (1, 4, 5), the half where z exceeds x - 100, and triangle 3 is (1, 5, 2). The
    // tests below rely on this numbering and on the winding, which gives normals along +y.
    st_MeshPart part;
    part.positions = {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {0, 0, 100}, {100, 0, 100}, {200, 0, 100}};
    part.indices = {0, 3, 4, 0, 4, 1, 1, 4, 5, 1, 5, 2};
    part.wideIndices = wide;
    return part;
}

// Entry i is the message expected for meshes[i] in the failure test, so both arrays must keep the
// same order.
const char* const MESSAGES[] = {"mesh pointer is NULL.", "No SubMeshes available.",
                                "Multiple SubSeshes are not supported.",
                                "Shared vertices are not supported."};
} // namespace

class NavmeshMeshLoading : public HeadlessOgreTest
{
};

TEST_F(NavmeshMeshLoading, SixteenAndThirtyTwoBitIndicesBuildTheSameTables)
{
    MakeMesh("narrow.mesh", {Strip(false)});
    MakeMesh("wide.mesh", {Strip(true)});
    cl_Navmesh narrow, wide;
    ASSERT_TRUE(narrow.LoadFromMesh("narrow.mesh", Vector3(5, 1, 0)));
    ASSERT_TRUE(wide.LoadFromMesh("wide.mesh", Vector3(5, 1, 0)));
    EXPECT_EQ(narrow.GetVertices(), wide.GetVertices());
    ASSERT_EQ(narrow.GetTriangles().size(), 4u);
    ASSERT_EQ(wide.GetTriangles().size(), 4u);
    ASSERT_EQ(narrow.GetEdges().size(), wide.GetEdges().size());
    for (size_t t = 0; t < 4; ++t)
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(narrow.GetTriangles()[t].vertices[k], wide.GetTriangles()[t].vertices[k]);
            EXPECT_EQ(narrow.GetTriangles()[t].edges[k], wide.GetTriangles()[t].edges[k]);
        }
    // The second argument of LoadFromMesh shifts every vertex: (200, 0, 100) + (5, 1, 0) = (205,
    // 1, 100).
    EXPECT_EQ(narrow.GetVertices()[5], Vector3(205, 1, 100));
    // Without the shift the point has x = 145, 45 into the right square. Its z of 80 is larger
    // than 45, which puts it in triangle 2 and not in triangle 3.
    EXPECT_EQ(narrow.FindTriangle(Vector3(150, 50, 80), Vector3::NEGATIVE_UNIT_Y).triangle, 2);
}

TEST_F(NavmeshMeshLoading, EachFailedCheckIsLoggedAloneAndLeavesTheMeshEmpty)
{
    MakeMesh("empty.mesh", {});
    st_MeshPart shared = Strip(false);
    shared.sharedVertices = true;
    // The second submesh shares vertices as well: the count check comes first.
    MakeMesh("two.mesh", {Strip(false), shared});
    MakeMesh("shared.mesh", {shared});
    // The first name is never passed to MakeMesh, so looking it up must fail.
    const char* const meshes[] = {"no_such.mesh", "empty.mesh", "two.mesh", "shared.mesh"};
    MakeMesh("good.mesh", {Strip(false)});
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(meshes[i]);
        cl_LogCapture log;
        cl_Navmesh navmesh;
        // A good mesh is loaded first so that the failing load has tables to clear. On a fresh
        // object the emptiness checks below would pass without proving anything.
        ASSERT_TRUE(navmesh.LoadFromMesh("good.mesh"));
        EXPECT_FALSE(navmesh.LoadFromMesh(meshes[i]));
        // The capture began before the good load, so a single line also shows that the good load
        // logged nothing.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Count(MESSAGES[i]), 1);
        EXPECT_EQ(log.Bits()[0], LOG_ERROR);
        EXPECT_EQ(navmesh.FindTriangle(Vector3(50, 10, 50), Vector3::NEGATIVE_UNIT_Y).triangle, -1);
        EXPECT_EQ(navmesh.PickTriangle(Vector3(50, 10, 50), Vector3::NEGATIVE_UNIT_Y).triangle, -1);
        // The point is only 10 from the position passed, far less than 100, and the answer must
        // still be false after a failed load.
        EXPECT_FALSE(navmesh.IsInRegion(Vector3(50, 10, 50), "x", Vector3(50, 0, 50), 100.0f));
        EXPECT_TRUE(navmesh.GetEdges().empty());

        // A region mesh goes through the same checks and is skipped.
        log.Clear();
        ASSERT_TRUE(navmesh.LoadFromMesh("good.mesh"));
        EXPECT_FALSE(navmesh.AddRegion(meshes[i], "plaza"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Count(MESSAGES[i]), 1);
        EXPECT_TRUE(navmesh.GetRegions().empty());
    }
}

TEST_F(NavmeshMeshLoading, ARegionMeshMarksTheTrianglesItCovers)
{
    MakeMesh("floor.mesh", {Strip(false)});
    st_MeshPart region;
    // The right square, drawn with its own diagonal and 0.5 off the floor's corners.
    region.positions = {{100.5f, 0, 0}, {200, 0, 0.5f}, {200, 0, 100}, {100, 0.5f, 100}};
    // Region triangle (0, 3, 2) lies over floor triangle 2 and (0, 2, 1) over floor triangle 3.
    // The corners are off by 0.5 in x, z and y in turn, and one matches exactly, so the match has
    // to tolerate small gaps along each axis.
    region.indices = {0, 3, 2, 0, 2, 1};
    MakeMesh("region.mesh", {region});
    cl_Navmesh navmesh;
    ASSERT_TRUE(navmesh.LoadFromMesh("floor.mesh"));
    ASSERT_TRUE(navmesh.AddRegion("region.mesh", "stall"));
    ASSERT_EQ(navmesh.GetRegions().count("stall"), 1u);
    // The first region gets index 0, and this index, not the name, is what the triangles store in
    // their sets.
    EXPECT_EQ(navmesh.GetRegions().at("stall"), 0);
    // Each region triangle marks the first floor triangle all of whose corners it touches.
    EXPECT_TRUE(navmesh.GetTriangles()[0].regions.empty());
    EXPECT_TRUE(navmesh.GetTriangles()[1].regions.empty());
    EXPECT_EQ(navmesh.GetTriangles()[2].regions, std::set<int>{0});
    EXPECT_EQ(navmesh.GetTriangles()[3].regions, std::set<int>{0});
    // With a radius of zero around the origin, a distance test could not give true, so the answer
    // has to come from the mark on the triangle. The next check is the reverse: the point is well
    // within 1000 of the origin but its triangle is unmarked.
    EXPECT_TRUE(navmesh.IsInRegion(Vector3(150, 20, 50), "stall", Vector3::ZERO, 0.0f));
    EXPECT_FALSE(navmesh.IsInRegion(Vector3(50, 20, 50), "stall", Vector3::ZERO, 1000.0f));
}
