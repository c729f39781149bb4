#pragma once
/**
 * Floor grids for navigation-mesh tests and benchmarks, laid out as
 * vrel_makemesh lays out its grids: (columns + 1) x (rows + 1) vertices row
 * by row along x, and per cell the triangles (v00, v01, v11) and
 * (v00, v11, v10), facing up.
 */
#include <OgreVector.h>

#include <cstdint>
#include <vector>

struct st_FloorArrays
{
    std::vector<Ogre::Vector3> positions;
    std::vector<uint32_t> indices;

    /**
     * Adds the cells of a grid of cell size from (x0, z0) at height y;
     * keep(column, row) decides which cells are floor.
     */
    template <typename Keep>
    void AddGrid(float x0, float z0, int columns, int rows, float cell, float y, Keep keep)
    {
        const uint32_t first = static_cast<uint32_t>(positions.size());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c)
                positions.emplace_back(x0 + c * cell, y, z0 + r * cell);
        const uint32_t stride = static_cast<uint32_t>(columns) + 1;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                if (!keep(c, r))
                    continue;
                const uint32_t v00 = first + r * stride + c;
                const uint32_t v10 = v00 + 1;
                const uint32_t v01 = v00 + stride;
                const uint32_t v11 = v01 + 1;
                indices.insert(indices.end(), {v00, v01, v11, v00, v11, v10});
            }
    }
    void AddGrid(float x0, float z0, int columns, int rows, float cell, float y)
    {
        AddGrid(x0, z0, columns, rows, cell, y, [](int, int) { return true; });
    }
};
