/*
 * Keeps one textured ground quad per chosen bone and works out each quad's place, size and
 * strength from the bone's height above the ground. AddElement builds an element with its pane and
 * scene node and returns an index, through which the setters tune it. Show and Hide only create
 * and destroy the nodes, so panes and settings outlast a hidden spell. Update reads the owner's
 * node and the bones, asks GroundHeight for the floor and writes the result to pane and node. It
 * expects the owner's pose for the frame to be set already.
 */
#include "graphics/BlobShadow.h"

#include "common/Logger.h"
#include "graphics/SceneObject.h"
#include "graphics/ShadowPane.h"
#include "graphics/navmesh/Navmesh.h"
#include "graphics/puppet/Puppet.h"

#include <OgreBone.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* kDefaultTexture = "blob01.tga";
constexpr float kSmallest = 0.5f;
// These limits apply to the factor before the character's scale is multiplied back in, so at scale
// 2 a quad can reach 16 times its base size.
constexpr float kLargest = 8.0f;
} // namespace

cl_BlobShadow::cl_BlobShadow(cl_SceneObject* owner, Ogre::SceneManager* sceneManager)
    : m_owner(owner), m_sceneManager(sceneManager)
{
}

cl_BlobShadow::~cl_BlobShadow()
{
    // The nodes hold bare pointers to the panes, so they must let go before the vector frees the
    // panes. The scene manager therefore has to outlive this object.
    for (st_Element& element : m_elements)
        DestroyNode(element);
}

int cl_BlobShadow::AddElement(int width, int height, const Ogre::String& boneName)
{
    st_Element element;
    element.boneName = boneName;
    element.pane = std::make_unique<cl_ShadowPane>(static_cast<float>(width), static_cast<float>(height));
    element.pane->SetTexture(kDefaultTexture);
    // The geometric mean of the sides: a 10 by 40 quad gets 20. A negative product is raised to 0
    // first, as its square root would be NaN.
    element.doubleDistance = std::sqrt(std::max(0.0f, static_cast<float>(width) * static_cast<float>(height)));
    cl_Puppet* puppet = m_owner ? m_owner->GetPuppet() : nullptr;
    Ogre::SkeletonInstance* skeleton = puppet ? puppet->GetSkeleton() : nullptr;
    // The bone is looked up once and kept as a bare pointer, so the skeleton must stay alive for
    // as long as Update runs.
    if (skeleton && skeleton->hasBone(boneName))
        element.bone = skeleton->getBone(boneName);
    else
        LOG_W("The blob shadow of '%s' has no bone '%s'; its quad follows the character's origin.",
              m_owner ? m_owner->GetAssetRef().c_str() : "", boneName.c_str());
    // The node keeps the pane's address. Moving the element into the vector moves only the
    // unique_ptr, not the pane, so that address stays good even when the vector grows.
    element.node = MakeNode(element.pane.get());
    m_elements.push_back(std::move(element));
    // Elements are never removed, so an index stays valid for the life of the object.
    return static_cast<int>(m_elements.size()) - 1;
}

cl_BlobShadow::st_Element* cl_BlobShadow::Find(int index)
{
    // The pointer leads into the vector and is good only until the next AddElement, which may move
    // the elements.
    return index >= 0 && index < static_cast<int>(m_elements.size()) ? &m_elements[index] : nullptr;
}

void cl_BlobShadow::SetTexture(int index, const Ogre::String& texture)
{
    if (st_Element* element = Find(index))
        element->pane->SetTexture(texture);
}

void cl_BlobShadow::SetDoubleDistance(int index, float distance)
{
    // Replaces the distance AddElement derived from the quad's size.
    if (st_Element* element = Find(index))
        element->doubleDistance = distance;
}

void cl_BlobShadow::SetDefaultDistance(int index, float distance)
{
    if (st_Element* element = Find(index))
        element->defaultDistance = distance;
}

void cl_BlobShadow::SetRotation(int index, float degrees)
{
    if (st_Element* element = Find(index))
        element->rotation = degrees;
}

void cl_BlobShadow::SetOffset(int index, const Ogre::Vector3& offset)
{
    if (st_Element* element = Find(index))
        element->offset = offset;
}

void cl_BlobShadow::SetScale(float scale)
{
    // Reaches only the elements that exist now; one added later starts at scale 1.
    for (st_Element& element : m_elements)
        element.scale = scale;
}

Ogre::SceneNode* cl_BlobShadow::MakeNode(cl_ShadowPane* pane)
{
    // Without a scene manager the elements exist but have no node; the rest of the class accepts a
    // null node.
    if (!m_sceneManager)
        return nullptr;
    Ogre::SceneNode* parent = m_sceneManager->hasSceneNode("_game") ? m_sceneManager->getSceneNode("_game")
                                                                     : m_sceneManager->getRootSceneNode();
    Ogre::SceneNode* node = parent->createChildSceneNode();
    node->attachObject(pane);
    return node;
}

void cl_BlobShadow::DestroyNode(st_Element& element)
{
    if (!element.node)
        return;
    // The pane belongs to the element, so it is taken off the node before the node is destroyed
    // and can hang on a new one later.
    element.node->detachAllObjects();
    m_sceneManager->destroySceneNode(element.node);
    // Null marks the element as hidden; it lets Show make a new node and keeps a second Hide from
    // destroying this one twice.
    element.node = nullptr;
}

void cl_BlobShadow::Show()
{
    for (st_Element& element : m_elements)
    {
        // Elements already in the scene are skipped, so calling this twice adds no second node. A
        // new node gets its placement from the next Update.
        if (!element.node)
            element.node = MakeNode(element.pane.get());
    }
}

void cl_BlobShadow::Hide()
{
    for (st_Element& element : m_elements)
        DestroyNode(element);
}

bool cl_BlobShadow::IsShown() const
{
    // One element with a node is enough; with no elements at all the answer is false.
    return std::any_of(m_elements.begin(), m_elements.end(), [](const st_Element& e) { return e.node != nullptr; });
}

bool cl_BlobShadow::GroundHeight(const cl_Navmesh& ground, const Ogre::Vector3& point, int& triangle, float& height)
{
    // Feet move a little from frame to frame: the triangle under them last time is
    // nearly always the one under them now, and a search scans the whole mesh.
    const std::vector<st_NavTriangle>& triangles = ground.GetTriangles();
    // The range check catches the -1 of a new element or a missed search, and an index remembered
    // from a mesh with more triangles.
    if (triangle >= 0 && triangle < static_cast<int>(triangles.size()))
    {
        const st_NavTriangle& last = triangles[triangle];
        const std::vector<Ogre::Vector3>& vertices = ground.GetVertices();
        const Ogre::Vector3& a = vertices[last.vertices[0]];
        const Ogre::Vector3& b = vertices[last.vertices[1]];
        const Ogre::Vector3& c = vertices[last.vertices[2]];
        // Seen from above, the sign tells on which side of the edge the point lies; 0 means on the
        // edge itself.
        const auto side = [&](const Ogre::Vector3& from, const Ogre::Vector3& to) {
            return (to.x - from.x) * (point.z - from.z) - (to.z - from.z) * (point.x - from.x);
        };
        const float ab = side(a, b), bc = side(b, c), ca = side(c, a);
        // Three equal signs mean inside. Both signs are accepted because the triangle's vertices
        // may run either way round, and a point on an edge counts as inside.
        const bool inside = (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
        // An almost upright triangle has no single height at a given x and z, and the division
        // below would blow up. Example of a usable one: normal (-0.6, 0.8, 0), a at the origin and
        // the point at x = 4 give -(-2.4) / 0.8 = 3.
        if (inside && std::abs(last.normal.y) > 1e-6f)
        {
            // The plane through a with the triangle's normal, at the point's x and z.
            height = a.y - (last.normal.x * (point.x - a.x) + last.normal.z * (point.z - a.z)) / last.normal.y;
            return true;
        }
    }
    const st_NavLocation hit = ground.PickTriangle(point, Ogre::Vector3::NEGATIVE_UNIT_Y);
    // A miss is stored too, so the next call goes straight to the search. The height is left
    // untouched then.
    triangle = hit.triangle;
    if (hit.triangle < 0)
        return false;
    height = hit.point.y;
    return true;
}

void cl_BlobShadow::Update(const cl_Navmesh* ground)
{
    const Ogre::SceneNode* owner = m_owner ? m_owner->GetSceneNode() : nullptr;
    if (!owner)
        return;
    const Ogre::Quaternion ownerOrientation = owner->_getDerivedOrientation();
    const Ogre::Vector3 ownerPosition = owner->_getDerivedPosition();
    for (st_Element& element : m_elements)
    {
        const float scale = element.scale;
        // Written as a negation so that NaN is skipped as well; it also guards the division by
        // scale below.
        if (!(scale > 0.0f))
            continue;
        const Ogre::Quaternion boneOrientation =
            ownerOrientation * (element.bone ? element.bone->_getDerivedOrientation() : Ogre::Quaternion::IDENTITY);
        // The bone's position is relative to the skeleton, so it is scaled and turned before the
        // owner's position is added.
        const Ogre::Vector3 bonePosition =
            ownerPosition +
            ownerOrientation * ((element.bone ? element.bone->_getDerivedPosition() : Ogre::Vector3::ZERO) * scale);
        Ogre::Vector3 groundPoint(bonePosition.x, 0.0f, bonePosition.z);
        float height = 0.0f;
        // When there is no mesh or the ray misses, the point stays at y = 0.
        if (ground && GroundHeight(*ground, bonePosition, element.groundTriangle, height))
            groundPoint.y = height;
        // Both points share x and z, so this is purely the height difference, and never negative.
        const float distance = bonePosition.distance(groundPoint);
        const float span = element.doubleDistance - element.defaultDistance;
        // Equal distances leave no span to measure the height against: the base size.
        const float v = (span != 0.0f ? (distance - element.defaultDistance) / span + 1.0f : 1.0f) / scale;
        // With distances 0 and 20 and scale 1, a bone 20 up gives v = 2 and a factor of 0.5; one
        // 30 up gives 2.5 and 0.4. The unclamped v is used here, so the factor keeps changing
        // after the size has reached its limit. v is 0 when, say, default 30 and double 50 meet a
        // height of 10.
        element.pane->SetBlendFactor(v != 0.0f ? 1.0f / v : 1.0f);
        const float size = std::clamp(v, kSmallest, kLargest);
        if (!element.node)
            continue;
        element.node->setPosition(groundPoint + boneOrientation * (element.offset * scale));
        // Multiplying by scale undoes the division in v: at the default distance and scale 2, v is
        // 0.5 and the node's scale is 1.
        element.node->setScale(Ogre::Vector3(size * scale));
        element.node->setOrientation(boneOrientation);
        // Tips the quad's local -Z straight up so that it lies flat. It starts from the bone's
        // orientation set just before, which gives the quad its heading.
        element.node->setDirection(Ogre::Vector3::UNIT_Y, Ogre::Node::TS_WORLD, Ogre::Vector3::NEGATIVE_UNIT_Z);
        // Comes last: a turn about world y keeps the quad flat, and setDirection has already
        // settled the tilt.
        element.node->yaw(Ogre::Degree(element.rotation), Ogre::Node::TS_WORLD);
    }
}
