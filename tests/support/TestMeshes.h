#pragma once
/**
 * Small resources the headless tests and benchmarks build in memory: a one-
 * triangle mesh for puppets' submeshes and slaves, the triangles of a
 * submesh built by hand, and the game's materials with their programs as the
 * game's resources.cfg puts them into "General".
 */
#include <OgreHardwareBufferManager.h>
#include <OgreManualObject.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSubMesh.h>

#include <cstdint>
#include <string>
#include <vector>

/** A mesh of one triangle under the name, in the default group; made once per Ogre root. */
inline void MakeTriangleMesh(Ogre::SceneManager* sceneManager, const char* name)
{
    if (Ogre::MeshManager::getSingleton().resourceExists(name, Ogre::RGN_DEFAULT))
        return;
    Ogre::ManualObject* shape = sceneManager->createManualObject();
    shape->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    shape->position(0, 0, 0);
    shape->position(1, 0, 0);
    shape->position(0, 1, 0);
    shape->triangle(0, 1, 2);
    shape->end();
    shape->convertToMesh(name, Ogre::RGN_DEFAULT);
    sceneManager->destroyManualObject(shape);
}

/**
 * Gives a submesh built by hand its triangles, in a 32-bit index buffer or a
 * 16-bit one (the indices narrowed), and the material "BaseWhite".
 */
inline void SetTestTriangles(Ogre::SubMesh* subMesh, const std::vector<uint32_t>& indices, bool wideIndices,
                             bool shadowBuffer)
{
    const auto type = wideIndices ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT;
    Ogre::HardwareIndexBufferSharedPtr indexBuffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        type, indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, shadowBuffer);
    if (wideIndices)
        indexBuffer->writeData(0, indexBuffer->getSizeInBytes(), indices.data(), true);
    else
    {
        const std::vector<uint16_t> narrow(indices.begin(), indices.end());
        indexBuffer->writeData(0, indexBuffer->getSizeInBytes(), narrow.data(), true);
    }
    subMesh->indexData->indexBuffer = indexBuffer;
    subMesh->indexData->indexCount = indices.size();
    subMesh->indexData->indexStart = 0;
    subMesh->setMaterialName("BaseWhite");
}

/** The game's lighting and shadow materials with their GLSL programs and Ogre's shadow programs, loaded. */
inline void LoadGameMaterials()
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + "/data/materials", "FileSystem", "General");
    groups.addResourceLocation("/usr/share/OGRE/Media/ShadowVolume", "FileSystem", "General");
    groups.initialiseResourceGroup("General");
    groups.loadResourceGroup("General");
}
