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
#include "common/XmlHelpers.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "graphics/ISceneHud.h"
#include "graphics/SceneManager.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMath.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreWireBoundingBox.h>

#include <algorithm>
#include <cmath>

namespace
{
const uint32_t PICK_MASK = 3;
const char* const ENTITY_TYPE = "Entity";

/** The nearest distance at which the ray meets one of the triangles, from either side (Moeller-Trumbore). */
bool NearestTriangleHit(const std::vector<Ogre::Vector3>& vertices, const std::vector<uint32_t>& indices,
                        const Ogre::Ray& ray, float& distance)
{
    const Ogre::Vector3& origin = ray.getOrigin();
    const Ogre::Vector3& direction = ray.getDirection();
    bool hit = false;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const Ogre::Vector3& a = vertices[indices[i]];
        const Ogre::Vector3 ab = vertices[indices[i + 1]] - a;
        const Ogre::Vector3 ac = vertices[indices[i + 2]] - a;
        const Ogre::Vector3 p = direction.crossProduct(ac);
        const float determinant = ab.dotProduct(p);
        if (std::fabs(determinant) < 1e-12f)
            continue; // the ray runs along the triangle's plane
        const float inverse = 1.0f / determinant;
        const Ogre::Vector3 t = origin - a;
        const float u = t.dotProduct(p) * inverse;
        if (u < 0.0f || u > 1.0f)
            continue;
        const Ogre::Vector3 q = t.crossProduct(ab);
        const float v = direction.dotProduct(q) * inverse;
        if (v < 0.0f || u + v > 1.0f)
            continue;
        const float along = ac.dotProduct(q) * inverse;
        if (along >= 0.0f && (!hit || along < distance))
        {
            distance = along;
            hit = true;
        }
    }
    return hit;
}

cl_ItemAsset* FindPickableAsset(const Ogre::String& id)
{
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (!pools || id.empty())
        return nullptr;
    if (cl_Asset* item = pools->GetItemPool().Find(id))
        return static_cast<cl_ItemAsset*>(item);
    return static_cast<cl_ItemAsset*>(pools->GetCharacterPool().Find(id));
}

const char* Attribute(const pugi::xml_node& element, const char* name)
{
    return XmlAttribute(element, name);
}
} // namespace

bool IsNearScreenEdge(float x, float y)
{
    return (x < 0.05f || x > 0.95f || y < 0.05f) && y < 0.95f;
}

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
    m_rayQuery->setSortByDistance(true, 0);
    return &m_rayQuery->execute();
}

const cl_Scene::st_PickMesh& cl_Scene::PickMesh(Ogre::Entity* entity)
{
    st_PickMesh& mesh = m_pickMeshes[entity];
    Ogre::SceneNode* node = entity->getParentSceneNode();
    const Ogre::Vector3& position = node->_getDerivedPosition();
    const Ogre::Quaternion& orientation = node->_getDerivedOrientation();
    const Ogre::Vector3& scale = node->_getDerivedScale();
    // The world triangles stay while the entity stands still and is not animated by a skeleton.
    if (!mesh.valid || entity->hasSkeleton() || mesh.position != position || mesh.orientation != orientation ||
        mesh.scale != scale)
    {
        GetMeshData(entity, position, orientation, scale, mesh.vertices, mesh.indices);
        mesh.position = position;
        mesh.orientation = orientation;
        mesh.scale = scale;
        mesh.valid = true;
    }
    return mesh;
}

size_t cl_Scene::CollectHits(Ogre::RaySceneQueryResult* results, const Ogre::Ray& ray, std::vector<st_PolygonHit>& hits)
{
    hits.clear();
    if (!results)
        return 0;
    for (const Ogre::RaySceneQueryResultEntry& entry : *results)
    {
        if (!entry.movable || entry.movable->getMovableType() != ENTITY_TYPE)
            continue;
        auto* entity = static_cast<Ogre::Entity*>(entry.movable);
        if (!entity->getParentSceneNode())
            continue;
        const st_PickMesh& mesh = PickMesh(entity);
        float distance = 0.0f;
        if (NearestTriangleHit(mesh.vertices, mesh.indices, ray, distance))
            hits.push_back({distance, ray.getPoint(distance), entity});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const st_PolygonHit& a, const st_PolygonHit& b) { return a.distance < b.distance; });
    return hits.size();
}

size_t cl_Scene::PickPolygons(float x, float y, std::vector<st_PolygonHit>& hits)
{
    Ogre::RaySceneQueryResult* results = QueryScreenRay(x, y, PICK_MASK);
    return CollectHits(results, results ? m_rayQuery->getRay() : Ogre::Ray(), hits);
}

st_ScreenRayResult cl_Scene::PickScreenRay(float x, float y, uint32_t queryMask)
{
    st_ScreenRayResult result;
    std::vector<st_PolygonHit> hits;
    Ogre::RaySceneQueryResult* results = QueryScreenRay(x, y, queryMask);
    if (results && CollectHits(results, m_rayQuery->getRay(), hits) > 0)
    {
        result.entity = hits.front().entity;
        result.position = hits.front().point;
        result.hit = true;
    }
    return result;
}

cl_ItemAsset* cl_Scene::PickItem(float x, float y)
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    if (ISceneHud* hud = scenes ? scenes->GetHud() : nullptr)
    {
        hud->SetEdgeExit(m_edgeExit && IsNearScreenEdge(x, y));
        hud->UpdatePointer();
    }
    static std::vector<st_PolygonHit> hits;
    PickPolygons(x, y, hits);
    for (const st_PolygonHit& hit : hits)
    {
        Ogre::String id;
        const Ogre::Any& value = hit.entity->getUserObjectBindings().getUserAny();
        if (Ogre::StringUtil::startsWith(hit.entity->getName(), "co_", false) && value.has_value() &&
            value.type() == typeid(Ogre::String))
            id = Ogre::any_cast<Ogre::String>(value);
        cl_ItemAsset* asset = FindPickableAsset(id);
        if (asset && asset->IsInteractive())
        {
            if (asset->GetInteractionMode().empty())
                LOG_W("The Asset with the Id '%s' has no InteractionMode set. This is a false positive pick!",
                      asset->GetId().c_str());
            ShowPickBox(hit.entity);
            return asset;
        }
    }
    ShowPickBox(nullptr);
    return nullptr;
}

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
    const Ogre::Vector3 p = m_camera->getProjectionMatrix() * (m_camera->getViewMatrix() * position);
    if (normalised)
    {
        x = p.x * 0.5f + 0.5f;
        y = 1.0f - (p.y * 0.5f + 0.5f);
    }
    else
    {
        x = p.x;
        y = p.y;
    }
}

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
    std::list<pugi::xml_node> entries;
    asset->GetSceneObjectNodes(entries);
    for (const pugi::xml_node& entry : entries)
    {
        const Ogre::String id = Attribute(entry, "itemref");
        const Ogre::String location = Attribute(entry, "locationref");
        cl_Asset* item = id.empty() || location.empty() ? nullptr : pools->GetItemPool().Find(id);
        if (!item || !static_cast<cl_ItemAsset*>(item)->IsInteractive())
            continue;
        Ogre::SceneNode* node = GetSceneNode("co_" + location);
        if (!node)
            node = GetSceneNode(location);
        if (!node)
        {
            LOG_W("Couldn't resolve a the screen position of item '%s'!", id.c_str());
            continue;
        }
        place(id, node);
    }
    entries.clear();
    asset->GetPuppetNodes(entries);
    cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr();
    for (const pugi::xml_node& entry : entries)
    {
        const Ogre::String id = Attribute(entry, "characterref");
        const Ogre::String location = Attribute(entry, "locationref");
        cl_Asset* character = id.empty() || location.empty() ? nullptr : pools->GetCharacterPool().Find(id);
        if (!character || !static_cast<cl_ItemAsset*>(character)->IsInteractive())
            continue;
        cl_Character* body = characters ? characters->FindCharacter(id) : nullptr;
        Ogre::SceneNode* node = body ? body->GetFocusNode() : nullptr;
        if (!node)
            node = GetSceneNode(location);
        if (!node)
        {
            LOG_W("Couldn't resolve a the screen position of character '%s'!", id.c_str());
            continue;
        }
        place(id, node);
    }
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
    if (object)
        m_pickBox->setupBoundingBox(object->getWorldBoundingBox(true));
}
