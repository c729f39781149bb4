// vrel_makemesh's descriptions become meshes that Ogre loads: vertices,
// triangles facing outwards, grids with holes, skinned meshes with their
// skeletons, animations and poses, and clear refusals.
#include "HeadlessOgre.h"
#include "common/TempFolder.h"

#include <OgreAnimation.h>
#include <OgreAnimationTrack.h>
#include <OgreBone.h>
#include <OgreKeyFrame.h>
#include <OgrePose.h>
#include <OgreResourceGroupManager.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonManager.h>

#include <cstdlib>
#include <fstream>
#include <map>

using Ogre::Vector3;

namespace
{
// Runs vrel_makemesh and OgreXMLConverter as separate processes on descriptions written to a
// temporary folder, then loads the binary results through this resource group and inspects them. A
// test calls Make first and Load after it, because the group lists the folder's files when the
// location is added. The tests of broken descriptions stop at Make and expect false. TearDown
// destroys the group, so the next test can create it anew for its own folder.
const char* const GROUP = "MadeMeshes";

int RunQuietly(const std::string& command)
{
    // Error output is dropped since many tests provoke refusals on purpose; the result is zero
    // only when the command succeeded.
    return std::system((command + " 2>/dev/null").c_str());
}
} // namespace

class MakeMeshTool : public HeadlessOgreTest
{
protected:
    // Writes the description, makes and converts the mesh; false when the tool refuses it.
    bool Make(const std::string& name, const std::string& description)
    {
        const std::string text = m_folder.Path() + name + ".txt";
        // The stream is a temporary that closes at the end of this statement, so the text is
        // completely on disk before the tool opens it.
        std::ofstream(text) << description;
        const std::string xml = m_folder.Path() + name + ".mesh.xml";
        if (RunQuietly(std::string(VREL_BINARY_DIR "/tools/vrel_makemesh ") + text + " " + xml) != 0)
            return false;
        const std::string log = m_folder.Path() + "converter.log";
        // A description may yield no skeleton, one named like the mesh, or a further one for an
        // animation sent to its own file. The names are fixed here: a test that uses "file" must
        // call it by the mesh's name with "_talk" added, or it stays unconverted.
        for (const std::string& skeleton : {name, name + "_talk"})
        {
            const std::string skeletonXml = m_folder.Path() + skeleton + ".skeleton.xml";
            // Opening the file only tests that the tool wrote it; a missing skeleton is no
            // failure, but one that can't be converted is.
            if (std::ifstream(skeletonXml) &&
                RunQuietly("OgreXMLConverter -q -log " + log + " " + skeletonXml + " " + m_folder.Path() + skeleton +
                           ".skeleton") != 0)
                return false;
        }
        // A failed conversion gives false just like a refusal by the tool.
        return RunQuietly("OgreXMLConverter -q -log " + log + " " + xml + " " + m_folder.Path() + name +
                   ".mesh") == 0;
    }
    Ogre::MeshPtr Load(const std::string& name)
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // Created on the first call only, so a test may load several meshes, provided that all
        // their files were made before.
        if (!groups.resourceGroupExists(GROUP))
        {
            groups.createResourceGroup(GROUP);
            groups.addResourceLocation(m_folder.Path(), "FileSystem", GROUP);
            groups.initialiseResourceGroup(GROUP);
        }
        // The two flags at the end ask for shadow buffers, which let the tests lock write-only
        // vertex and index buffers for reading.
        return Ogre::MeshManager::getSingleton().load(name + ".mesh", GROUP,
                                                      Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
                                                      Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
    }
    void TearDown() override
    {
        // Runs after the test's own mesh and skeleton pointers have gone out of scope, and before
        // the base class's teardown, as it still needs Ogre's managers.
        Ogre::SkeletonManager::getSingleton().removeAll();
        if (Ogre::ResourceGroupManager::getSingleton().resourceGroupExists(GROUP))
            Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(GROUP);
        HeadlessOgreTest::TearDown();
    }

    // Each test has its own fixture object and thus its own folder. As a member it lives until
    // after TearDown, so it outlasts the resource group that reads from it.
    cl_TempFolder m_folder;
};

TEST_F(MakeMeshTool, ABoxHasFourVerticesAFaceAndFacesOutwards)
{
    // The box line gives the centre and then half the size on each axis: x runs from 10 - 1 to 10
    // + 1, y from 18 to 22 and z from 27 to 33.
    ASSERT_TRUE(Make("crate", "# a crate\nsubmesh Demo/Crate\nbox 10 20 30 1 2 3\n"));
    Ogre::MeshPtr mesh = Load("crate");
    ASSERT_EQ(mesh->getNumSubMeshes(), 1u);
    const Ogre::SubMesh* subMesh = mesh->getSubMesh(0);
    // (Without the material defined, Ogre keeps no name on the submesh.)
    EXPECT_NE(m_folder.Read("crate.mesh.xml").find("material=\"Demo/Crate\""), std::string::npos);
    EXPECT_FALSE(subMesh->useSharedVertices);
    // Six faces with four vertices each make 24, since corners aren't shared between faces and
    // each face can have its own normals and texture coordinates. Two triangles a face make 6 * 2
    // * 3 = 36 indices.
    ASSERT_EQ(subMesh->vertexData->vertexCount, 24u);
    ASSERT_EQ(subMesh->indexData->indexCount, 36u);
    const Ogre::VertexDeclaration* declaration = subMesh->vertexData->vertexDeclaration;
    ASSERT_NE(declaration->findElementBySemantic(Ogre::VES_NORMAL), nullptr);
    ASSERT_NE(declaration->findElementBySemantic(Ogre::VES_TEXTURE_COORDINATES), nullptr);

    // Every triangle's winding agrees with the outward direction from the centre.
    const Ogre::VertexElement* position = declaration->findElementBySemantic(Ogre::VES_POSITION);
    Ogre::HardwareVertexBufferSharedPtr vertices =
        subMesh->vertexData->vertexBufferBinding->getBuffer(position->getSource());
    Ogre::HardwareBufferLockGuard vertexLock(vertices, Ogre::HardwareBuffer::HBL_READ_ONLY);
    Ogre::HardwareBufferLockGuard indexLock(subMesh->indexData->indexBuffer,
                                            Ogre::HardwareBuffer::HBL_READ_ONLY);
    auto corner = [&](size_t i) {
        // The cast relies on 16-bit indices, which 24 vertices get unless the description asks for
        // 32.
        const uint16_t index = static_cast<const uint16_t*>(indexLock.pData)[i];
        float* p = nullptr;
        // Steps to the vertex by the buffer's stride; the call then adds the position's own offset
        // within the vertex.
        position->baseVertexPointerToElement(
            static_cast<unsigned char*>(vertexLock.pData) + index * vertices->getVertexSize(), &p);
        return Vector3(p[0], p[1], p[2]);
    };
    const Vector3 centre(10, 20, 30);
    for (size_t t = 0; t < 12; ++t)
    {
        const Vector3 a = corner(t * 3), b = corner(t * 3 + 1), c = corner(t * 3 + 2);
        // With counter-clockwise corners the cross product of two edges points to the side the
        // triangle faces. Its dot product with the way from the box's centre to the triangle's
        // centre is positive exactly when that side is outside.
        const Vector3 normal = (b - a).crossProduct(c - a);
        EXPECT_GT(normal.dotProduct((a + b + c) / 3.0f - centre), 0.0f) << "triangle " << t;
        for (const Vector3& p : {a, b, c})
            EXPECT_TRUE(p.x == 9 || p.x == 11 || p.y == 18 || p.y == 22 || p.z == 27 || p.z == 33);
    }
}

TEST_F(MakeMeshTool, GridsWithHolesVerticesAndTrianglesShareOneSubmesh)
{
    // The grid of 3 by 2 cells has 4 * 3 = 12 vertices, numbered 0 to 11, so the two single ones
    // become 12 and 13 and the triangle can join them to the grid's vertex 3. The hole names a
    // range of cells with both ends included: column 1 to 1, row 0 to 1.
    ASSERT_TRUE(Make("floor", "submesh Demo/Floor\n"
                              "grid 0 0 300 200 3 2 5\n"
                              "hole 1 0 1 1\n"
                              "vertex 0 0 400 normal 0 1 0 uv 0 0\n"
                              "vertex 100 0 400 normal 0 1 0 uv 1 0\n"
                              "triangle 3 12 13\n"
                              "submesh Demo/Other\nindices 32\nbox 0 0 0 1 1 1\n"));
    Ogre::MeshPtr mesh = Load("floor");
    ASSERT_EQ(mesh->getNumSubMeshes(), 2u);
    // 12 + 2: a hole takes away triangles but leaves the grid's vertices, so later vertex numbers
    // don't shift.
    EXPECT_EQ(mesh->getSubMesh(0)->vertexData->vertexCount, 14u);
    // Six cells less the two of column 1, two triangles each, and the one triangle.
    EXPECT_EQ(mesh->getSubMesh(0)->indexData->indexCount, 27u);
    // The box would fit 16-bit indices; the "indices 32" line alone makes them wide, and only for
    // its own submesh.
    EXPECT_EQ(mesh->getSubMesh(1)->indexData->indexBuffer->getType(),
              Ogre::HardwareIndexBuffer::IT_32BIT);
}

TEST_F(MakeMeshTool, BrokenDescriptionsAreRefused)
{
    // The entries without a note: a normal given for just one of the vertices, an unknown keyword,
    // and a submesh without any geometry.
    const char* const broken[] = {
        "box 0 0 0 1 1 1\n",                                  // before any submesh
        "submesh M\ngrid 0 0 1 1 0 1 0\n",                    // no cell
        "submesh M\ngrid 0 0 2 2 2 2 0\nhole 0 0 2 0\n",      // hole outside
        "submesh M\nvertex 0 0 0\nvertex 1 0 0\ntriangle 0 1 2\n", // unknown vertex
        "submesh M\nvertex 0 0 0 normal 0 1 0\nvertex 1 0 0\nvertex 0 0 1\ntriangle 0 1 2\n",
        "submesh M\nspline 1 2 3\n",
        "submesh M\n",
    };
    for (const char* description : broken)
        EXPECT_FALSE(Make("broken", description)) << description;
}

TEST_F(MakeMeshTool, SkinnedMeshesGetBonesWeightsAnimationsPosesAndALinkedSkeleton)
{
    // A bone line gives name, parent ("-" for none), position and an optional turn as axis and
    // degrees. "weight" and "blend" apply to the shapes that follow them, while a pose line moves
    // the vertices inside its box, given by two corners, by the offset at its end.
    ASSERT_TRUE(Make("rig", "skeleton rig\n"
                            "bone root - 0 0 0\n"
                            "bone motion - 0 0 0\n"
                            "bone tip root 0 10 0 turn 0 1 0 90\n"
                            "bone end tip 10 10 0\n"
                            "animation wave 2\n"
                            "key tip 0\n"
                            "key tip 1 move 0 1 0 turn 0 0 1 90\n"
                            "key motion 2 move 0 0 100\n"
                            "animation talk 1 file rig_talk\n"
                            "key root 1 move 1 0 0\n"
                            "submesh Demo/Rig\n"
                            "weight root\n"
                            "box 0 0 0 1 1 1\n"
                            "blend y 5 15 root tip\n"
                            "cylinder 0 5 0 1 1 10 4 2\n"
                            "pose open -2 -2 -2 2 2 2 0 1 0\n"
                            "pose open -2 0.5 -2 2 2 2 0 1 0\n"));
    Ogre::MeshPtr mesh = Load("rig");
    ASSERT_TRUE(mesh->hasSkeleton());
    EXPECT_EQ(mesh->getSkeletonName(), "rig.skeleton");
    Ogre::SkeletonPtr skeleton = mesh->getSkeleton();
    ASSERT_EQ(skeleton->getNumBones(), 4u);
    EXPECT_EQ(skeleton->getRootBones().size(), 2u) << "root and motion";
    // Bones are numbered in the order of their lines: root 0, motion 1, tip 2, end 3. The tracks
    // and weights below use these numbers.
    EXPECT_EQ(skeleton->getBone(2u)->getName(), "tip");
    EXPECT_EQ(skeleton->getBone("end")->getParent(), skeleton->getBone("tip"));
    // Ogre stores a bone relative to its parent, so the tool must undo the parent's turn. For
    // "end", 10 along x from "tip", which is turned by 90 degrees about y, the local offset is (0,
    // 0, 10). Taken as local, the written position would end up at (0, 20, -10).
    EXPECT_TRUE(skeleton->getBone("end")->_getDerivedPosition().positionEquals(Vector3(10, 10, 0), 1e-4f))
        << "bones are placed in the mesh's space: " << skeleton->getBone("end")->_getDerivedPosition();
    EXPECT_TRUE(skeleton->getBone("tip")->_getDerivedOrientation().equals(
        Ogre::Quaternion(Ogre::Degree(90), Vector3::UNIT_Y), Ogre::Degree(0.1f)));
    // A bone without a turn stays unturned in the mesh's space, so it has to cancel the 90 degrees
    // of its parent.
    EXPECT_TRUE(skeleton->getBone("end")->_getDerivedOrientation().equals(Ogre::Quaternion::IDENTITY,
                                                                          Ogre::Degree(0.1f)));

    ASSERT_TRUE(skeleton->hasAnimation("wave"));
    EXPECT_FALSE(skeleton->hasAnimation("talk")) << "it went to its own file";
    const Ogre::Animation* wave = skeleton->getAnimation("wave");
    EXPECT_FLOAT_EQ(wave->getLength(), 2.0f);
    const Ogre::NodeAnimationTrack* track = wave->getNodeTrack(2);
    ASSERT_EQ(track->getNumKeyFrames(), 2u);
    // Keys are offsets from the bone's rest pose, and the turn comes out about z as written,
    // although "tip" itself rests turned about y.
    EXPECT_TRUE(track->getNodeKeyFrame(1)->getTranslate().positionEquals(Vector3(0, 1, 0), 1e-5f));
    EXPECT_TRUE(track->getNodeKeyFrame(1)->getRotation().equals(Ogre::Quaternion(Ogre::Degree(90), Vector3::UNIT_Z),
                                                                Ogre::Degree(0.1f)))
        << track->getNodeKeyFrame(1)->getRotation();
    // The key at time 2 is the only one of "motion", hence keyframe 0.
    EXPECT_TRUE(wave->getNodeTrack(1)->getNodeKeyFrame(0)->getTranslate().positionEquals(Vector3(0, 0, 100), 1e-4f));
    // The mesh links only to rig.skeleton, so this second file has to be loaded by name.
    Ogre::SkeletonPtr talk = Ogre::static_pointer_cast<Ogre::Skeleton>(
        Ogre::SkeletonManager::getSingleton().load("rig_talk.skeleton", GROUP));
    EXPECT_EQ(talk->getNumBones(), 4u) << "the same bones";
    EXPECT_EQ(talk->getNumAnimations(), 1u);
    EXPECT_TRUE(talk->hasAnimation("talk"));

    // Skinning in software rewrites only the buffer of positions and normals: the texture
    // coordinates of a skinned submesh have a buffer of their own.
    const Ogre::VertexDeclaration* declaration = mesh->getSubMesh(0)->vertexData->vertexDeclaration;
    const Ogre::VertexElement* position = declaration->findElementBySemantic(Ogre::VES_POSITION);
    const Ogre::VertexElement* normal = declaration->findElementBySemantic(Ogre::VES_NORMAL);
    const Ogre::VertexElement* uv = declaration->findElementBySemantic(Ogre::VES_TEXTURE_COORDINATES);
    ASSERT_TRUE(position && normal && uv);
    EXPECT_EQ(normal->getSource(), position->getSource());
    EXPECT_NE(uv->getSource(), position->getSource());

    // The box follows root; the tube blends from root at y 5 to tip at y 15.
    std::map<size_t, std::map<unsigned short, float>> weights;
    // Ogre lists one entry for each pair of vertex and bone; grouped by vertex, they show at once
    // which bones a vertex follows and how strongly.
    for (const auto& entry : mesh->getSubMesh(0)->getBoneAssignments())
        weights[entry.second.vertexIndex][entry.second.boneIndex] = entry.second.weight;
    // Must come before the lookups below, because reading a map with [] adds missing entries and
    // would hide a vertex without bones.
    ASSERT_EQ(weights.size(), mesh->getSubMesh(0)->vertexData->vertexCount) << "every vertex follows a bone";
    EXPECT_EQ(weights[0], (std::map<unsigned short, float>{{0, 1.0f}}));
    // The box takes the first 24 vertices. The tube has four sides and two sections, so its rings
    // stand at y 5, 10 and 15, each with five vertices because the first is repeated to close the
    // texture. At y 10 the weight of tip is (10 - 5) / (15 - 5) = 0.5.
    const size_t ring = 24 + 5; // the tube's second ring of five vertices, at y 10
    EXPECT_FLOAT_EQ(weights[ring][0], 0.5f);
    EXPECT_FLOAT_EQ(weights[ring][2], 0.5f);
    // The third ring, at y 15, follows tip alone: a weight of zero is left out instead of being
    // written for root.
    EXPECT_EQ(weights[24 + 10], (std::map<unsigned short, float>{{2, 1.0f}}));

    // Two lines with the same name make one pose, not two.
    ASSERT_EQ(mesh->getPoseList().size(), 1u);
    const Ogre::Pose* open = mesh->getPoseList()[0];
    EXPECT_EQ(open->getName(), "open");
    // Ogre keeps target 0 for shared geometry, so submesh 0 is target 1.
    EXPECT_EQ(open->getTarget(), 1) << "the first submesh";
    // The first pose box reaches from -2 to 2 and holds the whole crate-like box of -1 to 1, but
    // nothing of the tube, which starts at y 5.
    EXPECT_EQ(open->getVertexOffsets().size(), 24u) << "the box's vertices";
    EXPECT_TRUE(open->getVertexOffsets().at(0).positionEquals(Vector3(0, 1, 0), 1e-5f)) << "below y 0.5: one line";
    size_t twice = 0;
    for (const auto& offset : open->getVertexOffsets())
        twice += offset.second.positionEquals(Vector3(0, 2, 0), 1e-5f) ? 1 : 0;
    // The second line starts at y 0.5 and reaches just the top four corners, each with three
    // vertices, one for every face that meets there: 4 * 3 = 12, moved by 1 + 1 = 2.
    EXPECT_EQ(twice, 12u) << "the top half's lines add up";
}

TEST_F(MakeMeshTool, BrokenSkinnedDescriptionsAreRefused)
{
    // The entries without a note, in order: a bone named twice, a key at 2 in an animation of
    // length 1, keys that go back in time, an animation of length 0, a blend from y 1 to y 1,
    // which has no width to divide by, and an included file that doesn't exist. The other lines of
    // an entry are there so that its one mistake is the reason for the refusal.
    const char* const broken[] = {
        "bone a - 0 0 0\nsubmesh M\nbox 0 0 0 1 1 1\n",                           // before "skeleton"
        "skeleton s\nbone a b 0 0 0\nsubmesh M\nweight a\nbox 0 0 0 1 1 1\n",      // unknown parent
        "skeleton s\nbone a - 0 0 0\nbone a - 0 0 0\nsubmesh M\nweight a\nbox 0 0 0 1 1 1\n",
        "skeleton s\nbone a - 0 0 0\nkey a 0\nsubmesh M\nweight a\nbox 0 0 0 1 1 1\n", // no animation
        "skeleton s\nbone a - 0 0 0\nanimation x 1\nkey a 2\nsubmesh M\nweight a\nbox 0 0 0 1 1 1\n",
        "skeleton s\nbone a - 0 0 0\nanimation x 1\nkey a 1\nkey a 0.5\nsubmesh M\nweight a\nbox 0 0 0 1 1 1\n",
        "skeleton s\nbone a - 0 0 0\nanimation x 0\nsubmesh M\nweight a\nbox 0 0 0 1 1 1\n",
        "skeleton s\nbone a - 0 0 0\nsubmesh M\nbox 0 0 0 1 1 1\n",               // a vertex without bone
        "skeleton s\nbone a - 0 0 0\nsubmesh M\nweight b\nbox 0 0 0 1 1 1\n",      // unknown bone
        "skeleton s\nbone a - 0 0 0\nsubmesh M\nblend y 1 1 a a\nbox 0 0 0 1 1 1\n",
        "skeleton s\nsubmesh M\nbox 0 0 0 1 1 1\n",                               // no bone
        "submesh M\nbox 0 0 0 1 1 1\npose p 5 5 5 6 6 6 0 1 0\n",                  // moves nothing
        "submesh M\ninclude nosuch.inc\n",
    };
    for (const char* description : broken)
        EXPECT_FALSE(Make("broken", description)) << description;
}
