// The navigation mesh's debug view in a rendered scene: its Ogre objects,
// the materials of a search, switching it off, and what it draws; and a
// navigation mesh read from buffers the render system made.
#include "support/FloorGrid.h"
#include "common/OgreTestFixture.h"

#include "graphics/navmesh/Navmesh.h"
#include "graphics/navmesh/NavmeshDebugView.h"

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreRenderTexture.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

using Ogre::Vector3;

namespace
{
// Looks only in the "debug" group and creates nothing. The tests pin the number of chain materials
// with it: the last expected number exists and the next one does not.
bool MaterialExists(const char* name)
{
    return Ogre::MaterialManager::getSingleton().resourceExists(name, "debug");
}
} // namespace

// Each test starts with the scene of the base fixture and a strip of three 100 x 100 cells (x
// 0..300, z 0..100, six triangles), loaded while the debug view is still off.
class NavmeshDebugView : public OgreTestFixture
{
protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        st_FloorArrays floor;
        floor.AddGrid(0, 0, 3, 1, 100, 0);
        m_navmesh.LoadFromArrays("strip", floor.positions, floor.indices);
    }
    void TearDown() override
    {
        // ToggleDebugView is one switch for both directions, so calling it on a view that is
        // already off would build the objects anew. It needs the scene manager and therefore runs
        // before the base fixture's TearDown.
        if (m_navmesh.IsDebugViewOn())
            m_navmesh.ToggleDebugView(m_sceneManager);
        OgreTestFixture::TearDown();
    }

    cl_Navmesh m_navmesh;
};

TEST_F(NavmeshDebugView, ItHangsBelowTheGameNodeAndDrawsTheMesh)
{
    // The node has to exist before the toggle, which picks its parent while switching on.
    Ogre::SceneNode* game = m_sceneManager->getRootSceneNode()->createChildSceneNode("_game");
    m_navmesh.ToggleDebugView(m_sceneManager);
    ASSERT_TRUE(m_navmesh.IsDebugViewOn());
    ASSERT_TRUE(m_sceneManager->hasSceneNode("navDebugView_SceneNode"));
    Ogre::SceneNode* node = m_sceneManager->getSceneNode("navDebugView_SceneNode");
    EXPECT_EQ(node->getParentSceneNode(), game);
    ASSERT_TRUE(m_sceneManager->hasManualObject("navDebugView_MeshObject"));
    ASSERT_TRUE(m_sceneManager->hasManualObject("navDebugView_PathObject"));
    Ogre::ManualObject* mesh = m_sceneManager->getManualObject("navDebugView_MeshObject");
    EXPECT_EQ(mesh->getParentSceneNode(), node);
    EXPECT_EQ(m_sceneManager->getManualObject("navDebugView_PathObject")->getParentSceneNode(), node);
    ASSERT_TRUE(MaterialExists("meshMaterial"));
    const Ogre::MaterialPtr material =
        Ogre::MaterialManager::getSingleton().getByName("meshMaterial", "debug");
    const Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    EXPECT_TRUE(pass->getLightingEnabled());
    // Colours compare with their alpha: the diffuse colour is expected with alpha 0, the
    // self-illumination with the constructor's default of 1.
    EXPECT_EQ(pass->getDiffuse(), Ogre::ColourValue(0, 0, 1, 0));
    EXPECT_EQ(pass->getSelfIllumination(), Ogre::ColourValue(0, 0, 1));

    // Every edge as a line; no triangle has a surface of its own yet, so the
    // point section is empty and Ogre keeps no section for it.
    ASSERT_GE(mesh->getSections().size(), 1u);
    // A line takes two vertices, and an edge shared by two triangles counts once, as it does in
    // GetEdges().
    EXPECT_EQ(mesh->getSections()[0]->getRenderOperation()->vertexData->vertexCount,
              2 * m_navmesh.GetEdges().size());
    EXPECT_EQ(mesh->getSections().size(), 1u);
    // The box is given as centre and half size, so it spans x 0..100 and z 0..100, the first cell.
    // It holds the centroids of triangles 0 and 1, near (33.3, 0, 66.7) and (66.7, 0, 33.3), but
    // not the next one at x 133.3. That makes two points.
    m_navmesh.SetSurfaceInBox(4, Vector3(50, 0, 50), Vector3(50, 1, 50));
    // The mesh pointer was fetched before the surface changed, so the view has to refill the same
    // object at once, without being toggled.
    ASSERT_EQ(mesh->getSections().size(), 2u);
    EXPECT_EQ(mesh->getSections()[1]->getRenderOperation()->vertexData->vertexCount, 2u);
}

TEST_F(NavmeshDebugView, ASearchAddsChainMaterialsAndSwitchingOffRemovesTheObjects)
{
    // Without "_game" the view hangs below the root node.
    m_navmesh.ToggleDebugView(m_sceneManager);
    ASSERT_TRUE(m_navmesh.IsDebugViewOn());
    EXPECT_EQ(m_sceneManager->getSceneNode("navDebugView_SceneNode")->getParentSceneNode(),
              m_sceneManager->getRootSceneNode());

    std::vector<st_NavWaypoint> path;
    m_navmesh.FindPath(Vector3(20, 0, 70), Vector3(280, 0, 30), path);
    // The search tree, the chain and the path.
    EXPECT_TRUE(MaterialExists("ChainMaterial0"));
    EXPECT_TRUE(MaterialExists("ChainMaterial1"));
    EXPECT_TRUE(MaterialExists("ChainMaterial2"));
    EXPECT_FALSE(MaterialExists("ChainMaterial3"));
    Ogre::ManualObject* pathObject = m_sceneManager->getManualObject("navDebugView_PathObject");
    ASSERT_EQ(pathObject->getSections().size(), 3u);
    // The path is the last section and has one vertex per waypoint, not two per line as the mesh
    // has.
    EXPECT_EQ(pathObject->getSections()[2]->getRenderOperation()->vertexData->vertexCount, path.size());
    EXPECT_EQ(pathObject->getSections()[2]->getMaterial()->getTechnique(0)->getPass(0)->getSelfIllumination(),
              Ogre::ColourValue::White);

    // The next search starts the numbering again.
    m_navmesh.FindPath(Vector3(20, 0, 70), Vector3(180, 0, 30), path);
    EXPECT_TRUE(MaterialExists("ChainMaterial2"));
    // Three sections again and no fourth material show that a search clears the former drawing;
    // appending would give six sections and materials 0 to 5.
    EXPECT_FALSE(MaterialExists("ChainMaterial3"));
    EXPECT_EQ(pathObject->getSections().size(), 3u);

    m_navmesh.ToggleDebugView(m_sceneManager);
    EXPECT_FALSE(m_navmesh.IsDebugViewOn());
    EXPECT_FALSE(m_sceneManager->hasSceneNode("navDebugView_SceneNode"));
    EXPECT_FALSE(m_sceneManager->hasManualObject("navDebugView_MeshObject"));
    EXPECT_FALSE(m_sceneManager->hasManualObject("navDebugView_PathObject"));
    EXPECT_FALSE(MaterialExists("ChainMaterial0"));

    // On again: it starts afresh.
    m_navmesh.ToggleDebugView(m_sceneManager);
    m_navmesh.FindPath(Vector3(20, 0, 70), Vector3(280, 0, 30), path);
    EXPECT_TRUE(MaterialExists("ChainMaterial0"));
    // If the counter survived switching off and on, this search would begin at a higher number and
    // ChainMaterial0 would be absent.
    EXPECT_FALSE(MaterialExists("ChainMaterial3"));
}

TEST_F(NavmeshDebugView, AReadBackShowsTheWhitePath)
{
    m_navmesh.ToggleDebugView(m_sceneManager);
    std::vector<st_NavWaypoint> path;
    m_navmesh.FindPath(Vector3(20, 0, 80), Vector3(280, 0, 20), path);
    ASSERT_GE(path.size(), 2u);

    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        "navDebugReadBack", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 128, 128, 0, Ogre::PF_BYTE_RGBA,
        Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget* target = texture->getBuffer()->getRenderTarget();
    Ogre::Camera* camera = m_sceneManager->createCamera("navDebugCamera");
    // A camera looks along its local -Z, so -90 degrees about X turns it straight down. From 250
    // above the floor, Ogre's default 45 degree field of view and 4:3 aspect cover about x
    // 12..288, which keeps a path from x 20 to 280 in the picture.
    Ogre::SceneNode* eye = m_sceneManager->getRootSceneNode()->createChildSceneNode(
        Vector3(150, 250, 50), Ogre::Quaternion(Ogre::Degree(-90), Vector3::UNIT_X));
    eye->attachObject(camera);
    camera->setNearClipDistance(1);
    camera->setFarClipDistance(1000);
    Ogre::Viewport* viewport = target->addViewport(camera);
    viewport->setBackgroundColour(Ogre::ColourValue::Black);
    viewport->setOverlaysEnabled(false);
    // Nothing else in this test renders a frame, so the texture has no picture to copy until this
    // call.
    target->update();

    std::vector<uint8_t> pixels(128 * 128 * 4);
    // PF_BYTE_RGBA fixes the order of the bytes in memory, so the loop below can read red, green
    // and blue at offsets 0, 1 and 2 on any platform.
    Ogre::PixelBox box(128, 128, 1, Ogre::PF_BYTE_RGBA, pixels.data());
    texture->getBuffer()->blitToMemory(box);
    int white = 0, blue = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
        // White stands for the path and blue for the mesh edges; the black background meets
        // neither condition. The counts are lower bounds because the exact pixels depend on how
        // the lines are rasterised.
        white += (r > 200 && g > 200 && b > 200) ? 1 : 0;
        blue += (r < 60 && g < 60 && b > 200) ? 1 : 0;
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(blue, 20);

    // The texture manager outlives the test, so the texture is removed by hand, after the viewport
    // that ties its render target to the camera.
    target->removeAllViewports();
    Ogre::TextureManager::getSingleton().remove(texture);
}

TEST_F(NavmeshDebugView, AnEmptyMeshShowsNothingAndSearchesOnIt)
{
    cl_Navmesh empty;
    empty.ToggleDebugView(m_sceneManager);
    ASSERT_TRUE(empty.IsDebugViewOn());
    EXPECT_TRUE(m_sceneManager->getManualObject("navDebugView_MeshObject")->getSections().empty());
    std::vector<st_NavWaypoint> path;
    empty.FindPath(Vector3(1, 2, 3), Vector3(4, 5, 6), path);
    ASSERT_EQ(path.size(), 1u);
    // A second view in the same scene would need the same names: it stays off.
    m_navmesh.ToggleDebugView(m_sceneManager);
    EXPECT_FALSE(m_navmesh.IsDebugViewOn());
    // This mesh is local to the test, and TearDown switches off only m_navmesh, so the view has to
    // be taken down here.
    empty.ToggleDebugView(m_sceneManager);
    EXPECT_FALSE(m_sceneManager->hasSceneNode("navDebugView_SceneNode"));
}

TEST_F(NavmeshDebugView, SwitchingOffAfterTheSceneClearedItsObjectsIsSafe)
{
    Ogre::SceneNode* game = m_sceneManager->getRootSceneNode()->createChildSceneNode("_game");
    m_navmesh.ToggleDebugView(m_sceneManager);
    std::vector<st_NavWaypoint> path;
    m_navmesh.FindPath(Vector3(20, 0, 70), Vector3(280, 0, 30), path);
    // A scene unload that takes everything below "_game" and every manual object first.
    game->removeAndDestroyAllChildren();
    m_sceneManager->destroyAllManualObjects();
    // The node and both manual objects are already gone, so switching off has to cope with their
    // absence. The materials belong to the material manager, not to the scene, and still have to
    // be removed.
    m_navmesh.ToggleDebugView(m_sceneManager);
    EXPECT_FALSE(m_navmesh.IsDebugViewOn());
    EXPECT_FALSE(MaterialExists("ChainMaterial0"));
}

// Has no members of its own: it gives the test below the render system without the strip mesh or a
// debug view.
class NavmeshOnRenderSystem : public OgreTestFixture
{
};

TEST_F(NavmeshOnRenderSystem, AMeshTheSceneLoadedFirstIsReadFromItsGpuBuffers)
{
    // The scene's entity loads the mesh first, with Ogre's default buffers
    // (write-only, no shadow copies).
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.createResourceGroup("NavmeshDemo");
    groups.addResourceLocation(VREL_SOURCE_DIR "/data/chapters/ch01", "FileSystem", "NavmeshDemo");
    groups.initialiseResourceGroup("NavmeshDemo");
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().load("ch01_market_nm.mesh", "NavmeshDemo");
    ASSERT_TRUE(mesh);
    cl_Navmesh navmesh;
    // Only the name is passed, so the mesh has to be found although it lives in a group of its
    // own.
    EXPECT_TRUE(navmesh.LoadFromMesh("ch01_market_nm.mesh"));
    EXPECT_EQ(navmesh.GetTriangles().size(), 602u);
    // Drops the test's own reference before the group that owns the mesh is destroyed.
    mesh.reset();
    groups.destroyResourceGroup("NavmeshDemo");
}
