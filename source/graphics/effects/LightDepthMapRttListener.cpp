/*
 * Runs around each render of the light's depth texture. Beforehand it computes the light's matrix
 * and position from the shaft's node and camera, stores the matrix in the shaft, feeds the shaft
 * material and walks over the scene's entities so that every sub-entity's material has an "LSD"
 * technique. Afterwards the billboards get back the visibility that fits the shaft's state.
 */
#include "graphics/effects/LightDepthMapRttListener.h"

#include "graphics/effects/LightShaft.h"
#include "graphics/effects/ShaderConstants.h"

#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

namespace
{
// Clip space (-1..1, y up) to texture space (0..1, v down).
const Ogre::Matrix4 CLIP_TO_IMAGE(0.5f, 0.0f, 0.0f, 0.5f, 0.0f, -0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, 1.0f);
} // namespace

void LightDepthMapRttListener::preRenderTargetUpdate(const Ogre::RenderTargetEvent&)
{
    Ogre::SceneNode* lightNode = m_shaft->GetLightNode();
    Ogre::Camera* camera = m_shaft->GetLightCamera();
    if (!lightNode || !camera)
        return;
    const Ogre::Pass* shaftPass = cl_LightShaft::GetShaftPass();
    const Ogre::Vector3 lightPosition = lightNode->_getDerivedPosition();
    SetShaderConstant(FragmentParameters(shaftPass), "uLightPosition", lightPosition);
    // Applied from right to left: world to view, to clip, to texture space. A clip point x = -1, y
    // = 1, w = 1 lands at u = 0, v = 0, the top left corner of the texture.
    const Ogre::Matrix4 texViewProj = CLIP_TO_IMAGE * camera->getProjectionMatrixWithRSDepth() * camera->getViewMatrix();
    m_shaft->SetTexViewProj(texViewProj);
    SetShaderConstant(VertexParameters(shaftPass), "uTexViewProj", texViewProj);

    // The billboards sample this very texture, so they must not be drawn while it is being filled.
    if (Ogre::BillboardSet* billboards = m_shaft->GetBillboardSet())
        billboards->setVisible(false);

    for (const auto& entry : m_sceneManager->getMovableObjects("Entity"))
    {
        auto* entity = static_cast<Ogre::Entity*>(entry.second);
        for (size_t i = 0; i < entity->getNumSubEntities(); ++i)
            PrepareMaterial(entity->getSubEntity(i)->getMaterial(), lightPosition);
    }
}

void LightDepthMapRttListener::PrepareMaterial(const Ogre::MaterialPtr& material,
                                               const Ogre::Vector3& lightPosition) const
{
    if (!material)
        return;
    for (Ogre::Technique* technique : material->getTechniques())
    {
        // The first "LSD" technique decides and ends the search. It gets the constants only if it
        // has exactly one pass with a fragment program; otherwise it stays as it is.
        if (technique->getSchemeName() != "LSD")
            continue;
        if (technique->getNumPasses() == 1 && technique->getPass(0)->hasFragmentProgram())
        {
            const Ogre::GpuProgramParametersSharedPtr parameters =
                technique->getPass(0)->getFragmentProgramParameters();
            SetShaderConstant(parameters, "uLightPosition", lightPosition);
            SetShaderConstant(parameters, "uLightFarClipDistance", m_shaft->GetFar());
            SetShaderConstant(parameters, "uLightNearClipDistance", m_shaft->GetNear());
        }
        return;
    }
    // Without a technique of its own the entity would be drawn into the depth texture with its
    // ordinary one; an empty technique keeps it out.
    Ogre::Technique* empty = material->createTechnique();
    // The scheme name makes the next call find this technique and return early, so a material
    // shared by several entities or rendered again gets just one.
    empty->setSchemeName("LSD");
    material->compile();
}

void LightDepthMapRttListener::postRenderTargetUpdate(const Ogre::RenderTargetEvent&)
{
    // Visibility follows the active state, so a render does not bring back the billboards of a
    // shaft that is switched off.
    if (Ogre::BillboardSet* billboards = m_shaft->GetBillboardSet())
        billboards->setVisible(m_shaft->IsActive());
}
