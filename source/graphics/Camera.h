#pragma once
/**
 * The location camera's director: it frames the active backdrop with shots,
 * static ones from the scene description or ones a shot generator computes
 * every frame, picks the start shot whenever a backdrop becomes active, and
 * answers the receiver "camera". The scene loader fills it per scene, the
 * scene selects start shots, sequences and minigames switch shots, and the
 * scene manager saves and restores the current shot.
 */
#include "assets/sequences/IStageCamera.h"
#include "common/ICommandReceiver.h"
#include "common/IGameTimeListener.h"
#include "common/ISingleton.h"
#include "graphics/ShotGenerator.h"

#include <OgrePrerequisites.h>

#include <map>
#include <memory>

class cl_Backdrop;

class cl_Camera : public IGameTimeListener,
                  public ICommandReceiver,
                  public IStageCamera,
                  public ISingleton<cl_Camera>
{
public:
    /** Registers the receiver "camera". */
    cl_Camera();
    ~cl_Camera() override;

    /** Stores a static shot (rotation in degrees); an existing id is overwritten. */
    void AddShot(const Ogre::String& id, const Ogre::Vector3& target, float zoom, float rotation,
                 const Ogre::String& backdrop);
    /** Takes the generator; one under the same id is replaced, with an error. */
    void AddShotGenerator(const Ogre::String& id, std::unique_ptr<cl_ShotGenerator> generator);
    /** At the end of a scene load: widescreen from the aspect, the pending shot or the start shot. */
    void SetupForScene(Ogre::Camera* camera);
    /** "avatar[_B]", then "default[_B]", then the first static shot of the backdrop in id order. */
    void SelectStartShot(const Ogre::String& backdrop);
    /** At unload: shots and generators go; the current shot, the pending id and the generator id stay. */
    void Reset();
    /** Makes a shot or a generator current and applies it; an unknown id changes the ids only. */
    void ActivateShot(const Ogre::String& id) override;

    bool HasShotGenerator(const Ogre::String& id) const;
    cl_ShotGenerator* GetShotGenerator(const Ogre::String& id) const;
    bool HasShot(const Ogre::String& id) const;
    /** A copy; "current" and a missing id give the current shot (the latter with a warning). */
    st_Shot GetShot(const Ogre::String& id) const override;
    /** Frames the active backdrop, switching backdrops when the shot names another one. */
    void ApplyShot(const st_Shot& shot) override;
    static st_Shot InterpolateShot(const st_Shot& from, const st_Shot& to, float position, float zoom,
                                   float rotation);
    static st_Shot InterpolateShot(const st_Shot& from, const st_Shot& to, float factor);
    /** Where the line from the active backdrop's camera through the point meets its plane. */
    Ogre::Vector3 ProjectToBackdropPlane(const Ogre::Vector3& point) const;
    /** Radians between a and b as seen from the active backdrop's camera. */
    float AngleFromBackdropCamera(const Ogre::Vector3& a, const Ogre::Vector3& b) const;

    void Update(float dt) override;
    bool ExecuteCmd(cl_Command& command) override;

    const Ogre::String& GetCurrentShotId() const { return m_currentShotId; }
    const Ogre::String& GetCurrentGeneratorId() const { return m_currentGeneratorId; }
    bool IsDynamic() const { return m_dynamic; }
    void SetDynamic(bool dynamic) override { m_dynamic = dynamic; }
    bool IsWidescreen() const { return m_widescreen; }
    const st_Shot& GetCurrentShot() const { return m_currentShot; }
    Ogre::Camera* GetOgreCamera() const { return m_camera; }
    const Ogre::String& GetPendingShotId() const { return m_pendingShotId; }
    void SetPendingShotId(const Ogre::String& id) { m_pendingShotId = id; }
    const std::map<Ogre::String, st_Shot>& GetShots() const { return m_shots; }

private:
    struct st_CommandEntry
    {
        const char* name;
        void (cl_Camera::*handler)(cl_Command&);
        int arguments; // exactly this many, or -1 for any
    };
    static const st_CommandEntry ms_commands[];

    void CmdSuspend(cl_Command& command);
    void CmdResume(cl_Command& command);
    void CmdActivateShot(cl_Command& command);
    void CmdAttachTo(cl_Command& command);
    /** The current scene's active backdrop, or null. */
    static cl_Backdrop* ActiveBackdrop();

    Ogre::String m_currentShotId;
    Ogre::String m_currentGeneratorId;
    bool m_dynamic = false;
    st_Shot m_currentShot;
    Ogre::Camera* m_camera = nullptr;
    std::map<Ogre::String, st_Shot> m_shots;
    std::map<Ogre::String, std::unique_ptr<cl_ShotGenerator>> m_generators;
    bool m_widescreen = false;
    Ogre::String m_pendingShotId;
    /** The node the camera hung on before "AttachTo" moved it; "AttachTo" "" brings it back. */
    Ogre::SceneNode* m_homeNode = nullptr;
};
