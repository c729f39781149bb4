// Locating points on the navigation mesh: the triangle under a point, the
// triangle a ray picks, and the region and target tests built on them. A
// grid over the mesh lets location start near the point; sphere bounds let
// it pass over triangles that cannot change the result.
#include "graphics/navmesh/Navmesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using Ogre::Vector3;

namespace
{
const Vector3 DOWN(0.0f, -1.0f, 0.0f);

// The ray's line against the plane through point with normal: the forward
// hit, else the backward one (the point is always the true intersection).
bool IntersectPlane(const Vector3& origin, const Vector3& direction, const Vector3& normal,
                    const Vector3& planePoint, Vector3& hit)
{
    const float denominator = normal.dotProduct(direction);
    if (std::abs(denominator) < std::numeric_limits<float>::epsilon())
        return false;
    const float d = -normal.dotProduct(planePoint);
    const float t = -((normal.dotProduct(origin) + d) / denominator);
    // Forward when t >= 0; the reversed ray meets the plane at -t otherwise.
    hit = origin + direction * t;
    return true;
}
} // namespace

void cl_Navmesh::PrecomputeTriangleBounds()
{
    m_triangleBounds.resize(m_triangles.size());
    m_largestTriangleRadius = 0.0f;
    for (size_t t = 0; t < m_triangles.size(); ++t)
    {
        const st_NavTriangle& triangle = m_triangles[t];
        float radius = 0.0f;
        for (const int v : triangle.vertices)
            radius = std::max(radius, m_vertices[v].distance(triangle.centroid));
        m_triangleBounds[t] = {triangle.centroid, radius, triangle.normal};
        m_largestTriangleRadius = std::max(m_largestTriangleRadius, radius);
    }
    // What IsInsideTriangle computes of the triangle alone, in the same operations.
    m_insideTests.resize(m_triangles.size());
    for (size_t t = 0; t < m_triangles.size(); ++t)
    {
        const st_NavTriangle& triangle = m_triangles[t];
        for (int k = 0; k < 3; ++k)
        {
            st_InsideTest& test = m_insideTests[t].sides[k];
            test.corner = m_vertices[triangle.vertices[k]];
            test.edge = m_vertices[triangle.vertices[(k + 1) % 3]] - test.corner;
            test.centroidSide = test.edge.crossProduct(triangle.centroid - test.corner);
        }
    }
}
void cl_Navmesh::BuildLocatorGrid()
{
    if (m_triangles.empty())
        return;
    for (const st_NavTriangle& triangle : m_triangles)
        for (const int v : triangle.vertices)
            if (!std::isfinite(m_vertices[v].x) || !std::isfinite(m_vertices[v].z))
                return; // no grid: location scans the whole table
    float minX = m_vertices[m_triangles[0].vertices[0]].x, maxX = minX;
    float minZ = m_vertices[m_triangles[0].vertices[0]].z, maxZ = minZ;
    for (const st_NavTriangle& triangle : m_triangles)
        for (const int v : triangle.vertices)
        {
            minX = std::min(minX, m_vertices[v].x);
            maxX = std::max(maxX, m_vertices[v].x);
            minZ = std::min(minZ, m_vertices[v].z);
            maxZ = std::max(maxZ, m_vertices[v].z);
        }
    // About two triangles a cell.
    const float area = std::max((maxX - minX) * (maxZ - minZ), 1e-6f);
    const float cells = std::max(1.0f, static_cast<float>(m_triangles.size()) * 0.5f);
    m_gridCellSize = std::max(std::sqrt(area / cells), 1e-3f);
    m_gridMinX = minX;
    m_gridMinZ = minZ;
    m_gridColumns = std::min(1024, static_cast<int>((maxX - minX) / m_gridCellSize) + 1);
    m_gridRows = std::min(1024, static_cast<int>((maxZ - minZ) / m_gridCellSize) + 1);

    auto cellRange = [this](const st_NavTriangle& triangle, int& c0, int& c1, int& r0, int& r1) {
        float x0 = m_vertices[triangle.vertices[0]].x, x1 = x0;
        float z0 = m_vertices[triangle.vertices[0]].z, z1 = z0;
        for (const int v : triangle.vertices)
        {
            x0 = std::min(x0, m_vertices[v].x);
            x1 = std::max(x1, m_vertices[v].x);
            z0 = std::min(z0, m_vertices[v].z);
            z1 = std::max(z1, m_vertices[v].z);
        }
        c0 = Ogre::Math::Clamp(static_cast<int>((x0 - m_gridMinX) / m_gridCellSize), 0, m_gridColumns - 1);
        c1 = Ogre::Math::Clamp(static_cast<int>((x1 - m_gridMinX) / m_gridCellSize), 0, m_gridColumns - 1);
        r0 = Ogre::Math::Clamp(static_cast<int>((z0 - m_gridMinZ) / m_gridCellSize), 0, m_gridRows - 1);
        r1 = Ogre::Math::Clamp(static_cast<int>((z1 - m_gridMinZ) / m_gridCellSize), 0, m_gridRows - 1);
    };
    std::vector<int> counts(static_cast<size_t>(m_gridColumns) * m_gridRows + 1, 0);
    for (const st_NavTriangle& triangle : m_triangles)
    {
        int c0, c1, r0, r1;
        cellRange(triangle, c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                ++counts[r * m_gridColumns + c];
    }
    m_gridCellStarts.assign(counts.size(), 0);
    for (size_t i = 1; i < counts.size(); ++i)
        m_gridCellStarts[i] = m_gridCellStarts[i - 1] + counts[i - 1];
    m_gridTriangles.resize(m_gridCellStarts.back());
    std::vector<int> fill(m_gridCellStarts.begin(), m_gridCellStarts.end() - 1);
    // Each cell's list in table order: location steps over it in step with its scan.
    for (size_t t = 0; t < m_triangles.size(); ++t)
    {
        int c0, c1, r0, r1;
        cellRange(m_triangles[t], c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                m_gridTriangles[fill[r * m_gridColumns + c]++] = static_cast<int>(t);
    }
}
bool cl_Navmesh::IsInsideTriangle(int t, const Vector3& point) const
{
    // On the centroid's side of each edge, or on the edge.
    for (const st_InsideTest& test : m_insideTests[t].sides)
        if (test.centroidSide.dotProduct(test.edge.crossProduct(point - test.corner)) < 0.0f)
            return false;
    return true;
}

void cl_Navmesh::LocateIn(int t, const Vector3& origin, const Vector3& direction,
                          st_LocateState& state) const
{
    // The smallest value wins and, among equals, the earliest triangle, as a
    // scan in table order with strictly smaller replacing would give.
    const st_NavTriangle& triangle = m_triangles[t];
    Vector3 hit;
    if (!IntersectPlane(origin, direction, triangle.normal, triangle.centroid, hit))
        return;
    if (IsInsideTriangle(t, hit))
    {
        const float d = hit.distance(origin);
        if (state.insideDistance < 0.0f || d < state.insideDistance ||
            (d == state.insideDistance && t < state.inside.triangle))
        {
            state.insideDistance = d;
            state.inside.triangle = t;
            state.inside.point = hit;
            state.inside.offset = Vector3::ZERO;
        }
        return;
    }
    const float m = hit.distance(origin) + hit.distance(triangle.centroid);
    if (state.fallbackMeasure < 0.0f || m < state.fallbackMeasure ||
        (m == state.fallbackMeasure && t < state.fallback.triangle))
    {
        state.fallbackMeasure = m;
        state.fallback.triangle = t;
        state.fallback.point = triangle.centroid;
        state.fallback.offset = hit - triangle.centroid;
    }
}

void cl_Navmesh::TryTriangle(int t, const Vector3& origin, const Vector3& direction, st_LocateState& state) const
{
    const st_TriangleBound& bound = m_triangleBounds[t];
    if (bound.normal.dotProduct(direction) >= 0.0f)
        return;
    // A triangle whose measure cannot undercut the fallback, and whose hit
    // distance cannot undercut the inside hit or the fallback, changes
    // nothing: the measure is at least |origin - centroid|, an inside hit
    // at least that less the triangle's radius, and an inside hit no
    // nearer than the fallback's measure loses to the fallback.
    if (state.fallbackMeasure >= 0.0f && origin.squaredDistance(bound.centroid) >= SquaredReach(state, bound.radius))
        return;
    LocateIn(t, origin, direction, state);
}

float cl_Navmesh::SquaredReach(const st_LocateState& state, float radius)
{
    const float insideBound = state.insideDistance >= 0.0f ? std::min(state.insideDistance, state.fallbackMeasure)
                                                           : state.fallbackMeasure;
    const float limit = std::max(state.fallbackMeasure, insideBound + radius);
    const float safeLimit = limit * 1.0001f + 0.01f; // clear of rounding
    return safeLimit * safeLimit;
}

namespace
{
/** The cell of the coordinate along one axis of the grid, the nearest cell for one outside it. */
int CellOf(float coordinate, float minimum, float cellSize, int cells)
{
    const float cell = (coordinate - minimum) / cellSize;
    if (!(cell >= 0.0f))
        return 0; // below the grid, or not a number
    return cell >= static_cast<float>(cells) ? cells - 1 : static_cast<int>(cell);
}
} // namespace

st_NavLocation cl_Navmesh::FindTriangle(const Vector3& origin, const Vector3& direction) const
{
    float key[6];
    std::memcpy(key, origin.ptr(), sizeof(float) * 3);
    std::memcpy(key + 3, direction.ptr(), sizeof(float) * 3);
    for (int i = 0; i < m_locationMemoCount; ++i)
        if (std::memcmp(m_locationMemos[i].key, key, sizeof(key)) == 0)
            return m_locationMemos[i].location;
    const st_NavLocation location = LocateTriangle(origin, direction);
    st_LocationMemo& memo = m_locationMemos[m_locationMemoNext];
    std::memcpy(memo.key, key, sizeof(key));
    memo.location = location;
    m_locationMemoNext = (m_locationMemoNext + 1) % 2;
    m_locationMemoCount = std::max(m_locationMemoCount, m_locationMemoNext == 0 ? 2 : m_locationMemoNext);
    return location;
}

st_NavLocation cl_Navmesh::LocateTriangle(const Vector3& origin, const Vector3& direction) const
{
    // The result does not depend on the order in which triangles are tried
    // (ties go to the earliest), so location tries the grid's cells in rings
    // round the point's cell, until no ring further out can hold a centroid
    // near enough to change it; without a grid, the whole table.
    st_LocateState state;
    if (m_gridColumns <= 0 || m_gridRows <= 0)
    {
        for (size_t t = 0; t < m_triangleBounds.size(); ++t)
            TryTriangle(static_cast<int>(t), origin, direction, state);
    }
    else
    {
        const int column = CellOf(origin.x, m_gridMinX, m_gridCellSize, m_gridColumns);
        const int row = CellOf(origin.z, m_gridMinZ, m_gridCellSize, m_gridRows);
        const int rings = std::max(std::max(column, m_gridColumns - 1 - column), std::max(row, m_gridRows - 1 - row));
        for (int ring = 0; ring <= rings; ++ring)
        {
            // A centroid in a cell of this ring or a later one lies at least ring - 1 cells
            // from the point (the point's cell holds it or lies between it and the grid, and the
            // last cells reach on); one cell less keeps clear of the rounding of cell borders.
            const float nearest = static_cast<float>(ring - 2) * m_gridCellSize;
            if (nearest > 0.0f && state.fallbackMeasure >= 0.0f &&
                nearest * nearest * 0.999f >= SquaredReach(state, m_largestTriangleRadius))
                break;
            TryRing(column, row, ring, origin, direction, state);
        }
    }
    if (state.insideDistance >= 0.0f &&
        (state.fallbackMeasure < 0.0f || state.fallbackMeasure > state.insideDistance))
        return state.inside;
    return state.fallback;
}

void cl_Navmesh::TryRing(int column, int row, int ring, const Vector3& origin, const Vector3& direction,
                         st_LocateState& state) const
{
    const auto tryCell = [&](int r, int c) {
        const int cell = r * m_gridColumns + c;
        for (int i = m_gridCellStarts[cell]; i < m_gridCellStarts[cell + 1]; ++i)
            TryTriangle(m_gridTriangles[i], origin, direction, state);
    };
    const int c0 = std::max(column - ring, 0), c1 = std::min(column + ring, m_gridColumns - 1);
    const int r0 = std::max(row - ring + 1, 0), r1 = std::min(row + ring - 1, m_gridRows - 1);
    // The top and bottom rows of the ring whole (one row for the ring 0), then its two sides between them.
    for (const int r : {row - ring, row + ring})
    {
        if (r >= 0 && r < m_gridRows)
            for (int c = c0; c <= c1; ++c)
                tryCell(r, c);
        if (ring == 0)
            return;
    }
    for (const int c : {column - ring, column + ring})
        if (c >= 0 && c < m_gridColumns)
            for (int r = r0; r <= r1; ++r)
                tryCell(r, c);
}

st_NavLocation cl_Navmesh::PickTriangle(const Vector3& origin, const Vector3& direction) const
{
    st_NavLocation result;
    result.point = origin;
    float best = -1.0f;
    for (size_t t = 0; t < m_triangles.size(); ++t)
    {
        const st_NavTriangle& triangle = m_triangles[t];
        if (triangle.normal.dotProduct(direction) >= 0.0f)
            continue;
        Vector3 hit;
        if (!IntersectPlane(origin, direction, triangle.normal, triangle.centroid, hit) ||
            !IsInsideTriangle(static_cast<int>(t), hit))
            continue;
        const float d = hit.distance(origin);
        if (best < 0.0f || d < best)
        {
            best = d;
            result.triangle = static_cast<int>(t);
            result.point = hit;
        }
    }
    return result;
}

bool cl_Navmesh::IsInRegion(const Vector3& point, const Ogre::String& regionName,
                            const Vector3& target, float radius) const
{
    const st_NavLocation location = FindTriangle(point, DOWN);
    if (location.triangle < 0)
        return false;
    const auto region = m_regions.find(regionName);
    if (region != m_regions.end())
        return m_triangles[location.triangle].regions.count(region->second) > 0;
    Vector3 level = target;
    level.y = location.point.y;
    return location.point.distance(level) < radius;
}
