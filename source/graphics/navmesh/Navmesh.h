#pragma once
/**
 * The walkable floor of one scene: a triangle mesh turned into vertex, edge
 * and triangle tables with adjacency. The scene creates one per "nm_" entity
 * and marks its "em_" regions on the active one; characters, blob shadows,
 * step sounds and scene commands locate points on it and walk its paths.
 * Every query is a scan over the tables; nothing is cached between queries
 * but the buffers a path search reuses.
 */
#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreSharedPtr.h>
#include <OgreVector.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class cl_NavmeshDebugView;

/** An edge joins two vertices; secondTriangle is -1 on the rim. */
struct st_NavEdge
{
    Ogre::Vector3 midpoint = Ogre::Vector3::ZERO;
    int firstVertex = -1; // in the order of the corner that first produced the edge
    int secondVertex = -1;
    int secondTriangle = -1;
    int firstTriangle = -1;

    bool IsInterior() const { return firstTriangle >= 0 && secondTriangle >= 0; }
};

/** Edge k joins corner k and corner (k + 1) mod 3. */
struct st_NavTriangle
{
    Ogre::Vector3 centroid = Ogre::Vector3::ZERO;
    Ogre::Vector3 normal = Ogre::Vector3::ZERO; // unit (B - A) x (C - A)
    int vertices[3] = {-1, -1, -1};             // in index-buffer order
    int edges[3] = {-1, -1, -1};
    std::set<int> regions;
    int surfaceId = -1; // -1: the mesh's default surface
};

/**
 * Where a point was located. Inside a triangle: the hit point and a zero
 * offset. Beside the mesh: the nearest facing triangle's centroid and the
 * plane point minus that centroid. triangle is -1 when nothing was found.
 */
struct st_NavLocation
{
    int triangle = -1;
    Ogre::Vector3 point = Ogre::Vector3::ZERO;
    Ogre::Vector3 offset = Ogre::Vector3::ZERO;
};

/**
 * One point of a path while it is shaped: it may slide along the segment
 * a..b and stands at a + (b - a) * t. Start and goal have a = b.
 */
struct st_NavCrossing
{
    Ogre::Vector3 a = Ogre::Vector3::ZERO;
    Ogre::Vector3 b = Ogre::Vector3::ZERO;
    float t = 0.5f;
    Ogre::Vector3 normal = Ogre::Vector3::ZERO;
    bool aOnRim = false;
    bool bOnRim = false;

    Ogre::Vector3 Point() const { return a + (b - a) * t; }
};

/** One element of a found path. */
struct st_NavWaypoint
{
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 normal = Ogre::Vector3::ZERO;
};

/** Per edge: the search cost (-1 unreached) and the edge it was reached from (-1 none). */
struct st_NavSearchEntry
{
    float cost = -1.0f;
    int predecessor = -1;
};

class cl_Navmesh
{
public:
    cl_Navmesh();
    ~cl_Navmesh();
    cl_Navmesh(const cl_Navmesh&) = delete;
    cl_Navmesh& operator=(const cl_Navmesh&) = delete;

    /**
     * Loads the mesh resource (any group) and builds the tables from its one
     * submesh. A mesh Ogre cannot load, or one that fails Validate, logs the
     * reason and leaves the navigation mesh empty (false).
     */
    bool LoadFromMesh(const Ogre::String& meshName,
                      const Ogre::Vector3& position = Ogre::Vector3::ZERO,
                      const Ogre::Quaternion& orientation = Ogre::Quaternion::IDENTITY,
                      const Ogre::Vector3& scale = Ogre::Vector3::UNIT_SCALE,
                      int defaultSurfaceId = 0);
    /**
     * Builds the tables from mesh-space positions (buffer order) and three
     * indices a triangle, placed as orientation, then scale, then position.
     * A triangle with an index past the positions is skipped after a warning.
     * meshName only names the mesh in warnings. Replaces earlier tables.
     */
    void LoadFromArrays(const Ogre::String& meshName, const std::vector<Ogre::Vector3>& positions,
                        const std::vector<uint32_t>& indices,
                        const Ogre::Vector3& position = Ogre::Vector3::ZERO,
                        const Ogre::Quaternion& orientation = Ogre::Quaternion::IDENTITY,
                        const Ogre::Vector3& scale = Ogre::Vector3::UNIT_SCALE,
                        int defaultSurfaceId = 0);
    /**
     * The checks before building, each logged as an error and the first
     * failing one ends them: "mesh pointer is NULL.", "No SubMeshes
     * available.", "Multiple SubSeshes are not supported.", "Shared vertices
     * are not supported.".
     */
    static bool Validate(const Ogre::MeshPtr& mesh);

    /**
     * Marks every navigation triangle that a triangle of the region mesh
     * covers (all three corners within 1.0) with the region's id; the name is
     * entered only once something is marked. A region mesh that Ogre cannot
     * load or that fails Validate is skipped (false).
     */
    bool AddRegion(const Ogre::String& meshName, const Ogre::String& regionName,
                   const Ogre::Vector3& position = Ogre::Vector3::ZERO,
                   const Ogre::Quaternion& orientation = Ogre::Quaternion::IDENTITY,
                   const Ogre::Vector3& scale = Ogre::Vector3::UNIT_SCALE);
    /** AddRegion from mesh-space positions and indices, placed as for LoadFromArrays. */
    void AddRegionFromArrays(const Ogre::String& regionName,
                             const std::vector<Ogre::Vector3>& positions,
                             const std::vector<uint32_t>& indices,
                             const Ogre::Vector3& position = Ogre::Vector3::ZERO,
                             const Ogre::Quaternion& orientation = Ogre::Quaternion::IDENTITY,
                             const Ogre::Vector3& scale = Ogre::Vector3::UNIT_SCALE);

    /**
     * The triangle under a point: pass the point and (0, -1, 0). Only
     * triangles facing the ray count; -1 only when none does.
     */
    st_NavLocation FindTriangle(const Ogre::Vector3& origin, const Ogre::Vector3& direction) const;
    /** The nearest facing triangle that the ray's line passes through; -1 and the origin for none. */
    st_NavLocation PickTriangle(const Ogre::Vector3& origin, const Ogre::Vector3& direction) const;
    /**
     * For a known region: whether the triangle under the point belongs to it.
     * For another name: whether the located point lies strictly within radius
     * of the target raised or lowered to its height. False off the mesh.
     */
    bool IsInRegion(const Ogre::Vector3& point, const Ogre::String& regionName,
                    const Ogre::Vector3& target, float radius) const;
    /** Every triangle whose centroid lies in the box (faces included) gets the surface id. */
    void SetSurfaceInBox(int surfaceId, const Ogre::Vector3& centre,
                         const Ogre::Vector3& halfExtents);

    /**
     * Fills waypoints (cleared first) with a path from start to goal: always
     * the start first, then the kept crossings at least 20.0 apart. An
     * unreachable goal ends at the reached crossing nearest it; a start or
     * goal off the mesh gives the start alone.
     */
    void FindPath(const Ogre::Vector3& start, const Ogre::Vector3& goal,
                  std::vector<st_NavWaypoint>& waypoints);
    /**
     * Searches from the start triangle's edges over the whole mesh and fills
     * the chain of edges into the goal triangle; true when the goal was
     * reached. Without a goal edge the chain leads towards the goal instead
     * (false); without any reachable edge the chain is left alone (false).
     */
    bool BuildEdgeChain(int goalTriangle, std::vector<int>& chain, int startTriangle)
    {
        return SearchEdgeChain(goalTriangle, chain, startTriangle, -1);
    }

    // The steps of FindPath, open for their own tests.
    /**
     * Relaxes the search state outwards from the wavefront (the start
     * triangle's edges), over the whole mesh; with a goal triangle, only until
     * the edge into it that the chain takes, and the chain, can change no more.
     */
    void ExpandWavefront(int goalTriangle = -1);
    /** One crossing at the middle of each chain edge, appended in chain order. */
    void AppendChainCrossings(const std::vector<int>& chain,
                              std::vector<st_NavCrossing>& crossings) const;
    /** Higher is better: short legs to both neighbours, and with the rim on, clear of rim vertices. */
    float ScoreCrossing(const st_NavCrossing& previous, const st_NavCrossing& current,
                        const st_NavCrossing& next) const;
    /** Slides the inner crossings along their segments; the last pass's total score (-1: fewer than 3). */
    float OptimiseCrossings(std::vector<st_NavCrossing>& crossings) const;

    /** Shows the debug view in the scene manager when it is off, removes it when it is on. */
    void ToggleDebugView(Ogre::SceneManager* sceneManager);
    bool IsDebugViewOn() const { return m_debugView != nullptr; }

    void SetRim(bool enabled, float width);
    bool IsRimEnabled() const { return m_rimEnabled != 0; }
    float GetRimWidth() const { return m_rimWidth; }

    const std::set<int>& GetRimVertices() const { return m_rimVertices; }
    const std::vector<Ogre::Vector3>& GetVertices() const { return m_vertices; }
    const std::vector<st_NavEdge>& GetEdges() const { return m_edges; }
    const std::vector<st_NavTriangle>& GetTriangles() const { return m_triangles; }
    const std::map<Ogre::String, int>& GetRegions() const { return m_regions; }
    /** The search state of the last path search, one entry per edge. */
    const std::vector<st_NavSearchEntry>& GetSearchState() const { return m_search; }
    int GetDefaultSurfaceId() const { return m_defaultSurfaceId; }
    /** The triangle's own surface id when it has one, else the default. */
    int GetSurfaceId(int triangle) const;

    const Ogre::Vector3& GetPosition() const { return m_position; }
    const Ogre::Quaternion& GetOrientation() const { return m_orientation; }
    const Ogre::Vector3& GetScale() const { return m_scale; }

private:
    void Clear();
    void BuildVertexTable(const std::vector<Ogre::Vector3>& positions, const Ogre::Vector3& position,
                          const Ogre::Quaternion& orientation, const Ogre::Vector3& scale,
                          std::vector<Ogre::Vector3>& unique, std::vector<int>& vertexMap) const;
    void GenerateTriangles(const std::vector<uint32_t>& indices, const std::vector<int>& vertexMap);
    void GenerateEdges(const Ogre::String& meshName);
    void CollectRimVertices();
    void BuildSearchTables();
    void PrecomputeTriangleBounds();
    void ReserveSearchBuffers();
    bool IsInsideTriangle(int triangle, const Ogre::Vector3& point) const;
    int RegionId(const Ogre::String& regionName);
    /** ScoreCrossing of crossing k at t from the legs to its neighbours (while optimising). */
    float ScoreFromLegs(const st_NavCrossing& crossing, size_t k, float t, float previousLeg,
                        float nextLeg) const;

    std::set<int> m_rimVertices;
    std::vector<Ogre::Vector3> m_vertices;
    std::vector<st_NavEdge> m_edges;
    std::vector<st_NavTriangle> m_triangles;
    std::map<Ogre::String, int> m_regions;
    cl_NavmeshDebugView* m_debugView = nullptr;
    std::vector<st_NavSearchEntry> m_search;

    Ogre::Vector3 m_position = Ogre::Vector3::ZERO;
    Ogre::Quaternion m_orientation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 m_scale = Ogre::Vector3::UNIT_SCALE;
    int m_defaultSurfaceId = 0;
    int m_rimEnabled = 1;
    float m_rimWidth = 20.0f;

    // A step of the edge search: the edge it reaches and the midpoint distance to it.
    struct st_EdgeStep
    {
        int next;
        float distance;
    };
    // A crossing's last evaluation that left it in place: its neighbours' and
    // its own move counts and the step then, and its score.
    struct st_CrossingEvaluation
    {
        int moves[3];
        float step;
        float score;
    };

    /** BuildEdgeChain; with a goal to stop at, the search ends once the chain is settled. */
    bool SearchEdgeChain(int goalTriangle, std::vector<int>& chain, int startTriangle, int stopAtGoal);
    /** The wavefront's lowest cost is past what can still change the goal's entry edge or its chain. */
    bool IsGoalSettled(int goalTriangle) const;

    // Faster forms of what the tables hold, giving the same results.
    std::vector<uint8_t> m_isRimVertex;             // per vertex
    std::vector<int> m_edgeStepStarts; // per edge, where its steps in m_edgeSteps start; one more at the end
    std::vector<st_EdgeStep> m_edgeSteps;
    // Per triangle, what location reads first: a sphere around it and its facing.
    struct st_TriangleBound
    {
        Ogre::Vector3 centroid;
        float radius; // the farthest corner from the centroid
        Ogre::Vector3 normal;
    };
    // The best candidates of a location so far.
    struct st_LocateState
    {
        st_NavLocation inside;
        float insideDistance = -1.0f;
        st_NavLocation fallback;
        float fallbackMeasure = -1.0f;
    };
    void LocateIn(int triangle, const Ogre::Vector3& origin, const Ogre::Vector3& direction,
                  st_LocateState& state) const;
    /** LocateIn, unless the triangle faces away or lies too far to change the state. */
    void TryTriangle(int triangle, const Ogre::Vector3& origin, const Ogre::Vector3& direction,
                     st_LocateState& state) const;
    /** The square of the distance from the point within which a centroid may still change the state. */
    static float SquaredReach(const st_LocateState& state, float radius);
    /** Tries the triangles of the cells at the ring's distance from the cell (column, row). */
    void TryRing(int column, int row, int ring, const Ogre::Vector3& origin, const Ogre::Vector3& direction,
                 st_LocateState& state) const;
    void BuildLocatorGrid();
    /** FindTriangle without its memo. */
    st_NavLocation LocateTriangle(const Ogre::Vector3& origin, const Ogre::Vector3& direction) const;
    std::vector<st_TriangleBound> m_triangleBounds;
    // Per triangle and side, the inside test's corner, edge and the centroid's side of it.
    struct st_InsideTest
    {
        Ogre::Vector3 corner;
        Ogre::Vector3 edge;
        Ogre::Vector3 centroidSide;
    };
    struct st_InsideTests
    {
        st_InsideTest sides[3];
    };
    std::vector<st_InsideTests> m_insideTests;
    // The last two locations, by the exact bits of the point and direction: a caller that
    // checks both ends of a path before asking for it gets FindPath's two for nothing.
    struct st_LocationMemo
    {
        float key[6];
        st_NavLocation location;
    };
    mutable st_LocationMemo m_locationMemos[2];
    mutable int m_locationMemoCount = 0;
    mutable int m_locationMemoNext = 0;
    float m_largestTriangleRadius = 0.0f;
    // The triangles whose x-z extent meets each cell of a grid over the mesh,
    // so that location starts with the triangles near the point.
    float m_gridMinX = 0.0f;
    float m_gridMinZ = 0.0f;
    float m_gridCellSize = 1.0f;
    int m_gridColumns = 0;
    int m_gridRows = 0;
    std::vector<int> m_gridCellStarts; // per cell, where its run in m_gridTriangles starts; one more at the end
    std::vector<int> m_gridTriangles;
    // Buffers a path search reuses, so that it allocates nothing of its own.
    std::vector<int> m_wavefront;
    std::vector<int> m_nextWavefront;
    std::vector<int> m_chain;
    std::vector<st_NavCrossing> m_crossings;
    // Per crossing while the crossings are optimised: its point, its rim
    // span (rim width over segment length, at most 1) and the leg to the
    // next one, computed as ScoreCrossing computes them.
    mutable std::vector<Ogre::Vector3> m_crossingPoints;
    mutable std::vector<float> m_crossingRimSpans;
    mutable std::vector<Ogre::Vector3> m_crossingDeltas; // b - a of each crossing
    mutable std::vector<float> m_crossingLegs; // leg j joins crossings j and j + 1
    mutable std::vector<int> m_crossingMoves;
    mutable std::vector<st_CrossingEvaluation> m_crossingEvaluations;
};
