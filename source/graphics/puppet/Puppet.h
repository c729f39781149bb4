#pragma once
/**
 * The visible, animated body of a scene object: a scene node "puppet%i" with
 * the entities of its submeshes (body parts below it that share one
 * skeleton) and of its slave objects (props on nodes of their own, shown
 * while a slave animation shows them). It holds the named animation trees
 * (`cl_PuppetAnimWeight`), the poses, the puppet-wide animation event
 * listeners and the root motion that a second root bone gives its node.
 * Scene items and characters own one through their scene object; their
 * loaders hand it the "puppet" description; controls change its trees.
 */
#include "common/IGameTimeListener.h"
#include "graphics/puppet/AnimationEventListeners.h"

#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <pugixml.hpp>

#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class IPuppetAnimationEventListener;
class cl_PuppetAnimWeight;
struct st_NormalizationGroup;
struct st_PuppetPose;

struct st_SubMesh
{
    Ogre::Entity* entity = nullptr;
    Ogre::SceneNode* node = nullptr;
    bool dynamicBounds = false;
    float value = 0.0f;
    Ogre::String parentRef = "parent";
};

struct st_SlaveObject
{
    Ogre::Entity* entity = nullptr;
    Ogre::SceneNode* node = nullptr;
    Ogre::String position;
    Ogre::String parentRef = "parent";
};

class cl_Puppet : public IGameTimeListener
{
public:
    /** Light mask of every entity the puppet makes: all bits but the shadow bit. */
    static const unsigned kDefaultLightMask = 0x7FFFFFFF;
    /** The pose animation every mesh of a puppet carries. */
    static const char* const kPoseAnimation;

    using Trees = std::map<Ogre::String, std::unique_ptr<cl_PuppetAnimWeight>>;
    using Poses = std::map<Ogre::String, std::unique_ptr<st_PuppetPose>>;

    explicit cl_Puppet(Ogre::SceneManager* sceneManager);
    virtual ~cl_Puppet();
    cl_Puppet(const cl_Puppet&) = delete;
    cl_Puppet& operator=(const cl_Puppet&) = delete;

    /** Poses, slaves detached, trees stepped, root motion applied to the node, resting animation. */
    void Update(float dt) override;
    /** Reads a "puppet" description; false (and an error) for another element. */
    virtual bool FromXml(pugi::xml_node element);
    /** Appends "animtree" with a "weight" child per tree (its status) in name order. */
    virtual void WriteAnimTrees(pugi::xml_node element) const;
    /** Registers on "puppets" (true) or leaves it, resetting the light mask and detaching the slaves (false). */
    virtual void SetActive(bool active);
    /** Releases everything loaded: linked animations, copied vertex animations, entities, poses, trees. */
    virtual bool Unload();

    // Loading ------------------------------------------------------------------------------------
    void SubMeshFromXml(pugi::xml_node element);
    bool SlaveObjectFromXml(pugi::xml_node element);
    void AddSubMesh(const Ogre::String& meshFile, const Ogre::String& name);
    /** Loads the mesh and gives it "puppet_poses" (a pose track per target, every pose at 0). */
    void AutoAddMeshPoses(const Ogre::String& meshFile);
    /** Copies the source mesh's pose animations that the target lacks to the target. */
    void AddVertexAnimationSource(const Ogre::String& sourceMesh, const Ogre::String& targetMesh);
    /** Merges the skeleton file's animations into the puppet's skeleton, bone handle to bone handle. */
    void LinkSkeletonFile(const Ogre::String& skeletonFile);
    /** The second root bone of a skeleton with animations, -1 for none. */
    int PrepareForSceneNodeAnimation(Ogre::SkeletonInstance* skeleton);

    // Submeshes and slaves ----------------------------------------------------------------------
    /** By record name, else by entity name, else a default record. */
    st_SubMesh GetSubMesh(const Ogre::String& name) const;
    void GetSubMeshes(std::list<st_SubMesh>& subMeshes) const;
    void GetSubMeshNames(std::list<Ogre::String>& names) const;
    const std::map<Ogre::String, st_SubMesh>& GetSubMeshMap() const { return m_subMeshes; }
    /** The entity of the first submesh in name order: its states are the puppet's. Null without submeshes. */
    Ogre::Entity* GetFirstSubMeshEntity() const;
    /** Detaches the node, sets its visibility and re-attaches it when shown; false for an unknown one. */
    bool SetSubMeshVisible(const Ogre::String& name, bool visible);
    bool SetSubMeshAssetRef(const Ogre::String& name, const Ogre::String& reference);
    st_SlaveObject GetSlaveObject(const Ogre::String& id) const;
    /** The record of the id (no entity-name search, no copy); null for none. */
    const st_SlaveObject* FindSlaveObject(const Ogre::String& id) const;
    void GetSlaveObjects(std::list<st_SlaveObject>& slaves) const;
    void GetSlaveObjectNames(std::list<Ogre::String>& ids) const;
    const std::map<Ogre::String, st_SlaveObject>& GetSlaveMap() const { return m_slaves; }
    bool SetSlaveVisible(const Ogre::String& id, bool visible);
    /**
     * Where a slave goes: the record's position, else the target ("parent"
     * when empty). "avatar"/"parent" (either case) is the puppet's node,
     * "SceneRoot"/"sceneroot"/"" the node "_game", any other name that node;
     * null for an unknown slave or node.
     */
    Ogre::SceneNode* ResolveSlaveParent(const Ogre::String& slaveId, const Ogre::String& target) const;
    /** Where a "stored" slave stays: the current scene's root, else "_game", else the scene manager's root. */
    Ogre::SceneNode* GetStoredSlaveParent() const;
    /** Detaches every slave node; slave animations attach them again while they show them. */
    void DetachSlaveNodes();

    // Animation trees ----------------------------------------------------------------------------
    /**
     * The node at a path: "/"-separated parts, empty ones skipped; the first
     * names a tree (unknown: an error and null), the rest are created below
     * it when missing (weight 0). An empty path gives null without a log.
     */
    cl_PuppetAnimWeight* ResolveAnimPath(const Ogre::String& path);
    /** The tree root of that name, null for none. */
    cl_PuppetAnimWeight* GetAnimTree(const Ogre::String& name) const;
    const Trees& GetAnimTrees() const { return m_trees; }
    /** The group of that name, appended when there is none; owned by the puppet. */
    st_NormalizationGroup* GetNormalizationGroup(const Ogre::String& name);
    /** Ends every fade of the subtree at its target. */
    void FinishFades(cl_PuppetAnimWeight* node);
    /** The longest remaining fade towards 0 of all trees. */
    float GetMaxFadeOutTime() const;
    /** True while an enabled state other than the poses and the resting animation has weight above 0. */
    bool IsAnimating() const;
    /** An "anim" child (attribute "name" = its path) per node with a main animation, trees in name order. */
    void WriteStatus(pugi::xml_node element) const;

    /**
     * Hands the puppet its resting animation (the node's main animation, at
     * the time; -1 plays it on): an engaged one gives its state back first.
     */
    void SetRestingAnimation(cl_PuppetAnimWeight* node, float time);
    cl_PuppetAnimWeight* GetRestingWeight() const { return m_restingWeight; }
    float GetRestingTime() const { return m_restingTime; }
    bool IsRestingEngaged() const { return m_restingEngaged; }
    bool IsRestingEnabled() const { return m_restingEnabled; }
    void SetRestingEnabled(bool enabled) { m_restingEnabled = enabled; }

    // Poses --------------------------------------------------------------------------------------
    /** The pose of that name, null for none. */
    st_PuppetPose* GetPose(const Ogre::String& name) const;
    const Poses& GetPoses() const { return m_poses; }
    /** Updates every pose; "puppet_poses" is on exactly while one is above 0 (always, for poses with normals). */
    void UpdatePoses(float dt);

    // Events -------------------------------------------------------------------------------------
    /**
     * "path#event" subscribes to that event of the main animation at the path
     * (nothing when there is none); any other name (also "#x") is
     * puppet-wide. A pair is kept once.
     */
    void AddAnimationEventListener(const Ogre::String& event, IPuppetAnimationEventListener* listener);
    void RemoveAnimationEventListener(const Ogre::String& event, IPuppetAnimationEventListener* listener);
    /** Tells every puppet-wide listener subscribed under exactly that name; they may (un)subscribe meanwhile. */
    void FirePuppetEvent(const Ogre::String& event);
    /** False once the puppet is deleted: listeners holding one ask before they unsubscribe. */
    static bool Exists(const cl_Puppet* puppet);

    // Bones and root motion ---------------------------------------------------------------------
    /** Places the node at a bone of the puppet's skeleton (world position and orientation). */
    void ApplyTagPointToSceneNode(Ogre::SceneNode* node, const Ogre::String& bone);
    /** Places the node at a bone of the slave's skeleton (world position and orientation). */
    void ApplyTagPointToSceneNode(const Ogre::String& slaveId, Ogre::SceneNode* node, const Ogre::String& bone);
    Ogre::Vector3 GetBoneWorldPosition(const Ogre::String& bone) const;
    /**
     * Resets the node to its initial state and moves it, in its own space, by
     * the first key of the root-motion track of the main animation at the
     * path: where that animation starts. Nothing without such a track.
     */
    void ApplyAnimOriginToSceneNode(Ogre::SceneNode* node, const Ogre::String& path);
    void AddRootTranslation(const Ogre::Vector3& translation) { m_translation += translation; }
    void AddRootRotation(const Ogre::Quaternion& rotation) { m_rotation = rotation * m_rotation; }
    void AddRootScale(const Ogre::Vector3& scale) { m_scale += scale; }
    /** The root-motion bone's handle, -1 for none. */
    int GetRootMotionBone() const { return m_rootMotionBone; }
    Ogre::SkeletonInstance* GetSkeleton() const { return m_skeleton; }
    Ogre::Entity* GetMainEntity() const { return m_mainEntity; }

    /** Every submesh entity; the slaves keep theirs. */
    void SetLightMask(unsigned mask);
    Ogre::SceneNode* GetSceneNode() const { return m_node; }
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }
    bool IsActive() const { return m_active; }
    const Ogre::String& GetName() const { return m_name; }
    void SetName(const Ogre::String& name) { m_name = name; }
    bool IsMoved() const { return m_moved; }
    void SetMoved(bool moved) { m_moved = moved; }
    const std::list<Ogre::String>& GetLinkedSkeletonFiles() const { return m_linkedSkeletonFiles; }
    /** "[name: puppet/submeshes/submesh 2]": which puppet and element a loading message is about. */
    Ogre::String Where(pugi::xml_node element) const;
    /** The element being read, which messages from deeper down name; null outside loading. */
    pugi::xml_node GetLoadingElement() const { return m_loadingElement; }
    void SetLoadingElement(pugi::xml_node element) { m_loadingElement = element; }

private:
    /** False, with an error line, while the puppet lacks its scene node or its skeleton. */
    bool HasNodeAndSkeleton() const;
    void DestroyEntity(Ogre::Entity* entity);
    void ApplySubMeshSettings(pugi::xml_node element, st_SubMesh& record);
    void PoseFromXml(pugi::xml_node element);
    bool AddPoseReference(const Ogre::String& poseName, Ogre::Entity* entity, st_PuppetPose& pose);
    void StepTrees(float dt);
    void ApplyRootMotionToNode();
    void UpdateResting(float dt);
    void ReleaseResting();
    void UnlinkSkeletonFiles();
    void RemoveCreatedVertexAnimations();
    void RefreshAnimationStates();
    /**
     * The "puppet_poses" states of the submesh and slave entities, once each;
     * those of meshes whose poses carry normals are switched on here.
     */
    void FindPoseStates();
    /** The first submesh's entity becomes the main one; later ones share its skeleton. */
    void ShareMainSkeleton(Ogre::Entity* entity, const Ogre::String& where);

    Ogre::SceneManager* m_sceneManager = nullptr;
    int m_rootMotionBone = -1;
    Poses m_poses;
    Ogre::Entity* m_mainEntity = nullptr;
    Trees m_trees;
    cl_PuppetAnimWeight* m_restingWeight = nullptr; // a node of m_trees
    float m_restingTime = -1.0f;
    bool m_restingEngaged = false;
    bool m_restingEnabled = false;
    Ogre::Vector3 m_scale = Ogre::Vector3::UNIT_SCALE;
    Ogre::Vector3 m_translation = Ogre::Vector3::ZERO;
    Ogre::Quaternion m_rotation = Ogre::Quaternion::IDENTITY;
    bool m_moved = false;
    bool m_active = false;
    Ogre::SceneNode* m_node = nullptr;
    std::map<Ogre::String, st_SubMesh> m_subMeshes;
    std::map<Ogre::String, st_SlaveObject> m_slaves;
    std::vector<std::unique_ptr<st_NormalizationGroup>> m_groups;
    Ogre::String m_name = "unknown";
    Ogre::SkeletonInstance* m_skeleton = nullptr;
    std::list<Ogre::String> m_linkedSkeletonFiles;
    std::list<std::pair<Ogre::MeshPtr, Ogre::String>> m_createdVertexAnimations;
    cl_AnimationEventListeners m_eventListeners;
    pugi::xml_node m_loadingElement; // the element being read, for messages
    std::vector<Ogre::AnimationState*> m_poseStates; // found anew when stale
    std::vector<bool> m_poseStatesKeptOn; // per pose state: on even while no pose shows
    bool m_poseStatesStale = true;
};
