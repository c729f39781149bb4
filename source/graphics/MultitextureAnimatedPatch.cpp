/*
 * Plays one animation across several sheet textures, with one material for each. LoadFrameTextures
 * builds the materials, and SelectFrameMaterial turns the current frame into a material and puts
 * it on the pane. The base class reaches that choice through the virtual GetMaterial and
 * ShowFrame.
 */
#include "graphics/MultitextureAnimatedPatch.h"

#include "graphics/TexturePane.h"

#include <OgreRoot.h>
#include <OgreStringConverter.h>

cl_MultitextureAnimatedPatch::cl_MultitextureAnimatedPatch(cl_Backdrop* backdrop, float width, float height)
    : cl_AnimatedPatch(backdrop, width, height)
{
}

cl_MultitextureAnimatedPatch::~cl_MultitextureAnimatedPatch()
{
    // Must happen here, while the pane still exists: ReleaseMaterial uses it, and the base
    // destructor deletes it afterwards.
    ReleaseFrameMaterials();
}

void cl_MultitextureAnimatedPatch::ReleaseFrameMaterials()
{
    for (const Ogre::MaterialPtr& material : m_frameMaterials)
        ReleaseMaterial(material);
    m_frameMaterials.clear();
}

void cl_MultitextureAnimatedPatch::LoadFrameTextures(const Ogre::String& file, int count)
{
    // Releasing first also frees the names: while "fountain0" exists, a reload would create
    // "fountain02".
    ReleaseFrameMaterials();
    const size_t dot = file.find('.');
    const Ogre::String base = file.substr(0, dot);
    const Ogre::String extension = dot == Ogre::String::npos ? Ogre::String() : file.substr(dot);
    for (int i = 0; i < count; ++i)
    {
        Ogre::MaterialPtr material = CreatePatchMaterial(base + Ogre::StringConverter::toString(i) + extension);
        if (Ogre::Root* root = Ogre::Root::getSingletonPtr(); root && root->getRenderSystem())
            material->load();
        m_frameMaterials.push_back(material);
    }
    UpdateMaterial();
    ShowFrame();
}

Ogre::MaterialPtr cl_MultitextureAnimatedPatch::SelectFrameMaterial()
{
    Ogre::MaterialPtr chosen;
    if (m_currentFrame >= 0 && m_framesPerTexture > 0)
    {
        // With 16 frames per texture, frame 37 uses texture 2, and ShowFrame takes place 5 on its
        // sheet.
        const size_t index = static_cast<size_t>(m_currentFrame / m_framesPerTexture);
        if (index < m_frameMaterials.size())
            chosen = m_frameMaterials[index];
    }
    // A negative frame, an unset layout or an index past the last texture falls back to the first
    // one.
    if (!chosen && !m_frameMaterials.empty())
        chosen = m_frameMaterials.front();
    if (chosen && m_pane->getMaterial() != chosen)
        m_pane->setMaterial(chosen);
    return chosen ? chosen : m_pane->getMaterial();
}

Ogre::MaterialPtr cl_MultitextureAnimatedPatch::GetMaterial()
{
    // Not a plain getter: it may switch the pane's material.
    return SelectFrameMaterial();
}

void cl_MultitextureAnimatedPatch::ShowFrame()
{
    const Ogre::MaterialPtr material = SelectFrameMaterial();
    if (m_currentFrame >= 0 && m_framesPerTexture > 0)
        ShowSheetFrame(m_currentFrame % m_framesPerTexture, material);
}

void cl_MultitextureAnimatedPatch::UpdateMaterial()
{
    // Covers the hidden materials too, so the settings hold when the frame moves to another
    // texture.
    for (const Ogre::MaterialPtr& material : m_frameMaterials)
    {
        material->setSceneBlending(m_transparent ? Ogre::SBT_TRANSPARENT_ALPHA : Ogre::SBT_REPLACE);
        material->setDepthWriteEnabled(m_depthWrite);
        material->setDepthCheckEnabled(m_depthCheck);
    }
}
