#pragma once
/**
 * Draws a navigation mesh in the 3D scene: its edges in blue, the centroids
 * of triangles with a surface of their own as points, and the last path
 * search (search tree red, edge chain green, path white). The navigation
 * mesh owns it while the view is switched on and calls it as it changes.
 */
#include <OgrePrerequisites.h>
#include <OgreSharedPtr.h>

#include <vector>

class cl_Navmesh;
struct st_NavWaypoint;

class cl_NavmeshDebugView
{
public:
    static const char* const SCENE_NODE_NAME;  // "navDebugView_SceneNode"
    static const char* const MESH_OBJECT_NAME; // "navDebugView_MeshObject"
    static const char* const PATH_OBJECT_NAME; // "navDebugView_PathObject"
    static const char* const MESH_MATERIAL_NAME; // "meshMaterial"
    static const char* const RESOURCE_GROUP;     // "debug"

    /** False when the scene manager already shows a navigation mesh's debug view. */
    static bool CanCreate(Ogre::SceneManager* sceneManager);
    /** Hangs below the node "_game", or the root node when the scene has none. */
    explicit cl_NavmeshDebugView(Ogre::SceneManager* sceneManager);
    /** Destroys its manual objects, its node and the chain materials it made. */
    ~cl_NavmeshDebugView();
    cl_NavmeshDebugView(const cl_NavmeshDebugView&) = delete;
    cl_NavmeshDebugView& operator=(const cl_NavmeshDebugView&) = delete;

    /** Redraws the mesh object from the navigation mesh's tables. */
    void DrawMesh(const cl_Navmesh& navmesh);
    /** Removes the chain materials from Ogre and clears the path object. */
    void ClearSearch();
    /** Both vertices of every edge that the last search reached from another edge. */
    void DrawSearchTree(const cl_Navmesh& navmesh);
    /** A strip through the midpoints of the chain's edges. */
    void DrawChain(const cl_Navmesh& navmesh, const std::vector<int>& chain);
    /** A strip through the waypoints. */
    void DrawPath(const std::vector<st_NavWaypoint>& waypoints);

    const std::vector<Ogre::MaterialPtr>& GetChainMaterials() const { return m_chainMaterials; }

private:
    Ogre::MaterialPtr MakeChainMaterial(float r, float g, float b);
    void RemoveChainMaterials();

    Ogre::ManualObject* m_meshObject = nullptr;
    Ogre::ManualObject* m_pathObject = nullptr;
    std::vector<Ogre::MaterialPtr> m_chainMaterials;
    Ogre::MaterialPtr m_meshMaterial;
    Ogre::SceneNode* m_node = nullptr;
    Ogre::SceneManager* m_sceneManager = nullptr;
};
