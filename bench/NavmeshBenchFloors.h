#pragma once
// The floors the navigation-mesh benchmarks run on: the demo market's
// navigation mesh (loaded from the converted mesh through Ogre) and a
// generated 5,000-triangle floor, each with 1,000 random start and goal
// pairs on its largest connected part.
#include <OgreVector.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct st_BenchFloor
{
    std::string name;
    std::vector<Ogre::Vector3> positions; // world space, one per unique vertex
    std::vector<uint32_t> indices;        // three a triangle
    std::vector<std::pair<Ogre::Vector3, Ogre::Vector3>> pairs;
};

/** Null when the demo mesh cannot be loaded (not converted yet). */
const st_BenchFloor* DemoFloor();
const st_BenchFloor* LargeFloor();
/** 0 the demo floor, 1 the large one. */
const st_BenchFloor* BenchFloor(int which);

/** A 5,000-triangle floor as an Ogre-free index and vertex list (for the load benchmark). */
void MakeLargeFloorArrays(std::vector<Ogre::Vector3>& positions, std::vector<uint32_t>& indices);

/** Waypoint path length plus the last leg to the goal. */
float PathLength(const Ogre::Vector3* points, size_t count, const Ogre::Vector3& goal);
