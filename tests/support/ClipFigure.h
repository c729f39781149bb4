#pragma once
/**
 * A skinned figure for the tests and benchmarks of puppet controls: the mesh
 * on one bone "body" of a skeleton whose animations have the given names and
 * lengths (each turns the bone a little, so its states are real skeletal
 * ones). Built in memory; replaces earlier resources of those names.
 */
#include "support/SkinnedTestMesh.h"

#include <string>
#include <vector>

struct st_TestClip
{
    std::string name;
    float length;
};

inline void MakeClipFigure(Ogre::SceneManager* sceneManager, const std::string& mesh, const std::vector<st_TestClip>& clips)
{
    st_TestSkeleton skeleton;
    skeleton.bones = {{"body", "", Ogre::Vector3::ZERO}};
    for (const st_TestClip& clip : clips)
    {
        const Ogre::Quaternion turned(Ogre::Degree(30), Ogre::Vector3::UNIT_Y);
        skeleton.animations.push_back(
            {clip.name, clip.length, {{"body", {st_TestKey{0.0f}, st_TestKey{clip.length, Ogre::Vector3::ZERO, turned}}}}});
    }
    MakeTestSkeleton(mesh + ".skeleton", skeleton);
    MakeSkinnedTestMesh(sceneManager, mesh, mesh + ".skeleton", 0);
}
