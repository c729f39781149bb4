/*
 * Checks ray picking against small meshes built in memory, at places where the hit point and
 * texture coordinate can be worked out by hand. A test describes sub-meshes as plain arrays, turns
 * them into an Ogre mesh, places an entity of it and shoots a ray from z = 10 along -z. One query
 * object serves a whole test, so executing it again replaces the previous result list. Meshes and
 * skeletons stay in Ogre's managers, which outlive a single test, so their names have to be
 * removed before the next test can use them again.
 */
#include "OgreTestFixture.h"

#include "common/MeshPicking.h"
#include "support/TestMeshes.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreAnimationTrack.h>
#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreKeyFrame.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonManager.h>
#include <OgreSubMesh.h>

using Ogre::Quaternion;
using Ogre::Vector2;
using Ogre::Vector3;

namespace
{
// One sub-mesh: corners, their texture coordinates, triangles.
struct st_Part
{
    // The arrays belong together: FillPart reads uvs with the index of positions, so uvs needs at
    // least as many entries. Indices count from this part's own first vertex, three to a triangle.
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;
    bool wideIndices = false;
    bool separateTexBuffer = false; // texture coordinates in a buffer of their own
};

// A square of side 2 around the origin in the z = 0 plane, facing +z, with
// texture coordinates (0, 0) at its top left and (1, 1) at its bottom right.
st_Part Square(float centreX = 0.0f, bool facingAway = false)
{
    st_Part part;
    part.positions = {{centreX - 1, 1, 0}, {centreX - 1, -1, 0}, {centreX + 1, -1, 0},
                      {centreX + 1, 1, 0}};
    part.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Counter-clockwise as seen from +z is the front. Swapping the last two corners of each
    // triangle turns the face round without moving a vertex: 0, 1, 2 becomes 0, 2, 1.
    part.indices = facingAway ? std::vector<uint32_t>{0, 2, 1, 0, 3, 2}
                              : std::vector<uint32_t>{0, 1, 2, 0, 2, 3};
    return part;
}

// Gives the sub-mesh its own vertices in one of two layouts: position and texture coordinate
// interleaved in buffer 0 at 20 bytes a vertex, or 12 bytes of position in buffer 0 and 8 bytes of
// texture coordinate in buffer 1. Code that reads such a mesh has to follow the vertex
// declaration, as neither stride nor buffer is fixed.
void FillPart(Ogre::SubMesh* subMesh, const st_Part& part)
{
    Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
    subMesh->useSharedVertices = false;
    // The sub-mesh owns this data and deletes it with itself.
    subMesh->vertexData = new Ogre::VertexData();
    Ogre::VertexData* data = subMesh->vertexData;
    data->vertexCount = part.positions.size();
    const unsigned short texSource = part.separateTexBuffer ? 1 : 0;
    data->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    // Interleaved, the texture coordinate follows three floats and so starts at byte 12; in its
    // own buffer it starts at 0.
    data->vertexDeclaration->addElement(texSource, part.separateTexBuffer ? 0 : 12,
                                        Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);

    std::vector<float> first, second;
    for (size_t i = 0; i < part.positions.size(); ++i)
    {
        first.insert(first.end(), {part.positions[i].x, part.positions[i].y, part.positions[i].z});
        std::vector<float>& uvTarget = part.separateTexBuffer ? second : first;
        uvTarget.insert(uvTarget.end(), {part.uvs[i].x, part.uvs[i].y});
    }
    auto upload = [&](unsigned short source, const std::vector<float>& values) {
        // The stride is the sum of the elements declared for this source, so the declaration must
        // be complete before the first upload.
        const size_t vertexSize = data->vertexDeclaration->getVertexSize(source);
        Ogre::HardwareVertexBufferSharedPtr buffer = buffers.createVertexBuffer(
            vertexSize, data->vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        // Copies the whole buffer size out of values, which must therefore hold exactly stride
        // times vertex count: four interleaved corners are 4 * 20 = 80 bytes, or 20 floats.
        buffer->writeData(0, buffer->getSizeInBytes(), values.data(), true);
        data->vertexBufferBinding->setBinding(source, buffer);
    };
    upload(0, first);
    if (part.separateTexBuffer)
        upload(1, second);
    SetTestTriangles(subMesh, part.indices, part.wideIndices, false);
}

// Builds the scene for one test and remembers what it put into Ogre's managers, so that TearDown
// can take it out again.
class MeshPickingTest : public OgreTestFixture
{
protected:
    void TearDown() override
    {
        // The scene manager does not keep the queries it makes.
        if (m_query)
            m_sceneManager->destroyQuery(m_query);
        m_query = nullptr;
        // Destroys the scene manager and sets the pointer to null. The query had to go before
        // this, as it is destroyed through the scene manager; the meshes and skeletons go after
        // it, when no entity uses them any more.
        OgreTestFixture::TearDown();
        for (const Ogre::String& name : m_meshes)
            Ogre::MeshManager::getSingleton().remove(name, Ogre::RGN_DEFAULT);
        for (const Ogre::String& name : m_skeletons)
            Ogre::SkeletonManager::getSingleton().remove(name, Ogre::RGN_DEFAULT);
    }

    // Makes a mesh with one sub-mesh per part. The box grows from the given bounds to take in
    // every position, so a caller can make it larger than the triangles but not smaller; the
    // default null box takes the size of the corners alone.
    Ogre::MeshPtr MakeMesh(const std::vector<st_Part>& parts,
                           const Ogre::AxisAlignedBox& bounds = Ogre::AxisAlignedBox::BOX_NULL)
    {
        // The count of meshes so far makes the name unique within the test. Each test starts again
        // at mesh0.mesh.
        const Ogre::String name = "mesh" + std::to_string(m_meshes.size()) + ".mesh";
        m_meshes.push_back(name);
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, Ogre::RGN_DEFAULT);
        Ogre::AxisAlignedBox box = bounds;
        for (const st_Part& part : parts)
        {
            FillPart(mesh->createSubMesh(), part);
            for (const Vector3& p : part.positions)
                box.merge(p);
        }
        mesh->_setBounds(box);
        // Twice the half diagonal is the full diagonal, which reaches from the origin to any
        // corner of a box that contains the origin.
        mesh->_setBoundingSphereRadius(box.getHalfSize().length() * 2);
        return mesh;
    }

    // Puts an entity of the mesh on a node of its own. Skeleton, bone assignments and bounds must
    // be set on the mesh before this call, since the entity takes its animation states and world
    // box from them.
    Ogre::Entity* Place(const Ogre::MeshPtr& mesh, const Vector3& position,
                        const Quaternion& orientation = Quaternion::IDENTITY,
                        const Vector3& scale = Vector3::UNIT_SCALE)
    {
        mesh->load();
        Ogre::Entity* entity = m_sceneManager->createEntity(mesh);
        Ogre::SceneNode* node = m_sceneManager->getRootSceneNode()->createChildSceneNode(
            position, orientation);
        node->setScale(scale);
        node->attachObject(entity);
        // No frame is rendered in these tests, so the node's world transform and the world box
        // that the ray query reads have to be brought up to date by hand.
        m_sceneManager->getRootSceneNode()->_update(true, false);
        return entity;
    }

    // A query along -z from z = 10 at (x, y), sorted by distance.
    Ogre::RaySceneQuery* Query(float x, float y)
    {
        // The query is made once and then only re-aimed. A result list returned by execute belongs
        // to it and is overwritten when it runs again.
        if (!m_query)
        {
            m_query = m_sceneManager->createRayQuery(Ogre::Ray());
            m_query->setSortByDistance(true);
        }
        m_query->setRay(Ogre::Ray(Vector3(x, y, 10), Vector3::NEGATIVE_UNIT_Z));
        return m_query;
    }

    // One bone that an animation "slide" moves by 3 along x from time 0 to 1.
    Ogre::SkeletonPtr SlideSkeleton()
    {
        const Ogre::String name = "slide" + std::to_string(m_skeletons.size()) + ".skeleton";
        m_skeletons.push_back(name);
        Ogre::SkeletonPtr skeleton =
            Ogre::SkeletonManager::getSingleton().create(name, Ogre::RGN_DEFAULT, true);
        // Only a loaded skeleton frees its bones and animations when it goes.
        skeleton->load();
        Ogre::Bone* bone = skeleton->createBone("root");
        // Records the bone at the origin as the rest pose. Skinning moves vertices by the
        // difference from that pose, so the last key frame shifts them by exactly 3.
        skeleton->setBindingPose();
        Ogre::NodeAnimationTrack* track =
            skeleton->createAnimation("slide", 1.0f)->createNodeTrack(0, bone);
        track->createNodeKeyFrame(0.0f)->setTranslate(Vector3::ZERO);
        track->createNodeKeyFrame(1.0f)->setTranslate(Vector3(3, 0, 0));
        return skeleton;
    }

    // Places the skinned mesh at z = -5 with its bone slid to the end.
    Ogre::Entity* PlaceSlid(const Ogre::MeshPtr& mesh)
    {
        // Needs a mesh that already has a skeleton from SlideSkeleton, as the entity would
        // otherwise have no state named "slide".
        Ogre::Entity* entity = Place(mesh, Vector3(0, 0, -5));
        Ogre::AnimationState* slide = entity->getAnimationState("slide");
        slide->setEnabled(true);
        slide->setLoop(false); // a looping state would wrap 1.0 back to 0
        slide->setTimePosition(1.0f);
        return entity;
    }

    // Names to remove in TearDown; the size of each list also numbers the next name. A test that
    // creates a mesh directly must add its name here.
    std::vector<Ogre::String> m_meshes;
    std::vector<Ogre::String> m_skeletons;
    Ogre::RaySceneQuery* m_query = nullptr;
};

// A miss must give a fully cleared result, not just a false flag.
void ExpectNoHit(const st_PickResult& result)
{
    EXPECT_EQ(result.entity, nullptr);
    EXPECT_EQ(result.position, Vector3::ZERO);
    EXPECT_FALSE(result.hit);
}
} // namespace

TEST_F(MeshPickingTest, WithoutAQueryNothingIsHit)
{
    ExpectNoHit(PickEntity(nullptr));
    // A value that no pick in these meshes could produce, so any write to it would show.
    Vector2 texCoord(7, 7);
    ExpectNoHit(PickEntityTexCoord(nullptr, texCoord, false));
    EXPECT_EQ(texCoord, Vector2(7, 7));
}

TEST_F(MeshPickingTest, HitsTheTriangleUnderTheRayWithItsTextureCoordinate)
{
    // Turned a quarter about z, scaled by 2 and moved back: the square spans
    // x, y in [-2, 2] at z = -5, its texture's top left now at (-2, -2).
    Ogre::Entity* entity = Place(MakeMesh({Square()}), Vector3(0, 0, -5),
                                 Quaternion(Ogre::Degree(90), Vector3::UNIT_Z), Vector3(2, 2, 2));
    struct st_Case
    {
        float x, y;
        Vector2 texCoord;
    };
    // A world point (x, y) lies at (y / 2, -x / 2) on the unturned square, and a point (a, b)
    // there has the texture coordinate ((a + 1) / 2, (1 - b) / 2). So (-1, -1.5) goes back to
    // (-0.75, 0.5) and gives (0.125, 0.25).
    const st_Case cases[] = {
        {0.0f, 0.0f, {0.5f, 0.5f}},
        {-1.0f, -1.5f, {0.125f, 0.25f}}, // first triangle
        {1.5f, 1.0f, {0.75f, 0.875f}},   // second triangle
        {-1.9f, 1.9f, {0.975f, 0.025f}},
    };
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const st_PickResult both = PickEntity(Query(c.x, c.y));
        EXPECT_TRUE(both.hit);
        EXPECT_EQ(both.entity, entity);
        EXPECT_TRUE(both.position.positionEquals(Vector3(c.x, c.y, -5), 1e-4f));

        // Starts outside the 0 to 1 range, so a pick that forgot to write the coordinate would
        // fail below.
        Vector2 texCoord(-1, -1);
        const st_PickResult front = PickEntityTexCoord(Query(c.x, c.y), texCoord, false);
        EXPECT_EQ(front.entity, entity);
        EXPECT_TRUE(front.position.positionEquals(Vector3(c.x, c.y, -5), 1e-4f));
        EXPECT_NEAR(texCoord.x, c.texCoord.x, 1e-4f);
        EXPECT_NEAR(texCoord.y, c.texCoord.y, 1e-4f);
    }
}

TEST_F(MeshPickingTest, ARayThroughTheBoundingBoxButPastTheTrianglesMisses)
{
    st_Part triangle;
    // The box of this right triangle reaches to (2, 2), but its long side is the line x + y = 2.
    // The point (1.8, 1.8) is in the box and beyond that line, while (0.5, 0.5) is inside the
    // triangle.
    triangle.positions = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    triangle.uvs = {{0, 0}, {1, 0}, {0, 1}};
    triangle.indices = {0, 1, 2};
    Place(MakeMesh({triangle}), Vector3(0, 0, -5));
    ASSERT_FALSE(Query(1.8f, 1.8f)->execute().empty()); // the box is met
    ExpectNoHit(PickEntity(Query(1.8f, 1.8f)));
    Vector2 texCoord(7, 7);
    ExpectNoHit(PickEntityTexCoord(Query(1.8f, 1.8f), texCoord, false));
    EXPECT_EQ(texCoord, Vector2(7, 7)); // written only on a hit
    EXPECT_TRUE(PickEntity(Query(0.5f, 0.5f)).hit);
}

TEST_F(MeshPickingTest, TrianglesThatIndexPastTheVerticesAreLeftOut)
{
    st_Part part;
    part.positions = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    part.uvs = {{0, 0}, {1, 0}, {0, 1}};
    // The second triangle has two good corners and one far past the three vertices. It has to
    // vanish as a whole: dropping just the bad index would leave 0, 1 behind and put later
    // triangles out of step.
    part.indices = {0, 1, 2, 0, 1, 4000};
    Ogre::Entity* entity = Place(MakeMesh({part}), Vector3(0, 0, -5));
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    GetMeshData(entity, Vector3::ZERO, Ogre::Quaternion::IDENTITY, Vector3::UNIT_SCALE, vertices,
                indices);
    EXPECT_EQ(indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_TRUE(PickEntity(Query(0.5f, 0.5f)).hit);
}

TEST_F(MeshPickingTest, ANearerTriangleWinsOverANearerBoundingBox)
{
    // The far square's box reaches forward to z = -1, so the query lists it
    // first; its triangles lie at z = -10, behind the near square.
    Ogre::Entity* far = Place(
        MakeMesh({Square()}, Ogre::AxisAlignedBox(Vector3(-1, -1, 0), Vector3(1, 1, 9))),
        Vector3(0, 0, -10));
    Ogre::Entity* near = Place(MakeMesh({Square()}), Vector3(0, 0, -5));
    // The reference points into the shared query, so the checks on it must come before PickEntity
    // runs that query again. The boxes are met at distances 11 and 15, the triangles at 20 and 15.
    const Ogre::RaySceneQueryResult& listed = Query(0.2f, 0.2f)->execute();
    ASSERT_EQ(listed.size(), 2u);
    ASSERT_EQ(listed.front().movable, far);

    const st_PickResult result = PickEntity(Query(0.2f, 0.2f));
    EXPECT_EQ(result.entity, near);
    EXPECT_TRUE(result.position.positionEquals(Vector3(0.2f, 0.2f, -5), 1e-4f));
    // Outside the near square only the far one is left.
    EXPECT_EQ(PickEntity(Query(0.2f, 3.0f)).entity, nullptr);
}

TEST_F(MeshPickingTest, TheNearerOfTwoCrossedTrianglesWinsThoughItComesFirst)
{
    // Two triangles under the ray, the nearer one first in index order, each with its own texture corner.
    st_Part part;
    // At (0, 0) the corners of either triangle weigh 0.5, 0.25 and 0.25. The nearer one, at z = -4
    // in the world, gives the texture coordinate (0.25, 0.25); the one at z = -6 would give
    // (0.625, 0.625), so a later hit that wrongly replaced the nearer one would show in both
    // position and coordinate.
    part.positions = {{-1, -1, 1}, {3, -1, 1}, {-1, 3, 1}, {-1, -1, -1}, {3, -1, -1}, {-1, 3, -1}};
    part.uvs = {{0, 0}, {1, 0}, {0, 1}, {0.5f, 0.5f}, {1, 0.5f}, {0.5f, 1}};
    part.indices = {0, 1, 2, 3, 4, 5};
    Ogre::Entity* entity = Place(MakeMesh({part}), Vector3(0, 0, -5));
    const st_PickResult both = PickEntity(Query(0.0f, 0.0f));
    EXPECT_EQ(both.entity, entity);
    EXPECT_TRUE(both.position.positionEquals(Vector3(0, 0, -4), 1e-4f)) << both.position;
    Vector2 texCoord;
    const st_PickResult front = PickEntityTexCoord(Query(0.0f, 0.0f), texCoord, false);
    EXPECT_TRUE(front.position.positionEquals(Vector3(0, 0, -4), 1e-4f)) << front.position;
    EXPECT_NEAR(texCoord.x, 0.25f, 1e-4f);
    EXPECT_NEAR(texCoord.y, 0.25f, 1e-4f);
}

TEST_F(MeshPickingTest, OfTwoEntitiesWhoseBoxesOverlapInDepthTheNearerListedFirstWins)
{
    // In the world the boxes start at z = -4 and z = -4.5, so the ray enters them at distances 14
    // and 14.5, while the near square itself is hit at 15. The far box thus begins before the near
    // hit, and box distance alone cannot rule the far entity out; its own hit, at 15.5, has to
    // lose the comparison.
    Ogre::Entity* near = Place(MakeMesh({Square()}, Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1)), Vector3(0, 0, -5));
    Ogre::Entity* far = Place(MakeMesh({Square()}, Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1)), Vector3(0, 0, -5.5f));
    const Ogre::RaySceneQueryResult& listed = Query(0.2f, 0.2f)->execute();
    ASSERT_EQ(listed.size(), 2u);
    ASSERT_EQ(listed.front().movable, near);
    EXPECT_EQ(PickEntity(Query(0.2f, 0.2f)).entity, near);
    Vector2 texCoord;
    const st_PickResult front = PickEntityTexCoord(Query(0.2f, 0.2f), texCoord, false);
    EXPECT_EQ(front.entity, near);
    EXPECT_TRUE(front.position.positionEquals(Vector3(0.2f, 0.2f, -5), 1e-4f));
    EXPECT_NE(far, nullptr);
}

TEST_F(MeshPickingTest, BackFacesCountForPickEntityButNotForTheTextureCoordinatePick)
{
    // Both squares lie under the ray. PickEntity stops at the nearer one, whose back is turned,
    // while the texture coordinate pick passes through it to the front face at z = -8.
    Ogre::Entity* away = Place(MakeMesh({Square(0.0f, true)}), Vector3(0, 0, -5));
    Ogre::Entity* behind = Place(MakeMesh({Square()}), Vector3(0, 0, -8));
    EXPECT_EQ(PickEntity(Query(0.5f, 0.5f)).entity, away);
    Vector2 texCoord;
    const st_PickResult front = PickEntityTexCoord(Query(0.5f, 0.5f), texCoord, false);
    EXPECT_EQ(front.entity, behind);
    EXPECT_TRUE(front.position.positionEquals(Vector3(0.5f, 0.5f, -8), 1e-4f));
}

TEST_F(MeshPickingTest, EveryPartCountsWithItsOwnIndexWidthAndBuffers)
{
    st_Part left = Square(-1.0f);
    st_Part right = Square(1.0f);
    right.wideIndices = true;
    right.separateTexBuffer = true;
    // The right part uses only the right half of the texture, so its coordinates cannot be
    // mistaken for those of the left part.
    right.uvs = {{0.5f, 0}, {0.5f, 1}, {1, 1}, {1, 0}};
    Ogre::Entity* entity = Place(MakeMesh({left, right}), Vector3(0, 0, -5));

    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    std::vector<Vector2> texCoords;
    GetMeshDataWithTexCoords(entity, Vector3(0, 0, -5), Quaternion::IDENTITY, Vector3::UNIT_SCALE,
                             vertices, indices, texCoords, false);
    ASSERT_EQ(vertices.size(), 8u);
    ASSERT_EQ(texCoords.size(), 8u);
    // The parts are joined into one list, so the second part's indices are shifted by the four
    // vertices of the first: 0, 1, 2 becomes 4, 5, 6.
    EXPECT_EQ(indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(vertices[4], Vector3(0, 1, -5));
    EXPECT_EQ(texCoords[6], Vector2(1, 1));

    Vector2 texCoord;
    EXPECT_TRUE(PickEntityTexCoord(Query(1.5f, 0.0f), texCoord, false).hit);
    // The right square spans x from 0 to 2, so 1.5 is three quarters across it: 0.5 + 0.75 * 0.5 =
    // 0.875.
    EXPECT_NEAR(texCoord.x, 0.875f, 1e-4f);
    EXPECT_NEAR(texCoord.y, 0.5f, 1e-4f);
}

TEST_F(MeshPickingTest, LargeSharedVertexPlaneGivesItsTriangles)
{
    // 100 x 100 segments: 20,000 triangles on shared vertices.
    Ogre::MeshPtr plane = Ogre::MeshManager::getSingleton().createPlane(
        "bigplane.mesh", Ogre::RGN_DEFAULT, Ogre::Plane(Vector3::UNIT_Z, 0), 20, 20, 100, 100);
    // This mesh was not made by MakeMesh, so its name is listed by hand for TearDown.
    m_meshes.push_back("bigplane.mesh");
    Ogre::Entity* entity = Place(plane, Vector3(0, 0, -5));

    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    GetMeshData(entity, Vector3(0, 0, -5), Quaternion::IDENTITY, Vector3::UNIT_SCALE, vertices,
                indices);
    // A row of 100 segments has 101 vertices. The 10,000 cells hold two triangles of three indices
    // each, which makes 60,000.
    EXPECT_EQ(vertices.size(), 101u * 101u);
    EXPECT_EQ(indices.size(), 60000u);

    Vector2 texCoord;
    // Cells are 0.2 wide, so the point lies inside one and not on an edge. It is 15.05 units from
    // the left and 12.5 from the top, giving 15.05 / 20 = 0.7525 and 12.5 / 20 = 0.625.
    const st_PickResult result = PickEntityTexCoord(Query(5.05f, -2.5f), texCoord, false);
    EXPECT_EQ(result.entity, entity);
    EXPECT_TRUE(result.position.positionEquals(Vector3(5.05f, -2.5f, -5), 1e-4f));
    // The plane's texture runs left to right and top to bottom over its 20 units.
    EXPECT_NEAR(texCoord.x, 0.7525f, 1e-4f);
    EXPECT_NEAR(texCoord.y, 0.625f, 1e-4f);
}

TEST_F(MeshPickingTest, AnAnimatedEntityIsPickedWhereItsSkeletonMovedIt)
{
    // The bounds cover every pose, as an exported animated mesh's do.
    Ogre::MeshPtr mesh = MakeMesh({Square()}, Ogre::AxisAlignedBox(-1, -1, -1, 4, 1, 1));
    Ogre::SkeletonPtr skeleton = SlideSkeleton();
    mesh->_notifySkeleton(skeleton);
    // Every corner hangs fully on bone 0, so the square moves as a whole, from x in [-1, 1] to [2,
    // 4]. The sub-mesh has its own vertices, so the assignments go to it and not to the mesh.
    for (unsigned int v = 0; v < 4; ++v)
        mesh->getSubMesh(0)->addBoneAssignment(Ogre::VertexBoneAssignment{v, 0, 1.0f});
    mesh->_compileBoneAssignments();
    Ogre::Entity* entity = PlaceSlid(mesh);

    // Without the animated positions the square is where the mesh has it.
    Vector2 texCoord;
    EXPECT_TRUE(PickEntityTexCoord(Query(0.0f, 0.0f), texCoord, false).hit);
    // The ray does meet the bounding box here, which reaches to x = 4; it is the unmoved triangles
    // that it misses.
    EXPECT_FALSE(PickEntityTexCoord(Query(3.0f, 0.0f), texCoord, false).hit);

    const st_PickResult moved = PickEntity(Query(3.5f, 0.5f));
    EXPECT_EQ(moved.entity, entity);
    EXPECT_TRUE(moved.position.positionEquals(Vector3(3.5f, 0.5f, -5), 1e-4f));
    ExpectNoHit(PickEntity(Query(0.0f, 0.0f)));

    // The slid square is centred on x = 3, so 3.5 is the same spot as 0.5 on the resting one:
    // three quarters across and one quarter down.
    EXPECT_TRUE(PickEntityTexCoord(Query(3.5f, 0.5f), texCoord, true).hit);
    EXPECT_NEAR(texCoord.x, 0.75f, 1e-4f);
    EXPECT_NEAR(texCoord.y, 0.25f, 1e-4f);
    EXPECT_FALSE(PickEntityTexCoord(Query(0.0f, 0.0f), texCoord, true).hit);
    EXPECT_EQ(entity->getSoftwareAnimationRequests(), 0); // the picks leave no request behind
}

TEST_F(MeshPickingTest, AnAnimatedSharedVertexMeshIsPickedWhereItsSkeletonMovedIt)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createPlane(
        "slidingplane.mesh", Ogre::RGN_DEFAULT, Ogre::Plane(Vector3::UNIT_Z, 0), 2, 2);
    m_meshes.push_back("slidingplane.mesh");
    Ogre::SkeletonPtr skeleton = SlideSkeleton();
    mesh->_notifySkeleton(skeleton);
    // The plane keeps its four vertices on the mesh, shared by its sub-mesh, so the bone
    // assignments belong on the mesh as well.
    for (unsigned int v = 0; v < 4; ++v)
        mesh->addBoneAssignment(Ogre::VertexBoneAssignment{v, 0, 1.0f});
    mesh->_compileBoneAssignments();
    // createPlane has set bounds for the resting plane only. Without the wider box the query would
    // not list the entity at x = 3.5, and no triangle would be tested.
    mesh->_setBounds(Ogre::AxisAlignedBox(-1, -1, -1, 4, 1, 1));
    Ogre::Entity* entity = PlaceSlid(mesh);

    EXPECT_EQ(PickEntity(Query(3.5f, 0.5f)).entity, entity);
    ExpectNoHit(PickEntity(Query(0.0f, 0.0f)));
    Vector2 texCoord;
    EXPECT_EQ(PickEntityTexCoord(Query(3.5f, -0.5f), texCoord, true).entity, entity);
    EXPECT_NEAR(texCoord.x, 0.75f, 1e-4f);
    EXPECT_NEAR(texCoord.y, 0.75f, 1e-4f);
}

TEST_F(MeshPickingTest, ACachedPickGivesWhatAFreshOneGivesAndFollowsAMovedNode)
{
    // A turned, scaled square in front of a plain one: points on either, on both and on none.
    Ogre::Entity* front = Place(MakeMesh({Square()}), Vector3(0.7f, 0.3f, -3),
                                Quaternion(Ogre::Degree(30), Vector3::UNIT_Z), Vector3(0.8f, 0.8f, 0.8f));
    Ogre::Entity* back = Place(MakeMesh({Square(0.5f)}), Vector3(0, 0, -5));
    st_PickMeshCache cache;
    // The first point comes again at the end, after picks elsewhere and on nothing, so it is
    // answered from a cache already in use.
    const float points[][2] = {{0.7f, 0.3f}, {-0.3f, 0.2f}, {0.9f, -0.6f}, {1.4f, 0.9f}, {3.0f, 3.0f}, {0.7f, 0.3f}};
    auto expectSame = [&](const char* when) {
        for (const auto& point : points)
        {
            SCOPED_TRACE(testing::Message() << when << ": " << point[0] << ", " << point[1]);
            Vector2 fresh(-1, -1);
            Vector2 cached(-1, -1);
            // The uncached pick is the reference. The results are compared exactly and not within
            // a tolerance, so both ways must arrive at the same floats.
            const st_PickResult expected = PickEntityTexCoord(Query(point[0], point[1]), fresh, false);
            const st_PickResult got = PickEntityTexCoord(Query(point[0], point[1]), cached, cache);
            EXPECT_EQ(got.entity, expected.entity);
            EXPECT_EQ(got.hit, expected.hit);
            EXPECT_EQ(got.position, expected.position);
            EXPECT_EQ(cached, fresh);
        }
    };
    expectSame("first picks");
    Vector2 texCoord;
    EXPECT_EQ(PickEntityTexCoord(Query(0.7f, 0.3f), texCoord, cache).entity, front);
    // Many picks on two entities leave two entries: repeated picks must not add more.
    EXPECT_EQ(cache.entries.size(), 2u);

    // Moved away, the front square no longer covers its old centre: the cache must not keep it there.
    front->getParentSceneNode()->setPosition(Vector3(-4, 0, -3));
    // Brings the node's world transform and the entity's world box up to the new position; until
    // then the query would still find the square at the old one.
    m_sceneManager->getRootSceneNode()->_update(true, false);
    expectSame("after the move");
    EXPECT_EQ(PickEntityTexCoord(Query(0.7f, 0.3f), texCoord, cache).entity, back);
    EXPECT_EQ(PickEntityTexCoord(Query(-4.0f, 0.0f), texCoord, cache).entity, front);
}
