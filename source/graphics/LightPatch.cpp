/*
 * Writes a light patch's mode, colour and alpha into its Ogre material. The mode picks the scene
 * blending, while colour and alpha multiply the texture in the first texture unit. SetColour
 * applies its change at once, whereas SetMode only marks the material stale for a later update.
 */
#include "graphics/LightPatch.h"

#include "common/Logger.h"

#include <OgrePass.h>
#include <OgreTechnique.h>

cl_LightPatch::cl_LightPatch(cl_Backdrop* backdrop, float width, float height) : cl_Patch(backdrop, width, height)
{
}

void cl_LightPatch::SetColour(const Ogre::ColourValue& colour)
{
    m_colour = colour;
    UpdateMaterial();
}

void cl_LightPatch::UpdateMaterial()
{
    const Ogre::MaterialPtr material = GetMaterial();
    if (!material)
        return;
    // With 0.5 behind the patch, a source of 0.4 and alpha 0.5, lightening gives 0.2 + 0.5 = 0.7
    // and darkening gives 0.2 + 0.25 = 0.45.
    if (m_mode == MODE_LIGHTEN)
        material->setSceneBlending(Ogre::SBF_SOURCE_ALPHA, Ogre::SBF_ONE);
    else if (m_mode == MODE_DARKEN)
        material->setSceneBlending(Ogre::SBF_SOURCE_ALPHA, Ogre::SBF_ONE_MINUS_SOURCE_ALPHA);
    else
        VREL_LOG_AT(LOG_ERROR, "cl_LightPatch::UpdateMaterial", "Unknown Lightpatch-Mode!");
    material->setDepthWriteEnabled(m_depthWrite);
    material->setDepthCheckEnabled(m_depthCheck);
    material->setAmbient(m_colour);
    material->setDiffuse(m_colour);
    Ogre::Technique* technique = material->getBestTechnique();
    // Ogre has no best technique when none is supported, so the first one is used then.
    if (!technique && material->getNumTechniques())
        technique = material->getTechnique(0);
    Ogre::Pass* pass = technique && technique->getNumPasses() ? technique->getPass(0) : nullptr;
    Ogre::TextureUnitState* unit = pass && pass->getNumTextureUnitStates() ? pass->getTextureUnitState(0) : nullptr;
    if (!unit)
        return;
    unit->setColourOperationEx(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_MANUAL, Ogre::ColourValue::White,
                               m_colour);
    unit->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_MANUAL, 1.0f, m_alpha);
}
