#pragma once
/**
 * A still picture laid over a backdrop in backdrop pixels: a textured quad
 * on a scene node under the backdrop's root node, kept over its pixels
 * whatever the backdrop camera does. The backdrop creates and owns its
 * patches; patch items and visual states change them. The animated and the
 * light patches derive from it.
 */
#include <OgreMaterial.h>
#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <vector>

class cl_Backdrop;
class cl_FloatSource;
class cl_TexturePane;

class cl_Patch
{
public:
    cl_Patch(cl_Backdrop* backdrop, float width, float height);
    /** Destroys the quad and the node, and the materials the patch created. */
    virtual ~cl_Patch();
    cl_Patch(const cl_Patch&) = delete;
    cl_Patch& operator=(const cl_Patch&) = delete;

    /** Alpha from the alpha source, then the material when the alpha moved or a setting changed. */
    virtual void Update(float dt);
    virtual void SetPosition(float x, float y);
    /** The texture rectangle in texels of the material's texture. */
    virtual void SetTextureRect(float x, float y, float width, float height);
    /** Places the quad again, for a new backdrop camera. */
    virtual void Refresh();
    virtual Ogre::MaterialPtr GetMaterial();
    virtual void UpdateTransform();
    virtual void UpdateMaterial();
    virtual void ShowFrame() {}

    /** A patch material for the texture file (see CreatePatchMaterial) on the quad. */
    void SetMaterialFromTexture(const Ogre::String& textureFile);
    /** Uses an existing material; the patch does not remove it. */
    void SetMaterial(const Ogre::MaterialPtr& material);
    /** The alpha follows the value source of that name; none when there is no such source. */
    void SetAlphaSource(const Ogre::String& name);
    void Show();
    void Hide();
    bool IsVisible() const;

    /**
     * A material in the group "General" for the texture: named like the file
     * without its four-character extension, or that name and the smallest
     * free number from 2. The patch removes it when it goes.
     */
    Ogre::MaterialPtr CreatePatchMaterial(const Ogre::String& textureFile);

    const Ogre::String& GetName() const { return m_name; }
    void SetName(const Ogre::String& name) { m_name = name; }
    const Ogre::Vector2& GetSize() const { return m_size; }
    void SetSize(float width, float height) { m_size = Ogre::Vector2(width, height); }
    const Ogre::Vector2& GetScale() const { return m_scale; }
    void SetScale(const Ogre::Vector2& scale) { m_scale = scale; }
    bool GetDepthWrite() const { return m_depthWrite; }
    void SetDepthWrite(bool on) { m_depthWrite = on; m_materialStale = true; }
    bool GetDepthCheck() const { return m_depthCheck; }
    void SetDepthCheck(bool on) { m_depthCheck = on; m_materialStale = true; }
    bool IsTransparent() const { return m_transparent; }
    void SetTransparent(bool on) { m_transparent = on; m_materialStale = true; }
    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; m_materialStale = true; }
    float GetCameraDistance() const { return m_cameraDistance; }
    void SetCameraDistance(float distance) { m_cameraDistance = distance; }
    bool IsRelativeToPlane() const { return m_relativeToPlane; }
    void SetRelativeToPlane(bool relative) { m_relativeToPlane = relative; }
    const Ogre::Vector2& GetPosition() const { return m_position; }
    cl_TexturePane* GetPane() const { return m_pane; }
    Ogre::SceneNode* GetSceneNode() const { return m_node; }
    cl_Backdrop* GetBackdrop() const { return m_backdrop; }

protected:
    /** The texture size of the material's first texture unit; (0, 0) without one. */
    static Ogre::Vector2 TextureSize(const Ogre::MaterialPtr& material);
    /** Forgets (and removes) a material this patch created. */
    void ReleaseMaterial(const Ogre::MaterialPtr& material);

    Ogre::Vector2 m_size;
    Ogre::Vector2 m_scale = Ogre::Vector2(1, 1);
    cl_TexturePane* m_pane = nullptr;
    bool m_depthWrite = false;
    bool m_depthCheck = false;
    bool m_transparent = false;
    float m_alpha = 1.0f;
    cl_FloatSource* m_alphaSource = nullptr;
    /**
     * A setting or the material changed since the alpha source last redid
     * the material: its next update redoes it even when the alpha stands.
     */
    bool m_materialStale = true;
    Ogre::String m_name;
    float m_cameraDistance = 0;
    bool m_relativeToPlane = true;
    Ogre::Vector2 m_position = Ogre::Vector2::ZERO;
    Ogre::SceneNode* m_node = nullptr;
    cl_Backdrop* m_backdrop = nullptr;

private:
    std::vector<Ogre::MaterialPtr> m_ownMaterials;
};
