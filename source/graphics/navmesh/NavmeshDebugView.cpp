/*
 * Turns a navigation mesh and its last path search into line and point sections on two Ogre manual
 * objects that hang from one scene node. The mesh object is rebuilt whole by each DrawMesh, while
 * the path object gathers one section per search stage, so ClearSearch has to run before a new
 * search is drawn. Each stage takes a newly numbered material from a list that ClearSearch and the
 * destructor empty. Object and node names are fixed, so one scene manager can hold one view at a
 * time, and CanCreate has to be asked before constructing.
 */
#include "graphics/navmesh/NavmeshDebugView.h"

#include "common/SceneLookup.h"
#include "graphics/navmesh/Navmesh.h"

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

const char* const cl_NavmeshDebugView::SCENE_NODE_NAME = "navDebugView_SceneNode";
const char* const cl_NavmeshDebugView::MESH_OBJECT_NAME = "navDebugView_MeshObject";
const char* const cl_NavmeshDebugView::PATH_OBJECT_NAME = "navDebugView_PathObject";
const char* const cl_NavmeshDebugView::MESH_MATERIAL_NAME = "meshMaterial";
const char* const cl_NavmeshDebugView::RESOURCE_GROUP = "debug";

namespace
{
const char* const GAME_NODE_NAME = "_game";

// A material that shows its colour whatever the lights.
Ogre::MaterialPtr ColourMaterial(const Ogre::String& name, float r, float g, float b)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // Ogre throws when a group is created twice, and the group outlives the view that first made
    // it.
    if (!groups.resourceGroupExists(cl_NavmeshDebugView::RESOURCE_GROUP))
        groups.createResourceGroup(cl_NavmeshDebugView::RESOURCE_GROUP);
    // A material already registered under the name is returned and recoloured, which lets a second
    // view reuse the mesh material.
    Ogre::MaterialPtr material = Ogre::static_pointer_cast<Ogre::Material>(
        Ogre::MaterialManager::getSingleton()
            .createOrRetrieve(name, cl_NavmeshDebugView::RESOURCE_GROUP)
            .first);
    material->setLightingEnabled(true);
    material->setDiffuse(r, g, b, 0.0f);
    material->setAmbient(r, g, b);
    // The emissive term needs no light source, but it counts only while lighting is enabled on the
    // material.
    material->setSelfIllumination(r, g, b);
    return material;
}
} // namespace

bool cl_NavmeshDebugView::CanCreate(Ogre::SceneManager* sceneManager)
{
    // One leftover of the three is enough to refuse, since Ogre throws on a duplicate name within
    // a scene manager.
    return !sceneManager->hasSceneNode(SCENE_NODE_NAME) &&
           !sceneManager->hasManualObject(MESH_OBJECT_NAME) &&
           !sceneManager->hasManualObject(PATH_OBJECT_NAME);
}

cl_NavmeshDebugView::cl_NavmeshDebugView(Ogre::SceneManager* sceneManager)
    : m_sceneManager(sceneManager)
{
    Ogre::SceneNode* parent = FindSceneNode(sceneManager, GAME_NODE_NAME);
    if (!parent)
        parent = sceneManager->getRootSceneNode();
    // With no offset or rotation of its own, the node draws mesh coordinates in the parent's
    // space.
    m_node = parent->createChildSceneNode(SCENE_NODE_NAME, Ogre::Vector3::ZERO,
                                          Ogre::Quaternion::IDENTITY);
    m_meshObject = sceneManager->createManualObject(MESH_OBJECT_NAME);
    m_pathObject = sceneManager->createManualObject(PATH_OBJECT_NAME);
    m_node->attachObject(m_meshObject);
    m_node->attachObject(m_pathObject);
    // Held apart from the chain materials, so clearing a search leaves the mesh's colour
    // registered.
    m_meshMaterial = ColourMaterial(MESH_MATERIAL_NAME, 0.0f, 0.0f, 1.0f);
}

cl_NavmeshDebugView::~cl_NavmeshDebugView()
{
    // The chain materials go too: a later view numbers its own from 0 again.
    RemoveChainMaterials();
    // By name: a scene that cleared its Ogre objects first may have taken them already.
    if (m_sceneManager->hasManualObject(MESH_OBJECT_NAME))
        m_sceneManager->destroyManualObject(MESH_OBJECT_NAME);
    if (m_sceneManager->hasManualObject(PATH_OBJECT_NAME))
        m_sceneManager->destroyManualObject(PATH_OBJECT_NAME);
    // Each check stands alone because the scene may have removed some of the three and not others.
    // The scene manager itself must still be alive here.
    if (m_sceneManager->hasSceneNode(SCENE_NODE_NAME))
        m_sceneManager->destroySceneNode(SCENE_NODE_NAME);
}

void cl_NavmeshDebugView::RemoveChainMaterials()
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    for (const Ogre::MaterialPtr& material : m_chainMaterials)
        materials.remove(material);
    // Emptying the list also restarts the numbering in MakeChainMaterial, so it must go together
    // with the removal from Ogre.
    m_chainMaterials.clear();
}

void cl_NavmeshDebugView::DrawMesh(const cl_Navmesh& navmesh)
{
    // Drops both sections of the previous drawing, otherwise old edges would stay visible under
    // the new ones.
    m_meshObject->clear();
    const std::vector<Ogre::Vector3>& vertices = navmesh.GetVertices();
    m_meshObject->begin(m_meshMaterial, Ogre::RenderOperation::OT_LINE_LIST);
    for (const st_NavEdge& edge : navmesh.GetEdges())
    {
        // A line list pairs its vertices, so each edge adds exactly two: 3 edges give 6 vertices
        // and 3 separate segments.
        m_meshObject->position(vertices[edge.firstVertex]);
        m_meshObject->position(vertices[edge.secondVertex]);
    }
    m_meshObject->end();
    m_meshObject->begin(m_meshMaterial, Ogre::RenderOperation::OT_POINT_LIST);
    for (const st_NavTriangle& triangle : navmesh.GetTriangles())
        if (triangle.surfaceId >= 0)
            m_meshObject->position(triangle.centroid);
    m_meshObject->end();
}

void cl_NavmeshDebugView::ClearSearch()
{
    RemoveChainMaterials();
    m_pathObject->clear();
}

Ogre::MaterialPtr cl_NavmeshDebugView::MakeChainMaterial(float r, float g, float b)
{
    // The list size is the next free number. In a full search the tree gets ChainMaterial0, the
    // chain ChainMaterial1 and the path ChainMaterial2; when start and goal share an edge no chain
    // is drawn and the path gets ChainMaterial1.
    const Ogre::String name =
        "ChainMaterial" + Ogre::StringConverter::toString(m_chainMaterials.size());
    m_chainMaterials.push_back(ColourMaterial(name, r, g, b));
    return m_chainMaterials.back();
}

void cl_NavmeshDebugView::DrawSearchTree(const cl_Navmesh& navmesh)
{
    const Ogre::MaterialPtr material = MakeChainMaterial(1.0f, 0.0f, 0.0f);
    const std::vector<Ogre::Vector3>& vertices = navmesh.GetVertices();
    const std::vector<st_NavEdge>& edges = navmesh.GetEdges();
    const std::vector<st_NavSearchEntry>& search = navmesh.GetSearchState();
    m_pathObject->begin(material, Ogre::RenderOperation::OT_LINE_LIST);
    // Entry e of the search state belongs to edge e. The second bound covers a state shorter than
    // the edge table, such as an empty one before the first search.
    for (size_t e = 0; e < edges.size() && e < search.size(); ++e)
    {
        // Unreached edges have no predecessor, and neither do the start triangle's own edges,
        // where the search begins at cost 0; both are left out.
        if (search[e].predecessor < 0)
            continue;
        m_pathObject->position(vertices[edges[e].firstVertex]);
        m_pathObject->position(vertices[edges[e].secondVertex]);
    }
    m_pathObject->end();
}

void cl_NavmeshDebugView::DrawChain(const cl_Navmesh& navmesh, const std::vector<int>& chain)
{
    const Ogre::MaterialPtr material = MakeChainMaterial(0.0f, 1.0f, 0.0f);
    m_pathObject->begin(material, Ogre::RenderOperation::OT_LINE_STRIP);
    // The values index the edge table and must be in walking order, as a strip joins neighbours:
    // chain 4, 7, 9 draws 4 to 7 and 7 to 9.
    for (const int e : chain)
        m_pathObject->position(navmesh.GetEdges()[e].midpoint);
    m_pathObject->end();
}

void cl_NavmeshDebugView::DrawPath(const std::vector<st_NavWaypoint>& waypoints)
{
    // Added after the tree and chain sections on the same object, so all three stay visible until
    // ClearSearch.
    const Ogre::MaterialPtr material = MakeChainMaterial(1.0f, 1.0f, 1.0f);
    m_pathObject->begin(material, Ogre::RenderOperation::OT_LINE_STRIP);
    for (const st_NavWaypoint& waypoint : waypoints)
        m_pathObject->position(waypoint.position);
    m_pathObject->end();
}
