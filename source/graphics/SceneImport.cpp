// The exported 3D scene of a location ("osmdata"): entities classified by
// the prefix of their names, lights with their masks, helper points,
// cameras, fog and the texture shadows set up from what was found.
#include "graphics/SceneLoader.h"

#include "assets/SceneAsset.h"
#include "common/FileHelpers.h"
#include "common/Logger.h"
#include "common/SceneLookup.h"
#include "common/XmlHelpers.h"
#include "graphics/Backdrop.h"
#include "graphics/Scene.h"
#include "graphics/navmesh/Navmesh.h"

#include <OgreAnimation.h>
#include <OgreAnimationTrack.h>
#include <OgreEntity.h>
#include <OgreKeyFrame.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>

namespace
{
const char* const GAMEDATA = "GAMEDATA";
const char* const SCENE_ROOT = "_game";
// The receiver and caster names form two pairs that must be used together: loadEntity gives the
// receiver material to a ground, InitShadows later picks the caster of the same pair from the
// flags set while loading.
const char* const OLD_RECEIVER = "Vrel/DepthShadowmap/Receiver";
const char* const NEW_RECEIVER = "Vrel/DepthShadowMapEx/Receiver";
const char* const OLD_CASTER = "Vrel/DepthShadowmap/Caster";
const char* const NEW_CASTER = "Vrel/DepthShadowMapEx/Caster";
// The two masks are complements. Ogre lights an object only where the light's mask and the
// object's share a bit, so 0x80000000 & 0x7FFFFFFF = 0 keeps the shadow lights off the quality
// objects, while ordinary lights, whose bits lie below the top one, still reach them.
const uint32_t SHADOW_LIGHT_MASK = 0x80000000u;
const uint32_t QUALITY_OBJECT_MASK = 0x7FFFFFFFu;
// Ogre's default queue is 50, so at 80 the receivers are drawn after ordinary geometry.
const int RECEIVER_RENDER_QUEUE = 80;

// Pick query flags.
const uint32_t QUERY_CLICK_OBJECT = 1;
const uint32_t QUERY_CLICK_MESH = 4;
const uint32_t QUERY_QUALITY_OBJECT = 8;

// Decides in loadEntity which mesh settings, list and node prefix an entry gets. Marker is the
// fallback for a name that matches no prefix.
enum class en_EntityClass
{
    Navmesh,
    NavRegion,
    ClickObject,
    ClickMesh,
    QualityObject,
    OldReceiver,
    NewReceiver,
    Marker
};

// Takes its argument by value because toLowerCase changes the string in place.
Ogre::String Lower(Ogre::String text)
{
    Ogre::StringUtil::toLowerCase(text);
    return text;
}

// Case-sensitive. A text shorter than the prefix compares unequal, so "co" does not start with
// "co_".
bool StartsWith(const Ogre::String& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The order of the tests is free, since no prefix here begins with another one: "smx_ground" fails
// the "sm_" test at its third character. "Box01" counts as a quality object, and an empty name
// ends as a Marker.
en_EntityClass Classify(const Ogre::String& name)
{
    if (StartsWith(name, "nm_"))
        return en_EntityClass::Navmesh;
    if (StartsWith(name, "em_"))
        return en_EntityClass::NavRegion;
    if (StartsWith(name, "co_"))
        return en_EntityClass::ClickObject;
    if (StartsWith(name, "cm_"))
        return en_EntityClass::ClickMesh;
    if (StartsWith(name, "ao_") || StartsWith(name, "Box"))
        return en_EntityClass::QualityObject;
    if (StartsWith(name, "sm_"))
        return en_EntityClass::OldReceiver;
    if (StartsWith(name, "smx_"))
        return en_EntityClass::NewReceiver;
    return en_EntityClass::Marker;
}

/** Loads an XML file of the game data; false (logged) when it is missing or broken. */
bool LoadGameDataXml(const Ogre::String& name, pugi::xml_document& document)
{
    Ogre::String text;
    try
    {
        text = Ogre::ResourceGroupManager::getSingleton().openResource(name, GAMEDATA)->getAsString();
    }
    catch (const Ogre::Exception& exception)
    {
        LOG_W("Scene include '%s' could not be read: %s", name.c_str(), exception.getDescription().c_str());
        return false;
    }
    // The document gets its name even when parsing failed. The caller must keep the document alive
    // as long as it uses nodes from it, as pugixml nodes only point into it.
    const st_XmlResult result = ParseXml(document, text);
    XmlNameDocument(document, name);
    if (result)
        return true;
    LOG_E("A parse error occured in '%s' in row %i col %i: %s", name.c_str(), result.row, result.column,
          result.description.c_str());
    return false;
}

/** The placement children of a node element; missing ones keep the identity. */
st_Placement ReadPlacement(pugi::xml_node element)
{
    st_Placement placement;
    if (pugi::xml_node position = element.child("position"))
        placement.position = cl_SceneLoader::parseVector3(position);
    if (pugi::xml_node rotation = element.child("rotation"))
        placement.orientation = cl_SceneLoader::parseQuaternion(rotation);
    if (pugi::xml_node scale = element.child("scale"))
        placement.scale = cl_SceneLoader::parseVector3(scale);
    return placement;
}

// Climbs from the node to the top of its tree. createNode uses it to refuse a parent that would
// close a loop.
bool IsAncestorOrSelf(const Ogre::Node* candidate, const Ogre::Node* node)
{
    for (const Ogre::Node* walk = node; walk; walk = walk->getParent())
    {
        if (walk == candidate)
            return true;
    }
    return false;
}

/** The name of texture unit 0 of pass 0 of technique 0 of the entity's own material, "" for none. */
Ogre::String OwnTextureName(Ogre::Entity* entity)
{
    // Each step down to the texture unit is checked, so an entity without sub-entities, material,
    // passes or units yields "" instead of an exception or a null access.
    if (entity->getNumSubEntities() == 0)
        return "";
    const Ogre::MaterialPtr& material = entity->getSubEntity(0)->getMaterial();
    Ogre::Technique* technique = material ? material->getTechnique(0) : nullptr;
    Ogre::Pass* pass = technique && technique->getNumPasses() > 0 ? technique->getPass(0) : nullptr;
    Ogre::TextureUnitState* unit = pass && pass->getNumTextureUnitStates() > 0 ? pass->getTextureUnitState(0) : nullptr;
    return unit ? unit->getTextureName() : "";
}
} // namespace

Ogre::Vector3 cl_SceneLoader::parseVector3(pugi::xml_node element)
{
    // A coordinate that is left out counts as 0, not as a default of the property: a scale element
    // with only x="2" gives (2, 0, 0).
    return Ogre::Vector3(XmlAttributeFloat(element, "x"), XmlAttributeFloat(element, "y"),
                         XmlAttributeFloat(element, "z"));
}

Ogre::Quaternion cl_SceneLoader::parseQuaternion(pugi::xml_node element)
{
    // Ogre's constructor takes w first, then x, y and z.
    const Ogre::Quaternion rotation(XmlAttributeFloat(element, "w"), XmlAttributeFloat(element, "x"),
                                    XmlAttributeFloat(element, "y"), XmlAttributeFloat(element, "z"));
    // A node normalises what it is given: a rotation of length 0 (or one whose length overflows) would be NaN.
    const Ogre::Real norm = rotation.Norm();
    if (norm > 1e-12f && std::isfinite(norm))
        return rotation;
    // An element that is absent altogether gives the identity without a warning; only one that is
    // present but unusable is reported.
    if (element)
        LOG_W("The %s is no rotation (w, x, y and z are 0, or too large); it stays unturned.",
              XmlWhere(element).c_str());
    return Ogre::Quaternion::IDENTITY;
}

Ogre::ColourValue cl_SceneLoader::parseColour(pugi::xml_node element)
{
    // Missing channels read as 0, as every number of the export does; only alpha defaults to 1.
    Ogre::ColourValue colour(XmlAttributeFloat(element, "r"), XmlAttributeFloat(element, "g"),
                             XmlAttributeFloat(element, "b"), 1.0f);
    // Tests the text and not the number, to tell a missing alpha from a zero one: a="0" gives 0,
    // no attribute or an empty one keeps 1.
    if (*XmlAttribute(element, "a"))
        colour.a = XmlAttributeFloat(element, "a");
    return colour;
}

// -------------------------------------------------------------------------------------------------
// The section and its includes

void cl_SceneLoader::loadOsmData(pugi::xml_node osmData, Ogre::SceneNode* parent)
{
    if (!osmData || !parent)
        return;
    // Starts empty for each section and holds just the files on the current include path.
    std::set<Ogre::String> openFiles;
    // Used for log messages only, to say where a faulty include stands when it is in the scene
    // itself.
    const Ogre::String sceneName = "scene '" + Ogre::String(XmlAttribute(m_scene->GetElement(), "assetref")) + "'";
    loadOsmFile(osmData, parent, openFiles, sceneName);
}

void cl_SceneLoader::loadOsmFile(pugi::xml_node osmData, Ogre::SceneNode* parent, std::set<Ogre::String>& openFiles,
                                 const Ogre::String& fileName)
{
    // Includes are read before the file's own content, so ambient light, shadow settings and fog
    // of the including file replace those of its includes. Among several includes the later one
    // wins.
    for (pugi::xml_node include : osmData.children("include"))
    {
        const Ogre::String source = XmlAttribute(include, "src");
        if (source.empty())
            continue;
        // Stops endless recursion: if a.xml includes b.xml and b.xml includes a.xml again, the
        // second a.xml is logged and skipped, and the rest of b.xml still loads.
        if (openFiles.count(source))
        {
            LOG_E("Scene include '%s' in '%s' is already being read; skipped.", source.c_str(), fileName.c_str());
            continue;
        }
        // Lives until the recursive call below has returned, because every node handled in there
        // points into it.
        pugi::xml_document document;
        if (!LoadGameDataXml(source, document))
            continue;
        openFiles.insert(source);
        loadOsmFile(document.document_element(), parent, openFiles, source);
        // Taken out again once it is read, so that two files side by side may include the same
        // third one. It is then read twice: its nodes are found and updated, while entities whose
        // names exist already are refused by Ogre and skipped in loadEntity.
        openFiles.erase(source);
    }
    loadCameras(osmData.child("cameras"), parent);
    loadEntities(osmData.child("entities"), parent);
    loadLights(osmData.child("lights"), parent);
    loadHelpers(osmData.child("helpers"), parent);
    if (pugi::xml_node ambient = osmData.child("lightColor"))
        m_scene->GetOgreSceneManager()->setAmbientLight(parseColour(ambient));
    if (pugi::xml_node shadows = osmData.child("shadowTechnique"))
        loadShadowTechnique(shadows);
    if (pugi::xml_node fog = osmData.child("fogMode"))
        loadFog(fog);
}

// Only stores the limits; InitShadows applies them after loading. With tex_size 4096 and tex_count
// 4, quality 1 gives 1024 and 2, quality 2 gives 2048 and 4. At quality 0 or below the count
// becomes 0 or less, which makes InitShadows leave the shadows off.
void cl_SceneLoader::loadShadowTechnique(pugi::xml_node shadowTechnique)
{
    const int size = XmlAttributeInt(shadowTechnique, "tex_size");
    const int count = XmlAttributeInt(shadowTechnique, "tex_count");
    m_shadowTextureSize = std::min(size, m_qualityLevel > 1 ? 2048 : 1024);
    m_shadowTextureCount = m_qualityLevel <= 0 ? std::min(count, 0) : std::min(count, m_qualityLevel == 1 ? 2 : 8);
}

void cl_SceneLoader::loadFog(pugi::xml_node fogMode)
{
    // The number is taken as Ogre's FogMode, 0 (none) to 3 (linear). Others, such as 7, turn the
    // fog off rather than being cast to an invalid enum value.
    const int type = XmlAttributeInt(fogMode, "type");
    const pugi::xml_node colour = fogMode.child("color");
    m_scene->GetOgreSceneManager()->setFog(
        type >= Ogre::FOG_NONE && type <= Ogre::FOG_LINEAR ? static_cast<Ogre::FogMode>(type) : Ogre::FOG_NONE,
        colour ? parseColour(colour) : Ogre::ColourValue::White, XmlAttributeFloat(fogMode, "density"),
        XmlAttributeFloat(fogMode, "linearStart"), XmlAttributeFloat(fogMode, "linearEnd"));
}

// -------------------------------------------------------------------------------------------------
// Nodes

Ogre::SceneNode* cl_SceneLoader::createNode(pugi::xml_node element, Ogre::SceneNode* defaultParent,
                                            const Ogre::String& prefix, const Ogre::String& name)
{
    // A given name takes precedence over the element's own, and the prefix goes in front of
    // either: "crate" with "positions_" becomes "positions_crate". Without any name there is no
    // node, so callers must check for null.
    const Ogre::String ownName = name.empty() ? XmlAttribute(element, "name") : name;
    if (ownName.empty())
        return nullptr;
    const Ogre::String nodeName = prefix + ownName;
    Ogre::SceneManager* sceneManager = m_scene->GetOgreSceneManager();
    // Every node made here has its name recorded for destroySceneContent. Nodes that were merely
    // found are not recorded, as they belong to whoever created them. The name is added after the
    // creation, so a throwing call leaves no entry.
    auto makeChild = [this](Ogre::SceneNode* parent, const Ogre::String& childName) {
        Ogre::SceneNode* child = parent->createChildSceneNode(childName);
        m_scene->m_importedNodes.push_back(childName);
        return child;
    };

    Ogre::SceneNode* node = nullptr;
    const Ogre::String parentName = XmlAttribute(element, "parent");
    // The parent's name is used as written, without the prefix. A parent not met yet is created
    // under the default parent as a placeholder with no transform; when its own element follows,
    // createNode finds it by name, places it and moves it if needed. Children may therefore
    // precede their parents in the export.
    if (element.attribute("parent"))
    {
        Ogre::SceneNode* parent = FindSceneNode(sceneManager, parentName);
        if (!parent)
            parent = makeChild(defaultParent, parentName);
        node = FindSceneNode(sceneManager, nodeName);
        if (node)
        {
            // If B hangs below A and an element now asks for A below B, moving A would close a
            // ring with no way up to the root, and every walk along the parents would run forever.
            // The node keeps its place but still gets the transform below.
            if (IsAncestorOrSelf(node, parent))
                LOG_W("Node '%s' cannot hang below '%s', which hangs below it; left where it is.", nodeName.c_str(),
                      parentName.c_str());
            else if (node->getParent() != parent)
            {
                // Ogre accepts a child only when it has no parent, so the node is detached before
                // it is added.
                if (node->getParent())
                    node->getParent()->removeChild(node);
                parent->addChild(node);
            }
        }
        else
            node = makeChild(parent, nodeName);
    }
    else
    {
        // With no parent attribute, a node that exists already stays where it hangs; only its
        // transform is updated.
        node = FindSceneNode(sceneManager, nodeName);
        if (!node)
            node = makeChild(defaultParent, nodeName);
    }

    // Parts that are missing leave the node's present value alone, which matters when the node was
    // found and not made here. Present ones replace it.
    if (pugi::xml_node position = element.child("position"))
        node->setPosition(parseVector3(position));
    if (pugi::xml_node rotation = element.child("rotation"))
        node->setOrientation(parseQuaternion(rotation));
    if (pugi::xml_node scale = element.child("scale"))
        node->setScale(parseVector3(scale));
    createNodeAnimations(element.child("animations"), node);
    return node;
}

// An animation is shared by name: the first element that names it sets its length, and later nodes
// only add a track of their own to it.
void cl_SceneLoader::createNodeAnimations(pugi::xml_node animations, Ogre::SceneNode* node)
{
    Ogre::SceneManager* sceneManager = m_scene->GetOgreSceneManager();
    for (pugi::xml_node element : animations.children())
    {
        if (element.type() != pugi::node_element)
            continue;
        const Ogre::String name = XmlAttribute(element, "name");
        Ogre::Animation* animation = nullptr;
        if (sceneManager->hasAnimation(name))
            animation = sceneManager->getAnimation(name);
        else
        {
            animation = sceneManager->createAnimation(name, XmlAttributeFloat(element, "length"));
            animation->setInterpolationMode(Ogre::Animation::IM_LINEAR);
            // Recorded only when created here. An animation that was there before survives the
            // unload and loses just the tracks added below.
            m_scene->m_importedAnimations.push_back(name);
        }
        // The first guess is one above the number of tracks, then the loop passes handles in use.
        // With tracks 1 and 3, the count of 2 gives 3, which is taken, so the new track gets 4.
        unsigned short handle = static_cast<unsigned short>(animation->getNumNodeTracks() + 1);
        while (animation->hasNodeTrack(handle))
            ++handle;
        Ogre::NodeAnimationTrack* track = animation->createNodeTrack(handle, node);
        m_scene->m_importedTracks.emplace_back(name, handle);
        for (pugi::xml_node key : element.children())
        {
            if (key.type() != pugi::node_element)
                continue;
            // Parts missing from a key keep the defaults of a new Ogre key frame: no translation,
            // no rotation, scale 1. They are not carried over from the previous key.
            Ogre::TransformKeyFrame* frame = track->createNodeKeyFrame(XmlAttributeFloat(key, "time"));
            if (pugi::xml_node position = key.child("position"))
                frame->setTranslate(parseVector3(position));
            if (pugi::xml_node rotation = key.child("rotation"))
                frame->setRotation(parseQuaternion(rotation));
            if (pugi::xml_node scale = key.child("scale"))
                frame->setScale(parseVector3(scale));
        }
    }
}

// -------------------------------------------------------------------------------------------------
// Cameras

void cl_SceneLoader::loadCameras(pugi::xml_node cameras, Ogre::SceneNode* parent)
{
    // Nothing is kept of a camera that no backdrop names, so the backdrops have to be in
    // m_backdrops before the section is loaded.
    for (pugi::xml_node element : cameras.children("camera"))
    {
        st_BackdropCamera record;
        record.fov = XmlAttributeFloat(element, "FOV");
        record.position = parseVector3(element.child("position"));
        const Ogre::Quaternion rotation = element.child("rotation") ? parseQuaternion(element.child("rotation"))
                                                                    : Ogre::Quaternion::IDENTITY;
        record.cameraOrientation = rotation;
        // Without a target the camera looks along its local -Y axis, at a point 100 units away:
        // unturned at (0, 50, 0), it aims at (0, -50, 0).
        const pugi::xml_node target = element.child("target");
        record.target = target ? parseVector3(target.child("position"))
                               : record.position + rotation * Ogre::Vector3(0.0f, -100.0f, 0.0f);
        // Without a tilting the plane takes its axes from the camera's, with signs and order
        // changed so that they stay right-handed. For an unturned camera x, y and z become (-1, 0,
        // 0), (0, 0, -1) and (0, -1, 0), and the first cross the second gives the third, as a
        // rotation requires.
        if (pugi::xml_node tilting = element.child("tilting"))
            record.planeOrientation = parseQuaternion(tilting);
        else
            record.planeOrientation.FromAxes(-rotation.xAxis(), -rotation.zAxis(), -rotation.yAxis());

        const Ogre::String name = XmlAttribute(element, "name");
        // No break after a match: several backdrops may share one camera.
        for (const auto& entry : m_scene->m_backdrops)
        {
            if (entry.second->GetCameraName() == name)
                entry.second->SetupCamera(record, m_scene->GetCamera());
        }
    }
}

// -------------------------------------------------------------------------------------------------
// Entities

void cl_SceneLoader::loadEntities(pugi::xml_node entities, Ogre::SceneNode* parent)
{
    for (pugi::xml_node entry : entities.children())
    {
        // Comments and text between the elements are passed over; the tag name of an entry does
        // not matter.
        if (entry.type() == pugi::node_element)
            loadEntity(entry, parent);
    }
}

// Registers "positions_" plus the name as a helper for a click entity. "co_door" and "cm_door"
// both lead to "positions_door"; the first one places it, and a helper registered earlier keeps
// its placement.
void cl_SceneLoader::ensureClickHelper(pugi::xml_node entry, const Ogre::String& name, Ogre::SceneNode* parent)
{
    const Ogre::String helper = "positions_" + name;
    if (m_scene->m_helpers.count(helper))
        return;
    if (Ogre::SceneNode* node = createNode(entry, parent, "positions_", name))
        m_scene->m_helpers[helper] = node;
}

void cl_SceneLoader::loadEntity(pugi::xml_node entry, Ogre::SceneNode* parent)
{
    const Ogre::String name = XmlAttribute(entry, "name");
    const Ogre::String mesh = XmlAttribute(entry, "filename");
    const en_EntityClass kind = Classify(name);
    Ogre::SceneManager* sceneManager = m_scene->GetOgreSceneManager();
    // The name without its prefix, used only for the kinds whose prefix has three characters:
    // "em_yard" gives "yard". A bare prefix gives "".
    const Ogre::String rest = name.size() > 3 ? name.substr(3) : "";
    Ogre::Entity* entity = nullptr;
    try
    {
        switch (kind)
        {
        case en_EntityClass::Navmesh:
            m_scene->AddNavmesh(ReadPlacement(entry), mesh);
            return;
        case en_EntityClass::NavRegion:
            // Without a navmesh to receive it, the region is dropped silently.
            if (cl_Navmesh* navmesh = m_scene->GetNavmeshForRegions())
            {
                const st_Placement placement = ReadPlacement(entry);
                navmesh->AddRegion(mesh, rest, placement.position, placement.orientation, placement.scale);
            }
            return;
        case en_EntityClass::ClickObject:
        case en_EntityClass::ClickMesh:
        {
            const bool clickMesh = kind == en_EntityClass::ClickMesh;
            entity = sceneManager->createEntity(name, mesh);
            entity->setCastShadows(false);
            entity->setVisible(false);
            entity->setQueryFlags(clickMesh ? QUERY_CLICK_MESH : QUERY_CLICK_OBJECT);
            entity->setMaterialName(clickMesh ? "clickMeshMat" : "clickObjectMat");
            // Listed before the node is made, so that the entity is already tracked when
            // createNode throws; the handler below then takes it out again.
            m_scene->m_clickEntities.push_back(entity);
            Ogre::SceneNode* node = createNode(entry, parent, "co_positions_", rest);
            // Both kinds get the node "co_positions_" plus the rest of the name, but only a click
            // mesh is attached to it. The entity of a click object stays without a node here.
            if (clickMesh && node)
                node->attachObject(entity);
            ensureClickHelper(entry, rest, parent);
            break;
        }
        case en_EntityClass::QualityObject:
        {
            // Checked before createEntity, so an object ruled out by the constraints costs no mesh
            // and leaves no node.
            if (!IsWithinConstraint(name))
                return;
            entity = sceneManager->createEntity(name, mesh);
            entity->setLightMask(QUALITY_OBJECT_MASK);
            entity->setCastShadows(false);
            entity->setQueryFlags(QUERY_QUALITY_OBJECT);
            m_scene->m_plainEntities.push_back(entity);
            if (Ogre::SceneNode* node = createNode(entry, parent, "positions_", ""))
                node->attachObject(entity);
            break;
        }
        case en_EntityClass::OldReceiver:
        case en_EntityClass::NewReceiver:
        {
            const bool newTechnique = kind == en_EntityClass::NewReceiver;
            entity = sceneManager->createEntity(name, mesh);
            // With no flag set, a receiver matches none of the pick queries.
            entity->setQueryFlags(0);
            if (newTechnique)
            {
                m_newShadows = true;
                // Has to be read before setMaterialName, which replaces the mesh's own material
                // and with it the only reference to the ground texture.
                const Ogre::String texture = OwnTextureName(entity);
                entity->setMaterialName(NEW_RECEIVER);
                // The receiver material is shared: the last "smx_" entity's texture wins.
                const Ogre::MaterialPtr& material = entity->getSubEntity(0)->getMaterial();
                Ogre::Technique* technique = material ? material->getTechnique(0) : nullptr;
                // Index 1 is used for both the pass and the unit, so each needs at least two
                // entries.
                const bool hasSlot = technique && technique->getNumPasses() > 1 &&
                                     technique->getPass(1)->getNumTextureUnitStates() > 1;
                // A ground without a texture of its own keeps the receiver's.
                if (!texture.empty() && hasSlot)
                    technique->getPass(1)->getTextureUnitState(1)->setTextureName(texture);
                else if (!texture.empty())
                    LOG_W("Material '%s' has no texture unit 1 in pass 1 for the ground of '%s'.", NEW_RECEIVER,
                          name.c_str());
            }
            else
                entity->setMaterialName(OLD_RECEIVER);
            entity->setRenderQueueGroup(RECEIVER_RENDER_QUEUE);
            entity->setCastShadows(false);
            // Leaves only the top bit, so ordinary lights with bits such as 0x1 or 0x2 do not
            // light the ground, and shadow lights do.
            entity->setLightMask(SHADOW_LIGHT_MASK);
            m_scene->m_shadowReceivers.push_back(entity);
            if (Ogre::SceneNode* node = createNode(entry, parent, "", ""))
                node->attachObject(entity);
            break;
        }
        case en_EntityClass::Marker:
            // Makes a node only. This kind returns here, like the navmesh kinds above, because the
            // property loop after the switch needs an entity that is not null.
            createNode(entry, parent, "positions_", "");
            return;
        }
    }
    catch (const Ogre::Exception& exception)
    {
        LOG_W("Entity '%s' (mesh '%s') skipped: %s", name.c_str(), mesh.c_str(), exception.getDescription().c_str());
        // Null when createEntity itself failed, for instance on a missing mesh or a name already
        // taken. Otherwise the pointer must leave the lists before the entity is destroyed, or
        // destroySceneContent would destroy it a second time. A node made before the failure stays
        // and is removed at unload.
        if (entity)
        {
            for (auto* list : {&m_scene->m_clickEntities, &m_scene->m_plainEntities, &m_scene->m_shadowReceivers})
                list->erase(std::remove(list->begin(), list->end(), entity), list->end());
            sceneManager->destroyEntity(entity);
        }
        return;
    }

    // Runs last, so a property overrides the queue set above, even that of a receiver.
    for (pugi::xml_node property : entry.child("properties").children("property"))
    {
        const char* queue = XmlAttribute(property, "renderqueue");
        if (!*queue)
            continue;
        // Text that does not start with a number falls back to Ogre's default queue 50: "80" gives
        // 80, "late" gives 50.
        int group = 50;
        if (std::sscanf(queue, "%d", &group) != 1)
            group = 50;
        entity->setRenderQueueGroup(static_cast<Ogre::uint8>(group));
    }
}

// -------------------------------------------------------------------------------------------------
// Lights

bool cl_SceneLoader::IsLightAllowed(pugi::xml_node light, bool castsShadows) const
{
    const Ogre::String name = XmlAttribute(light, "name");
    // light.name() is the tag of the element, while name is its attribute. Elements with another
    // tag and lights without a name are not filtered.
    if (Ogre::String(light.name()) != "light" || name.empty())
        return true;
    // A constraint on the light's name decides alone and overrides the quality rules below, for
    // shadow lights too.
    if (m_constraints.count(name))
        return IsWithinConstraint(name);
    if (!castsShadows)
        return true;
    // Shadow lights by quality: none at 0 or below, one at 1, no limit from 2 on.
    if (m_qualityLevel <= 0)
        return false;
    if (m_qualityLevel == 1)
    {
        // Lights are added to m_lights as they load, so at quality 1 the first shadow light in
        // reading order wins, and one let in by a constraint counts as well.
        for (const Ogre::Light* existing : m_scene->m_lights)
        {
            if (existing->getCastShadows())
                return false;
        }
    }
    return true;
}

void cl_SceneLoader::loadLights(pugi::xml_node lights, Ogre::SceneNode* parent)
{
    for (pugi::xml_node element : lights.children())
    {
        if (element.type() == pugi::node_element)
            loadLight(element, parent);
    }
}

// Works in a fixed order: mask and shadow flags from the name, then the filters, then the Ogre
// light with its nodes. The light enters m_lights only when everything has succeeded.
void cl_SceneLoader::loadLight(pugi::xml_node element, Ogre::SceneNode* parent)
{
    const Ogre::String name = XmlAttribute(element, "name");
    bool castsShadows = false;
    uint32_t mask = m_lightMaskBit;
    if (StartsWith(name, "shadowlight_"))
    {
        castsShadows = true;
        mask = SHADOW_LIGHT_MASK;
        // Set before the filter below, as is the flag for "slx_": a light that the quality level
        // refuses still takes part in the choice of the shadow technique.
        m_oldShadows = true;
    }
    else if (StartsWith(name, "slx_"))
    {
        castsShadows = true;
        mask = SHADOW_LIGHT_MASK;
        m_newShadows = true;
    }
    // The bit moves on for each element except the "slx_" ones, even for a "shadowlight_" or a
    // light refused below. The bits therefore do not depend on the quality level: if the next free
    // bit is 4 and a "shadowlight_" comes, the following ordinary light gets 8.
    if (!StartsWith(name, "slx_"))
        m_lightMaskBit <<= 1;
    if (!IsLightAllowed(element, castsShadows))
        return;
    // After the top bit the shift yields 0, and a light with mask 0 would light nothing.
    if (!castsShadows && (mask == 0 || mask == SHADOW_LIGHT_MASK))
    {
        // The top bit belongs to the shadow lights and receivers.
        LOG_W("Light '%s' skipped: only 31 ordinary lights get a light mask bit of their own.", name.c_str());
        return;
    }

    Ogre::SceneManager* sceneManager = m_scene->GetOgreSceneManager();
    Ogre::Light* light = nullptr;
    try
    {
        light = sceneManager->createLight(name);
        light->setLightMask(mask);
        // Compared in lower case, so "Omni" works as well. An unknown type keeps the default of a
        // new Ogre light.
        const Ogre::String type = Lower(XmlAttribute(element, "type"));
        if (type == "omni")
            light->setType(Ogre::Light::LT_POINT);
        else if (type == "spot")
        {
            light->setType(Ogre::Light::LT_SPOTLIGHT);
            light->setSpotlightRange(Ogre::Degree(XmlAttributeFloat(element, "hotspot")),
                                     Ogre::Degree(XmlAttributeFloat(element, "falloff")), 1.0f);
        }
        else if (type == "directional")
            light->setType(Ogre::Light::LT_DIRECTIONAL);
        // Only "true", in any case, switches the light on; a missing attribute leaves it dark.
        light->setVisible(Lower(XmlAttribute(element, "on")) == "true");
        light->setCastShadows(castsShadows);
        if (pugi::xml_node colour = element.child("color"))
            light->setDiffuseColour(parseColour(colour));
        if (pugi::xml_node specular = element.child("specular"))
            light->setSpecularColour(parseColour(specular));
        if (pugi::xml_node attenuation = element.child("attenuation"))
            light->setAttenuation(XmlAttributeFloat(attenuation, "range"),
                                  XmlAttributeFloat(attenuation, "constant"),
                                  XmlAttributeFloat(attenuation, "linear"),
                                  XmlAttributeFloat(attenuation, "quadratic"));

        Ogre::SceneNode* node = createNode(element, parent, "", "");
        if (node)
            node->attachObject(light);
        if (pugi::xml_node target = element.child("target"))
        {
            Ogre::SceneNode* targetNode = createNode(target, parent, "", "");
            // Tracking keeps the node's local -Z axis pointed at the target, also when either of
            // them moves. A node cannot track itself, hence the comparison.
            if (node && targetNode && targetNode != node)
                node->setAutoTracking(true, targetNode, Ogre::Vector3::NEGATIVE_UNIT_Z);
        }
        // The texture name is stored as an Ogre::String inside the Any, so it has to be read back
        // as exactly that type.
        if (pugi::xml_node cookie = element.child("cookie"))
            light->getUserObjectBindings().setUserAny(Ogre::Any(Ogre::String(XmlAttribute(cookie, "texture"))));
        m_scene->m_lights.push_back(light);
    }
    catch (const Ogre::Exception& exception)
    {
        LOG_W("Light '%s' skipped: %s", name.c_str(), exception.getDescription().c_str());
        // The light is not in m_lights yet, so destroying it leaves no stale pointer. It is null
        // when createLight failed.
        if (light)
            sceneManager->destroyLight(light);
    }
}

// -------------------------------------------------------------------------------------------------
// Helpers

void cl_SceneLoader::loadHelpers(pugi::xml_node helpers, Ogre::SceneNode* parent)
{
    // Declared outside the try block so that the handler can still name the element that failed.
    Ogre::String last;
    for (pugi::xml_node element : helpers.children())
    {
        if (element.type() != pugi::node_element)
            continue;
        // Guards one element at a time, so a broken helper does not cost the ones after it.
        try
        {
            last = XmlAttribute(element, "name");
            Ogre::SceneNode* node = createNode(element, parent, "", "");
            if (!node)
                continue;
            const Ogre::String name = node->getName();
            // The quarter turn is about the node's own Y axis and comes on top of the rotation
            // createNode has just set, so it has to follow that call. Helpers with other prefixes
            // keep the exported orientation.
            if (StartsWith(name, "ap_") || StartsWith(name, "sp_") || StartsWith(name, "positions_characters_") ||
                StartsWith(name, "op_"))
                node->yaw(Ogre::Degree(90.0f), Ogre::Node::TS_LOCAL);
            if (m_scene->m_helpers.count(name))
                LOG_W("Helper '%s' allready existed and was overridden!", name.c_str());
            m_scene->m_helpers[name] = node;
        }
        catch (const Ogre::Exception& exception)
        {
            LOG_E("Loading Helpers failed. Last processed node was '%s'. Exception: '%s'", last.c_str(),
                  exception.getDescription().c_str());
        }
    }
}

// -------------------------------------------------------------------------------------------------
// Shadows

void cl_SceneLoader::InitShadows()
{
    // To be called after loading, since it relies on the flags and texture limits gathered there.
    // Shadows are switched off first, so each early return below leaves them off and
    // m_shadowsReady false.
    Ogre::SceneManager* sceneManager = m_scene->GetOgreSceneManager();
    sceneManager->setShadowTechnique(Ogre::SHADOWTYPE_NONE);
    m_scene->m_shadowsReady = false;
    if (m_oldShadows && m_newShadows)
    {
        LOG_E("Mix of old and new shadow technique not supported!");
        return;
    }
    if (m_shadowTextureCount <= 0)
        return;
    // The old flag comes from "shadowlight_" lights, the new one from "slx_" lights or "smx_"
    // receivers. An "sm_" receiver sets neither, so on its own it brings no shadows.
    const char* caster = m_oldShadows ? OLD_CASTER : m_newShadows ? NEW_CASTER : nullptr;
    if (!caster)
        return;
    try
    {
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(
            caster, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        // getByName reports a missing material as null; throwing here sends that case through the
        // same handler as Ogre's own errors.
        if (!material)
            OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, Ogre::String("material '") + caster + "' not found",
                        "cl_SceneLoader::InitShadows");
        sceneManager->setShadowTextureCasterMaterial(material);
        sceneManager->setShadowTextureSelfShadow(false);
        sceneManager->setShadowCasterRenderBackFaces(true);
        // One 32-bit float channel per texel. loadShadowTechnique has limited the size to 2048 and
        // the count to 8, so large values from the export do not overflow the cast.
        sceneManager->setShadowTextureSettings(static_cast<unsigned short>(m_shadowTextureSize),
                                               static_cast<unsigned short>(m_shadowTextureCount), Ogre::PF_FLOAT32_R);
        // Switched on last, when caster material and texture settings are in place.
        sceneManager->setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED);
        m_scene->m_shadowsReady = true;
    }
    catch (const Ogre::Exception& exception)
    {
        LOG_E("InitShadows failed. Exception: '%s'", exception.getFullDescription().c_str());
        // Undoes a switch that may have happened before the exception; m_shadowsReady is still
        // false from the start.
        sceneManager->setShadowTechnique(Ogre::SHADOWTYPE_NONE);
    }
}

// -------------------------------------------------------------------------------------------------
// Unload

void cl_SceneLoader::destroySceneContent()
{
    Ogre::SceneManager* sceneManager = m_scene->GetOgreSceneManager();
    // The entities go before any node, and the lists are cleared at once so that no pointer to a
    // destroyed entity remains.
    for (auto* list : {&m_scene->m_shadowReceivers, &m_scene->m_clickEntities, &m_scene->m_plainEntities})
    {
        for (Ogre::Entity* entity : *list)
            sceneManager->destroyEntity(entity);
        list->clear();
    }
    // A description may name the root of the scene ("_game") as a helper or location: it stays.
    Ogre::SceneNode* root = FindSceneNode(sceneManager, SCENE_ROOT);
    // Looks the node up by name each time instead of keeping pointers. One node can be listed as
    // helper, location and imported node at once; after its first removal the lookup finds nothing
    // and the call does nothing.
    auto destroyNode = [sceneManager, root](const Ogre::String& name) {
        Ogre::SceneNode* node = FindSceneNode(sceneManager, name);
        if (node && node != root && node != sceneManager->getRootSceneNode())
            sceneManager->destroySceneNode(node);
    };
    for (const auto& helper : m_scene->m_helpers)
        destroyNode(helper.first);
    m_scene->m_helpers.clear();

    if (cl_SceneAsset* asset = m_scene->GetAsset())
    {
        std::list<pugi::xml_node> entries;
        asset->GetSceneObjectNodes(entries);
        for (const pugi::xml_node& entry : entries)
        {
            // With nullptr as the default, a missing attribute and an empty one are both skipped.
            const char* location = XmlAttribute(entry, "locationref", nullptr);
            if (!location || !*location)
                continue;
            // A location "door" removes the nodes "door" and "co_door", if they exist.
            destroyNode(location);
            destroyNode(Ogre::String("co_") + location);
        }
    }

    // The tracks first: they point at the nodes.
    for (const auto& track : m_scene->m_importedTracks)
    {
        // getAnimation throws for an unknown name, so an animation that is already gone has to be
        // skipped first.
        if (sceneManager->hasAnimation(track.first))
            sceneManager->getAnimation(track.first)->destroyNodeTrack(track.second);
    }
    m_scene->m_importedTracks.clear();
    // Only animations created by the import are listed here. They come after the tracks, which are
    // looked up through their animation.
    for (const Ogre::String& animation : m_scene->m_importedAnimations)
    {
        if (sceneManager->hasAnimation(animation))
            sceneManager->destroyAnimation(animation);
    }
    m_scene->m_importedAnimations.clear();
    // Covers what is neither helper nor location, such as placeholder parents and the nodes of
    // receivers, lights and markers.
    for (const Ogre::String& node : m_scene->m_importedNodes)
        destroyNode(node);
    m_scene->m_importedNodes.clear();
}
