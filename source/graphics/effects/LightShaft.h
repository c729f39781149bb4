#pragma once
/**
 * The "lightshaft" kind of scene effect: light falling down from a scene
 * node. A light camera looking down renders the scene into the small depth
 * texture "LightDepthMap" (material scheme "LSD"); a stack of billboards
 * with the material "LightShafts" spans its frustum and samples that texture
 * and a shaft texture, so that objects interrupt the light. The Ogre names
 * are fixed: one light shaft to a scene manager.
 */
#include "graphics/effects/BaseEffect.h"

#include <OgreMatrix4.h>
#include <OgreTexture.h>

#include <memory>

class LightDepthMapRttListener;

class cl_LightShaft : public cl_BaseEffect
{
public:
    cl_LightShaft(Ogre::String kind, Ogre::String id);
    ~cl_LightShaft() override;

    void LoadFromXml(pugi::xml_node element, Ogre::SceneManager* sceneManager) override;
    void OnActiveChanged(bool on) override;
    void Unload() override;

    /** Stores both; the light camera clips at 1 and far; the shaft program gets both. */
    void SetClipDistances(float nearDistance, float farDistance);

    /** Pass 0 of technique 0 of the shafts' material "LightShafts", loaded; null when the data lacks it. */
    static Ogre::Pass* GetShaftPass();
    Ogre::BillboardSet* GetBillboardSet() const { return m_billboards; }
    Ogre::Camera* GetLightCamera() const { return m_camera; }
    Ogre::SceneNode* GetLightNode() const { return m_lightNode; }
    float GetNear() const { return m_near; }
    float GetFar() const { return m_far; }
    const Ogre::Matrix4& GetTexViewProj() const { return m_texViewProj; }
    void SetTexViewProj(const Ogre::Matrix4& matrix) { m_texViewProj = matrix; }

private:
    void CreateBillboards(int count);
    void CreateDepthTexture();

    Ogre::BillboardSet* m_billboards = nullptr;
    Ogre::Camera* m_camera = nullptr;
    Ogre::SceneNode* m_lightNode = nullptr;
    Ogre::SceneManager* m_sceneManager = nullptr;
    std::unique_ptr<LightDepthMapRttListener> m_listener;
    float m_near = 10.0f;
    float m_far = 400.0f;
    Ogre::Matrix4 m_texViewProj = Ogre::Matrix4::IDENTITY;
    Ogre::TexturePtr m_depthTexture;
};
