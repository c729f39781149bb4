#pragma once
/**
 * The location camera's shots: the scene loader adds the static shots of a
 * scene, the scene selects a backdrop's start shot, and the scene manager
 * reads and restores the current shot across saves and reloads. This form
 * keeps the shots and the ids; it frames no backdrop camera and runs no
 * shot generators.
 */
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <map>

/** A static framing of a backdrop. */
struct st_Shot
{
    Ogre::Vector3 target = Ogre::Vector3::ZERO;
    float zoom = 1.0f;
    float rotation = 0.0f; // degrees
    Ogre::String backdrop = "current";
};

class cl_Camera : public ISingleton<cl_Camera>
{
public:
    cl_Camera() = default;
    ~cl_Camera() override = default;

    /** Stores a static shot; an existing id is overwritten. */
    void AddShot(const Ogre::String& id, const Ogre::Vector3& target, float zoom, float rotation,
                 const Ogre::String& backdrop);
    bool HasShot(const Ogre::String& id) const;
    /** Makes the shot current (its id only: this form moves no camera). */
    void ActivateShot(const Ogre::String& id);
    /** "avatar[_B]", then "default[_B]", then the first shot of the backdrop in id order. */
    void SelectStartShot(const Ogre::String& backdrop);
    /** At the end of a scene load: the pending shot, else the active backdrop's start shot. */
    void SetupForScene(Ogre::Camera* camera, const Ogre::String& activeBackdrop);
    /** At unload: the shots go; the current shot, the pending id and the generator id stay. */
    void Reset();

    const Ogre::String& GetCurrentShotId() const { return m_currentShotId; }
    const Ogre::String& GetCurrentGeneratorId() const { return m_currentGeneratorId; }
    bool IsDynamic() const { return m_dynamic; }
    const Ogre::String& GetPendingShotId() const { return m_pendingShotId; }
    void SetPendingShotId(const Ogre::String& id) { m_pendingShotId = id; }
    const std::map<Ogre::String, st_Shot>& GetShots() const { return m_shots; }

private:
    Ogre::String m_currentShotId;
    Ogre::String m_currentGeneratorId;
    bool m_dynamic = false;
    st_Shot m_currentShot;
    Ogre::Camera* m_camera = nullptr;
    std::map<Ogre::String, st_Shot> m_shots;
    bool m_widescreen = false;
    Ogre::String m_pendingShotId;
};
