// The loading half of cl_Puppet: the "puppet" description, its meshes,
// slaves, poses, copied vertex animations and linked skeleton files, and
// Unload, which gives all of it back.
#include "graphics/puppet/Puppet.h"

#include "common/GameTime.h"
#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/puppet/PuppetAnimWeight.h"
#include "graphics/puppet/PuppetPose.h"

#include <OgreAnimation.h>
#include <OgreAnimationTrack.h>
#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreKeyFrame.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgrePose.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>
#include <OgreSkeletonManager.h>
#include <OgreStringConverter.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace
{
const int kCharacterLoading = LOG_CHARACTER | LOG_INFO;

/** Three numbers separated by blanks; false (value untouched) for anything else. */
bool VectorFromText(const char* text, Ogre::Vector3& value)
{
    // A null text becomes an empty stream, which fails at the first number.
    std::istringstream stream(text ? text : "");
    Ogre::Vector3 read;
    if (!(stream >> read.x >> read.y >> read.z))
        return false;
    // Assigned only after all three reads: "1 2" leaves the caller's default whole instead of half
    // overwritten.
    value = read;
    return true;
}

/** The attribute as a decimal number when it is there and parses, else the fallback. */
float NumberOr(pugi::xml_node element, const char* name, float fallback)
{
    const char* text = XmlAttribute(element, name, nullptr);
    if (!text)
        return fallback;
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    // strtof leaves end at the start when it finds no number, so "abc" gives the fallback, while
    // "2.5m" gives 2.5.
    return end == text ? fallback : value;
}

// Turns Ogre's exception, for instance for a mesh file that is not found or a name already in use,
// into a logged error and null. Callers must test the result before they touch the entity.
Ogre::Entity* CreateEntity(Ogre::SceneManager* sceneManager, const Ogre::String& name, const Ogre::String& mesh,
                           const Ogre::String& where)
{
    try
    {
        return sceneManager->createEntity(name, mesh, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    }
    catch (const Ogre::Exception& e)
    {
        LOG_E("Couldn't create entity! (%s) %s", e.getDescription().c_str(), where.c_str());
        return nullptr;
    }
}

/** The mesh loaded for reading back (static write-only buffers with shadow copies); null when it cannot be. */
Ogre::MeshPtr LoadMesh(const Ogre::String& file)
{
    try
    {
        // A mesh that is already loaded comes back as it is: the buffer options count only when
        // this call is the one that creates it.
        return Ogre::MeshManager::getSingleton().load(
            file, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME,
            Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
    }
    catch (const Ogre::Exception&)
    {
        return Ogre::MeshPtr(); // creating its entity says why
    }
}

/**
 * Sets the mesh's box from "min" and "max" with Ogre's safety margin. A
 * corner that is not three numbers keeps the mesh's bounds: a zero box
 * would have the entity culled.
 */
bool SetFixedBounds(Ogre::Entity* entity, pugi::xml_node bounds)
{
    Ogre::Vector3 low;
    Ogre::Vector3 high;
    if (!VectorFromText(XmlAttribute(bounds, "min"), low) || !VectorFromText(XmlAttribute(bounds, "max"), high))
        return false;
    // Sorts the corners component by component, so swapped ones still make a valid box: min "1 0
    // 0" and max "0 2 2" become (0, 0, 0) and (1, 2, 2).
    Ogre::Vector3 minimum = low;
    Ogre::Vector3 maximum = high;
    minimum.makeFloor(high);
    maximum.makeCeil(low);
    // The box is set on the mesh, not on the entity, so other entities of the same mesh share it.
    entity->getMesh()->_setBounds(Ogre::AxisAlignedBox(minimum, maximum), true);
    return true;
}

/** How many puppets use the animations of a skeleton file merged into a mesh's skeleton. */
std::map<Ogre::String, int>& LinkUsers()
{
    // One table for all puppets, because the skeletons counted here are shared between them. A
    // missing key reads as 0 through operator[], which also inserts it.
    static std::map<Ogre::String, int> users;
    return users;
}

Ogre::String LinkKey(const Ogre::Skeleton* master, const Ogre::String& file)
{
    // The line break keeps the two names apart; without it "a" with "bc" and "ab" with "c" would
    // give one key.
    return master->getName() + "\n" + file;
}

void PulseLoading()
{
    // Called between the long steps of loading; without a game time object it does nothing.
    if (cl_GameTime* time = cl_GameTime::GetSingletonPtr())
        time->TickWhileLoading();
}
} // namespace

// Builds the place of an element for log messages by walking up to the "puppet" node. The second
// submesh of a puppet called hero gives "[hero: puppet/submeshes 1/submesh 2]". An empty element
// gives just the name and an empty path.
Ogre::String cl_Puppet::Where(pugi::xml_node element) const
{
    Ogre::String path;
    for (pugi::xml_node node = element; node && node.type() == pugi::node_element; node = node.parent())
    {
        Ogre::String part = node.name();
        if (part != "puppet")
        {
            // Counts from 1 among earlier siblings of the same name, so other elements in between
            // do not shift the number.
            int index = 1;
            for (pugi::xml_node before = node.previous_sibling(node.name()); before;
                 before = before.previous_sibling(node.name()))
                ++index;
            part += " " + Ogre::StringConverter::toString(index);
        }
        path = path.empty() ? part : part + "/" + path;
        if (Ogre::String(node.name()) == "puppet")
            break;
    }
    return "[" + m_name + ": " + path + "]";
}

// Reads the parts in an order they depend on: the first submesh supplies the main skeleton, copied
// vertex animations are announced to the submesh entities that exist by then, and poses look for
// their meshes among submeshes and slaves. Only a wrong root element returns false; a part that
// fails is left out and loading goes on.
bool cl_Puppet::FromXml(pugi::xml_node element)
{
    if (!element || Ogre::String(element.name()) != "puppet")
    {
        LOG_E("Couldn't load puppet from xml - puppet node expected. [%s]", m_name.c_str());
        return false;
    }
    VREL_LOG(kCharacterLoading, "Loading character submeshes ...");
    for (pugi::xml_node submesh : element.child("submeshes").children("submesh"))
        SubMeshFromXml(submesh);
    VREL_LOG(kCharacterLoading, "Loading character slaves ...");
    for (pugi::xml_node slave : element.child("slaveobjects").children("slave"))
        SlaveObjectFromXml(slave);
    for (pugi::xml_node source : element.children("vtxanimsrc"))
        AddVertexAnimationSource(XmlAttribute(source, "srcfile"), XmlAttribute(source, "targetmesh"));
    VREL_LOG(kCharacterLoading, "Loading character animations ...");
    for (pugi::xml_node weight : element.child("animations").children("weight"))
    {
        // Two "weight" elements of one name read into the same tree, since the existing one is
        // kept.
        std::unique_ptr<cl_PuppetAnimWeight>& tree = m_trees[XmlAttribute(weight, "name")];
        if (!tree)
            tree = std::make_unique<cl_PuppetAnimWeight>();
        tree->FromXml(weight, this);
    }
    VREL_LOG(kCharacterLoading, "Loading character poses ...");
    for (pugi::xml_node pose : element.child("poses").children("pose"))
        PoseFromXml(pose);
    return true;
}

// ---- Submeshes -----------------------------------------------------------------------------------

void cl_Puppet::SubMeshFromXml(pugi::xml_node element)
{
    if (Ogre::String(element.name()) != "submesh")
        return;
    if (!element.attribute("meshfile"))
    {
        LOG_W("Submesh definition lacks required attribute 'meshfile'! %s", Where(element).c_str());
        return;
    }
    // A submesh without a name is called after the number of submeshes so far: the third one
    // becomes "subMesh2".
    const Ogre::String name = element.attribute("name")
                                  ? Ogre::String(XmlAttribute(element, "name"))
                                  : "subMesh" + Ogre::StringConverter::toString(m_subMeshes.size());
    // Set just for this call, so that messages from AddSubMesh and the skeleton check can say
    // which element they concern; cleared afterwards so that later messages do not point at it.
    m_loadingElement = element;
    AddSubMesh(XmlAttribute(element, "meshfile"), name);
    m_loadingElement = pugi::xml_node();
    // AddSubMesh returns nothing, so its result is looked up in the map before any setting is
    // applied.
    const auto found = m_subMeshes.find(name);
    if (found != m_subMeshes.end() && found->second.entity && found->second.node)
        ApplySubMeshSettings(element, found->second);
}

// Applies the optional settings of a submesh on top of the defaults from AddSubMesh. Most are left
// alone when their attribute or element is missing; the visibility flags are the exception. The
// caller has checked that the entity and node exist.
void cl_Puppet::ApplySubMeshSettings(pugi::xml_node element, st_SubMesh& record)
{
    if (element.attribute("assetref"))
        record.parentRef = XmlAttribute(element, "assetref");
    // Anything but "true" hides the node and, through the second argument, what hangs below it.
    if (element.attribute("visible"))
        record.node->setVisible(Ogre::String(XmlAttribute(element, "visible")) == "true", true);
    // Runs without a test for the attribute: a missing "refraction" gives 3, which replaces the 2
    // set by AddSubMesh. "true" adds the bit of value 4, making 7.
    record.entity->setVisibilityFlags(Ogre::String(XmlAttribute(element, "refraction")) == "true" ? 7 : 3);
    if (element.attribute("material"))
        record.entity->setMaterialName(XmlAttribute(element, "material"),
                                       Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    // Clamped before the cast: 300 becomes 105, where the bare cast to eight bits would wrap it to
    // 44. Negative numbers become 0.
    if (element.attribute("renderqueue"))
        record.entity->setRenderQueueGroup(
            static_cast<Ogre::uint8>(std::clamp(XmlAttributeInt(element, "renderqueue"), 0, 105)));
    // A missing "subnode" yields an empty pugixml node whose children are empty too, so the three
    // tests below simply fail.
    const pugi::xml_node subnode = element.child("subnode");
    if (const pugi::xml_node position = subnode.child("position"))
        record.node->setPosition(NumberOr(position, "x", 0.0f), NumberOr(position, "y", 0.0f),
                                 NumberOr(position, "z", 0.0f));
    // With no components given, the defaults w 1 and x, y, z 0 are the identity rotation.
    if (const pugi::xml_node rotation = subnode.child("rotation"))
        record.node->setOrientation(NumberOr(rotation, "w", 1.0f), NumberOr(rotation, "x", 0.0f),
                                    NumberOr(rotation, "y", 0.0f), NumberOr(rotation, "z", 0.0f));
    // A missing component of a scale is 1: "<scale x="2"/>" stretches along x only.
    if (const pugi::xml_node scale = subnode.child("scale"))
        record.node->setScale(NumberOr(scale, "x", 1.0f), NumberOr(scale, "y", 1.0f), NumberOr(scale, "z", 1.0f));
    if (const pugi::xml_node bounds = element.child("bounds"))
    {
        // Only "fixed" goes on to read the corners; "dynamic" sets the flag and leaves the mesh's
        // box alone. The last warning covers a fixed box with unreadable corners as well as an
        // unknown type.
        const Ogre::String type = XmlAttribute(bounds, "type");
        if (type == "dynamic")
        {
            record.dynamicBounds = true;
            LOG_W("DynamicBounds are not supported... %s", Where(bounds).c_str());
        }
        else if (type != "fixed" || !SetFixedBounds(record.entity, bounds))
            LOG_W("Could not set Submesh bounds because of missing or unknown type information! %s",
                  Where(bounds).c_str());
    }
}

// Creates the entity and its own child node under the puppet's node, records them under the name
// and joins the entity to the main skeleton. Without a puppet node, or when the entity cannot be
// created, no record is added.
void cl_Puppet::AddSubMesh(const Ogre::String& meshFile, const Ogre::String& name)
{
    if (!m_node)
        return;
    const Ogre::String where = Where(m_loadingElement);
    // Must run before the entity is created: an Ogre entity takes its animation states from the
    // mesh at that moment, and the pose animation has to be there already.
    AutoAddMeshPoses(meshFile);
    const Ogre::String index = Ogre::StringConverter::toString(m_subMeshes.size());
    Ogre::Entity* entity = CreateEntity(m_sceneManager, m_node->getName() + "_entity" + index, meshFile, where);
    VREL_LOG(kCharacterLoading, "Created character submesh-entity ...");
    PulseLoading();
    if (!entity)
        return;
    entity->setCastShadows(true);
    entity->setLightMask(kDefaultLightMask);
    entity->setVisibilityFlags(2);
    Ogre::SceneNode* node = m_node->createChildSceneNode(m_node->getName() + "_mesh" + index);
    node->attachObject(entity);
    // A name used again replaces the record, so the former entity is destroyed while the map still
    // leads to it.
    const auto old = m_subMeshes.find(name);
    if (old != m_subMeshes.end())
        DestroyEntity(old->second.entity);
    st_SubMesh record;
    record.entity = entity;
    record.node = node;
    m_subMeshes[name] = record;
    ShareMainSkeleton(entity, where);
    // The entity may be drawn before the puppet's first update (a loading screen's frame).
    FindPoseStates();
}

// The first submesh entity becomes the main one and its skeleton the puppet's; each later entity
// with a skeleton is made to use that same instance, so one set of bones moves all of them.
void cl_Puppet::ShareMainSkeleton(Ogre::Entity* entity, const Ogre::String& where)
{
    if (!m_mainEntity)
    {
        m_mainEntity = entity;
        // The first entity stays the main one even without a skeleton; m_skeleton is then null and
        // later submeshes keep their own.
        m_skeleton = entity->hasSkeleton() ? entity->getSkeleton() : nullptr;
        if (m_skeleton)
            m_rootMotionBone = PrepareForSceneNodeAnimation(m_skeleton);
        return;
    }
    if (!m_skeleton || !entity->hasSkeleton())
        return;
    try
    {
        // Ogre throws when the two meshes use different skeletons; the entity then goes on with
        // its own instance and the puppet still loads.
        entity->shareSkeletonInstanceWith(m_mainEntity);
        // The shared states are the main entity's: this mesh's own animations (its poses) join them.
        entity->refreshAvailableAnimationState();
    }
    catch (const Ogre::Exception& e)
    {
        LOG_E("Couldn't share the skeleton of the first submesh! (%s) %s", e.getDescription().c_str(),
              where.c_str());
    }
}

// Picks the bone that carries root motion and returns its handle, or -1 for none. A skeleton with
// a single root gives -1; with two roots whose handles are 0 and 12 the result is 12. A null
// skeleton gives -1 without a message.
int cl_Puppet::PrepareForSceneNodeAnimation(Ogre::SkeletonInstance* skeleton)
{
    if (!skeleton)
        return -1;
    if (skeleton->getNumAnimations() == 0)
    {
        LOG_E("Skeleton has no animations! %s", Where(m_loadingElement).c_str());
        return -1;
    }
    const Ogre::Skeleton::BoneList& roots = skeleton->getRootBones();
    if (roots.empty())
    {
        LOG_E("Skeleton has no root bone! %s", Where(m_loadingElement).c_str());
        return -1;
    }
    // Root motion rides on a second root bone: it moves the scene node, not the mesh.
    return roots.size() == 1 ? -1 : roots[1]->getHandle();
}

// ---- Slaves --------------------------------------------------------------------------------------

bool cl_Puppet::SlaveObjectFromXml(pugi::xml_node element)
{
    const Ogre::String where = Where(element);
    if (!element || Ogre::String(element.name()) != "slave")
    {
        LOG_E("Invalid XML Node supplied! %s", where.c_str());
        return false;
    }
    if (!element.attribute("meshfile"))
    {
        LOG_E("SlaveObject definition lacks required attribute 'meshfile'! %s", where.c_str());
        return false;
    }
    if (!element.attribute("id"))
    {
        LOG_E("SlaveObject definition lacks required attribute 'id'! %s", where.c_str());
        return false;
    }
    const Ogre::String id = XmlAttribute(element, "id");
    // The first slave of an id stays; a later one is refused rather than replacing it as a submesh
    // would.
    if (m_slaves.count(id))
    {
        LOG_E("A SlaveObject named '%s' allready exists! %s", id.c_str(), where.c_str());
        return false;
    }
    if (!element.attribute("position"))
    {
        LOG_E("SlaveObject definition lacks required attribute 'position'! %s", where.c_str());
        return false;
    }
    // Before the entity, for the same reason as in AddSubMesh.
    AutoAddMeshPoses(XmlAttribute(element, "meshfile"));
    Ogre::String entityName = id + "_slave" + Ogre::StringConverter::toString(m_slaves.size());
    // Two puppets with a slave of one id would ask Ogre for one entity name twice.
    if (m_sceneManager->hasEntity(entityName) && m_node)
        entityName = m_node->getName() + "_" + entityName;
    Ogre::Entity* entity = CreateEntity(m_sceneManager, entityName, XmlAttribute(element, "meshfile"), where);
    if (!entity)
        return false;
    entity->setCastShadows(true);
    entity->setLightMask(kDefaultLightMask);
    entity->setVisibilityFlags(2);
    if (const pugi::xml_node bounds = element.child("bounds"))
    {
        // The "type" attribute is not read for slaves: readable "min" and "max" corners are
        // enough.
        if (!SetFixedBounds(entity, bounds))
            LOG_W("Could not set Submesh bounds because of missing or unknown type information! %s",
                  Where(bounds).c_str());
    }
    st_SlaveObject record;
    record.entity = entity;
    // Made by the scene manager without a parent, which is why Unload has to ask whether there is
    // one.
    record.node = m_sceneManager->createSceneNode();
    record.position = XmlAttribute(element, "position");
    record.parentRef = element.attribute("assetref") ? XmlAttribute(element, "assetref") : "parent";
    record.node->attachObject(entity);
    Ogre::Vector3 offset;
    // An offset that is missing or not three numbers leaves the node at its origin.
    if (VectorFromText(XmlChildText(element, "offset"), offset))
        record.node->setPosition(offset);
    if (const pugi::xml_node rotation = element.child("rotation"))
    {
        // The axis is the element's text, the angle its attribute in degrees: angle="90" with no
        // text is a quarter turn about Y.
        Ogre::Vector3 axis = Ogre::Vector3::UNIT_Y;
        VectorFromText(XmlText(rotation), axis);
        // The text "0 0 0" parses but has no direction to normalise, so it falls back to Y as
        // well.
        if (axis.isZeroLength())
            axis = Ogre::Vector3::UNIT_Y;
        record.node->setOrientation(
            Ogre::Quaternion(Ogre::Degree(XmlAttributeFloat(rotation, "angle")), axis.normalisedCopy()));
    }
    m_slaves[id] = record;
    FindPoseStates();
    return true;
}

// ---- Poses and vertex animations -----------------------------------------------------------------

void cl_Puppet::AutoAddMeshPoses(const Ogre::String& meshFile)
{
    Ogre::MeshPtr mesh = LoadMesh(meshFile);
    if (!mesh)
        return;
    const Ogre::PoseList& poses = mesh->getPoseList();
    // The mesh is shared, so an earlier puppet may have added the animation already. It is then
    // reused; a track that does not have the expected form is reported and nothing is rebuilt.
    if (mesh->hasAnimation(kPoseAnimation))
    {
        Ogre::Animation* animation = mesh->getAnimation(kPoseAnimation);
        for (const Ogre::Pose* pose : poses)
        {
            const unsigned short target = pose->getTarget();
            if (!animation->hasVertexTrack(target) || animation->getVertexTrack(target)->getNumKeyFrames() == 0 ||
                animation->getVertexTrack(target)->getAnimationType() != Ogre::VAT_POSE)
                LOG_W("Reusing the puppet_pose animation failed! [%s: %s]", m_name.c_str(), meshFile.c_str());
        }
        return;
    }
    // A mesh without poses gets no pose animation: an entity of a mesh with an
    // animation but no track is taken for vertex-animated, and Ogre fails to draw it.
    if (poses.empty())
        return;
    Ogre::Animation* animation = mesh->createAnimation(kPoseAnimation, 0.0f);
    for (unsigned short index = 0; index < poses.size(); ++index)
    {
        // The target says which geometry a pose deforms: 0 is the mesh's shared geometry, n + 1
        // its submesh n. Vertex tracks use the same numbers as handles.
        const unsigned short target = poses[index]->getTarget();
        // Poses of one target share a track and its key frame. With targets 1, 1 and 2 the first
        // pose creates track 1, the second joins its key frame and the third creates track 2.
        Ogre::VertexAnimationTrack* track = animation->hasVertexTrack(target)
                                                ? animation->getVertexTrack(target)
                                                : animation->createVertexTrack(target, Ogre::VAT_POSE);
        Ogre::VertexPoseKeyFrame* key = track->getNumKeyFrames() > 0 ? track->getVertexPoseKeyFrame(0)
                                                                     : track->createVertexPoseKeyFrame(0.0f);
        // An influence of 0 registers the pose without deforming the mesh.
        key->addPoseReference(index, 0.0f);
    }
    // Ogre derives from the tracks how each geometry is animated, so this has to follow their
    // creation.
    mesh->_determineAnimationTypes();
}

// Copies the pose-based animations of one mesh to another, so that a target can play clips stored
// in a separate file. Nothing happens when either mesh fails to load or the source has no vertex
// animation.
void cl_Puppet::AddVertexAnimationSource(const Ogre::String& sourceMesh, const Ogre::String& targetMesh)
{
    Ogre::MeshPtr source = LoadMesh(sourceMesh);
    Ogre::MeshPtr target = LoadMesh(targetMesh);
    if (!source || !target || !source->hasVertexAnimation())
        return;
    for (unsigned short i = 0; i < source->getNumAnimations(); ++i)
    {
        Ogre::Animation* animation = source->getAnimation(i);
        // Animations without vertex tracks have nothing to copy, and a name the target already has
        // is left as it is.
        if (animation->_getVertexTrackList().empty() || target->hasAnimation(animation->getName()))
            continue;
        Ogre::Animation* copy = target->createAnimation(animation->getName(), animation->getLength());
        // Remembered because the target mesh outlives the puppet; RemoveCreatedVertexAnimations
        // takes back exactly the animations on this list.
        m_createdVertexAnimations.emplace_back(target, animation->getName());
        for (const auto& entry : animation->_getVertexTrackList())
        {
            const Ogre::VertexAnimationTrack* track = entry.second;
            // Only pose tracks are carried over: their key frames are pose numbers with
            // influences, while morph key frames hold vertex positions of the source mesh.
            if (track->getAnimationType() != Ogre::VAT_POSE)
                continue;
            Ogre::VertexAnimationTrack* copied = copy->createVertexTrack(entry.first, Ogre::VAT_POSE);
            for (unsigned short k = 0; k < track->getNumKeyFrames(); ++k)
            {
                const Ogre::VertexPoseKeyFrame* key = track->getVertexPoseKeyFrame(k);
                Ogre::VertexPoseKeyFrame* made = copied->createVertexPoseKeyFrame(key->getTime());
                // The pose number is copied unchanged, so the target's pose list must have the
                // same order as the source's for the clip to look the same.
                for (const Ogre::VertexPoseKeyFrame::PoseRef& reference : key->getPoseReferences())
                    made->addPoseReference(reference.poseIndex, reference.influence);
            }
        }
    }
    // First the mesh takes stock of its new tracks, then the entities are told about the new
    // animations.
    target->_determineAnimationTypes();
    RefreshAnimationStates();
}

void cl_Puppet::PoseFromXml(pugi::xml_node element)
{
    // Several "pose" elements of one name add to the same pose, which lets one weight drive poses
    // in more than one mesh.
    std::unique_ptr<st_PuppetPose>& pose = m_poses[XmlAttribute(element, "name")];
    if (!pose)
    {
        pose = std::make_unique<st_PuppetPose>();
        pose->puppet = this;
    }
    // Without "posename" the pose exists under its name but this element gives it no reference.
    if (!element.attribute("posename"))
        return;
    const Ogre::String poseName = XmlAttribute(element, "posename");
    if (element.attribute("slave"))
    {
        // With "slave" the search is limited to that slave's mesh; an unknown id adds nothing and
        // logs nothing.
        const st_SlaveObject* slave = FindSlaveObject(XmlAttribute(element, "slave"));
        if (slave && slave->entity)
            AddPoseReference(poseName, slave->entity, *pose);
        return;
    }
    for (auto& subMesh : m_subMeshes)
    {
        // Without "slave" the search ends at the first submesh that has the pose, so one element
        // adds at most one reference.
        if (subMesh.second.entity && AddPoseReference(poseName, subMesh.second.entity, *pose))
            return;
    }
}

// Looks the pose up by name in the entity's mesh and stores where its influence lives: the key
// frame and the pose's number. The first match with a usable track is taken; false means there was
// none, and the caller may try another mesh.
bool cl_Puppet::AddPoseReference(const Ogre::String& poseName, Ogre::Entity* entity, st_PuppetPose& pose)
{
    const Ogre::MeshPtr& mesh = entity->getMesh();
    if (!mesh->hasAnimation(kPoseAnimation))
        return false;
    Ogre::Animation* animation = mesh->getAnimation(kPoseAnimation);
    const Ogre::PoseList& poses = mesh->getPoseList();
    for (unsigned short index = 0; index < poses.size(); ++index)
    {
        const unsigned short target = poses[index]->getTarget();
        if (poses[index]->getName() != poseName || !animation->hasVertexTrack(target) ||
            animation->getVertexTrack(target)->getNumKeyFrames() == 0)
            continue;
        Ogre::VertexPoseKeyFrame* key = animation->getVertexTrack(target)->getVertexPoseKeyFrame(0);
        // Sets the influence in the shared key frame to 0, adding the reference if it is missing,
        // so the pose starts without effect.
        key->updatePoseReference(index, 0.0f);
        const st_PuppetPose::Reference reference(key, index);
        // Naming the same mesh pose twice keeps a single reference but still counts as found.
        if (std::find(pose.references.begin(), pose.references.end(), reference) == pose.references.end())
            pose.references.push_back(reference);
        return true;
    }
    return false;
}

// ---- Skeleton files ------------------------------------------------------------------------------

void cl_Puppet::LinkSkeletonFile(const Ogre::String& skeletonFile)
{
    // A file this puppet has linked before returns here, so each puppet counts once per file and
    // its single unlink balances that.
    if (!m_skeleton || !m_mainEntity ||
        std::find(m_linkedSkeletonFiles.begin(), m_linkedSkeletonFiles.end(), skeletonFile) !=
            m_linkedSkeletonFiles.end())
        return;
    Ogre::SkeletonPtr file;
    try
    {
        file = Ogre::static_pointer_cast<Ogre::Skeleton>(Ogre::SkeletonManager::getSingleton().load(
            skeletonFile, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME));
    }
    catch (const Ogre::Exception& e)
    {
        LOG_E("Couldn't load the skeleton file '%s'! (%s) [%s]", skeletonFile.c_str(), e.getDescription().c_str(),
              m_name.c_str());
        return;
    }
    PulseLoading();
    // The mesh's own skeleton, not the entity's instance in m_skeleton: the merge has to change
    // the one the instances are based on.
    Ogre::Skeleton* master = m_mainEntity->getMesh()->getSkeleton().get();
    if (!file || !master || file->getNumAnimations() == 0)
        return;
    // The animations go into the mesh's skeleton, which every puppet of that
    // mesh shares: they stay until the last puppet that linked them unloads.
    int& users = LinkUsers()[LinkKey(master, skeletonFile)];
    if (users == 0)
    {
        // With no users counted, an animation already present was not linked through here. The
        // name of the file's first animation stands for the whole file.
        if (master->hasAnimation(file->getAnimation(0)->getName()))
        {
            // The lookup above inserted a zero entry, which is taken out again. The reference to
            // it is invalid from here on, and since the file is not put on the puppet's list,
            // unloading leaves these animations alone.
            LinkUsers().erase(LinkKey(master, skeletonFile));
            return; // the skeleton has them of its own
        }
        Ogre::Skeleton::BoneHandleMap handles;
        // Bones are paired by handle, not by name, so the file has to number its bones as the
        // mesh's skeleton does.
        master->_buildMapBoneByHandle(file.get(), handles);
        try
        {
            // The empty list of names means every animation of the file.
            master->_mergeSkeletonAnimations(file.get(), handles, Ogre::StringVector());
        }
        catch (const Ogre::Exception& e)
        {
            LOG_E("Couldn't merge the skeleton file '%s'! (%s) [%s]", skeletonFile.c_str(),
                  e.getDescription().c_str(), m_name.c_str());
        }
        PulseLoading();
    }
    ++users;
    m_linkedSkeletonFiles.push_back(skeletonFile);
    RefreshAnimationStates();
}

// Gives up this puppet's share of each linked file. It reaches the mesh's skeleton through
// m_mainEntity, so it has to run before that entity is forgotten or destroyed.
void cl_Puppet::UnlinkSkeletonFiles()
{
    Ogre::Skeleton* master = m_mainEntity && m_mainEntity->getMesh()->getSkeleton()
                                 ? m_mainEntity->getMesh()->getSkeleton().get()
                                 : nullptr;
    for (const Ogre::String& name : m_linkedSkeletonFiles)
    {
        Ogre::SkeletonPtr file = Ogre::static_pointer_cast<Ogre::Skeleton>(
            Ogre::SkeletonManager::getSingleton().getByName(name, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME));
        if (!file || !master)
            continue;
        const auto users = LinkUsers().find(LinkKey(master, name));
        // Other puppets still use these animations, so they stay in the skeleton.
        if (users != LinkUsers().end() && --users->second > 0)
            continue;
        if (users != LinkUsers().end())
            LinkUsers().erase(users);
        // This was the last user: the file itself tells which names to remove, and the check skips
        // any the skeleton no longer has.
        for (unsigned short i = 0; i < file->getNumAnimations(); ++i)
        {
            const Ogre::String& animation = file->getAnimation(i)->getName();
            if (master->hasAnimation(animation))
                master->removeAnimation(animation);
        }
    }
    m_linkedSkeletonFiles.clear();
    RefreshAnimationStates();
}

// Lets the submesh entities take up animations added to their mesh or skeleton after they were
// created, then looks up the pose states again.
void cl_Puppet::RefreshAnimationStates()
{
    for (auto& subMesh : m_subMeshes)
    {
        if (subMesh.second.entity)
            subMesh.second.entity->refreshAvailableAnimationState();
    }
    FindPoseStates();
}

void cl_Puppet::RemoveCreatedVertexAnimations()
{
    for (auto& created : m_createdVertexAnimations)
    {
        // Asked first, because the mesh may no longer have the animation and Ogre throws when told
        // to remove an unknown one.
        if (created.first && created.first->hasAnimation(created.second))
            created.first->removeAnimation(created.second);
    }
    m_createdVertexAnimations.clear();
}

// ---- Unloading -----------------------------------------------------------------------------------

void cl_Puppet::DestroyEntity(Ogre::Entity* entity)
{
    if (!entity)
        return;
    if (entity->isAttached())
        entity->detachFromParent();
    m_sceneManager->destroyEntity(entity);
}

// Returns the puppet to its state before FromXml. The order matters: what reaches the skeleton
// through the main entity goes first, then the pointers to it, then the entities with their nodes,
// and last the poses and trees.
bool cl_Puppet::Unload()
{
    // The resting animation is let go while the weight trees still exist; they are cleared at the
    // end.
    ReleaseResting();
    m_restingTime = -1.0f;
    m_restingWeight = nullptr;
    // Needs m_mainEntity to find the shared skeleton, so it stands before the line that clears it.
    UnlinkSkeletonFiles();
    RemoveCreatedVertexAnimations();
    m_mainEntity = nullptr;
    // Bones, tag points and origins must not reach the skeleton of the entities destroyed here.
    m_skeleton = nullptr;
    m_rootMotionBone = -1;
    // The nodes go too: a description read again makes them under the same names.
    for (auto& subMesh : m_subMeshes)
    {
        // The entity leaves its node before the node is destroyed.
        DestroyEntity(subMesh.second.entity);
        if (subMesh.second.node)
        {
            if (subMesh.second.node->getParentSceneNode())
                subMesh.second.node->getParentSceneNode()->removeChild(subMesh.second.node);
            m_sceneManager->destroySceneNode(subMesh.second.node);
        }
    }
    m_subMeshes.clear();
    for (auto& slave : m_slaves)
    {
        DestroyEntity(slave.second.entity);
        if (slave.second.node)
        {
            // A slave that was not put under another node has no parent to be removed from.
            if (slave.second.node->getParentSceneNode())
                slave.second.node->getParentSceneNode()->removeChild(slave.second.node);
            m_sceneManager->destroySceneNode(slave.second.node);
        }
    }
    m_slaves.clear();
    m_poseStates.clear();
    m_poseStatesKeptOn.clear();
    // Marks the states for a new search, as the entities they were found on are gone.
    m_poseStatesStale = true;
    // The poses point at key frames owned by the meshes, so this drops the pointers only. The pose
    // animation from AutoAddMeshPoses stays on the mesh, where the next load finds and reuses it.
    m_poses.clear();
    m_trees.clear();
    m_groups.clear();
    return true;
}
