// The demo market's navigation mesh, converted by the build and loaded
// through Ogre as the scene import loads it.
#include "HeadlessOgre.h"

#include "graphics/navmesh/Navmesh.h"
#include "support/LogCapture.h"

#include <OgreResourceGroupManager.h>

#include <random>

using Ogre::Vector3;

namespace
{
// Each test creates and destroys this group by name. Ogre refuses to create a group that already
// exists, so SetUp and TearDown must stay paired.
const char* const GROUP = "DemoMarket";
// Where the market scene puts its spawn point "sp_default" and the chest.
const Vector3 SPAWN_DEFAULT(-700, 0, 600);
const Vector3 CHEST(700, 0, -600);
} // namespace

// Each test loads the mesh afresh, so a region added in one test is not there in the next.
class DemoNavmesh : public HeadlessOgreTest
{
protected:
    void SetUp() override
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup(GROUP);
        groups.addResourceLocation(VREL_SOURCE_DIR "/data/chapters/ch01", "FileSystem", GROUP);
        groups.initialiseResourceGroup(GROUP);
        // A failed load is fatal here, so the test body does not run on an empty mesh.
        ASSERT_TRUE(m_navmesh.LoadFromMesh("ch01_market_nm.mesh"));
    }
    void TearDown() override
    {
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(GROUP);
    }

    // Declared before the mesh, so it is already listening when SetUp loads it.
    cl_LogCapture m_log;
    cl_Navmesh m_navmesh;
};

TEST_F(DemoNavmesh, TheMarketHasAFewHundredTrianglesAndAnIsland)
{
    // An exact count: it changes whenever the market's mesh is converted differently.
    EXPECT_EQ(m_navmesh.GetTriangles().size(), 602u);
    // Checked before any path search, so it speaks for the load alone.
    EXPECT_TRUE(m_log.Lines().empty());
    std::vector<st_NavWaypoint> path;
    m_navmesh.FindPath(SPAWN_DEFAULT, Vector3(1350, 100, 0), path);
    ASSERT_GE(path.size(), 2u);
    // The stage cannot be reached: the walk ends in the square's last column.
    EXPECT_GE(path.back().position.x, 900.0f) << path.back().position;
    EXPECT_LE(path.back().position.x, 1000.0f) << path.back().position;
    EXPECT_EQ(m_log.Count("Couldn't find a connection"), 0);
}

TEST_F(DemoNavmesh, APathLeadsFromTheDefaultSpawnPointToTheChest)
{
    std::vector<st_NavWaypoint> path;
    m_navmesh.FindPath(SPAWN_DEFAULT, CHEST, path);
    // Three waypoints mean at least one between start and end, so a single straight leg fails.
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path.front().position, SPAWN_DEFAULT);
    EXPECT_LT(path.back().position.distance(CHEST), 20.0f);
}

TEST_F(DemoNavmesh, TheChestRegionMarksTheGroundInFrontOfIt)
{
    // The only region added to this mesh; the loop below counts on it having index 0.
    ASSERT_TRUE(m_navmesh.AddRegion("ch01_market_em_chest.mesh", "chest"));
    int marked = 0;
    for (const st_NavTriangle& triangle : m_navmesh.GetTriangles())
        marked += triangle.regions.count(0) ? 1 : 0;
    EXPECT_EQ(marked, 8);
    // The point floats 50 units above the chest's place and must still count as inside.
    EXPECT_TRUE(m_navmesh.IsInRegion(CHEST + Vector3(0, 50, 0), "chest", Vector3::ZERO, 0.0f));
    EXPECT_FALSE(m_navmesh.IsInRegion(SPAWN_DEFAULT, "chest", Vector3::ZERO, 0.0f));
}

TEST_F(DemoNavmesh, RandomPathsStartAtTheStartKeepTheirSpacingAndStayOnTheFloor)
{
    std::mt19937 random(12);
    const std::vector<st_NavTriangle>& triangles = m_navmesh.GetTriangles();
    const std::vector<Vector3>& vertices = m_navmesh.GetVertices();
    std::uniform_int_distribution<size_t> pickTriangle(0, triangles.size() - 1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Picks a triangle with equal chance whatever its area, so small triangles are tried as often
    // as large ones.
    auto randomPoint = [&] {
        const st_NavTriangle& t = triangles[pickTriangle(random)];
        float u = unit(random), v = unit(random);
        // Folds the far half of the parallelogram back into the triangle: u 0.8 and v 0.6 add up
        // to 1.4 and become 0.2 and 0.4.
        if (u + v > 1.0f)
        {
            u = 1.0f - u;
            v = 1.0f - v;
        }
        return vertices[t.vertices[0]] + (vertices[t.vertices[1]] - vertices[t.vertices[0]]) * u +
               (vertices[t.vertices[2]] - vertices[t.vertices[0]]) * v;
    };
    std::vector<st_NavWaypoint> path;
    for (int i = 0; i < 400; ++i)
    {
        const Vector3 start = randomPoint();
        const Vector3 goal = randomPoint();
        m_navmesh.FindPath(start, goal, path);
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(path.front().position, start) << "pair " << i;
        // Starts at the second waypoint, so a path of one point passes without a spacing check.
        for (size_t k = 1; k < path.size(); ++k)
            ASSERT_GE(path[k].position.distance(path[k - 1].position), 20.0f)
                << "pair " << i << ", waypoint " << k;
        for (const st_NavWaypoint& waypoint : path)
        {
            // Looks straight down from 10 units above the waypoint; the floor must be met directly
            // below, with no sideways offset.
            const st_NavLocation below =
                m_navmesh.FindTriangle(waypoint.position + Vector3(0, 10, 0), Vector3::NEGATIVE_UNIT_Y);
            ASSERT_GE(below.triangle, 0);
            ASSERT_EQ(below.offset, Vector3::ZERO) << "pair " << i << ": " << waypoint.position;
            ASSERT_TRUE(below.point.positionEquals(waypoint.position, 1e-3f)) << "pair " << i;
        }
    }
    EXPECT_EQ(m_log.Count("Couldn't find a connection"), 0);
}
