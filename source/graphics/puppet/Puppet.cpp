/*
 * Runs a puppet's frame and answers lookups on its trees, submeshes, slaves and bones. Update
 * brings the poses up to date, takes the slaves off the scene graph, sets the root motion back to
 * neutral and steps the trees. It then moves the node by whatever root motion was collected
 * meanwhile, and settles the resting animation last, because that depends on which states are
 * still enabled. Animation paths and "path#event" names are both resolved through ResolveAnimPath,
 * which can add nodes to a tree. The skeletal states judged here are those of the first submesh's
 * entity, which stands for the whole body.
 */
#include "graphics/puppet/Puppet.h"

#include "common/GameTime.h"
#include "common/LiveObjects.h"
#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"
#include "graphics/puppet/IPuppetAnimationEventListener.h"
#include "graphics/puppet/PuppetAnimWeight.h"
#include "graphics/puppet/PuppetMainAnimation.h"
#include "graphics/puppet/PuppetPose.h"

#include <OgreAnimationState.h>
#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>
#include <OgreStringConverter.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <cmath>

const char* const cl_Puppet::kPoseAnimation = "puppet_poses";

namespace
{
/**
 * Ogre draws a software-posed mesh whose poses carry normals only while its
 * pose state is on: with the state off no pose track is applied, the entity's
 * pose copy is bound to the mesh's own buffer again, and Ogre then locks that
 * one buffer twice for the normals and throws out of the frame (GL). Such
 * meshes keep "puppet_poses" on from the moment their entity exists (a frame
 * may be drawn before the puppet's first update), with every influence 0 while
 * no pose shows.
 */
bool PosesCarryNormals(const Ogre::Mesh& mesh)
{
    // Submeshes that use the shared vertices are covered by this one check, so the loop below
    // looks only at those with vertex data of their own. One set with normals is enough.
    if (mesh.sharedVertexData && mesh.getSharedVertexDataAnimationIncludesNormals())
        return true;
    for (unsigned short i = 0; i < mesh.getNumSubMeshes(); ++i)
    {
        const Ogre::SubMesh* subMesh = mesh.getSubMesh(i);
        if (!subMesh->useSharedVertices && subMesh->getVertexAnimationIncludesNormals())
            return true;
    }
    return false;
}

// Shared by all puppets and never counted back, so the node of a deleted puppet does not lend its
// name to a later one. Ogre refuses a second scene node of the same name.
unsigned g_puppetCounter = 0;

/** The record of the id, else the first whose entity has that name, else an empty one. */
template <typename T>
T FindByIdOrEntity(const std::map<Ogre::String, T>& records, const Ogre::String& name)
{
    // An id takes precedence over an entity name, and entity names are tried in the order of the
    // ids. The caller gets a copy: writing to its fields does not change the puppet's record,
    // though its pointers lead to the same entity and node.
    const auto found = records.find(name);
    if (found != records.end())
        return found->second;
    for (const auto& entry : records)
    {
        if (entry.second.entity && entry.second.entity->getName() == name)
            return entry.second;
    }
    return T();
}

/** A name with "#" after its first character names an event of a node's main animation. */
bool NamesNodeEvent(const Ogre::String& event)
{
    // Only the first "#" counts: "walk/run#step" has it at 8 and names a node event, "#x" has it
    // at 0 and stays puppet-wide.
    const size_t hash = event.find('#');
    return hash != Ogre::String::npos && hash > 0;
}

void Detach(Ogre::SceneNode* node)
{
    // Unlinks without destroying. A null node or one without a parent is left alone, so detaching
    // twice does no harm.
    if (node && node->getParentSceneNode())
        node->getParentSceneNode()->removeChild(node);
}
} // namespace

cl_Puppet::cl_Puppet(Ogre::SceneManager* sceneManager)
    : m_sceneManager(sceneManager)
{
    cl_LiveObjects<cl_Puppet>::Add(this);
    if (m_sceneManager)
        m_node = m_sceneManager->createSceneNode("puppet" + Ogre::StringConverter::toString(g_puppetCounter++));
}

cl_Puppet::~cl_Puppet()
{
    // Leaves the register of live puppets before anything is released, so that Exists already
    // answers false to whoever asks during the unloading.
    cl_LiveObjects<cl_Puppet>::Remove(this);
    // Unload is virtual, but from a destructor it runs this class's version even for a derived
    // puppet. The scene node is destroyed only afterwards and is still there while the entities
    // go.
    Unload();
    if (m_node)
    {
        Detach(m_node);
        m_sceneManager->destroySceneNode(m_node->getName());
    }
    // Done whatever m_active says, so a puppet deleted while active does not stay registered with
    // the clock.
    if (cl_GameTime* time = cl_GameTime::GetSingletonPtr())
        time->RemoveListener(this);
}

// ---- Per frame ---------------------------------------------------------------------------------

void cl_Puppet::Update(float dt)
{
    UpdatePoses(dt);
    // Must come before the trees are stepped: a slave is in the scene this frame only if something
    // attaches it again during the step.
    DetachSlaveNodes();
    // Neutral values for the AddRoot calls. Translations add up, rotations multiply, and scales
    // are added to 1: two calls with 0.1 give 1.2.
    m_translation = Ogre::Vector3::ZERO;
    m_rotation = Ogre::Quaternion::IDENTITY;
    m_scale = Ogre::Vector3::UNIT_SCALE;
    StepTrees(dt);
    // Cleared only after the step, so SetMoved(true) between two updates holds for every tree of
    // the next one and for no later update.
    m_moved = false;
    ApplyRootMotionToNode();
    UpdateResting(dt);
}

void cl_Puppet::StepTrees(float dt)
{
    // Each tree goes through its whole step before the next begins. The moved flag is read per
    // tree, so one raised while a tree steps ends the fades of the trees after it only.
    for (auto& tree : m_trees)
    {
        if (m_moved)
            FinishFades(tree.second.get());
        // PrepareSync sets the tree's group sums to 0: members in two trees are not weighed against each other.
        tree.second->PrepareSync();
        tree.second->Update(dt);
        tree.second->Advance(dt);
    }
}

void cl_Puppet::ApplyRootMotionToNode()
{
    if (!m_node)
        return;
    // The translation comes before the rotation because it runs along the node's axes as they were
    // at the start of the frame. With (0, 0, 10) and a turn of 90 degrees about Y, an unturned
    // node moves 10 along Z and then turns; in the other order it would move along X.
    if (m_translation != Ogre::Vector3::ZERO)
        m_node->translate(m_translation, Ogre::Node::TS_LOCAL);
    if (m_rotation != Ogre::Quaternion::IDENTITY)
        m_node->rotate(m_rotation, Ogre::Node::TS_LOCAL);
    // Multiplies the scale the node already has, so a factor of 1.1 in two successive frames
    // leaves it at 1.21.
    if (m_scale != Ogre::Vector3::UNIT_SCALE)
        m_node->scale(m_scale);
}

void cl_Puppet::UpdateResting(float dt)
{
    cl_PuppetMainAnimation* resting = m_restingWeight ? m_restingWeight->GetMainAnimation() : nullptr;
    if (!m_restingEnabled || !resting || !resting->GetState())
        return;
    Ogre::AnimationState* state = resting->GetState();
    // The resting animation fills in only while nothing else shows. It then drives the state
    // directly, past the tree, and m_restingEngaged records that the state has to be given back.
    if (!IsAnimating())
    {
        m_restingEngaged = true;
        state->setEnabled(true);
        state->setWeight(1.0f);
        // -1 is a marker compared exactly, not a time. Any other value is set again each frame and
        // holds the animation at that moment.
        if (m_restingTime != -1.0f)
            state->setTimePosition(m_restingTime);
        else if (resting->IsLooping() && state->getLength() > 0.0f)
            state->setTimePosition(std::fmod(state->getTimePosition() + dt, state->getLength()));
        else
            state->addTime(dt); // a one-off stops at its end: the state's own looping is off
        return;
    }
    // Runs once, in the first frame in which something else animates. The state goes back to being
    // enabled as its main animation says; with the flag cleared, later frames leave it to the
    // tree.
    if (m_restingEngaged)
    {
        state->setEnabled(resting->IsActive());
        m_restingEngaged = false;
    }
}

// Gives the state back at once, without waiting for an update or for another animation. Does
// nothing to the state when the resting animation is not engaged.
void cl_Puppet::ReleaseResting()
{
    cl_PuppetMainAnimation* resting = m_restingWeight ? m_restingWeight->GetMainAnimation() : nullptr;
    if (m_restingEngaged && resting && resting->GetState())
        resting->GetState()->setEnabled(resting->IsActive());
    m_restingEngaged = false;
}

void cl_Puppet::SetRestingAnimation(cl_PuppetAnimWeight* node, float time)
{
    // Must precede the assignment: the release finds the engaged state through the old
    // m_restingWeight, which would otherwise stay enabled. The new node is not owned and has to
    // belong to one of the puppet's trees.
    ReleaseResting();
    m_restingWeight = node;
    m_restingTime = time;
}

bool cl_Puppet::IsAnimating() const
{
    Ogre::Entity* entity = GetFirstSubMeshEntity();
    if (!entity || !entity->getAllAnimationStates())
        return false;
    const cl_PuppetMainAnimation* resting = m_restingWeight ? m_restingWeight->GetMainAnimation() : nullptr;
    const Ogre::AnimationState* restingState = resting ? resting->GetState() : nullptr;
    for (const Ogre::AnimationState* state : entity->getAllAnimationStates()->getEnabledAnimationStates())
    {
        // The resting state is left out, or the puppet would take its own resting animation for
        // activity and drop it in the next frame. The pose state is left out because it can stay
        // on while no pose shows. An enabled state of weight 0 does not count either.
        if (state != restingState && state->getWeight() > 0.0f && state->getAnimationName() != kPoseAnimation)
            return true;
    }
    return false;
}

void cl_Puppet::UpdatePoses(float dt)
{
    if (m_poses.empty())
        return;
    bool shown = false;
    bool changed = false;
    // Update stands left of the || so that every pose is stepped. The other way round, the first
    // pose that shows would keep the rest from being updated.
    for (auto& pose : m_poses)
        shown = pose.second->Update(dt, changed) || shown;
    if (m_poseStatesStale)
        FindPoseStates();
    // Ogre applies the key frames' influences anew only when the states are marked dirty.
    for (size_t i = 0; i < m_poseStates.size(); ++i)
    {
        Ogre::AnimationState* state = m_poseStates[i];
        const bool on = shown || m_poseStatesKeptOn[i];
        // Switching a state marks its set dirty by itself. The explicit call is for influences
        // that change while the state stays on, such as a pose going from 0.3 to 0.5.
        if (state->getEnabled() != on)
            state->setEnabled(on);
        else if (changed)
            state->getParent()->_notifyDirty();
    }
}

void cl_Puppet::FindPoseStates()
{
    // The two vectors run in parallel, the flag at an index belonging to the state at the same
    // index, so they are cleared and filled together.
    m_poseStates.clear();
    m_poseStatesKeptOn.clear();
    auto add = [&](Ogre::Entity* entity) {
        // Null entities and those without a pose state are skipped, so submesh and slave records
        // can be passed in as they are.
        Ogre::AnimationStateSet* states = entity ? entity->getAllAnimationStates() : nullptr;
        if (!states || !states->hasAnimationState(kPoseAnimation))
            return;
        Ogre::AnimationState* state = states->getAnimationState(kPoseAnimation);
        // Submeshes that share a skeleton share their states too: one entry each.
        const auto found = std::find(m_poseStates.begin(), m_poseStates.end(), state);
        // Judged for each entity even when its state is already listed: entities sharing a state
        // can have different meshes, and a single one with normals keeps the common state on.
        const bool keptOn = PosesCarryNormals(*entity->getMesh());
        if (found == m_poseStates.end())
        {
            m_poseStates.push_back(state);
            m_poseStatesKeptOn.push_back(keptOn);
        }
        else if (keptOn)
            m_poseStatesKeptOn[found - m_poseStates.begin()] = true;
    };
    for (auto& subMesh : m_subMeshes)
        add(subMesh.second.entity);
    for (auto& slave : m_slaves)
        add(slave.second.entity);
    // Only switches on. Switching off is left to UpdatePoses, which knows whether a pose shows.
    for (size_t i = 0; i < m_poseStates.size(); ++i)
    {
        if (m_poseStatesKeptOn[i] && !m_poseStates[i]->getEnabled())
            m_poseStates[i]->setEnabled(true);
    }
    // The list holds plain pointers into the entities' state sets. The flag has to be true again
    // before the next use whenever entities or their states are replaced.
    m_poseStatesStale = false;
}

void cl_Puppet::DetachSlaveNodes()
{
    for (auto& slave : m_slaves)
        Detach(slave.second.node);
}

// A repeated call with the same value ends early, so the puppet is not registered twice.
// Deactivating leaves the puppet's own node where it is in the scene graph.
void cl_Puppet::SetActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    cl_GameTime* time = cl_GameTime::GetSingletonPtr();
    if (active)
    {
        if (time)
            time->AddListener(this, "puppets", 0);
        return;
    }
    SetLightMask(kDefaultLightMask);
    if (time)
        time->RemoveListener(this);
    // Once off the clock, no further update would take down the slaves attached in the last step,
    // so they are detached here.
    DetachSlaveNodes();
}

// ---- Trees ---------------------------------------------------------------------------------------

cl_PuppetAnimWeight* cl_Puppet::ResolveAnimPath(const Ogre::String& path)
{
    // Walks the path by index. For "/body//walk", start is 1 and end is 5, which gives the tree
    // "body"; the search from 5 skips both slashes and finds "walk" at 7. A path of slashes alone
    // ends here like an empty one.
    size_t start = path.find_first_not_of('/');
    if (start == Ogre::String::npos)
        return nullptr;
    size_t end = path.find('/', start);
    // The tree's name is looked up in place: a path resolved every frame allocates nothing.
    cl_PuppetAnimWeight* node = nullptr;
    for (auto& tree : m_trees)
    {
        const Ogre::String& name = tree.first;
        const size_t length = (end == Ogre::String::npos ? path.size() : end) - start;
        if (name.size() == length && path.compare(start, length, name) == 0)
        {
            node = tree.second.get();
            break;
        }
    }
    if (!node)
    {
        LOG_E("AnimPath '%s' could not be resolved.", path.c_str());
        return nullptr;
    }
    while (end != Ogre::String::npos && node)
    {
        start = path.find_first_not_of('/', end);
        // Only slashes are left, so "body/" gives the same node as "body".
        if (start == Ogre::String::npos)
            break;
        end = path.find('/', start);
        const size_t length = (end == Ogre::String::npos ? path.size() : end) - start;
        cl_PuppetAnimWeight* child = nullptr;
        for (auto& entry : node->GetChildren())
        {
            if (entry.first.size() == length && path.compare(start, length, entry.first) == 0)
            {
                child = entry.second.get();
                break;
            }
        }
        // Only a missing part costs a copy of its name. A misspelt part below the tree is
        // therefore not reported but becomes a new node, and even a mere lookup can make the tree
        // grow.
        node = child ? child : node->GetOrCreateChild(path.substr(start, length));
    }
    return node;
}

cl_PuppetAnimWeight* cl_Puppet::GetAnimTree(const Ogre::String& name) const
{
    const auto found = m_trees.find(name);
    return found != m_trees.end() ? found->second.get() : nullptr;
}

st_NormalizationGroup* cl_Puppet::GetNormalizationGroup(const Ogre::String& name)
{
    // The groups are held by pointer, so addresses handed out earlier stay valid when the vector
    // grows.
    for (auto& group : m_groups)
    {
        if (group->name == name)
            return group.get();
    }
    m_groups.push_back(std::make_unique<st_NormalizationGroup>());
    m_groups.back()->name = name;
    return m_groups.back().get();
}

void cl_Puppet::FinishFades(cl_PuppetAnimWeight* node)
{
    if (node)
        node->FinishFades();
}

float cl_Puppet::GetMaxFadeOutTime() const
{
    float longest = 0.0f;
    for (const auto& tree : m_trees)
        longest = std::max(longest, tree.second->GetMaxFadeOutTime());
    return longest;
}

void cl_Puppet::WriteAnimTrees(pugi::xml_node element) const
{
    pugi::xml_node trees = XmlAppendElement(element, "animtree");
    for (const auto& tree : m_trees)
    {
        pugi::xml_node weight = XmlAppendElement(trees, "weight");
        XmlSetAttribute(weight, "name", tree.first);
        tree.second->WriteStatus(weight);
    }
}

void cl_Puppet::WriteStatus(pugi::xml_node element) const
{
    for (const auto& tree : m_trees)
        tree.second->WriteAnimList(tree.first, element);
}

st_PuppetPose* cl_Puppet::GetPose(const Ogre::String& name) const
{
    const auto found = m_poses.find(name);
    return found != m_poses.end() ? found->second.get() : nullptr;
}

// ---- Events --------------------------------------------------------------------------------------

bool cl_Puppet::Exists(const cl_Puppet* puppet)
{
    // Static, so the question can be put without touching the object, which may be gone already.
    return cl_LiveObjects<cl_Puppet>::Contains(puppet);
}

void cl_Puppet::AddAnimationEventListener(const Ogre::String& event, IPuppetAnimationEventListener* listener)
{
    if (!listener)
        return;
    if (!NamesNodeEvent(event))
    {
        m_eventListeners.Add(event, listener);
        return;
    }
    const size_t hash = event.find('#');
    // Splits "walk/run#step" into the path "walk/run" and the event "step". Without a main
    // animation at that path the subscription is dropped, not kept for later, so the animation has
    // to be loaded first.
    cl_PuppetAnimWeight* node = ResolveAnimPath(event.substr(0, hash));
    if (node && node->GetMainAnimation())
        node->GetMainAnimation()->AddListener(event.substr(hash + 1), listener);
}

void cl_Puppet::RemoveAnimationEventListener(const Ogre::String& event, IPuppetAnimationEventListener* listener)
{
    // Takes the same branch as adding does, so the pair is looked for where it was put. The event
    // name must be spelt as it was then.
    if (!NamesNodeEvent(event))
    {
        m_eventListeners.Remove(event, listener);
        return;
    }
    const size_t hash = event.find('#');
    cl_PuppetAnimWeight* node = ResolveAnimPath(event.substr(0, hash));
    if (node && node->GetMainAnimation())
        node->GetMainAnimation()->RemoveListener(event.substr(hash + 1), listener);
}

void cl_Puppet::FirePuppetEvent(const Ogre::String& event)
{
    m_eventListeners.Fire(event);
}

// ---- Submeshes and slaves ------------------------------------------------------------------------

st_SubMesh cl_Puppet::GetSubMesh(const Ogre::String& name) const { return FindByIdOrEntity(m_subMeshes, name); }

void cl_Puppet::GetSubMeshes(std::list<st_SubMesh>& subMeshes) const
{
    subMeshes.clear();
    for (const auto& entry : m_subMeshes)
        subMeshes.push_back(entry.second);
}

void cl_Puppet::GetSubMeshNames(std::list<Ogre::String>& names) const
{
    names.clear();
    for (const auto& entry : m_subMeshes)
        names.push_back(entry.first);
}

Ogre::Entity* cl_Puppet::GetFirstSubMeshEntity() const
{
    // First means first by name: a submesh added later under a name that sorts earlier takes over
    // this role. The record's entity can itself be null, so callers check the result.
    return m_subMeshes.empty() ? nullptr : m_subMeshes.begin()->second.entity;
}

bool cl_Puppet::SetSubMeshVisible(const Ogre::String& name, bool visible)
{
    const auto found = m_subMeshes.find(name);
    if (found == m_subMeshes.end() || !found->second.node)
        return false;
    Ogre::SceneNode* node = found->second.node;
    // Detached even when it is to be shown, since Ogre does not accept a child that still has a
    // parent. This lets a submesh that is already visible be shown again.
    Detach(node);
    node->setVisible(visible, true);
    if (visible && m_node)
        m_node->addChild(node);
    return true;
}

bool cl_Puppet::SetSubMeshAssetRef(const Ogre::String& name, const Ogre::String& reference)
{
    const auto found = m_subMeshes.find(name);
    if (found == m_subMeshes.end())
        return false;
    found->second.parentRef = reference;
    return true;
}

st_SlaveObject cl_Puppet::GetSlaveObject(const Ogre::String& id) const { return FindByIdOrEntity(m_slaves, id); }

const st_SlaveObject* cl_Puppet::FindSlaveObject(const Ogre::String& id) const
{
    const auto found = m_slaves.find(id);
    return found != m_slaves.end() ? &found->second : nullptr;
}

void cl_Puppet::GetSlaveObjects(std::list<st_SlaveObject>& slaves) const
{
    slaves.clear();
    for (const auto& entry : m_slaves)
        slaves.push_back(entry.second);
}

void cl_Puppet::GetSlaveObjectNames(std::list<Ogre::String>& ids) const
{
    ids.clear();
    for (const auto& entry : m_slaves)
        ids.push_back(entry.first);
}

bool cl_Puppet::SetSlaveVisible(const Ogre::String& id, bool visible)
{
    const auto found = m_slaves.find(id);
    if (found == m_slaves.end() || !found->second.node)
        return false;
    // Sets visibility only, for the node and everything below it. Unlike a submesh, a slave is not
    // attached here and still appears only while its node is in the scene graph.
    found->second.node->setVisible(visible, true);
    return true;
}

Ogre::SceneNode* cl_Puppet::ResolveSlaveParent(const Ogre::String& slaveId, const Ogre::String& target) const
{
    static const Ogre::String parent = "parent";
    static const Ogre::String game = "_game";
    const st_SlaveObject* slave = FindSlaveObject(slaveId);
    if (!slave)
        return nullptr;
    // The record's own position wins: with position "Table" and target "avatar" the result is the
    // node "Table". All the operands are strings that outlive the expression, so the reference
    // binds without a copy.
    const Ogre::String& name = !slave->position.empty() ? slave->position : target.empty() ? parent : target;
    if (name == "avatar" || name == "Avatar" || name == "parent" || name == "Parent")
        return m_node;
    const bool sceneRoot = name.empty() || name == "SceneRoot" || name == "sceneroot";
    const Ogre::String& nodeName = sceneRoot ? game : name;
    // Asked first because getSceneNode throws for an unknown name, while callers here get null.
    if (!m_sceneManager || !m_sceneManager->hasSceneNode(nodeName))
        return nullptr;
    return m_sceneManager->getSceneNode(nodeName);
}

Ogre::SceneNode* cl_Puppet::GetStoredSlaveParent() const
{
    const cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    const cl_Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr;
    if (scene && scene->IsLoaded())
    {
        if (Ogre::SceneNode* root = scene->GetSceneRoot())
            return root;
    }
    // Without a current scene the prop stays in the scene graph where it was put.
    if (m_sceneManager && m_sceneManager->hasSceneNode("_game"))
        return m_sceneManager->getSceneNode("_game");
    return m_sceneManager ? m_sceneManager->getRootSceneNode() : nullptr;
}

// ---- Bones ---------------------------------------------------------------------------------------

bool cl_Puppet::HasNodeAndSkeleton() const
{
    if (!m_node)
    {
        LOG_E("Puppet %s doesn't have SceneNode!", m_name.c_str());
        return false;
    }
    if (!m_skeleton)
    {
        LOG_E("Puppet %s doesn't have Skeleton!", m_name.c_str());
        return false;
    }
    return true;
}

void cl_Puppet::ApplyTagPointToSceneNode(Ogre::SceneNode* node, const Ogre::String& bone)
{
    if (!HasNodeAndSkeleton())
        return;
    if (!node)
        return;
    if (!m_skeleton->hasBone(bone))
    {
        LOG_E("Applying Tag point failed. Puppet '%s' doesn't have the bone '%s'!", m_name.c_str(), bone.c_str());
        return;
    }
    const Ogre::Bone* tag = m_skeleton->getBone(bone);
    // World values are written as the node's local ones, so the node lands on the bone only if its
    // parent is itself unmoved and unturned.
    node->setPosition(GetBoneWorldPosition(bone));
    // The bone's orientation is relative to the skeleton, so the puppet's world orientation goes
    // on the left. Quaternion products do not commute.
    node->setOrientation(m_node->_getDerivedOrientation() * tag->_getDerivedOrientation());
}

void cl_Puppet::ApplyTagPointToSceneNode(const Ogre::String& slaveId, Ogre::SceneNode* node, const Ogre::String& bone)
{
    const st_SlaveObject* slave = FindSlaveObject(slaveId);
    Ogre::Entity* entity = slave ? slave->entity : nullptr;
    // The bone is placed through the node that holds the slave's entity, not through the puppet's
    // node, as the slave may hang elsewhere in the scene.
    Ogre::SceneNode* holder = entity ? entity->getParentSceneNode() : nullptr;
    Ogre::SkeletonInstance* skeleton = entity && entity->hasSkeleton() ? entity->getSkeleton() : nullptr;
    if (!holder || !skeleton || !skeleton->hasBone(bone))
    {
        LOG_E("SlaveObject's Tag point couldn't be resolved!");
        return;
    }
    if (!node)
        return;
    const Ogre::Bone* tag = skeleton->getBone(bone);
    node->setPosition(holder->_getDerivedPosition() + holder->_getDerivedOrientation() * tag->_getDerivedPosition());
    node->setOrientation(holder->_getDerivedOrientation() * tag->_getDerivedOrientation());
}

Ogre::Vector3 cl_Puppet::GetBoneWorldPosition(const Ogre::String& bone) const
{
    // A missing node, skeleton or bone gives the zero vector without a message. Callers that must
    // tell this from a bone at the origin have to check the bone themselves.
    if (!m_node || !m_skeleton || !m_skeleton->hasBone(bone))
        return Ogre::Vector3::ZERO;
    // Takes the bone's offset into the world: with the puppet at (5, 0, 0), turned 90 degrees
    // about Y, a bone at (0, 10, 2) lies at (7, 10, 0).
    return m_node->_getDerivedPosition() +
           m_node->_getDerivedOrientation() * m_skeleton->getBone(bone)->_getDerivedPosition();
}

void cl_Puppet::ApplyAnimOriginToSceneNode(Ogre::SceneNode* node, const Ogre::String& path)
{
    if (!HasNodeAndSkeleton())
        return;
    cl_PuppetAnimWeight* weight = node ? ResolveAnimPath(path) : nullptr;
    const cl_PuppetMainAnimation* animation = weight ? weight->GetMainAnimation() : nullptr;
    Ogre::Vector3 translation;
    Ogre::Quaternion rotation;
    // Returns before the reset, so a node keeps its present place when the animation has no root
    // key.
    if (!animation || !animation->GetFirstRootKey(translation, rotation))
        return;
    // Starting from the initial state makes repeated calls give the same place instead of adding
    // up. The move comes before the turn and so follows the node's initial axes.
    node->resetToInitialState();
    node->translate(translation, Ogre::Node::TS_LOCAL);
    node->rotate(rotation, Ogre::Node::TS_LOCAL);
}

void cl_Puppet::SetLightMask(unsigned mask)
{
    // The mask is not stored, so it reaches only the entities present now; one added later needs a
    // new call.
    for (auto& entry : m_subMeshes)
    {
        if (entry.second.entity)
            entry.second.entity->setLightMask(mask);
    }
}
