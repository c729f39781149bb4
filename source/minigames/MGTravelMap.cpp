/*
 * Turns the moving icon's bone into backdrop pixels and lays picture patches along its path.
 * FromXml has to supply width, height and distance before Start, because Start and Update stamp
 * only while CanStamp holds. Start looks up the stage and the icon and sets the first stamp;
 * Update then measures from the position StampAt recorded last.
 */
#include "minigames/MGTravelMap.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/Backdrop.h"
#include "graphics/ItemManager.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"
#include "graphics/items/SceneItem.h"
#include "graphics/puppet/Puppet.h"
#include "minigames/MinigameDataWhere.h"
#include "minigames/MinigameValues.h"

#include <OgreCamera.h>
#include <OgreSkeletonInstance.h>

#include <pugixml.hpp>

void cl_MGTravelMap::FromXml(pugi::xml_node element)
{
    pugi::xml_node patch;
    for (pugi::xml_node child = XmlFirstElement(element, "patch"); child; child = XmlNextElement(child, "patch"))
    {
        // A "patch" without attributes is passed over; if no other follows, the earlier values and
        // flags stay.
        if (child.first_attribute())
        {
            patch = child;
            break;
        }
    }
    if (patch)
    {
        if (const char* material = XmlAttribute(patch, "name", nullptr))
            m_patchMaterial = material;
        // The read stands left of the old flag so that it runs even when the flag is already set;
        // swapped, a second reading would skip the new value.
        m_hasWidth = ReadMinigameFloat(patch, "width", m_patchSize.x) || m_hasWidth;
        m_hasHeight = ReadMinigameFloat(patch, "height", m_patchSize.y) || m_hasHeight;
        m_hasDistance = ReadMinigameFloat(patch, "distance", m_distance) || m_hasDistance;
    }
    m_readable = m_hasWidth && m_hasHeight && m_hasDistance;
    if (!m_readable)
        LOG_W("The travel map in %s needs a 'patch' with 'width', 'height' and 'distance'; it stamps nothing.",
              MinigameDataWhere(patch ? patch : element).c_str());
}

bool cl_MGTravelMap::FindIcon(const Ogre::String& name)
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    m_scene = scenes ? scenes->GetCurrentScene() : nullptr;
    SetStage(m_scene ? m_scene->GetBackdrop() : nullptr, m_scene ? m_scene->GetCamera() : nullptr);
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    st_ItemRecord* record = items ? items->GetRecord(ICON_ITEM) : nullptr;
    m_icon = record ? record->sceneItem : nullptr;
    if (m_icon)
        items->ApplyItemPlacement(record);
    // A missing link passes on as null, so the one test below covers a missing record, item,
    // puppet or skeleton.
    const cl_Puppet* puppet = m_icon ? m_icon->GetPuppet() : nullptr;
    const Ogre::SkeletonInstance* skeleton = puppet ? puppet->GetSkeleton() : nullptr;
    if (!m_backdrop || !skeleton || !skeleton->hasBone(ICON_BONE))
    {
        LOG_W("The travel map '%s' finds no icon item '%s' with its bone '%s' on a backdrop; it stamps nothing.",
              name.c_str(), ICON_ITEM, ICON_BONE);
        return false;
    }
    return true;
}

Ogre::Vector3 cl_MGTravelMap::IconWorldPosition() const
{
    const cl_Puppet* puppet = m_icon ? m_icon->GetPuppet() : nullptr;
    return puppet ? puppet->GetBoneWorldPosition(ICON_BONE) : Ogre::Vector3::ZERO;
}

Ogre::Vector2 cl_MGTravelMap::IconPosition() const
{
    if (!m_camera || !m_backdrop)
        return Ogre::Vector2::ZERO;
    const Ogre::Vector3 world = IconWorldPosition();
    // Ogre's matrix times vector divides by w, so x and y lie between -1 and 1 inside the view.
    // They become viewport fractions with y running down: (0.5, 0.5) gives sx 0.75 and sy 0.25.
    // The ray through that point finds the spot on the backdrop that the icon covers for the
    // camera.
    const Ogre::Vector3 projected = m_camera->getProjectionMatrix() * (m_camera->getViewMatrix() * world);
    const float sx = projected.x * 0.5f + 0.5f;
    const float sy = 1.0f - (projected.y * 0.5f + 0.5f);
    return m_backdrop->WorldToPixel(m_backdrop->RayToPlane(m_camera->getCameraToViewportRay(sx, sy)));
}

void cl_MGTravelMap::Stamp(const Ogre::Vector2& p)
{
    ParseMinigameScreenScripts();
    // Half the size is taken off to centre the patch: p (100, 80) with a size of 20 by 10 gives 90
    // and 75.
    if (m_backdrop)
        m_backdrop->AddPatch(m_patchMaterial, -1.0f, 0, 0, p.x - m_patchSize.x / 2.0f, p.y - m_patchSize.y / 2.0f,
                             0.0f, 0.0f, m_patchSize.x, m_patchSize.y);
}

void cl_MGTravelMap::StampAt(const Ogre::Vector2& p)
{
    Stamp(p);
    m_lastStamp = p;
    ++m_stamps;
}

void cl_MGTravelMap::Start(const Ogre::String& name)
{
    m_iconFound = FindIcon(name);
    if (!CanStamp())
        return;
    StampAt(IconPosition());
}

bool cl_MGTravelMap::Update(float seconds)
{
    if (!CanStamp())
        return true;
    // The distance is the straight line from the last stamp. With a distance of 10 and a last
    // stamp at (100, 50), (105, 58) is about 9.4 away and waits, while (106, 58) is exactly 10 and
    // stamps. A longer jump in one tick still gives one stamp.
    const Ogre::Vector2 p = IconPosition();
    // Only after the icon has moved: a distance of 0 must not stamp every frame while it stands.
    if (p != m_lastStamp && (p - m_lastStamp).length() >= m_distance)
        StampAt(p);
    return true;
}
