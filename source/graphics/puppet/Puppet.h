#pragma once
/**
 * The visible body of a scene object: a scene node "puppet%i" with the
 * entities of its submeshes (body parts below it) and of its slave objects
 * (props on nodes of their own). Scene items and characters own one through
 * their scene object; their loaders hand it the "puppet" description. This
 * form carries no animation trees: slaves hang below the puppet node while
 * the puppet is active.
 */
#include "common/IGameTimeListener.h"

#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <pugixml.hpp>

#include <list>
#include <map>
#include <utility>
#include <vector>

class IPuppetAnimationEventListener;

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

    explicit cl_Puppet(Ogre::SceneManager* sceneManager);
    virtual ~cl_Puppet();
    cl_Puppet(const cl_Puppet&) = delete;
    cl_Puppet& operator=(const cl_Puppet&) = delete;

    void Update(float dt) override;
    /** Reads "submeshes" and "slaveobjects" of a "puppet" element; false for another element. */
    virtual bool FromXml(pugi::xml_node element);
    /** Registers on "puppets" (true) or leaves it, resetting the light mask and detaching the slaves (false). */
    virtual void SetActive(bool active);
    /** Destroys every entity and node the puppet made except its own scene node. */
    virtual bool Unload();

    void SubMeshFromXml(pugi::xml_node element);
    bool SlaveObjectFromXml(pugi::xml_node element);
    void AddSubMesh(const Ogre::String& meshFile, const Ogre::String& name);

    /** By record name, else by entity name, else a default record. */
    st_SubMesh GetSubMesh(const Ogre::String& name) const;
    void GetSubMeshNames(std::list<Ogre::String>& names) const;
    const std::map<Ogre::String, st_SubMesh>& GetSubMeshMap() const { return m_subMeshes; }
    /** Detaches the node, sets its visibility and re-attaches it when shown; false for an unknown one. */
    bool SetSubMeshVisible(const Ogre::String& name, bool visible);
    bool SetSubMeshAssetRef(const Ogre::String& name, const Ogre::String& reference);
    st_SlaveObject GetSlaveObject(const Ogre::String& id) const;
    void GetSlaveObjects(std::list<st_SlaveObject>& slaves) const;
    void GetSlaveObjectNames(std::list<Ogre::String>& ids) const;
    const std::map<Ogre::String, st_SlaveObject>& GetSlaveMap() const { return m_slaves; }
    bool SetSlaveVisible(const Ogre::String& id, bool visible);

    /** Places the node at a bone of the puppet's skeleton (world position and orientation). */
    void ApplyTagPointToSceneNode(Ogre::SceneNode* node, const Ogre::String& bone);
    /** Places the node at a bone of the slave's skeleton. */
    void ApplyTagPointToSceneNode(const Ogre::String& slaveId, Ogre::SceneNode* node, const Ogre::String& bone);
    Ogre::Vector3 GetBoneWorldPosition(const Ogre::String& bone) const;
    /** Every submesh entity; the slaves keep theirs. */
    void SetLightMask(unsigned mask);
    /**
     * Subscribes to a puppet-wide event (a name with "#" after its first
     * character names a node's event of the animation trees, which this form
     * does not have: it subscribes nothing). A pair is kept once.
     */
    void AddAnimationEventListener(const Ogre::String& event, IPuppetAnimationEventListener* listener);
    void RemoveAnimationEventListener(const Ogre::String& event, IPuppetAnimationEventListener* listener);
    /** Tells every listener subscribed under exactly that name, in the order they came. */
    void FirePuppetEvent(const Ogre::String& event);
    /** False once the puppet is deleted: listeners holding one ask before they unsubscribe. */
    static bool Exists(const cl_Puppet* puppet);

    /** The animation list of the trees; none in this form. */
    void WriteStatus(pugi::xml_node element) const {}

    Ogre::SceneNode* GetSceneNode() const { return m_node; }
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }
    bool IsActive() const { return m_active; }
    const Ogre::String& GetName() const { return m_name; }
    void SetName(const Ogre::String& name) { m_name = name; }
    bool IsMoved() const { return m_moved; }
    void SetMoved(bool moved) { m_moved = moved; }

private:
    void DestroyEntity(Ogre::Entity* entity);

    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::Entity* m_mainEntity = nullptr;
    Ogre::SkeletonInstance* m_skeleton = nullptr;
    bool m_moved = false;
    bool m_active = false;
    Ogre::SceneNode* m_node = nullptr;
    std::map<Ogre::String, st_SubMesh> m_subMeshes;
    std::map<Ogre::String, st_SlaveObject> m_slaves;
    std::vector<std::pair<Ogre::String, IPuppetAnimationEventListener*>> m_eventListeners; // not owned
    Ogre::String m_name = "unknown";
};
