/*
 * Turns plain lists of positions and indices into Ogre meshes that a test can read back. The
 * suite's tests share three static Ogre objects, created in SetUpTestSuite and deleted after the
 * last test. MakeMesh hands each part to FillPart, which chooses between the mesh's shared
 * vertices and the submesh's own and has MakeVertexData pack the buffer. The mesh names are
 * remembered, and TearDown removes the meshes while Ogre still runs, so a later test can reuse a
 * name.
 */
#pragma once
/**
 * Ogre without a render system or window, for tests that load and read
 * meshes: a quiet log, a root and software hardware buffers, started once
 * per test suite. MakeMesh builds small meshes in memory.
 */
#include "support/TestMeshes.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLog.h>
#include <OgreLogManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>
#include <OgreSubMesh.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

struct st_MeshPart
{
    std::vector<Ogre::Vector3> positions;
    std::vector<uint32_t> indices;
    bool wideIndices = false;
    // Parts with this set use one common vertex set, filled from the first of them; the positions
    // of later ones are ignored.
    bool sharedVertices = false;
};

class HeadlessOgreTest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        // Created before the root, which would otherwise make a log manager of its own. The log's
        // last flag suppresses its file.
        ms_log = new Ogre::LogManager();
        ms_log->createLog("vrel-graphics-tests.log", true, false, true);
        ms_root = new Ogre::Root("", "", "");
        ms_buffers = new Ogre::DefaultHardwareBufferManager();
    }
    static void TearDownTestSuite()
    {
        // The root goes first, because resources it still frees may use the buffer manager and the
        // log.
        delete ms_root;
        delete ms_buffers;
        delete ms_log;
        ms_root = nullptr;
        ms_buffers = nullptr;
        ms_log = nullptr;
    }

protected:
    void TearDown() override
    {
        for (const Ogre::String& name : m_meshes)
            Ogre::MeshManager::getSingleton().remove(name, Ogre::RGN_DEFAULT);
    }

    /** A manual mesh in the default group with one submesh per part. */
    Ogre::MeshPtr MakeMesh(const Ogre::String& name, const std::vector<st_MeshPart>& parts)
    {
        m_meshes.push_back(name);
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, Ogre::RGN_DEFAULT);
        for (const st_MeshPart& part : parts)
            FillPart(mesh, mesh->createSubMesh(), part);
        // A manual mesh does not get its bounds from its vertices, so a generous fixed box is set.
        mesh->_setBounds(Ogre::AxisAlignedBox(-1000, -1000, -1000, 1000, 1000, 1000));
        return mesh;
    }

private:
    static Ogre::VertexData* MakeVertexData(const std::vector<Ogre::Vector3>& positions)
    {
        Ogre::VertexData* data = new Ogre::VertexData();
        data->vertexCount = positions.size();
        data->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
        // A normal after the position, so that the reader must honour the stride.
        data->vertexDeclaration->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
        std::vector<float> values;
        for (const Ogre::Vector3& p : positions)
            values.insert(values.end(), {p.x, p.y, p.z, 0.0f, 1.0f, 0.0f});
        // The stride of 24 bytes is six floats, position and normal. The final true asks for a
        // shadow copy, which lets a write-only buffer be read.
        Ogre::HardwareVertexBufferSharedPtr buffer =
            Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
                24, positions.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
        buffer->writeData(0, buffer->getSizeInBytes(), values.data(), true);
        data->vertexBufferBinding->setBinding(0, buffer);
        return data;
    }

    static void FillPart(const Ogre::MeshPtr& mesh, Ogre::SubMesh* subMesh, const st_MeshPart& part)
    {
        subMesh->useSharedVertices = part.sharedVertices;
        if (part.sharedVertices)
        {
            if (!mesh->sharedVertexData)
                mesh->sharedVertexData = MakeVertexData(part.positions);
        }
        else
            subMesh->vertexData = MakeVertexData(part.positions);
        SetTestTriangles(subMesh, part.indices, part.wideIndices, true);
    }

    std::vector<Ogre::String> m_meshes;

protected:
    static inline Ogre::LogManager* ms_log = nullptr;
    static inline Ogre::Root* ms_root = nullptr;
    static inline Ogre::DefaultHardwareBufferManager* ms_buffers = nullptr;
};
