#pragma once
/**
 * One location at run time. The scene manager keeps one per "scene" section
 * of the chapter; the scene loader fills it when it is entered and empties
 * it when it is left. While loaded it owns its navigation meshes, backdrops
 * and the tables of Ogre objects the loader made, follows its scene asset as
 * an ISceneStateListener (items and characters come and go with the game
 * state) and answers lookups against the location: nodes, spawn points,
 * off-positions, patches, the active navigation mesh and backdrop. The
 * application's hover and click handling ask it for the item under a point.
 */
#include "assets/ISceneStateListener.h"

#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreSceneQuery.h>
#include <OgreVector.h>

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <vector>

class cl_Backdrop;
class cl_ItemAsset;
class cl_Navmesh;
class cl_Patch;
class cl_SceneAsset;
class cl_SceneLoader;

/** What a ray from the scene's camera through a viewport point hit. */
struct st_ScreenRayResult
{
    Ogre::Entity* entity = nullptr;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    bool hit = false;
};

/** An entity whose triangles a pick ray met, and where. */
struct st_PolygonHit
{
    float distance = 0.0f;
    Ogre::Vector3 point = Ogre::Vector3::ZERO;
    Ogre::Entity* entity = nullptr;
};

/** One interactive object on the screen, normalised from the top left. */
struct st_HotSpot
{
    float x = 0.0f;
    float y = 0.0f;
    Ogre::String interactionMode;
    Ogre::String assetId;
};

class cl_SceneObject;

/** What a character may glance at: an interactive object of the scene, by its scene object or its node. */
struct st_HotSpotTarget
{
    enum : int
    {
        KIND_ITEM_OBJECT = 1,
        KIND_LOCATION_NODE = 2,
        KIND_CHARACTER_OBJECT = 3
    };

    cl_SceneObject* object = nullptr;
    Ogre::SceneNode* node = nullptr;
    Ogre::String assetId;
    int kind = KIND_LOCATION_NODE;
};

/** True in the left, right and top bands of the screen, never in the bottom band. */
bool IsNearScreenEdge(float x, float y);

/** Where an exported object stands below its parent. */
struct st_Placement
{
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
};

class cl_Scene : public ISceneStateListener
{
public:
    /** Environment kinds of the "environment" section. */
    enum : int
    {
        ENVIRONMENT_TIGHT = 0,
        ENVIRONMENT_NARROW = 1,
        ENVIRONMENT_OPEN = 2
    };

    cl_Scene();
    virtual ~cl_Scene();
    cl_Scene(const cl_Scene&) = delete;
    cl_Scene& operator=(const cl_Scene&) = delete;

    // Lifecycle --------------------------------------------------------------------------------
    /** Preloads the patch items, characters and items the scene element includes, once per chapter load. */
    void PreloadIncludes();
    /** After the loader made the content: binds to the asset, spawns, activates the navigation mesh. */
    void OnLoaded();
    /** Before the loader destroys the content: unbinds and withdraws what the asset placed. */
    void OnUnloaded();
    /** The scene asset named by "assetref", cached; null without one. */
    cl_SceneAsset* GetAsset();
    void ForgetAsset() { m_asset = nullptr; }

    /** The stored "scene" element (empty before the first parse). */
    pugi::xml_node GetElement() const { return m_element.document_element(); }
    /** Replaces the stored element by a deep copy. */
    void SetElement(pugi::xml_node element);

    /** Lent by the scene manager while loaded; "not loaded" means no Ogre scene manager. */
    void Lend(Ogre::SceneManager* sceneManager, Ogre::Camera* camera);
    bool IsLoaded() const { return m_sceneManager != nullptr; }
    Ogre::SceneManager* GetOgreSceneManager() const { return m_sceneManager; }
    Ogre::Camera* GetCamera() const { return m_camera; }

    bool IsOverlay() const { return m_overlay; }
    bool IsPreloaded() const { return m_preloaded; }
    void ClearPreloaded() { m_preloaded = false; }

    // Navigation meshes -----------------------------------------------------------------------
    void AddNavmesh(const st_Placement& placement, const Ogre::String& name);
    void ClearNavmeshes();
    Ogre::String GetActiveNavmeshName();
    cl_Navmesh* GetActiveNavmesh();
    void SetActiveNavmesh(const Ogre::String& name);
    void ApplyActiveNavmesh();
    /**
     * The active navigation mesh, or while the asset names none the one the load will
     * activate (the first by name): a scene's regions land on its mesh at the first entry too.
     */
    cl_Navmesh* GetNavmeshForRegions();
    /** The navigation meshes by name (the mesh file of their "nm_" entity). */
    std::vector<Ogre::String> GetNavmeshNames() const;

    // Backdrops --------------------------------------------------------------------------------
    void ActivateBackdrop(const Ogre::String& name);
    /** "default" when there is none or it is not in the table. */
    Ogre::String GetCurrentBackdropName() const;
    /** The active backdrop, null when there is none. */
    virtual cl_Backdrop* GetBackdrop() const { return m_currentBackdrop; }
    cl_Backdrop* FindBackdrop(const Ogre::String& name) const;
    void DestroyBackdrops();

    // Nodes and helpers ------------------------------------------------------------------------
    /** The node "_game"; null and an error while not loaded. */
    Ogre::SceneNode* GetSceneRoot() const;
    /** "SceneRoot" is GetSceneRoot; null while not loaded (with an error) or for an unknown name. */
    Ogre::SceneNode* GetSceneNode(const Ogre::String& name) const;
    /** A hint "items_N" tries "sp_N", then "sp_" + previous scene, "sp_default", the first "sp_" helper. */
    Ogre::SceneNode* GetSpawnPointNode(const Ogre::String& spawnHint, const Ogre::String& previousScene) const;
    /** The spawn point's "_target" helper. */
    Ogre::SceneNode* GetSpawnTargetNode(const Ogre::String& spawnHint, const Ogre::String& previousScene) const;
    /** Where the named character ("avatar" or "" the controlled one) stands off duty. */
    Ogre::SceneNode* GetInteractionNode(const Ogre::String& characterName) const;
    Ogre::SceneNode* GetInteractionTargetNode(const Ogre::String& characterName) const;
    Ogre::SceneNode* FindHelper(const Ogre::String& name) const;
    /** The patch of that name, or null; the backdrops file their patches here. */
    cl_Patch* FindPatch(const Ogre::String& name) const;
    void VisualizeSceneNode(const Ogre::String& name);
    void ToggleDebugView();
    /** 0 off (receivers hidden), 1 texture shadows (receivers shown); other values do nothing. */
    void SetShadowsEnabled(int mode);

    // Scene objects ----------------------------------------------------------------------------
    void SpawnSceneObjects();
    void RemoveSceneObjects();
    void SaveAtmoObjects();
    void AddItemToScene(const Ogre::String& itemId, const Ogre::String& location);
    void RemoveItemFromScene(const Ogre::String& location, const Ogre::String& itemId);
    /** The node "co_" + location, or null. */
    Ogre::SceneNode* FindClickObjectNode(const Ogre::String& location) const;
    /** The click-object table's entity for item + location, else "co_" + item; null when Ogre has none. */
    Ogre::Entity* FindItemClickEntity(const Ogre::String& itemId, const Ogre::String& location) const;

    // Picking ----------------------------------------------------------------------------------
    /** The interactive item under the point (x, y from 0 to 1 across the viewport), or null. */
    virtual cl_ItemAsset* PickItem(float x, float y);
    /** True when the point lies at an edge exit and the exit scene was requested. */
    virtual bool HandleEdgeClick(float x, float y);
    /** The coarse ray query through the point with the mask, sorted by distance; null while not loaded. */
    Ogre::RaySceneQueryResult* QueryScreenRay(float x, float y, uint32_t queryMask);
    /** The entities whose triangles the ray through the point meets (mask 3), nearest first. */
    size_t PickPolygons(float x, float y, std::vector<st_PolygonHit>& hits);
    /** The nearest triangle hit on the ray through the point among entities with the mask. */
    virtual st_ScreenRayResult PickScreenRay(float x, float y, uint32_t queryMask);
    /** Normalised: 0 to 1 from the top left; otherwise clip space. */
    void WorldToScreen(const Ogre::Vector3& position, bool normalised, float& x, float& y) const;
    void GetHotSpots(std::vector<st_HotSpot>& out);
    /** The interactive characters, then the interactive items, by scene object or else by location node. */
    void GetHotSpotPositions(std::vector<st_HotSpotTarget>& out);
    Ogre::Entity* FindClickEntity(const Ogre::String& name) const;
    Ogre::Entity* FindSceneEntity(const Ogre::String& name) const;
    /** With the debug flag: a wire box around the object (hidden for null); without: no box. */
    void ShowPickBox(Ogre::MovableObject* object);
    bool IsDebug() const { return m_debug; }

    // ISceneStateListener ----------------------------------------------------------------------
    void OnItemAdded(pugi::xml_node sceneObject) override;
    void OnItemRemoved(pugi::xml_node removedCopy) override;
    void OnCharacterAdded(pugi::xml_node puppet) override;
    void OnCharacterRemoved(pugi::xml_node removedCopy) override;
    void OnStateBound() override;
    void OnStateUnbinding() override;
    void OnStateSaving() override;
    void OnItemMoved(const Ogre::String& itemId, const Ogre::String& oldLocation,
                     const Ogre::String& newLocation) override;
    void OnCharacterMoved(const Ogre::String& characterId, const Ogre::String& oldLocation,
                          const Ogre::String& newLocation) override;

    // Environment (read by characters) ---------------------------------------------------------
    int GetEnvironmentKind() const { return m_environmentKind; }
    float GetNavmeshRim() const { return m_navmeshRim; }
    float GetRunning() const { return m_running; }
    int GetSurface() const { return m_surface; }
    bool HasEdgeExit() const { return m_edgeExit; }
    const Ogre::String& GetEdgeExitTarget() const { return m_edgeExitTarget; }

    // The tables the loader fills and reads ------------------------------------------------------
    const std::vector<Ogre::Entity*>& GetShadowReceivers() const { return m_shadowReceivers; }
    const std::vector<Ogre::Entity*>& GetClickEntities() const { return m_clickEntities; }
    const std::vector<Ogre::Entity*>& GetPlainEntities() const { return m_plainEntities; }
    const std::vector<Ogre::Light*>& GetLights() const { return m_lights; }
    const std::map<Ogre::String, Ogre::SceneNode*>& GetHelpers() const { return m_helpers; }
    const std::map<Ogre::String, Ogre::String>& GetClickObjects() const { return m_clickObjects; }
    const std::map<Ogre::String, std::unique_ptr<cl_Backdrop>>& GetBackdrops() const { return m_backdrops; }

private:
    friend class cl_SceneLoader;

    /**
     * An entity's world triangles for picking, nine floats each (a corner and
     * the two edges from it), their bounds in the entity's frame (in the world
     * for a scale with a zero axis), and the placement they were read at.
     */
    struct st_PickMesh
    {
        /** The nearest distance along the ray at which a triangle can lie; false when it passes the bounds. */
        bool NearestBound(const Ogre::Ray& ray, float& nearest) const;
        /** A world offset turned and scaled into the entity's frame. */
        Ogre::Vector3 ToLocal(const Ogre::Vector3& v) const
        {
            return {toLocal[0] * v.x + toLocal[1] * v.y + toLocal[2] * v.z,
                    toLocal[3] * v.x + toLocal[4] * v.y + toLocal[5] * v.z,
                    toLocal[6] * v.x + toLocal[7] * v.y + toLocal[8] * v.z};
        }

        std::vector<float> triangles;
        Ogre::Vector3 boundsMin = Ogre::Vector3::ZERO;
        Ogre::Vector3 boundsMax = Ogre::Vector3::ZERO;
        bool local = false;
        float toLocal[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // the inverse orientation, divided by the scale
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
        Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
        bool valid = false;
    };
    /** An entity the coarse query gave, with the nearest distance its triangles can lie at. */
    struct st_PickCandidate
    {
        Ogre::Entity* entity = nullptr;
        const st_PickMesh* mesh = nullptr;
        float nearest = 0.0f;
        size_t order = 0; // place in the query's results: equal distances go by it
    };
    /** Decides whether a hit counts for a nearest-hit search. */
    using PickFilter = bool (*)(const st_PolygonHit& hit, void* context);

    const st_PickMesh& PickMesh(Ogre::Entity* entity);
    /** The entities of the results whose triangle bounds the ray meets, in query order. */
    void CollectCandidates(Ogre::RaySceneQueryResult* results, const Ogre::Ray& ray);
    size_t CollectHits(Ogre::RaySceneQueryResult* results, const Ogre::Ray& ray, std::vector<st_PolygonHit>& hits);
    /**
     * The nearest hit the filter accepts (null accepts all), as the first accepted
     * entry of the full sorted hit list would be; entities are tested nearest
     * bounds first and only until no farther one can matter.
     */
    bool NearestHit(Ogre::RaySceneQueryResult* results, const Ogre::Ray& ray, PickFilter filter, void* context,
                    st_PolygonHit& nearest);

    struct st_NavmeshEntry
    {
        Ogre::String name;
        st_Placement placement;
        std::unique_ptr<cl_Navmesh> navmesh;
    };

    void AttachClickEntity(const Ogre::String& itemId, const Ogre::String& location);
    void DetachClickEntity(const Ogre::String& itemId, const Ogre::String& location);
    void SpawnAtmoObject(pugi::xml_node entry);
    static void TellReceiverShadows(Ogre::Entity* receiver, bool on);

    std::map<Ogre::String, st_NavmeshEntry> m_navmeshes;
    bool m_overlay = false;
    bool m_preloaded = false;
    pugi::xml_document m_element;
    std::map<Ogre::String, std::unique_ptr<cl_Backdrop>> m_backdrops;
    cl_Backdrop* m_currentBackdrop = nullptr;
    cl_SceneAsset* m_asset = nullptr;
    Ogre::Camera* m_camera = nullptr;
    Ogre::RaySceneQuery* m_rayQuery = nullptr;
    Ogre::SceneManager* m_sceneManager = nullptr;
    std::vector<Ogre::Entity*> m_shadowReceivers;
    std::vector<Ogre::Entity*> m_clickEntities;
    std::vector<Ogre::Entity*> m_plainEntities;
    Ogre::Entity* m_nodeMarker = nullptr;
    Ogre::WireBoundingBox* m_pickBox = nullptr;
    // Read again when an entity moves; forgotten when the scene unloads (entities go with it).
    std::map<Ogre::Entity*, st_PickMesh> m_pickMeshes;
    std::vector<st_PickCandidate> m_pickCandidates; // kept between picks: no allocation per frame
    std::vector<Ogre::Light*> m_lights;
    bool m_debug = false;
    std::map<Ogre::String, Ogre::String> m_clickObjects;
    std::map<Ogre::String, cl_Patch*> m_patches; // not owned: the backdrops own their patches
    std::map<Ogre::String, Ogre::SceneNode*> m_helpers;
    int m_environmentKind = ENVIRONMENT_OPEN;
    float m_navmeshRim = 0.0f;
    float m_running = 1.0f;
    int m_surface = 0;
    bool m_edgeExit = false;
    Ogre::String m_edgeExitTarget;
    // What the import made beside the tables above; the unload destroys it, so that no node of
    // this location resolves in the next one.
    std::vector<Ogre::String> m_importedNodes;
    std::vector<std::pair<Ogre::String, unsigned short>> m_importedTracks;
    std::vector<Ogre::String> m_importedAnimations;
    // The load set texture shadows up; switching shadows on needs that.
    bool m_shadowsReady = false;
};
