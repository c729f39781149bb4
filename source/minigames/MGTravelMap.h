#pragma once
/**
 * The travel map (type "travelmap"): while the airship icon item
 * "ao_luftschiff_icon" moves over the scene's backdrop (driven by others,
 * a sequence say), a small picture is stamped onto the backdrop under it
 * each time it has moved a given distance, so a dotted trail grows behind
 * it. It never ends by itself; the stamps stay on the backdrop.
 */
#include "minigames/Minigame.h"

#include <OgrePrerequisites.h>
#include <OgreString.h>
#include <OgreVector.h>

class cl_Backdrop;
class cl_Scene;
class cl_SceneItem;

class cl_MGTravelMap : public cl_Minigame
{
public:
    static constexpr const char* ICON_ITEM = "ao_luftschiff_icon";
    static constexpr const char* ICON_BONE = "Bone01";

    /** A stamp once the icon has moved "distance" backdrop pixels (and moved at all) since the last. */
    bool Update(float seconds) override;
    /**
     * The first "patch" child with attributes: "name" (the material),
     * "width", "height", "distance"; what is missing or unreadable keeps the
     * value before. Without all three numbers it stamps nothing (warned).
     */
    void FromXml(pugi::xml_node element) override;
    /** Finds the icon (an icon without its bone is warned of: no stamps) and stamps under it. */
    void Start(const Ogre::String& name) override;

    int GetStampCount() const { return m_stamps; }
    const Ogre::Vector2& GetLastStamp() const { return m_lastStamp; }
    bool CanStamp() const { return m_readable && m_iconFound; }

protected:
    /** Takes the current scene's backdrop and the icon; false (warned) when the icon or its bone is missing. */
    virtual bool FindIcon(const Ogre::String& name);
    /** The icon's bone projected onto the backdrop, in backdrop pixels. */
    virtual Ogre::Vector2 IconPosition() const;
    /** The icon's bone in the world; the origin when the icon or its bone is missing. */
    virtual Ogre::Vector3 IconWorldPosition() const;
    /** The backdrop the stamps go on and the camera that sees the icon (FindIcon takes the scene's). */
    void SetStage(cl_Backdrop* backdrop, Ogre::Camera* camera)
    {
        m_backdrop = backdrop;
        m_camera = camera;
    }
    /** A patch of the stamp's material and size centred on p. */
    virtual void Stamp(const Ogre::Vector2& p);

private:
    void StampAt(const Ogre::Vector2& p);

    cl_Scene* m_scene = nullptr;
    cl_Backdrop* m_backdrop = nullptr;
    Ogre::Camera* m_camera = nullptr;
    cl_SceneItem* m_icon = nullptr;
    Ogre::Vector2 m_lastStamp = Ogre::Vector2::ZERO;
    Ogre::String m_patchMaterial;
    Ogre::Vector2 m_patchSize = Ogre::Vector2::ZERO;
    float m_distance = 0.0f;
    bool m_hasWidth = false, m_hasHeight = false, m_hasDistance = false;
    bool m_readable = false;
    bool m_iconFound = false;
    int m_stamps = 0;
};
