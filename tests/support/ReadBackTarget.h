#pragma once
/**
 * A small render texture with one viewport, drawn on demand and read back: for tests that check
 * what a viewport's clear or an overlay leaves on the screen. Needs a started render system.
 */
#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <vector>

class cl_ReadBackTarget
{
public:
    cl_ReadBackTarget(const Ogre::String& name, Ogre::Camera* camera)
    {
        m_texture = Ogre::TextureManager::getSingleton().createManual(
            name, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, SIZE, SIZE, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        m_target = m_texture->getBuffer()->getRenderTarget();
        m_target->setAutoUpdated(false);
        m_viewport = m_target->addViewport(camera);
    }
    ~cl_ReadBackTarget()
    {
        m_target->removeAllListeners();
        m_target->removeAllViewports();
        Ogre::TextureManager::getSingleton().remove(m_texture);
    }
    cl_ReadBackTarget(const cl_ReadBackTarget&) = delete;
    cl_ReadBackTarget& operator=(const cl_ReadBackTarget&) = delete;

    Ogre::RenderTarget* Target() const { return m_target; }
    Ogre::Viewport* Viewport() const { return m_viewport; }

    /** Draws the viewport once and reads its centre pixel. */
    Ogre::ColourValue DrawCentre()
    {
        m_target->update();
        std::vector<Ogre::uint8> pixels(SIZE * SIZE * 4);
        Ogre::PixelBox box(SIZE, SIZE, 1, Ogre::PF_BYTE_RGBA, pixels.data());
        m_texture->getBuffer()->blitToMemory(box);
        return box.getColourAt(SIZE / 2, SIZE / 2, 0);
    }

private:
    static constexpr int SIZE = 16;
    Ogre::TexturePtr m_texture;
    Ogre::RenderTarget* m_target = nullptr;
    Ogre::Viewport* m_viewport = nullptr;
};
