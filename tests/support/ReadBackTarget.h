#pragma once
/**
 * A small render texture with one viewport, drawn on demand and read back: for tests that check
 * what a viewport's clear or an overlay leaves on the screen, or where something is drawn (a
 * larger square target read whole). Needs a started render system.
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
    cl_ReadBackTarget(const Ogre::String& name, Ogre::Camera* camera, int size = SIZE) : m_size(size)
    {
        m_texture = Ogre::TextureManager::getSingleton().createManual(
            name, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, size, size, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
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
        Draw();
        return Pixel(m_size / 2, m_size / 2);
    }
    /** Draws the viewport once and reads every pixel back. */
    void Draw()
    {
        m_target->update();
        m_pixels.assign(static_cast<size_t>(m_size) * m_size * 4, 0);
        Ogre::PixelBox box(m_size, m_size, 1, Ogre::PF_BYTE_RGBA, m_pixels.data());
        m_texture->getBuffer()->blitToMemory(box);
    }
    /** A pixel of the last Draw; x to the right, y down from the top row. */
    Ogre::ColourValue Pixel(int x, int y) const
    {
        Ogre::PixelBox box(m_size, m_size, 1, Ogre::PF_BYTE_RGBA, const_cast<Ogre::uint8*>(m_pixels.data()));
        return box.getColourAt(x, y, 0);
    }
    int Size() const { return m_size; }

private:
    static constexpr int SIZE = 16;
    int m_size = SIZE;
    std::vector<Ogre::uint8> m_pixels;
    Ogre::TexturePtr m_texture;
    Ogre::RenderTarget* m_target = nullptr;
    Ogre::Viewport* m_viewport = nullptr;
};
