// The scene's screen side: picking the item under the pointer down to its
// triangles, edge exits, screen projection and the HUD's hot spots.
#include "graphics/Scene.h"

#include "assets/CharacterPool.h"
#include "assets/ItemAsset.h"
#include "assets/ItemPool.h"
#include "assets/PoolManager.h"
#include "assets/SceneAsset.h"
#include "common/Logger.h"
#include "common/MeshPicking.h"
#include "common/SceneLookup.h"
#include "common/XmlHelpers.h"
#include "graphics/ISceneHud.h"
#include "graphics/SceneObject.h"
#include "graphics/SceneManager.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMath.h>
#include <OgreMatrix3.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreWireBoundingBox.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Ogre offers an entity to the query when its query flags share at least one bit with this mask.
const uint32_t PICK_MASK = 3;
const char* const ENTITY_TYPE = "Entity";

/**
 * The nearest distance at which the ray meets one of the triangles, from
 * either side (Moeller-Trumbore on the stored corner and edges; the division
 * waits until a triangle is hit nearer than the nearest so far).
 */
bool NearestTriangleHit(const std::vector<float>& triangles, const Ogre::Ray& ray, float& distance)
{
    float limit = std::numeric_limits<float>::infinity();
    const float ox = ray.getOrigin().x, oy = ray.getOrigin().y, oz = ray.getOrigin().z;
    const float dx = ray.getDirection().x, dy = ray.getDirection().y, dz = ray.getDirection().z;
    bool hit = false;
    // Nine floats make one triangle, in the layout PickMesh writes: corner a, then the edges ab
    // and ac. The array length must be a multiple of nine, or the loop would step over its end.
    const float* t = triangles.data();
    const float* const end = t + triangles.size();
    for (; t != end; t += 9)
    {
        // p = direction x ac
        const float px = dy * t[8] - dz * t[7];
        const float py = dz * t[6] - dx * t[8];
        const float pz = dx * t[7] - dy * t[6];
        const float determinant = t[3] * px + t[4] * py + t[5] * pz;
        if (std::fabs(determinant) < 1e-12f)
            continue; // the ray runs along the triangle's plane
        // Everything below is scaled by the determinant and signed so that it is positive.
        const float sign = determinant < 0.0f ? -1.0f : 1.0f;
        // For corner (0,0,5), edges (1,0,0) and (0,1,0), and a ray from (0.25,0.25,0) along +z,
        // the determinant is -1, so sign is -1 and scale 1. Then u and v both come out as 0.25 and
        // along as 5, which is the distance. Without the sign, triangles seen from the other side
        // would fail the range tests below.
        const float scale = determinant * sign;
        const float sx = ox - t[0], sy = oy - t[1], sz = oz - t[2];
        const float u = (sx * px + sy * py + sz * pz) * sign;
        if (u < 0.0f || u > scale)
            continue;
        // q = s x ab
        const float qx = sy * t[5] - sz * t[4];
        const float qy = sz * t[3] - sx * t[5];
        const float qz = sx * t[4] - sy * t[3];
        const float v = (dx * qx + dy * qy + dz * qz) * sign;
        if (v < 0.0f || u + v > scale)
            continue;
        const float along = (t[6] * qx + t[7] * qy + t[8] * qz) * sign;
        // Comparing with limit * scale puts off the division. The first hit passes because limit
        // is still infinite, and on equal distances the earlier triangle stays. A negative value
        // lies behind the ray's origin.
        if (along < 0.0f || along >= limit * scale)
            continue;
        limit = along / scale;
        distance = limit;
        hit = true;
    }
    return hit;
}

/**
 * Where the line origin + t * direction enters the box (t = 0 when it starts
 * inside), or false when it passes it.
 */
bool LineEntersBox(const Ogre::Vector3& origin, const Ogre::Vector3& direction, const Ogre::Vector3& low,
                   const Ogre::Vector3& high, float& entry)
{
    // Each axis narrows the stretch of the line that lies between the box's two planes; the line
    // misses once the stretch is empty. Starting at 0 rules out boxes behind the origin. From z =
    // 10 with direction -1, a box from 2 to 4 gives 8 and 6, swapped to 6 and 8, so the entry is
    // 6.
    float nearest = 0.0f;
    float farthest = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis)
    {
        if (std::fabs(direction[axis]) < 1e-20f)
        {
            // A line parallel to these planes never crosses them, and dividing by its direction
            // would be meaningless. It can only meet the box if it already runs between them.
            if (origin[axis] < low[axis] || origin[axis] > high[axis])
                return false;
            continue;
        }
        float a = (low[axis] - origin[axis]) / direction[axis];
        float b = (high[axis] - origin[axis]) / direction[axis];
        if (a > b)
            std::swap(a, b);
        nearest = std::max(nearest, a);
        farthest = std::min(farthest, b);
        if (nearest > farthest)
            return false;
    }
    entry = nearest;
    return true;
}

// Looks in the item pool first, so an item hides a character with the same id. The casts rely on
// both pools holding assets derived from cl_ItemAsset. Null for an empty id, an unknown id or
// missing pools.
cl_ItemAsset* FindPickableAsset(const Ogre::String& id)
{
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (!pools || id.empty())
        return nullptr;
    if (cl_Asset* item = pools->GetItemPool().Find(id))
        return static_cast<cl_ItemAsset*>(item);
    return static_cast<cl_ItemAsset*>(pools->GetCharacterPool().Find(id));
}
} // namespace

// Takes viewport coordinates from 0 to 1 with y growing downwards. The left, right and top 5%
// count, but the bottom 5% never does, not even in its corners: (0.01, 0.5) is near an edge,
// (0.01, 0.97) is not.
bool IsNearScreenEdge(float x, float y)
{
    return (x < 0.05f || x > 0.95f || y < 0.05f) && y < 0.95f;
}

// Runs the scene's single ray query, created on first use and then reused. The result belongs to
// that query, so the next call overwrites it; callers must finish with it first. They also read
// the ray back from m_rayQuery, which is certain to exist only when the result is not null.
Ogre::RaySceneQueryResult* cl_Scene::QueryScreenRay(float x, float y, uint32_t queryMask)
{
    if (!m_sceneManager || !m_camera)
        return nullptr;
    const Ogre::Ray ray = m_camera->getCameraToViewportRay(x, y);
    if (!m_rayQuery)
        m_rayQuery = m_sceneManager->createRayQuery(ray, 0xFFFFFFFF);
    m_rayQuery->clearResults();
    m_rayQuery->setRay(ray);
    m_rayQuery->setQueryMask(queryMask);
    // A maximum of 0 means that the number of results is not limited.
    m_rayQuery->setSortByDistance(true, 0);
    return &m_rayQuery->execute();
}

// Returns the cached world triangles and bounds of an entity, rebuilding them when its pose has
// changed or it has a skeleton. The entity must hang on a scene node. CollectCandidates keeps
// pointers to several entries while it adds more, so the container behind m_pickMeshes must not
// move its elements when it grows.
const cl_Scene::st_PickMesh& cl_Scene::PickMesh(Ogre::Entity* entity)
{
    st_PickMesh& mesh = m_pickMeshes[entity];
    Ogre::SceneNode* node = entity->getParentSceneNode();
    const Ogre::Vector3& position = node->_getDerivedPosition();
    const Ogre::Quaternion& orientation = node->_getDerivedOrientation();
    const Ogre::Vector3& scale = node->_getDerivedScale();
    // The world triangles stay while the entity stands still and is not animated by a skeleton.
    if (mesh.valid && !entity->hasSkeleton() && mesh.position == position && mesh.orientation == orientation &&
        mesh.scale == scale)
        return mesh;
    // Both buffers are kept between calls to spare allocations, so two calls must not run at the
    // same time.
    static std::vector<Ogre::Vector3> vertices;
    static std::vector<uint32_t> indices;
    GetMeshData(entity, position, orientation, scale, vertices, indices);
    mesh.triangles.clear();
    // Three indices become nine floats: 12 indices are 4 triangles, which take 36 floats.
    mesh.triangles.reserve(indices.size() / 3 * 9);
    // The bounds lie in the entity's own frame: they fit a turned mesh as closely as an
    // unturned one, so that entities one behind the other are told apart by them.
    mesh.local = std::fabs(scale.x) > 1e-6f && std::fabs(scale.y) > 1e-6f && std::fabs(scale.z) > 1e-6f;
    if (mesh.local)
    {
        Ogre::Matrix3 rotation;
        // Undoes the rotation first and the scale second: each row of the inverse rotation is
        // divided by the scale of its own axis. The translation is not part of it, so points must
        // have the position subtracted before ToLocal, while directions go in as they are.
        orientation.Inverse().ToRotationMatrix(rotation);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                mesh.toLocal[row * 3 + column] = rotation[row][column] / scale[row];
    }
    // The bounds start inside out so that the first corner sets both. A mesh without triangles
    // never gets usable bounds, which is why NearestBound turns it away before looking at them.
    Ogre::Vector3 low(std::numeric_limits<float>::infinity());
    Ogre::Vector3 high(-std::numeric_limits<float>::infinity());
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const Ogre::Vector3& a = vertices[indices[i]];
        const Ogre::Vector3& b = vertices[indices[i + 1]];
        const Ogre::Vector3& c = vertices[indices[i + 2]];
        const Ogre::Vector3 ab = b - a;
        const Ogre::Vector3 ac = c - a;
        mesh.triangles.insert(mesh.triangles.end(), {a.x, a.y, a.z, ab.x, ab.y, ab.z, ac.x, ac.y, ac.z});
        for (const Ogre::Vector3* corner : {&a, &b, &c})
        {
            const Ogre::Vector3 point = mesh.local ? mesh.ToLocal(*corner - position) : *corner;
            low.makeFloor(point);
            high.makeCeil(point);
        }
    }
    // A margin keeps a hit on the bounds' face from being lost to rounding.
    const Ogre::Vector3 margin = (high - low) * 1e-3f + Ogre::Vector3(1e-3f);
    // An extent of 2 gains 0.003 at either end, and a flat mesh still gets 0.001, so its box is
    // never without thickness.
    mesh.boundsMin = low - margin;
    mesh.boundsMax = high + margin;
    // The pose is remembered for the comparison at the top, which decides on the next call whether
    // the triangles can stay.
    mesh.position = position;
    mesh.orientation = orientation;
    mesh.scale = scale;
    mesh.valid = true;
    return mesh;
}

// Gives a lower limit for the distance of any triangle hit, or false if the ray misses the bounds.
// The local direction must not be normalised: at scale 2 a world distance of 10 becomes 5 and a
// direction of length 1 becomes 0.5, so the parameter is still 10 and can be compared between
// entities.
bool cl_Scene::st_PickMesh::NearestBound(const Ogre::Ray& ray, float& nearest) const
{
    if (triangles.empty())
        return false;
    if (!local)
        return LineEntersBox(ray.getOrigin(), ray.getDirection(), boundsMin, boundsMax, nearest);
    // The same line in the entity's frame keeps its parameter: the entry is a world distance.
    return LineEntersBox(ToLocal(ray.getOrigin() - position), ToLocal(ray.getDirection()), boundsMin, boundsMax,
                         nearest);
}

// Reduces the query's results to the entities whose own bounds the ray meets, without testing
// triangles yet. Both CollectHits and NearestHit refill m_pickCandidates through here, so its
// contents last only until the next pick.
void cl_Scene::CollectCandidates(Ogre::RaySceneQueryResult* results, const Ogre::Ray& ray)
{
    m_pickCandidates.clear();
    if (!results)
        return;
    size_t order = 0;
    for (const Ogre::RaySceneQueryResultEntry& entry : *results)
    {
        if (!entry.movable || entry.movable->getMovableType() != ENTITY_TYPE)
            continue;
        auto* entity = static_cast<Ogre::Entity*>(entry.movable);
        // PickMesh reads the pose from the scene node without checking it for null.
        if (!entity->getParentSceneNode())
            continue;
        const st_PickMesh& mesh = PickMesh(entity);
        float nearest = 0.0f;
        if (mesh.NearestBound(ray, nearest))
            m_pickCandidates.push_back({entity, &mesh, nearest, order});
        // Entities whose bounds are missed are counted too; only the relative order matters, as it
        // settles ties between equal distances.
        ++order;
    }
}

// Tests every candidate and returns all hits, nearest first, with at most one per entity. The
// stable sort leaves equal distances in query order. Null results give an empty list without the
// ray being used.
size_t cl_Scene::CollectHits(Ogre::RaySceneQueryResult* results, const Ogre::Ray& ray, std::vector<st_PolygonHit>& hits)
{
    hits.clear();
    CollectCandidates(results, ray);
    for (const st_PickCandidate& candidate : m_pickCandidates)
    {
        float distance = 0.0f;
        if (NearestTriangleHit(candidate.mesh->triangles, ray, distance))
            hits.push_back({distance, ray.getPoint(distance), candidate.entity});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const st_PolygonHit& a, const st_PolygonHit& b) { return a.distance < b.distance; });
    return hits.size();
}

// Finds the nearest hit the filter accepts while testing as few meshes as possible. Take bounds A
// 2, B 5 and C 8: A is hit at 9, so B is tested and hit at 6. C cannot be nearer than 8, so B is
// offered first. If B is refused, A at 9 is next in line, and C must now be tested before A is
// offered. The output is written only on success.
bool cl_Scene::NearestHit(Ogre::RaySceneQueryResult* results, const Ogre::Ray& ray, PickFilter filter, void* context,
                          st_PolygonHit& nearest)
{
    CollectCandidates(results, ray);
    std::sort(m_pickCandidates.begin(), m_pickCandidates.end(), [](const st_PickCandidate& a, const st_PickCandidate& b) {
        return a.nearest < b.nearest || (a.nearest == b.nearest && a.order < b.order);
    });
    // Hits found but not yet taken, as (distance, query order, entity). The nearest of them is
    // final once no untested entity can lie nearer; a refused one gives way to the next.
    struct st_Pending
    {
        float distance;
        size_t order;
        Ogre::Entity* entity;
    };
    // Shared between calls, so a filter must not start another NearestHit: that would clear the
    // list in the middle of this search.
    static std::vector<st_Pending> pending;
    pending.clear();
    const auto before = [](const st_Pending& a, const st_Pending& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.order < b.order);
    };
    size_t next = 0;
    while (true)
    {
        auto best = std::min_element(pending.begin(), pending.end(), before);
        // Equality has to be tested as well, because an entity at the same distance but earlier in
        // query order wins the tie.
        while (next < m_pickCandidates.size() &&
               (best == pending.end() || m_pickCandidates[next].nearest <= best->distance))
        {
            const st_PickCandidate& candidate = m_pickCandidates[next++];
            float distance = 0.0f;
            if (NearestTriangleHit(candidate.mesh->triangles, ray, distance))
            {
                pending.push_back({distance, candidate.order, candidate.entity});
                // The push may move the vector's storage, which would leave best pointing at freed
                // memory, so it is looked up again.
                best = std::min_element(pending.begin(), pending.end(), before);
            }
        }
        if (best == pending.end())
            return false;
        const st_PolygonHit hit{best->distance, ray.getPoint(best->distance), best->entity};
        if (!filter || filter(hit, context))
        {
            nearest = hit;
            return true;
        }
        pending.erase(best);
    }
}

size_t cl_Scene::PickPolygons(float x, float y, std::vector<st_PolygonHit>& hits)
{
    Ogre::RaySceneQueryResult* results = QueryScreenRay(x, y, PICK_MASK);
    // A null result may mean that no query exists yet, so its ray is read only when there are
    // results.
    return CollectHits(results, results ? m_rayQuery->getRay() : Ogre::Ray(), hits);
}

// Reports the nearest entity hit by its triangles, whatever asset it stands for, since no filter
// is passed. Entity and position are set only together with the hit flag.
st_ScreenRayResult cl_Scene::PickScreenRay(float x, float y, uint32_t queryMask)
{
    st_ScreenRayResult result;
    Ogre::RaySceneQueryResult* results = QueryScreenRay(x, y, queryMask);
    st_PolygonHit hit;
    if (results && NearestHit(results, m_rayQuery->getRay(), nullptr, nullptr, hit))
    {
        result.entity = hit.entity;
        result.position = hit.point;
        result.hit = true;
    }
    return result;
}

namespace
{
/** The item-like asset a picked entity stands for: a click box's item, else its scene object's. */
cl_ItemAsset* PickedAsset(Ogre::Entity* entity)
{
    const Ogre::Any& value = entity->getUserObjectBindings().getUserAny();
    // A click box carries its item's id as a string bound to the entity. The type is checked first
    // because any_cast throws on another type. The prefix is compared case-sensitively.
    if (Ogre::StringUtil::startsWith(entity->getName(), "co_", false) && value.has_value() &&
        value.type() == typeid(Ogre::String))
        return FindPickableAsset(Ogre::any_cast<Ogre::String>(value));
    return FindPickableAsset(FindAssetRefOfEntity(entity->getName()));
}

// A filter for NearestHit that also hands the asset out through the context pointer. It writes
// refused assets and null as well, so the caller may use the value only when NearestHit returned
// true; the last call was then the accepted one.
bool IsInteractivePick(const st_PolygonHit& hit, void* asset)
{
    cl_ItemAsset* found = PickedAsset(hit.entity);
    *static_cast<cl_ItemAsset**>(asset) = found;
    return found && found->IsInteractive();
}
} // namespace

// Returns the nearest interactive asset under the pointer. Entities that are not interactive do
// not block it: a wall in front of an interactive door is refused and the door behind it is taken.
// The HUD is told about the edge exit on each call, whether or not something is picked.
cl_ItemAsset* cl_Scene::PickItem(float x, float y)
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    if (ISceneHud* hud = scenes ? scenes->GetHud() : nullptr)
    {
        hud->SetEdgeExit(m_edgeExit && IsNearScreenEdge(x, y));
        hud->UpdatePointer();
    }
    // The nearest hit of an interactive asset is the first such one of the sorted hits.
    Ogre::RaySceneQueryResult* results = QueryScreenRay(x, y, PICK_MASK);
    cl_ItemAsset* asset = nullptr;
    st_PolygonHit hit;
    if (results && NearestHit(results, m_rayQuery->getRay(), &IsInteractivePick, &asset, hit))
    {
        // An empty interaction mode is only logged; the asset is still returned.
        if (asset->GetInteractionMode().empty())
            LOG_W("The Asset with the Id '%s' has no InteractionMode set. This is a false positive pick!",
                  asset->GetId().c_str());
        ShowPickBox(hit.entity);
        return asset;
    }
    ShowPickBox(nullptr);
    return nullptr;
}

// True means that the click was used up by the edge exit, even if there is no scene manager to
// receive the request.
bool cl_Scene::HandleEdgeClick(float x, float y)
{
    if (!m_edgeExit || !IsNearScreenEdge(x, y))
        return false;
    if (cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr())
        scenes->RequestScene(m_edgeExitTarget);
    return true;
}

void cl_Scene::WorldToScreen(const Ogre::Vector3& position, bool normalised, float& x, float& y) const
{
    x = y = 0.0f;
    if (!m_camera)
        return;
    // Multiplying an Ogre 4x4 matrix by a 3D vector also divides by w, so p is already in the
    // range -1 to 1 for visible points.
    const Ogre::Vector3 p = m_camera->getProjectionMatrix() * (m_camera->getViewMatrix() * position);
    if (normalised)
    {
        // Moves -1 to 1 into 0 to 1 and flips y so that it grows downwards: p = (0, 0.5) becomes
        // (0.5, 0.25). Points outside the view are not clamped.
        x = p.x * 0.5f + 0.5f;
        y = 1.0f - (p.y * 0.5f + 0.5f);
    }
    else
    {
        x = p.x;
        y = p.y;
    }
}

namespace
{
/** The scene object's focus node, brought up to date; null without object or focus node. */
Ogre::SceneNode* FocusNodeOf(const Ogre::String& id)
{
    cl_SceneObject* object = FindSceneObject(id);
    if (!object)
        return nullptr;
    object->UpdateFocusNode();
    return object->GetFocusNode();
}

/**
 * Reads the entry's asset id (the reference attribute) and "locationref";
 * the asset when both are given and it is interactive, else null.
 */
const cl_ItemAsset* FindInteractiveEntry(const pugi::xml_node& entry, const char* reference, cl_AssetPool& pool,
                                         Ogre::String& id, Ogre::String& location)
{
    id = XmlAttribute(entry, reference);
    location = XmlAttribute(entry, "locationref");
    const auto* asset = static_cast<const cl_ItemAsset*>(id.empty() || location.empty() ? nullptr : pool.Find(id));
    return asset && asset->IsInteractive() ? asset : nullptr;
}
} // namespace

// Lists the screen position of each interactive entry of the scene asset. The position comes from
// the object's focus node, else for items from the click box "co_" plus location, else from the
// location node itself. An entry without any of these is logged and left out.
void cl_Scene::GetHotSpots(std::vector<st_HotSpot>& out)
{
    out.clear();
    cl_SceneAsset* asset = m_asset;
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (!asset || !pools || !m_sceneManager)
        return;
    // Positions are world positions: a node may hang below another than "_game".
    auto place = [&](const Ogre::String& id, Ogre::SceneNode* node) {
        float x = 0.0f, y = 0.0f;
        WorldToScreen(node->_getDerivedPosition(), true, x, y);
        auto* item = FindPickableAsset(id);
        out.push_back({x, y, item ? item->GetInteractionMode() : "", id});
    };
    const auto add = [&](const pugi::xml_node& entry, const char* reference, cl_AssetPool& pool, const char* kind,
                         bool clickObject) {
        Ogre::String id, location;
        if (!FindInteractiveEntry(entry, reference, pool, id, location))
            return;
        Ogre::SceneNode* node = FocusNodeOf(id);
        if (!node && clickObject)
            node = GetSceneNode("co_" + location);
        if (!node)
            node = GetSceneNode(location);
        if (!node)
        {
            LOG_W("Couldn't resolve a the screen position of %s '%s'!", kind, id.c_str());
            return;
        }
        place(id, node);
    };
    std::list<pugi::xml_node> entries;
    asset->GetSceneObjectNodes(entries);
    for (const pugi::xml_node& entry : entries)
        add(entry, "itemref", pools->GetItemPool(), "item", true);
    entries.clear();
    asset->GetPuppetNodes(entries);
    for (const pugi::xml_node& entry : entries)
        add(entry, "characterref", pools->GetCharacterPool(), "character", false);
}

// Hands out objects or nodes instead of positions, so a caller can follow them as they move.
// Unlike GetHotSpots, it puts characters before items and leaves out unresolved entries silently.
// An entry found only by its location is marked KIND_LOCATION_NODE, whichever list it came from.
void cl_Scene::GetHotSpotPositions(std::vector<st_HotSpotTarget>& out)
{
    out.clear();
    cl_SceneAsset* asset = m_asset;
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (!asset || !pools)
        return;
    const auto add = [&](const pugi::xml_node& entry, const char* reference, cl_AssetPool& pool, int objectKind) {
        Ogre::String id, location;
        if (!FindInteractiveEntry(entry, reference, pool, id, location))
            return;
        if (cl_SceneObject* object = FindSceneObject(id))
            out.push_back({object, nullptr, id, objectKind});
        else if (Ogre::SceneNode* node = FindSceneNode(m_sceneManager, location))
            out.push_back({nullptr, node, id, st_HotSpotTarget::KIND_LOCATION_NODE});
    };
    std::list<pugi::xml_node> entries;
    asset->GetPuppetNodes(entries);
    for (const pugi::xml_node& entry : entries)
        add(entry, "characterref", pools->GetCharacterPool(), st_HotSpotTarget::KIND_CHARACTER_OBJECT);
    entries.clear();
    asset->GetSceneObjectNodes(entries);
    for (const pugi::xml_node& entry : entries)
        add(entry, "itemref", pools->GetItemPool(), st_HotSpotTarget::KIND_ITEM_OBJECT);
}

Ogre::Entity* cl_Scene::FindClickEntity(const Ogre::String& name) const
{
    for (Ogre::Entity* entity : m_clickEntities)
        if (entity->getName() == name)
            return entity;
    return nullptr;
}

Ogre::Entity* cl_Scene::FindSceneEntity(const Ogre::String& name) const
{
    for (Ogre::Entity* entity : m_plainEntities)
        if (entity->getName() == name)
            return entity;
    return nullptr;
}

// Frames the picked object while debugging. The box is made on first use and then reused; null
// only hides it. Once debugging is off, the next call removes it, so PickItem calls this on a miss
// too.
void cl_Scene::ShowPickBox(Ogre::MovableObject* object)
{
    if (!m_debug || !m_sceneManager)
    {
        if (m_pickBox)
        {
            if (m_pickBox->isAttached())
                m_pickBox->detachFromParent();
            delete m_pickBox;
            m_pickBox = nullptr;
        }
        return;
    }
    if (!m_pickBox)
    {
        m_pickBox = new Ogre::WireBoundingBox();
        m_pickBox->setRenderQueueGroup(100);
        m_sceneManager->getRootSceneNode()->attachObject(m_pickBox);
    }
    m_pickBox->setVisible(object != nullptr);
    // Passing true makes Ogre work out the world box from the current node transform instead of
    // returning the stored one.
    if (object)
        m_pickBox->setupBoundingBox(object->getWorldBoundingBox(true));
}
