#pragma once
/**
 * The skeletal half of vrel_makemesh: bones, keyframed animations and the
 * weights that bind a description's vertices to its bones, read from the
 * lines "skeleton", "bone", "animation", "key", "weight" and "blend" (see
 * tools/MakeMesh.cpp), and the Ogre XML skeletons (NAME.skeleton.xml) that
 * OgreXMLConverter turns into NAME.skeleton at build time.
 */
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

struct st_MeshBone
{
    std::string name;
    int parent = -1;
    float position[3] = {0, 0, 0}; // in the mesh's space
    float rotation[4] = {1, 0, 0, 0}; // w x y z, in the mesh's space
};

struct st_MeshKey
{
    float time = 0.0f;
    float move[3] = {0, 0, 0};
    float axis[3] = {0, 1, 0};
    float degrees = 0.0f;
    float scale[3] = {1, 1, 1};
};

struct st_MeshAnimation
{
    std::string name;
    float length = 0.0f;
    std::string file; // the skeleton it is written to; "" for the mesh's own
    std::map<int, std::vector<st_MeshKey>> tracks; // by bone
};

/** How the vertices made next follow the bones: a fixed pair, or a blend along an axis. */
struct st_MeshWeighting
{
    int bone = -1; // -1: vertices get no assignment
    int second = -1;
    float secondWeight = 0.0f;
    int axis = -1; // >= 0: blend from bone (at from) to second (at to) along this axis
    float from = 0.0f;
    float to = 0.0f;
};

/** One vertex's bones with their weights (at most two). */
using MeshAssignment = std::vector<std::pair<int, float>>;

struct st_MeshSkeleton
{
    std::string name; // "" without a skeleton
    std::vector<st_MeshBone> bones;
    std::vector<st_MeshAnimation> animations;
    st_MeshWeighting weighting;

    /** Reads a skeletal line; false with the reason in error. Unknown commands are not taken (handled false). */
    bool ReadLine(const std::string& command, std::istringstream& in, bool& handled, std::string& error);
    /** The assignment of a vertex made now at the position. */
    MeshAssignment Assign(const float position[3]) const;
    /** The bone's index, -1 for none. */
    int FindBone(const std::string& name) const;
    /** Writes "<folder>/<file>.skeleton.xml" for the mesh's own skeleton and each other file; false when one fails. */
    bool Write(const std::string& folder, std::string& error) const;
};
