#pragma once
/**
 * One view of a location: its size in pixels, the exported camera that sets
 * it, the clip distances and the scripts it runs when it becomes active or
 * inactive. The scene loader creates one per "backdrop" element and the scene
 * owns it. This form draws nothing: no backdrop camera and no patches.
 */
#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <map>

/** An exported camera as the scene import reads it. */
struct st_CameraRecord
{
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 target = Ogre::Vector3::ZERO;
    float fov = 0.0f;
    Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY;
    Ogre::Quaternion tilt = Ogre::Quaternion::IDENTITY;
};

class cl_Backdrop
{
public:
    cl_Backdrop(int width, int height, const Ogre::String& name);

    /** The node content hangs below, the scene manager, the exported camera's name and the fov mode. */
    void Setup(Ogre::SceneNode* root, Ogre::SceneManager* sceneManager, const Ogre::String& cameraName,
               bool horizontal);
    /** Keeps the exported camera that frames this backdrop. */
    void SetupCamera(const st_CameraRecord& record, Ogre::Camera* camera);
    void SetClipDistances(float nearDistance, float farDistance);
    /** A later script for the same event replaces the earlier. */
    void SetScript(const Ogre::String& event, const Ogre::String& code);
    /** Runs "OnActivate". */
    void Activate();
    /** Runs "OnDeactivate". */
    void Deactivate();

    const Ogre::String& GetName() const { return m_name; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const Ogre::String& GetCameraName() const { return m_cameraName; }
    bool IsHorizontal() const { return m_horizontal; }
    bool IsActive() const { return m_active; }
    float GetNearClipDistance() const { return m_nearClip; }
    float GetFarClipDistance() const { return m_farClip; }
    /** "" when the event has no script. */
    Ogre::String GetScript(const Ogre::String& event) const;
    bool HasCamera() const { return m_hasCamera; }
    const st_CameraRecord& GetCameraRecord() const { return m_camera; }

private:
    void RunScript(const Ogre::String& event) const;

    Ogre::String m_name;
    int m_width = 0;
    int m_height = 0;
    Ogre::String m_cameraName;
    bool m_horizontal = false;
    bool m_active = false;
    float m_nearClip = 5.0f;
    float m_farClip = 100000.0f;
    std::map<Ogre::String, Ogre::String> m_scripts;
    bool m_hasCamera = false;
    st_CameraRecord m_camera;
};
