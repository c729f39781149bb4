#pragma once
/**
 * Small resources the headless tests and benchmarks build in memory: a one-
 * triangle mesh for puppets' submeshes and slaves, and the game's materials
 * with their programs as the game's resources.cfg puts them into "General".
 */
#include <OgreManualObject.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>

#include <string>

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

/** The game's lighting and shadow materials with their GLSL programs and Ogre's shadow programs, loaded. */
inline void LoadGameMaterials()
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + "/data/materials", "FileSystem", "General");
    groups.addResourceLocation("/usr/share/OGRE/Media/ShadowVolume", "FileSystem", "General");
    groups.initialiseResourceGroup("General");
    groups.loadResourceGroup("General");
}
