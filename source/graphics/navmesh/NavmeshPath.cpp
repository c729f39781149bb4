// Path finding on the navigation mesh: a search over edges from the start
// triangle, a chain of edges into the goal triangle, one crossing on each of
// them, and the crossings slid along their edges until the path is short and
// clear of the rim.
#include "common/Logger.h"
#include "graphics/navmesh/Navmesh.h"
#include "graphics/navmesh/NavmeshDebugView.h"

#include <algorithm>
#include <cmath>

using Ogre::Vector3;

namespace
{
const Vector3 DOWN(0.0f, -1.0f, 0.0f);
// Waypoints closer than this to the last one kept are dropped.
const float MIN_WAYPOINT_DISTANCE = 20.0f;

st_NavCrossing FixedCrossing(const Vector3& point, const Vector3& normal)
{
    st_NavCrossing crossing;
    crossing.a = point;
    crossing.b = point;
    crossing.t = 0.5f;
    crossing.normal = normal;
    return crossing;
}

/** The rim width over the crossing's edge length, at most 1. */
float RimSpan(const st_NavCrossing& crossing, float rimWidth)
{
    return std::min(rimWidth / crossing.b.distance(crossing.a), 1.0f);
}

/**
 * Within the rim width of a rim vertex at an end of its edge, a point scores
 * down to half: the factor for the crossing at t, g being its rim span.
 */
float RimFactor(const st_NavCrossing& crossing, float t, float g)
{
    if (g > 0.0f)
    {
        const float fa = crossing.aOnRim ? Ogre::Math::Clamp(t / g, 0.0f, 1.0f) : 1.0f;
        const float fb = crossing.bOnRim ? Ogre::Math::Clamp((1.0f - t) / g, 0.0f, 1.0f) : 1.0f;
        return 1.0f + fa * fb;
    }
    return 1.0f;
}

/** p.distance(q) in the same operations, without the vector templates' loops. */
inline float Distance(const Vector3& p, const Vector3& q)
{
    const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
} // namespace

void cl_Navmesh::FindPath(const Vector3& start, const Vector3& goal,
                          std::vector<st_NavWaypoint>& waypoints)
{
    waypoints.clear();
    if (m_debugView)
        m_debugView->ClearSearch();

    const int s = FindTriangle(start, DOWN).triangle;
    const int g = FindTriangle(goal, DOWN).triangle;
    if (s < 0 || g < 0)
    {
        st_NavWaypoint only;
        only.position = start;
        only.normal = s >= 0 ? m_triangles[s].normal : Vector3::UNIT_Y;
        waypoints.push_back(only);
        return;
    }

    m_chain.clear();
    // The debug view draws the whole search tree: then the search covers the mesh.
    const bool reached = SearchEdgeChain(g, m_chain, s, m_debugView ? -1 : g);

    m_crossings.clear();
    m_crossings.push_back(FixedCrossing(start, m_triangles[s].normal));
    AppendChainCrossings(m_chain, m_crossings);
    if (reached)
        m_crossings.push_back(FixedCrossing(goal, m_triangles[g].normal));

    OptimiseCrossings(m_crossings);

    for (const st_NavCrossing& crossing : m_crossings)
    {
        const Vector3 point = crossing.Point();
        if (!waypoints.empty() && waypoints.back().position.distance(point) < MIN_WAYPOINT_DISTANCE)
            continue;
        st_NavWaypoint waypoint;
        waypoint.position = point;
        waypoint.normal = crossing.normal;
        waypoints.push_back(waypoint);
    }
    if (m_debugView)
        m_debugView->DrawPath(waypoints);
}

bool cl_Navmesh::SearchEdgeChain(int goalTriangle, std::vector<int>& chain, int startTriangle, int stopAtGoal)
{
    const int triangleCount = static_cast<int>(m_triangles.size());
    if (goalTriangle < 0 || goalTriangle >= triangleCount || startTriangle < 0 ||
        startTriangle >= triangleCount)
        return false;

    m_search.assign(m_edges.size(), st_NavSearchEntry());
    m_wavefront.clear();
    for (int k = 0; k < 3; ++k)
    {
        const int edge = m_triangles[startTriangle].edges[k];
        m_search[edge].cost = 0.0f;
        m_wavefront.push_back(edge);
    }
    ExpandWavefront(stopAtGoal);
    if (m_debugView)
        m_debugView->DrawSearchTree(*this);

    // Entry edge: costs compare by their whole part, and ties keep the earlier edge.
    int taken = -1;
    int takenWhole = 0;
    for (int k = 0; k < 3; ++k)
    {
        const int edge = m_triangles[goalTriangle].edges[k];
        const int whole = static_cast<int>(m_search[edge].cost);
        if (whole < 0)
            continue;
        if (taken < 0 || whole < takenWhole)
        {
            taken = edge;
            takenWhole = whole;
        }
    }
    const bool reached = taken >= 0;

    if (!reached)
    {
        // The goal lies on another island: head for the reached edge nearest it.
        const Vector3& target = m_triangles[goalTriangle].centroid;
        float nearest = -1.0f;
        for (size_t e = 0; e < m_edges.size(); ++e)
        {
            if (m_search[e].cost < 0.0f || m_search[e].predecessor < 0)
                continue;
            const float d = m_edges[e].midpoint.distance(target);
            if (nearest < 0.0f || d < nearest)
            {
                nearest = d;
                taken = static_cast<int>(e);
            }
        }
    }
    if (taken < 0)
    {
        LOG_E("Couldn't find a connection between target and source triangle. Invalid Navemesh?");
        return false;
    }

    chain.clear();
    if (m_search[taken].predecessor == -1)
        return reached; // start and goal share the triangle or an edge

    // Walk back to an edge of the start triangle, then turn the chain round.
    // The walk is bounded by the edge count so that a damaged state cannot loop.
    for (int edge = taken, steps = 0; edge != -1 && steps <= static_cast<int>(m_edges.size());
         edge = m_search[edge].predecessor, ++steps)
        chain.push_back(edge);
    std::reverse(chain.begin(), chain.end());
    if (m_debugView)
        m_debugView->DrawChain(*this, chain);
    return reached;
}

bool cl_Navmesh::IsGoalSettled(int goalTriangle) const
{
    // Every later candidate costs at least the wavefront's lowest cost, and an entry changes
    // only for a lower one. The entry edge is the goal edge of the lowest whole cost (the
    // earlier on a tie): once the lowest cost is a whole unit past it, no goal edge can come
    // to that whole cost or below, and that edge and its chain, all cheaper, stay as they are.
    int lowestWhole = -1;
    for (int k = 0; k < 3; ++k)
    {
        const float cost = m_search[m_triangles[goalTriangle].edges[k]].cost;
        if (cost >= 0.0f && (lowestWhole < 0 || static_cast<int>(cost) < lowestWhole))
            lowestWhole = static_cast<int>(cost);
    }
    if (lowestWhole < 0)
        return false;
    float lowest = -1.0f;
    for (const int e : m_wavefront)
        if (lowest < 0.0f || m_search[e].cost < lowest)
            lowest = m_search[e].cost;
    return lowest >= static_cast<float>(lowestWhole) + 1.0f;
}

void cl_Navmesh::ExpandWavefront(int goalTriangle)
{
    // A label-correcting search in list order, without heuristic or queue:
    // an edge may come up more than once, and each run reads its current cost.
    while (!m_wavefront.empty())
    {
        if (goalTriangle >= 0 && IsGoalSettled(goalTriangle))
            return;
        m_nextWavefront.clear();
        for (const int e : m_wavefront)
        {
            const float cost = m_search[e].cost;
            for (int i = m_edgeStepStarts[e]; i < m_edgeStepStarts[e + 1]; ++i)
            {
                const st_EdgeStep& step = m_edgeSteps[i];
                const float candidate = cost + step.distance;
                st_NavSearchEntry& entry = m_search[step.next];
                if (entry.cost < 0.0f || entry.cost > candidate)
                {
                    entry.cost = candidate;
                    entry.predecessor = e;
                    m_nextWavefront.push_back(step.next);
                }
            }
        }
        m_wavefront.swap(m_nextWavefront);
    }
}

void cl_Navmesh::AppendChainCrossings(const std::vector<int>& chain,
                                      std::vector<st_NavCrossing>& crossings) const
{
    for (const int e : chain)
    {
        const st_NavEdge& edge = m_edges[e];
        st_NavCrossing crossing;
        crossing.a = m_vertices[edge.firstVertex];
        crossing.b = m_vertices[edge.secondVertex];
        crossing.t = 0.5f;
        Vector3 normal = Vector3::ZERO;
        if (edge.firstTriangle >= 0)
            normal += m_triangles[edge.firstTriangle].normal;
        if (edge.secondTriangle >= 0)
            normal += m_triangles[edge.secondTriangle].normal;
        normal.normalise();
        crossing.normal = normal;
        crossing.aOnRim = m_isRimVertex[edge.firstVertex] != 0;
        crossing.bOnRim = m_isRimVertex[edge.secondVertex] != 0;
        crossings.push_back(crossing);
    }
}

float cl_Navmesh::ScoreCrossing(const st_NavCrossing& previous, const st_NavCrossing& current,
                                const st_NavCrossing& next) const
{
    const Vector3 pp = previous.Point();
    const Vector3 pc = current.Point();
    const Vector3 pn = next.Point();
    const float length = pc.distance(pp) + pn.distance(pc);
    const float score = 1000.0f / length;
    if (!m_rimEnabled)
        return score;
    return score * RimFactor(current, current.t, RimSpan(current, m_rimWidth));
}

float cl_Navmesh::ScoreFromLegs(const st_NavCrossing& crossing, size_t k, float t,
                                float previousLeg, float nextLeg) const
{
    // The same operations as ScoreCrossing, so the same score to the bit.
    const float score = 1000.0f / (previousLeg + nextLeg);
    if (!m_rimEnabled)
        return score;
    return score * RimFactor(crossing, t, m_crossingRimSpans[k]);
}

float cl_Navmesh::OptimiseCrossings(std::vector<st_NavCrossing>& crossings) const
{
    if (crossings.size() < 3)
        return -1.0f;
    const size_t count = crossings.size();
    m_crossingPoints.clear();
    m_crossingRimSpans.clear();
    m_crossingDeltas.clear();
    for (const st_NavCrossing& crossing : crossings)
    {
        m_crossingPoints.push_back(crossing.Point());
        m_crossingRimSpans.push_back(RimSpan(crossing, m_rimWidth));
        m_crossingDeltas.push_back(crossing.b - crossing.a);
    }
    // |a - b| and |b - a| are the same float, so a leg serves both its ends.
    m_crossingLegs.clear();
    for (size_t j = 0; j + 1 < count; ++j)
        m_crossingLegs.push_back(m_crossingPoints[j + 1].distance(m_crossingPoints[j]));
    // A crossing whose neighbours and itself have not moved since it last
    // stayed put at the same step would stay put again with the same score.
    m_crossingMoves.assign(count, 0);
    st_CrossingEvaluation none;
    none.moves[0] = none.moves[1] = none.moves[2] = -1;
    none.step = 0.0f;
    none.score = 0.0f;
    m_crossingEvaluations.assign(count, none);

    float step = 0.3f;
    int failures = 1;
    float previousTotal = -1.0f;
    for (;;)
    {
        float total = 0.0f;
        for (size_t k = 1; k + 1 < count; ++k)
        {
            st_CrossingEvaluation& last = m_crossingEvaluations[k];
            // Where it and its neighbours stood when it last stayed put: its score then is its score now.
            const bool unmoved = last.moves[0] == m_crossingMoves[k - 1] && last.moves[1] == m_crossingMoves[k] &&
                                 last.moves[2] == m_crossingMoves[k + 1];
            if (unmoved && last.step == step)
            {
                total += last.score;
                continue;
            }
            st_NavCrossing& crossing = crossings[k];
            const Vector3& previous = m_crossingPoints[k - 1];
            const Vector3& next = m_crossingPoints[k + 1];
            const float old = crossing.t;
            const float currentLegs = m_crossingLegs[k - 1] + m_crossingLegs[k];
            const float current =
                unmoved ? last.score : ScoreFromLegs(crossing, k, old, m_crossingLegs[k - 1], m_crossingLegs[k]);

            float moved = -1.0f;
            Vector3 point;
            float previousLeg = 0.0f, nextLeg = 0.0f, score = 0.0f;
            for (const float trial : {Ogre::Math::Clamp(old + step, 0.0f, 1.0f),
                                      Ogre::Math::Clamp(old - step, 0.0f, 1.0f)})
            {
                // A trial clamped back onto the crossing's own place leaves its legs and score as they are.
                if (trial == old)
                    continue;
                const Vector3& delta = m_crossingDeltas[k];
                point = Vector3(crossing.a.x + delta.x * trial, crossing.a.y + delta.y * trial,
                                crossing.a.z + delta.z * trial);
                previousLeg = Distance(point, previous);
                nextLeg = Distance(next, point);
                // Without the rim the score is 1000 over the legs, and a rounded quotient never
                // rises with its divisor: legs no shorter cannot score higher.
                if (!m_rimEnabled && !(previousLeg + nextLeg < currentLegs))
                    continue;
                score = ScoreFromLegs(crossing, k, trial, previousLeg, nextLeg);
                if (score > current)
                {
                    moved = trial;
                    break;
                }
            }
            if (moved >= 0.0f)
            {
                crossing.t = moved;
                m_crossingPoints[k] = point;
                m_crossingLegs[k - 1] = previousLeg;
                m_crossingLegs[k] = nextLeg;
                ++m_crossingMoves[k];
                last.step = 0.0f;
                total += score;
            }
            else
            {
                last.moves[0] = m_crossingMoves[k - 1];
                last.moves[1] = m_crossingMoves[k];
                last.moves[2] = m_crossingMoves[k + 1];
                last.step = step;
                last.score = current;
                total += current;
            }
        }
        if (!(total > previousTotal || previousTotal == -1.0f))
        {
            step *= 0.5f;
            if (++failures > 5)
                return total;
        }
        previousTotal = total;
    }
}
