// vrel_makemesh's descriptions become meshes that Ogre loads: vertices,
// triangles facing outwards, grids with holes, and clear refusals.
#include "HeadlessOgre.h"
#include "common/TempFolder.h"

#include <OgreResourceGroupManager.h>

#include <cstdlib>
#include <fstream>

using Ogre::Vector3;

namespace
{
const char* const GROUP = "MadeMeshes";

int RunQuietly(const std::string& command)
{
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
        std::ofstream(text) << description;
        const std::string xml = m_folder.Path() + name + ".mesh.xml";
        if (RunQuietly(std::string(VREL_BINARY_DIR "/tools/vrel_makemesh ") + text + " " + xml) != 0)
            return false;
        const std::string log = m_folder.Path() + "converter.log";
        return RunQuietly("OgreXMLConverter -q -log " + log + " " + xml + " " + m_folder.Path() + name +
                   ".mesh") == 0;
    }
    Ogre::MeshPtr Load(const std::string& name)
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        if (!groups.resourceGroupExists(GROUP))
        {
            groups.createResourceGroup(GROUP);
            groups.addResourceLocation(m_folder.Path(), "FileSystem", GROUP);
            groups.initialiseResourceGroup(GROUP);
        }
        return Ogre::MeshManager::getSingleton().load(name + ".mesh", GROUP,
                                                      Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
                                                      Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
    }
    void TearDown() override
    {
        if (Ogre::ResourceGroupManager::getSingleton().resourceGroupExists(GROUP))
            Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(GROUP);
        HeadlessOgreTest::TearDown();
    }

    cl_TempFolder m_folder;
};

TEST_F(MakeMeshTool, ABoxHasFourVerticesAFaceAndFacesOutwards)
{
    ASSERT_TRUE(Make("crate", "# a crate\nsubmesh Demo/Crate\nbox 10 20 30 1 2 3\n"));
    Ogre::MeshPtr mesh = Load("crate");
    ASSERT_EQ(mesh->getNumSubMeshes(), 1u);
    const Ogre::SubMesh* subMesh = mesh->getSubMesh(0);
    // (Without the material defined, Ogre keeps no name on the submesh.)
    EXPECT_NE(m_folder.Read("crate.mesh.xml").find("material=\"Demo/Crate\""), std::string::npos);
    EXPECT_FALSE(subMesh->useSharedVertices);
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
        const uint16_t index = static_cast<const uint16_t*>(indexLock.pData)[i];
        float* p = nullptr;
        position->baseVertexPointerToElement(
            static_cast<unsigned char*>(vertexLock.pData) + index * vertices->getVertexSize(), &p);
        return Vector3(p[0], p[1], p[2]);
    };
    const Vector3 centre(10, 20, 30);
    for (size_t t = 0; t < 12; ++t)
    {
        const Vector3 a = corner(t * 3), b = corner(t * 3 + 1), c = corner(t * 3 + 2);
        const Vector3 normal = (b - a).crossProduct(c - a);
        EXPECT_GT(normal.dotProduct((a + b + c) / 3.0f - centre), 0.0f) << "triangle " << t;
        for (const Vector3& p : {a, b, c})
            EXPECT_TRUE(p.x == 9 || p.x == 11 || p.y == 18 || p.y == 22 || p.z == 27 || p.z == 33);
    }
}

TEST_F(MakeMeshTool, GridsWithHolesVerticesAndTrianglesShareOneSubmesh)
{
    ASSERT_TRUE(Make("floor", "submesh Demo/Floor\n"
                              "grid 0 0 300 200 3 2 5\n"
                              "hole 1 0 1 1\n"
                              "vertex 0 0 400 normal 0 1 0 uv 0 0\n"
                              "vertex 100 0 400 normal 0 1 0 uv 1 0\n"
                              "triangle 3 12 13\n"
                              "submesh Demo/Other\nindices 32\nbox 0 0 0 1 1 1\n"));
    Ogre::MeshPtr mesh = Load("floor");
    ASSERT_EQ(mesh->getNumSubMeshes(), 2u);
    EXPECT_EQ(mesh->getSubMesh(0)->vertexData->vertexCount, 14u);
    // Six cells less the two of column 1, two triangles each, and the one triangle.
    EXPECT_EQ(mesh->getSubMesh(0)->indexData->indexCount, 27u);
    EXPECT_EQ(mesh->getSubMesh(1)->indexData->indexBuffer->getType(),
              Ogre::HardwareIndexBuffer::IT_32BIT);
}

TEST_F(MakeMeshTool, BrokenDescriptionsAreRefused)
{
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
