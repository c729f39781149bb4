#include "graphics/puppet/Puppet.h"

#include "common/GameTime.h"
#include "common/LiveObjects.h"
#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/puppet/IPuppetAnimationEventListener.h"

#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>
#include <OgreStringConverter.h>
#include <OgreBone.h>

#include <algorithm>
#include <sstream>

namespace
{
unsigned g_puppetCounter = 0;

Ogre::Vector3 VectorFromText(const char* text)
{
    std::istringstream stream(text ? text : "");
    Ogre::Vector3 value = Ogre::Vector3::ZERO;
    stream >> value.x >> value.y >> value.z;
    return stream.fail() && !stream.eof() ? Ogre::Vector3::ZERO : value;
}

/** The record of the id, else the first whose entity has that name, else an empty one. */
template <typename T>
T FindByIdOrEntity(const std::map<Ogre::String, T>& records, const Ogre::String& name)
{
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

Ogre::Entity* CreateEntity(Ogre::SceneManager* sceneManager, const Ogre::String& name, const Ogre::String& mesh)
{
    try
    {
        return sceneManager->createEntity(name, mesh, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    }
    catch (const Ogre::Exception& e)
    {
        LOG_E("Couldn't create entity! (%s)", e.getDescription().c_str());
        return nullptr;
    }
}

void SetFixedBounds(Ogre::Entity* entity, pugi::xml_node bounds)
{
    const Ogre::Vector3 low = VectorFromText(XmlAttribute(bounds, "min"));
    const Ogre::Vector3 high = VectorFromText(XmlAttribute(bounds, "max"));
    Ogre::Vector3 minimum = low;
    Ogre::Vector3 maximum = high;
    minimum.makeFloor(high);
    maximum.makeCeil(low);
    entity->getMesh()->_setBounds(Ogre::AxisAlignedBox(minimum, maximum), true);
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
    cl_LiveObjects<cl_Puppet>::Remove(this);
    Unload();
    if (m_node)
    {
        if (m_node->getParentSceneNode())
            m_node->getParentSceneNode()->removeChild(m_node);
        m_sceneManager->destroySceneNode(m_node->getName());
    }
    if (cl_GameTime* time = cl_GameTime::GetSingletonPtr())
        time->RemoveListener(this);
}

void cl_Puppet::Update(float dt)
{
}

namespace
{
bool NamesNodeEvent(const Ogre::String& event)
{
    const size_t hash = event.find('#');
    return hash != Ogre::String::npos && hash > 0;
}
} // namespace

bool cl_Puppet::Exists(const cl_Puppet* puppet)
{
    return cl_LiveObjects<cl_Puppet>::Contains(puppet);
}

void cl_Puppet::AddAnimationEventListener(const Ogre::String& event, IPuppetAnimationEventListener* listener)
{
    if (!listener || NamesNodeEvent(event))
        return;
    const auto entry = std::make_pair(event, listener);
    if (std::find(m_eventListeners.begin(), m_eventListeners.end(), entry) == m_eventListeners.end())
        m_eventListeners.push_back(entry);
}

void cl_Puppet::RemoveAnimationEventListener(const Ogre::String& event, IPuppetAnimationEventListener* listener)
{
    m_eventListeners.erase(std::remove(m_eventListeners.begin(), m_eventListeners.end(), std::make_pair(event, listener)),
                           m_eventListeners.end());
}

void cl_Puppet::FirePuppetEvent(const Ogre::String& event)
{
    // A listener may unsubscribe (itself or another) while it hears the event.
    const auto listeners = m_eventListeners;
    for (const auto& entry : listeners)
    {
        if (entry.first == event &&
            std::find(m_eventListeners.begin(), m_eventListeners.end(), entry) != m_eventListeners.end())
            entry.second->OnAnimationEvent(event);
    }
}

bool cl_Puppet::FromXml(pugi::xml_node element)
{
    if (!element || Ogre::String(element.name()) != "puppet")
    {
        LOG_E("Couldn't load puppet from xml - puppet node expected.");
        return false;
    }
    for (pugi::xml_node submesh : element.child("submeshes").children("submesh"))
        SubMeshFromXml(submesh);
    for (pugi::xml_node slave : element.child("slaveobjects").children("slave"))
        SlaveObjectFromXml(slave);
    return true;
}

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
        // Without slave animations a slave shows below the puppet while the puppet is in a scene.
        for (auto& slave : m_slaves)
        {
            if (m_node && slave.second.node && !slave.second.node->getParentSceneNode())
                m_node->addChild(slave.second.node);
        }
        return;
    }
    SetLightMask(kDefaultLightMask);
    if (time)
        time->RemoveListener(this);
    for (auto& slave : m_slaves)
    {
        if (slave.second.node && slave.second.node->getParentSceneNode())
            slave.second.node->getParentSceneNode()->removeChild(slave.second.node);
    }
}

void cl_Puppet::DestroyEntity(Ogre::Entity* entity)
{
    if (!entity)
        return;
    if (entity->isAttached())
        entity->detachFromParent();
    m_sceneManager->destroyEntity(entity);
}

bool cl_Puppet::Unload()
{
    for (auto& subMesh : m_subMeshes)
    {
        DestroyEntity(subMesh.second.entity);
        if (subMesh.second.node)
        {
            if (subMesh.second.node->getParentSceneNode())
                subMesh.second.node->getParentSceneNode()->removeChild(subMesh.second.node);
            m_sceneManager->destroySceneNode(subMesh.second.node);
        }
    }
    for (auto& slave : m_slaves)
    {
        DestroyEntity(slave.second.entity);
        if (slave.second.node)
        {
            if (slave.second.node->getParentSceneNode())
                slave.second.node->getParentSceneNode()->removeChild(slave.second.node);
            m_sceneManager->destroySceneNode(slave.second.node);
        }
    }
    m_subMeshes.clear();
    m_slaves.clear();
    m_mainEntity = nullptr;
    return true;
}

void cl_Puppet::SubMeshFromXml(pugi::xml_node element)
{
    if (Ogre::String(element.name()) != "submesh")
        return;
    if (!element.attribute("meshfile"))
    {
        LOG_W("Submesh definition lacks required attribute 'meshfile'!");
        return;
    }
    const Ogre::String name = element.attribute("name")
                                  ? Ogre::String(XmlAttribute(element, "name"))
                                  : "subMesh" + Ogre::StringConverter::toString(m_subMeshes.size());
    AddSubMesh(XmlAttribute(element, "meshfile"), name);
    const auto found = m_subMeshes.find(name);
    if (found == m_subMeshes.end() || !found->second.entity)
        return;
    st_SubMesh& record = found->second;
    if (element.attribute("assetref"))
        record.parentRef = XmlAttribute(element, "assetref");
    if (element.attribute("visible"))
        record.node->setVisible(Ogre::String(XmlAttribute(element, "visible")) == "true", true);
    record.entity->setVisibilityFlags(Ogre::String(XmlAttribute(element, "refraction")) == "true" ? 7 : 3);
    if (element.attribute("material"))
        record.entity->setMaterialName(XmlAttribute(element, "material"),
                                       Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    if (element.attribute("renderqueue"))
        record.entity->setRenderQueueGroup(
            static_cast<Ogre::uint8>(std::clamp(XmlAttributeInt(element, "renderqueue"), 0, 105)));
    const pugi::xml_node subnode = element.child("subnode");
    if (const pugi::xml_node position = subnode.child("position"))
        record.node->setPosition(XmlAttributeFloat(position, "x"), XmlAttributeFloat(position, "y"),
                                 XmlAttributeFloat(position, "z"));
    if (const pugi::xml_node rotation = subnode.child("rotation"))
        record.node->setOrientation(XmlAttributeFloat(rotation, "w", 1.0f), XmlAttributeFloat(rotation, "x"),
                                    XmlAttributeFloat(rotation, "y"), XmlAttributeFloat(rotation, "z"));
    if (const pugi::xml_node scale = subnode.child("scale"))
        record.node->setScale(XmlAttributeFloat(scale, "x"), XmlAttributeFloat(scale, "y"),
                              XmlAttributeFloat(scale, "z"));
    if (const pugi::xml_node bounds = element.child("bounds"))
    {
        const Ogre::String type = XmlAttribute(bounds, "type");
        if (type == "fixed")
            SetFixedBounds(record.entity, bounds);
        else if (type == "dynamic")
        {
            record.dynamicBounds = true;
            LOG_W("DynamicBounds are not supported...");
        }
        else
            LOG_W("Could not set Submesh bounds because of missing or unknown type information!");
    }
}

void cl_Puppet::AddSubMesh(const Ogre::String& meshFile, const Ogre::String& name)
{
    if (!m_node)
        return;
    const Ogre::String index = Ogre::StringConverter::toString(m_subMeshes.size());
    Ogre::Entity* entity = CreateEntity(m_sceneManager, m_node->getName() + "_entity" + index, meshFile);
    if (!entity)
        return;
    entity->setCastShadows(true);
    entity->setLightMask(kDefaultLightMask);
    entity->setVisibilityFlags(2);
    Ogre::SceneNode* node = m_node->createChildSceneNode(m_node->getName() + "_mesh" + index);
    node->attachObject(entity);
    const auto old = m_subMeshes.find(name);
    if (old != m_subMeshes.end())
        DestroyEntity(old->second.entity);
    st_SubMesh record;
    record.entity = entity;
    record.node = node;
    m_subMeshes[name] = record;
    if (!m_mainEntity)
    {
        m_mainEntity = entity;
        m_skeleton = entity->getSkeleton();
    }
    else if (m_skeleton && entity->hasSkeleton())
        entity->shareSkeletonInstanceWith(m_mainEntity);
}

bool cl_Puppet::SlaveObjectFromXml(pugi::xml_node element)
{
    if (!element || Ogre::String(element.name()) != "slave")
    {
        LOG_E("Invalid XML Node supplied!");
        return false;
    }
    if (!element.attribute("meshfile"))
    {
        LOG_E("SlaveObject definition lacks required attribute 'meshfile'!");
        return false;
    }
    if (!element.attribute("id"))
    {
        LOG_E("SlaveObject definition lacks required attribute 'id'!");
        return false;
    }
    const Ogre::String id = XmlAttribute(element, "id");
    if (m_slaves.count(id))
    {
        LOG_E("A SlaveObject named '%s' allready exists!", id.c_str());
        return false;
    }
    if (!element.attribute("position"))
    {
        LOG_E("SlaveObject definition lacks required attribute 'position'!");
        return false;
    }
    Ogre::String entityName = id + "_slave" + Ogre::StringConverter::toString(m_slaves.size());
    // Two puppets with a slave of one id would ask Ogre for one entity name twice.
    if (m_sceneManager->hasEntity(entityName) && m_node)
        entityName = m_node->getName() + "_" + entityName;
    Ogre::Entity* entity = CreateEntity(m_sceneManager, entityName, XmlAttribute(element, "meshfile"));
    if (!entity)
        return false;
    entity->setCastShadows(true);
    entity->setLightMask(kDefaultLightMask);
    entity->setVisibilityFlags(2);
    if (const pugi::xml_node bounds = element.child("bounds"))
        SetFixedBounds(entity, bounds);
    st_SlaveObject record;
    record.entity = entity;
    record.node = m_sceneManager->createSceneNode();
    record.position = XmlAttribute(element, "position");
    record.parentRef = element.attribute("assetref") ? XmlAttribute(element, "assetref") : "parent";
    record.node->attachObject(entity);
    if (const pugi::xml_node offset = element.child("offset"))
        record.node->setPosition(VectorFromText(XmlText(offset)));
    if (const pugi::xml_node rotation = element.child("rotation"))
        record.node->setOrientation(Ogre::Quaternion(Ogre::Degree(XmlAttributeFloat(rotation, "angle")),
                                                     VectorFromText(XmlText(rotation)).normalisedCopy()));
    m_slaves[id] = record;
    if (m_active && m_node)
        m_node->addChild(record.node);
    return true;
}

st_SubMesh cl_Puppet::GetSubMesh(const Ogre::String& name) const { return FindByIdOrEntity(m_subMeshes, name); }

void cl_Puppet::GetSubMeshNames(std::list<Ogre::String>& names) const
{
    names.clear();
    for (const auto& entry : m_subMeshes)
        names.push_back(entry.first);
}

bool cl_Puppet::SetSubMeshVisible(const Ogre::String& name, bool visible)
{
    const auto found = m_subMeshes.find(name);
    if (found == m_subMeshes.end() || !found->second.node)
        return false;
    Ogre::SceneNode* node = found->second.node;
    if (node->getParentSceneNode())
        node->getParentSceneNode()->removeChild(node);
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
    found->second.node->setVisible(visible, true);
    return true;
}

void cl_Puppet::ApplyTagPointToSceneNode(Ogre::SceneNode* node, const Ogre::String& bone)
{
    if (!m_node)
    {
        LOG_E("Puppet %s doesn't have SceneNode!", m_name.c_str());
        return;
    }
    if (!m_skeleton)
    {
        LOG_E("Puppet %s doesn't have Skeleton!", m_name.c_str());
        return;
    }
    if (!node)
        return;
    if (!m_skeleton->hasBone(bone))
    {
        LOG_E("Applying Tag point failed. Puppet '%s' doesn't have the bone '%s'!", m_name.c_str(), bone.c_str());
        return;
    }
    node->setPosition(GetBoneWorldPosition(bone));
    node->setOrientation(m_node->getOrientation() * m_skeleton->getBone(bone)->_getDerivedOrientation());
}

void cl_Puppet::ApplyTagPointToSceneNode(const Ogre::String& slaveId, Ogre::SceneNode* node, const Ogre::String& bone)
{
    const auto found = m_slaves.find(slaveId);
    Ogre::Entity* entity = found != m_slaves.end() ? found->second.entity : nullptr;
    Ogre::SceneNode* holder = entity ? entity->getParentSceneNode() : nullptr;
    Ogre::SkeletonInstance* skeleton = entity && entity->hasSkeleton() ? entity->getSkeleton() : nullptr;
    if (!holder || !skeleton || !skeleton->hasBone(bone))
    {
        LOG_E("SlaveObject's Tag point couldn't be resolved!");
        return;
    }
    if (!node)
        return;
    Ogre::Bone* tag = skeleton->getBone(bone);
    node->setPosition(holder->_getDerivedPosition() + holder->getOrientation() * tag->_getDerivedPosition());
    node->setOrientation(holder->getOrientation() * tag->_getDerivedOrientation());
}

Ogre::Vector3 cl_Puppet::GetBoneWorldPosition(const Ogre::String& bone) const
{
    if (!m_node || !m_skeleton || !m_skeleton->hasBone(bone))
        return Ogre::Vector3::ZERO;
    return m_node->_getDerivedPosition() +
           m_node->_getDerivedOrientation() * m_skeleton->getBone(bone)->_getDerivedPosition();
}

void cl_Puppet::SetLightMask(unsigned mask)
{
    for (auto& entry : m_subMeshes)
    {
        if (entry.second.entity)
            entry.second.entity->setLightMask(mask);
    }
}
