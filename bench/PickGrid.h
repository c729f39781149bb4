#pragma once
/**
 * The pick benchmarks' click entity: a flat grid of 250 quads (500
 * triangles), 100 x 40 units in its own x-y plane, made into a mesh.
 */
#include <OgreManualObject.h>
#include <OgreSceneManager.h>

#include <string>

inline void MakePickGrid(Ogre::SceneManager* sceneManager, const std::string& meshName)
{
    Ogre::ManualObject* grid = sceneManager->createManualObject();
    grid->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST, "General");
    for (int row = 0; row <= 10; ++row)
        for (int column = 0; column <= 25; ++column)
            grid->position(column * 4.0f - 50.0f, row * 4.0f - 20.0f, 0.0f);
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 25; ++column)
        {
            const int corner = row * 26 + column;
            grid->quad(corner, corner + 1, corner + 27, corner + 26);
        }
    grid->end();
    grid->convertToMesh(meshName, "General");
    sceneManager->destroyManualObject(grid);
}
