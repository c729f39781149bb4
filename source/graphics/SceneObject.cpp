/*
 * Ties one puppet to the scene graph and to the XML that holds its look. The SetLocation forms all
 * end in the placement form, which compares with GetPlacement, keeps the old placement in
 * m_previous and lets ApplyPlacement move the node. Material and alpha calls fetch an entity from
 * the puppet by submesh or slave name and pass it to helpers that check every index. The target
 * and focus nodes hold copies of world values, so PlaceAnimationOrigin or UpdateFocusNode has to
 * run before they are read. SaveState writes submesh and slave looks under elements named like the
 * parts, and LoadState applies them again.
 */
#include "graphics/SceneObject.h"

#include "common/Logger.h"
#include "common/SceneLookup.h"
#include "common/XmlHelpers.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/PuppetControl.h"
#include "graphics/puppet/PuppetEventTrigger.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

#include <cstdlib>

namespace
{
// A missing attribute has an empty value and so counts as false, as does any spelling but
// lower-case "true", such as "1" or "True".
bool IsTrue(pugi::xml_attribute attribute)
{
    return Ogre::String(attribute.value()) == "true";
}

/** The child named like a puppet part; none (with an error) for a name no XML element can carry. */
pugi::xml_node PartElement(pugi::xml_node parent, const Ogre::String& name, bool create)
{
    // The name becomes an element name, so it is tested before pugixml sees it. The null node
    // returned here lets SaveState skip this one part and still write the others.
    if (!IsXmlName(name))
    {
        LOG_E("The part '%s' has a name no save can hold; its look is not saved.", name.c_str());
        return pugi::xml_node();
    }
    pugi::xml_node child = parent.child(name.c_str());
    if (!child && create)
        child = parent.append_child(name.c_str());
    return child;
}

/** The material (autodetect group) on one sub-entity; nothing when entity, index or material is missing. */
void SetSubEntityMaterial(Ogre::Entity* entity, int subEntity, const Ogre::String& material)
{
    // Valid indices run from 0 to the count less one: with two sub-entities, 0 and 1 pass and 2
    // returns.
    if (!entity || subEntity < 0 || static_cast<size_t>(subEntity) >= entity->getNumSubEntities())
        return;
    Ogre::MaterialPtr found = Ogre::MaterialManager::getSingleton().getByName(
        material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    if (found)
        entity->getSubEntity(subEntity)->setMaterial(found);
}

/** The manual alpha of one texture unit of one pass of one sub-entity's material, blended. */
void SetEntityAlpha(Ogre::Entity* entity, int subEntity, int pass, int textureUnit, float alpha)
{
    if (!entity || subEntity < 0 || static_cast<size_t>(subEntity) >= entity->getNumSubEntities())
        return;
    // The pass changed below belongs to the material, not to the entity, so other entities that
    // use the same material show the new alpha too.
    const Ogre::MaterialPtr& material = entity->getSubEntity(subEntity)->getMaterial();
    Ogre::Technique* technique = material ? material->getTechnique(0) : nullptr;
    if (!technique || pass < 0 || pass >= technique->getNumPasses())
        return;
    Ogre::Pass* found = technique->getPass(pass);
    if (textureUnit < 0 || textureUnit >= found->getNumTextureUnitStates())
        return;
    // The pass has to blend by alpha, or the value set next would not make the surface
    // see-through.
    found->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    // Multiplies the manual alpha by the texture's own: 0.5 over a texel of 0.8 gives 0.4. The
    // 1.0f is the manual value of the second source, unread because that source is the texture,
    // and LBX_MODULATE does not use the blend factor 0.0f.
    found->getTextureUnitState(textureUnit)
        ->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_MANUAL, Ogre::LBS_TEXTURE, alpha, 1.0f, 0.0f);
}

pugi::xml_node FindOrAppend(pugi::xml_node parent, const char* name)
{
    pugi::xml_node child = parent.child(name);
    return child ? child : parent.append_child(name);
}

} // namespace

// CreateNodes hands m_puppet to the event trigger, so the puppet is made and stored before that
// call. m_puppetBorrowed keeps its default of false, which makes the destructor delete the puppet.
cl_SceneObject::cl_SceneObject(Ogre::SceneManager* sceneManager, const Ogre::String& assetRef)
    : m_sceneManager(sceneManager), m_assetRef(assetRef)
{
    cl_ControlledPuppet* puppet = new cl_ControlledPuppet(sceneManager);
    puppet->SetName(assetRef);
    m_puppet = puppet;
    CreateNodes();
}

// The borrowed flag is what stops the destructor and SaveState from treating the puppet as their
// own. Only a plain pointer is kept, so the puppet has to outlive its use here.
cl_SceneObject::cl_SceneObject(Ogre::SceneManager* sceneManager, cl_Puppet* puppet, const Ogre::String& assetRef)
    : m_puppet(puppet), m_puppetBorrowed(true), m_sceneManager(sceneManager), m_assetRef(assetRef)
{
    CreateNodes();
}

void cl_SceneObject::CreateNodes()
{
    m_eventTrigger = new cl_PuppetEventTrigger(m_puppet);
    if (m_sceneManager)
    {
        // Both nodes are made without a parent, so their local values are also their world values,
        // and derived positions can be copied straight into them. Without a scene manager they
        // stay null, which their users test for.
        m_targetNode = m_sceneManager->createSceneNode();
        m_focusNode = m_sceneManager->createSceneNode();
    }
}

// Tests m_sceneManager just as CreateNodes does, so the nodes are destroyed only if they were
// created; the scene manager must still be alive here. The trigger was built on m_puppet and is
// deleted before it.
cl_SceneObject::~cl_SceneObject()
{
    if (m_sceneManager)
    {
        m_sceneManager->destroySceneNode(m_targetNode);
        m_sceneManager->destroySceneNode(m_focusNode);
    }
    delete m_eventTrigger;
    if (!m_puppetBorrowed)
        delete m_puppet;
}

cl_ControlledPuppet* cl_SceneObject::GetControlledPuppet() const
{
    // An owned puppet was created as a cl_ControlledPuppet in the first constructor, so the static
    // cast holds. A borrowed one may be of another kind, and the dynamic cast then gives null.
    return m_puppetBorrowed ? dynamic_cast<cl_ControlledPuppet*>(m_puppet) : static_cast<cl_ControlledPuppet*>(m_puppet);
}

void cl_SceneObject::WritePuppetStatus(pugi::xml_node element)
{
    if (m_puppet)
        m_puppet->WriteStatus(element);
}

Ogre::SceneNode* cl_SceneObject::GetSceneNode() const
{
    return m_puppet ? m_puppet->GetSceneNode() : nullptr;
}

void cl_SceneObject::SetActive(bool active)
{
    if (m_puppet)
        m_puppet->SetActive(active);
}

void cl_SceneObject::SetScale(float scale)
{
    if (Ogre::SceneNode* node = GetSceneNode())
        node->setScale(scale, scale, scale);
}

void cl_SceneObject::ChangeMaterial(const Ogre::String& subMesh, int subEntity, const Ogre::String& material)
{
    // Without a puppet a null entity is passed on, which the helper takes as nothing to do.
    SetSubEntityMaterial(m_puppet ? m_puppet->GetSubMesh(subMesh).entity : nullptr, subEntity, material);
}

void cl_SceneObject::ChangeSlaveMaterial(const Ogre::String& slave, int subEntity, const Ogre::String& material)
{
    SetSubEntityMaterial(m_puppet ? m_puppet->GetSlaveObject(slave).entity : nullptr, subEntity, material);
}

void cl_SceneObject::SetSubMeshAlpha(int textureUnit, const Ogre::String& subMesh, int subEntity, int pass,
                                     float alpha)
{
    // The texture unit is the first parameter here but follows the pass in SetSlaveAlpha. All of
    // them are integers, so arguments in the wrong order still compile.
    SetEntityAlpha(m_puppet ? m_puppet->GetSubMesh(subMesh).entity : nullptr, subEntity, pass, textureUnit, alpha);
}

void cl_SceneObject::SetSlaveAlpha(const Ogre::String& slave, Ogre::uint16 subEntity, Ogre::uint16 pass,
                                   Ogre::uint16 textureUnit, float alpha)
{
    SetEntityAlpha(m_puppet ? m_puppet->GetSlaveObject(slave).entity : nullptr, subEntity, pass, textureUnit, alpha);
}

void cl_SceneObject::SetQueryFlags(unsigned flags)
{
    if (!m_puppet)
        return;
    // Goes through the submesh map only; entities of slave objects keep their flags.
    for (const auto& entry : m_puppet->GetSubMeshMap())
    {
        if (entry.second.entity)
            entry.second.entity->setQueryFlags(flags);
    }
}

// Takes the mask of the first submesh that has an entity as the mask of the whole puppet. Reads
// m_puppet without a test, so callers check it first.
unsigned cl_SceneObject::CurrentLightMask() const
{
    for (const auto& entry : m_puppet->GetSubMeshMap())
    {
        if (entry.second.entity)
            return entry.second.entity->getLightMask();
    }
    return cl_Puppet::kDefaultLightMask;
}

void cl_SceneObject::AddLightMask(unsigned mask)
{
    // The new mask goes to the puppet as a whole: with a current mask of 1, adding 4 sets 5, and
    // removing 4 again sets 1.
    if (m_puppet)
        m_puppet->SetLightMask(CurrentLightMask() | mask);
}

void cl_SceneObject::RemoveLightMask(unsigned mask)
{
    if (m_puppet)
        m_puppet->SetLightMask(CurrentLightMask() & ~mask);
}

st_NodePlacement cl_SceneObject::GetPlacement() const
{
    // Stays at its defaults (no parent, zero, identity) when there is no node. Otherwise it holds
    // the node's local values, not world ones.
    st_NodePlacement placement;
    if (Ogre::SceneNode* node = GetSceneNode())
    {
        placement.parent = node->getParentSceneNode();
        placement.position = node->getPosition();
        placement.orientation = node->getOrientation();
    }
    return placement;
}

// Leaves m_previous alone: SetLocation fills it beforehand, and ApplyStoredPlacement passes it in
// as the argument.
void cl_SceneObject::ApplyPlacement(const st_NodePlacement& placement)
{
    Ogre::SceneNode* node = GetSceneNode();
    if (!node)
        return;
    if (node->getParentSceneNode() != placement.parent)
    {
        // An Ogre node has one parent at a time, so it must leave the old one before addChild.
        if (node->getParentSceneNode())
            node->getParentSceneNode()->removeChild(node);
        if (placement.parent)
            placement.parent->addChild(node);
    }
    node->setPosition(placement.position);
    node->setOrientation(placement.orientation);
    // Needs no test of its own, since GetSceneNode returns a node only when m_puppet is set.
    m_puppet->SetMoved(true);
}

bool cl_SceneObject::SetLocation(const st_NodePlacement& placement)
{
    const st_NodePlacement current = GetPlacement();
    if (current == placement)
        return true;
    // Stored only after the equality test, so a repeated move keeps the way back: going from A to
    // B and then to B again leaves A in m_previous.
    m_previous = current;
    ApplyPlacement(placement);
    return true;
}

// The node and name forms reach this class's placement form directly, so that a subclass that
// guards all three overloads sees one call per move.
bool cl_SceneObject::SetLocation(Ogre::SceneNode* node)
{
    Ogre::SceneNode* game = FindSceneNode(m_sceneManager, "_game");
    if (!node || !game)
        return false;
    st_NodePlacement placement;
    placement.parent = game;
    // Placing at "_game" itself means its origin, so the default zero position and identity
    // orientation are used.
    if (node == game)
        return cl_SceneObject::SetLocation(placement);
    // A direct child already holds values relative to "_game", so they are copied unchanged.
    if (node->getParentSceneNode() == game)
    {
        placement.position = node->getPosition();
        placement.orientation = node->getOrientation();
        return cl_SceneObject::SetLocation(placement);
    }
    placement.position = node->_getDerivedPosition() - game->_getDerivedPosition();
    placement.orientation = node->_getDerivedOrientation() * game->_getDerivedOrientation().Inverse();
    return cl_SceneObject::SetLocation(placement);
}

bool cl_SceneObject::SetLocation(const Ogre::String& location)
{
    if (Ogre::SceneNode* node = FindSceneNode(m_sceneManager, location))
        return cl_SceneObject::SetLocation(node);
    LOG_W("Location '%s' could not be resolved! Nothing changed!", location.c_str());
    return false;
}

void cl_SceneObject::SetLocation(Ogre::SceneNode* parent, const Ogre::Vector3& position,
                                 const Ogre::Quaternion& orientation)
{
    st_NodePlacement placement;
    placement.parent = parent;
    placement.position = position;
    placement.orientation = orientation;
    // This call is virtual, so a subclass that overrides the placement form sees the move.
    SetLocation(placement);
}

Ogre::SceneNode* cl_SceneObject::PlaceAnimationOrigin(const Ogre::String& animationName)
{
    Ogre::SceneNode* node = GetSceneNode();
    if (!m_targetNode || !node)
        return nullptr;
    m_targetNode->setPosition(node->_getDerivedPosition());
    m_targetNode->setOrientation(node->_getDerivedOrientation());
    return m_targetNode;
}

bool cl_SceneObject::ApplyStoredPlacement()
{
    // m_previous is not swapped with the current placement, so a second call in a row finds both
    // equal and returns false instead of moving forward again.
    if (m_previous == GetPlacement())
        return false;
    ApplyPlacement(m_previous);
    return true;
}

void cl_SceneObject::SetFocusPoint(const Ogre::String& bone, const Ogre::String& slave)
{
    m_focusBone = bone;
    m_focusSlave = slave;
    UpdateFocusNode();
}

void cl_SceneObject::UpdateFocusNode()
{
    if (!m_focusNode || !m_puppet)
        return;
    // Without a bone the node follows the puppet's node and m_focusSlave is ignored. With a bone,
    // the slave name decides whether the bone is looked up on that slave or on the puppet itself.
    if (m_focusBone.empty())
    {
        if (Ogre::SceneNode* node = GetSceneNode())
        {
            m_focusNode->setOrientation(node->_getDerivedOrientation());
            m_focusNode->setPosition(node->_getDerivedPosition());
        }
    }
    else if (m_focusSlave.empty())
        m_puppet->ApplyTagPointToSceneNode(m_focusNode, m_focusBone);
    else
        m_puppet->ApplyTagPointToSceneNode(m_focusSlave, m_focusNode, m_focusBone);
}

void cl_SceneObject::WriteStatus(pugi::xml_node element)
{
    XmlSetAttribute(element, "visualstate", GetVisualStateName());
    XmlSetAttribute(element, "assetref", m_assetRef);
    pugi::xml_node location = XmlAppendElement(element, "location");
    Ogre::SceneNode* node = GetSceneNode();
    // A detached or missing node is written with the parent "none"; the offset and rotation are
    // still written, from GetPlacement.
    Ogre::SceneNode* parent = node ? node->getParentSceneNode() : nullptr;
    XmlSetAttribute(location, "parent", parent ? parent->getName().c_str() : "none");
    const st_NodePlacement placement = GetPlacement();
    XmlSetAttribute(location, "offset", Ogre::StringConverter::toString(placement.position));
    XmlSetAttribute(location, "rotation", Ogre::StringConverter::toString(placement.orientation));
    pugi::xml_node puppet = XmlAppendElement(element, "puppet");
    WritePuppetStatus(puppet);
    if (cl_ControlledPuppet* controlled = GetControlledPuppet())
    {
        std::list<Ogre::String> names;
        controlled->GetControlNames(names);
        for (const Ogre::String& name : names)
        {
            // The control elements go into the same puppet element, after whatever
            // WritePuppetStatus has put there. A puppet that is not a controlled one gets none.
            pugi::xml_node control = XmlAppendElement(puppet, "control");
            XmlSetAttribute(control, "name", name);
            if (cl_PuppetControl* found = controlled->GetControl(name))
                found->WriteStatus(control);
        }
    }
    pugi::xml_node focus = XmlAppendElement(element, "focus");
    XmlSetAttribute(focus, "bone", m_focusBone);
    XmlSetAttribute(focus, "slave", m_focusSlave);
}

void cl_SceneObject::SaveState(pugi::xml_node element)
{
    if (m_puppetBorrowed || !element || !m_puppet)
        return;
    pugi::xml_node subMeshes = FindOrAppend(element, "submeshes");
    // Room for the longest int, "-2147483648", with its 11 characters and the closing zero.
    char number[16];
    for (const auto& entry : m_puppet->GetSubMeshMap())
    {
        pugi::xml_node child = PartElement(subMeshes, entry.first, true);
        if (!child)
            continue;
        const st_SubMesh& record = entry.second;
        // Attached means that the submesh's node hangs below a parent. It is kept apart from
        // visible because LoadState restores the two by different calls.
        XmlSetAttribute(child, "attached", record.node && record.node->getParentSceneNode() ? "true" : "false");
        XmlSetAttribute(child, "visible", record.entity && record.entity->isVisible() ? "true" : "false");
        XmlSetAttribute(child, "assetref", record.parentRef);
        // Written as a signed number: a mask with all 32 bits set becomes "-1", which LoadState
        // casts back to the same bits.
        std::snprintf(number, sizeof(number), "%d", record.entity ? static_cast<int>(record.entity->getLightMask()) : 0);
        XmlSetAttribute(child, "lightmask", number);
    }
    pugi::xml_node slaves = FindOrAppend(element, "slaves");
    for (const auto& entry : m_puppet->GetSlaveMap())
    {
        // Visible is the unwritten default for slaves. One that is shown again loses its old
        // element, or LoadState would hide it; one without an entity is saved as hidden.
        const bool visible = entry.second.entity && entry.second.entity->isVisible();
        if (visible)
        {
            // Tested here rather than through PartElement, which would log an error for a visible
            // slave that needs no element anyway.
            if (IsXmlName(entry.first))
                slaves.remove_child(entry.first.c_str());
            continue;
        }
        if (pugi::xml_node child = PartElement(slaves, entry.first, true))
            XmlSetAttribute(child, "visible", "false");
    }
}

void cl_SceneObject::LoadState(pugi::xml_node element)
{
    if (!element || !m_puppet)
        return;
    for (pugi::xml_node child = XmlFirstElement(element.child("submeshes")); child; child = XmlNextElement(child))
    {
        const Ogre::String name = child.name();
        if (pugi::xml_attribute attached = child.attribute("attached"))
            m_puppet->SetSubMeshVisible(name, IsTrue(attached));
        // Fetched after SetSubMeshVisible, so that the node and entity used below are those the
        // puppet has once the submesh is attached or detached.
        const st_SubMesh record = m_puppet->GetSubMesh(name);
        if (pugi::xml_attribute visible = child.attribute("visible"))
        {
            if (record.node)
                record.node->setVisible(IsTrue(visible), true);
        }
        if (pugi::xml_attribute assetRef = child.attribute("assetref"))
            m_puppet->SetSubMeshAssetRef(name, assetRef.value());
        if (pugi::xml_attribute lightMask = child.attribute("lightmask"))
        {
            // Text that is not a number gives 0 and so an empty mask. A submesh without an entity
            // skips its saved mask.
            if (record.entity)
                record.entity->setLightMask(static_cast<Ogre::uint32>(std::strtol(lightMask.value(), nullptr, 10)));
        }
    }
    // SaveState writes no element for visible slaves, so a slave not named here keeps its present
    // state.
    for (pugi::xml_node child = XmlFirstElement(element.child("slaves")); child; child = XmlNextElement(child))
    {
        if (pugi::xml_attribute visible = child.attribute("visible"))
            m_puppet->SetSlaveVisible(child.name(), IsTrue(visible));
    }
}
