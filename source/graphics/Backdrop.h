#pragma once
/**
 * One pre-rendered picture of a location set up in 3D: a plane where the
 * exported camera looked, scaled so that a picture pixel covers the right
 * world space, with the patches laid over it and the settings of the
 * location camera that looks at it. The scene loader creates one per
 * "backdrop" element and the scene owns it; the camera's shots steer its
 * target, zoom and rotation, which it turns into the camera's placement
 * and a projection with a lens shift, so the picture stays put while the
 * view pans over it. The main menu and minigames build their own.
 */
#include "common/IGameTimeListener.h"

#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <vector>

class cl_LightPatch;
class cl_Patch;

/** An exported camera as the scene import reads it. */
struct st_BackdropCamera
{
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 target = Ogre::Vector3::ZERO;
    float fov = 0.0f; // radians
    Ogre::Quaternion cameraOrientation = Ogre::Quaternion::IDENTITY;
    Ogre::Quaternion planeOrientation = Ogre::Quaternion::IDENTITY;
};

class cl_Backdrop : public IGameTimeListener
{
public:
    cl_Backdrop(float width, float height, const Ogre::String& name);
    ~cl_Backdrop();
    cl_Backdrop(const cl_Backdrop&) = delete;
    cl_Backdrop& operator=(const cl_Backdrop&) = delete;

    /**
     * Creates the plane and root nodes under the parent and starts the
     * game-time updates; false (and not set up) without a scene manager.
     */
    bool Setup(Ogre::SceneNode* parent, Ogre::SceneManager* sceneManager, const Ogre::String& cameraName,
               bool horizontal);
    /** Fits the plane to the exported camera and takes the location camera. */
    void SetupCamera(const st_BackdropCamera& record, Ogre::Camera* camera);
    /** Deletes the patches and both nodes and leaves the game-time updates. */
    void Release();
    void SetClipDistances(float nearDistance, float farDistance);
    /** A later script for the same event replaces the earlier. */
    void SetScript(const Ogre::String& event, const Ogre::String& code);
    /** Shows the patches, sets the clip distances, runs "OnActivate" and updates the camera. */
    void Activate();
    /** Hides the patches and runs "OnDeactivate". */
    void Deactivate();
    void RunScript(const Ogre::String& event) const;

    /** Rebuilds the location camera from target, zoom and rotation; only while set up and active. */
    void UpdateCamera();
    void SetZoom(float zoom);
    void SetTarget(const Ogre::Vector3& target) { m_target = target; }
    void SetRotation(float radians) { m_rotation = radians; }
    /** Turns the line of sight by yaw about the plane's Y axis, then pitch about its X axis. */
    void RotateView(float yaw, float pitch);

    /** Where the ray meets the backdrop plane; the ray's origin when it runs parallel. */
    Ogre::Vector3 RayToPlane(const Ogre::Ray& ray) const;
    /** Backdrop pixel of a world point of the plane; (0, 0) is a corner of the picture. */
    Ogre::Vector2 WorldToPixel(const Ogre::Vector3& point) const;
    Ogre::Vector3 PixelToWorld(float x, float y) const;
    /** PixelToWorld as a matrix: (x, y, 0) goes to the world point of pixel (x, y); identity without a plane. */
    Ogre::Matrix4 GetPixelToWorldMatrix() const;

    cl_Patch* AddPatch(const Ogre::String& material, float cameraDistance, int renderQueue, int priority, float x,
                       float y, float textureX, float textureY, float width, float height);
    cl_LightPatch* AddLightPatch(const Ogre::String& material, float x, float y, float textureX, float textureY,
                                 float width, float height);
    /**
     * Takes the patch off the backdrop and deletes it, with its node and the
     * materials it made; false (and nothing done) when the patch is none of
     * this backdrop's. For the patches code added: the scene's table of named
     * patches is not told.
     */
    bool RemovePatch(cl_Patch* patch);
    /** The patch of a patch element, by its name; null without "width" and "height". */
    cl_Patch* CreatePatch(pugi::xml_node element);

    void Update(float dt) override;

    const Ogre::String& GetName() const { return m_name; }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    const Ogre::String& GetCameraName() const { return m_cameraName; }
    bool IsHorizontal() const { return m_horizontal; }
    bool IsSetUp() const { return m_setUp; }
    bool IsActive() const { return m_active; }
    float GetNearClipDistance() const { return m_nearClip; }
    float GetFarClipDistance() const { return m_farClip; }
    /** "" when the event has no script. */
    Ogre::String GetScript(const Ogre::String& event) const;
    bool HasCamera() const { return m_hasCamera; }
    const st_BackdropCamera& GetCameraRecord() const { return m_record; }

    const Ogre::Vector3& GetTarget() const { return m_target; }
    const Ogre::Vector3& GetCameraPosition() const { return m_cameraPosition; }
    const Ogre::Vector3& GetBaseTarget() const { return m_baseTarget; }
    const Ogre::Vector3& GetBaseCameraPosition() const { return m_baseCameraPosition; }
    float GetZoom() const { return m_zoom; }
    float GetRotation() const { return m_rotation; }
    float GetFieldOfView() const { return m_fieldOfView; }
    float GetPlaneScale() const { return m_planeScale; }
    float GetLensShiftX() const { return m_lensShiftX; }
    float GetLensShiftY() const { return m_lensShiftY; }
    Ogre::SceneNode* GetPlaneNode() const { return m_planeNode; }
    Ogre::SceneNode* GetRootNode() const { return m_rootNode; }
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }
    Ogre::Camera* GetCamera() const { return m_camera; }
    const std::vector<std::unique_ptr<cl_Patch>>& GetPatches() const { return m_patches; }

private:
    /** The node the camera hung on at SetupCamera, while it still hangs there; else null. */
    Ogre::SceneNode* OwnCameraNode() const;
    void PlaceCamera();
    void UpdateLensShift();
    void ApplyProjection();

    std::map<Ogre::String, Ogre::String> m_scripts;
    Ogre::SceneNode* m_planeNode = nullptr;
    Ogre::SceneNode* m_rootNode = nullptr;
    Ogre::SceneNode* m_parentNode = nullptr;
    std::vector<std::unique_ptr<cl_Patch>> m_patches;
    Ogre::String m_name;
    float m_width = 0;
    float m_height = 0;
    Ogre::Vector3 m_baseCameraPosition = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_baseTarget = Ogre::Vector3(0, 0, -1);
    float m_fieldOfView = 0.785398163f; // 45 degrees
    Ogre::Vector3 m_target = Ogre::Vector3(0, 0, -1);
    Ogre::Vector3 m_cameraPosition = Ogre::Vector3::ZERO;
    Ogre::Quaternion m_cameraOrientation = Ogre::Quaternion::IDENTITY;
    float m_nearClip = 5.0f;
    float m_farClip = 100000.0f;
    bool m_horizontal = false;
    bool m_setUp = false;
    bool m_active = false;
    float m_zoom = 1.0f;
    float m_rotation = 0;
    Ogre::String m_cameraName;
    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::Camera* m_camera = nullptr;
    Ogre::SceneNode* m_cameraNode = nullptr;
    Ogre::Vector3 m_planeXAxis = Ogre::Vector3::UNIT_X;
    Ogre::Vector3 m_planeYAxis = Ogre::Vector3::UNIT_Y;
    float m_lensShiftX = 0;
    float m_lensShiftY = 0;
    float m_planeScale = 1.0f;
    bool m_hasCamera = false;
    st_BackdropCamera m_record;
};
