// The demo market's navigation mesh, converted by the build and loaded
// through Ogre as the scene import loads it.
#include "HeadlessOgre.h"

#include "graphics/navmesh/Navmesh.h"
#include "support/LogCapture.h"

#include <OgreResourceGroupManager.h>

using Ogre::Vector3;

namespace
{
const char* const GROUP = "DemoMarket";
// Where the market scene puts its spawn point "sp_default" and the chest.
const Vector3 SPAWN_DEFAULT(-700, 0, 600);
const Vector3 CHEST(700, 0, -600);
} // namespace

class DemoNavmesh : public HeadlessOgreTest
{
protected:
    void SetUp() override
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup(GROUP);
        groups.addResourceLocation(VREL_SOURCE_DIR "/data/chapters/ch01", "FileSystem", GROUP);
        groups.initialiseResourceGroup(GROUP);
        ASSERT_TRUE(m_navmesh.LoadFromMesh("ch01_market_nm.mesh"));
    }
    void TearDown() override
    {
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(GROUP);
    }

    cl_LogCapture m_log;
    cl_Navmesh m_navmesh;
};

TEST_F(DemoNavmesh, TheMarketHasAFewHundredTrianglesAndAnIsland)
{
    EXPECT_EQ(m_navmesh.GetTriangles().size(), 602u);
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
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path.front().position, SPAWN_DEFAULT);
    EXPECT_LT(path.back().position.distance(CHEST), 20.0f);
}

TEST_F(DemoNavmesh, TheChestRegionMarksTheGroundInFrontOfIt)
{
    ASSERT_TRUE(m_navmesh.AddRegion("ch01_market_em_chest.mesh", "chest"));
    int marked = 0;
    for (const st_NavTriangle& triangle : m_navmesh.GetTriangles())
        marked += triangle.regions.count(0) ? 1 : 0;
    EXPECT_EQ(marked, 8);
    EXPECT_TRUE(m_navmesh.IsInRegion(CHEST + Vector3(0, 50, 0), "chest", Vector3::ZERO, 0.0f));
    EXPECT_FALSE(m_navmesh.IsInRegion(SPAWN_DEFAULT, "chest", Vector3::ZERO, 0.0f));
}
