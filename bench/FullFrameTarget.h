#pragma once
/**
 * A 1280 x 1024 render texture for the benchmarks that draw whole screens. The shared
 * window (BenchRoot) is hidden: whatever size it is given, the software renderer draws only
 * its first 64 x 64 pixels, so a frame there measures the draw calls and hardly any pixels.
 * Here every pixel is drawn, and each frame ends when it is on the texture (one pixel is read
 * back), as a shown frame ends at its buffer swap. Needs a started render system.
 */
#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgrePixelFormat.h>
#include <OgreRenderTexture.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

class cl_FullFrameTarget
{
public:
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 1024;

    explicit cl_FullFrameTarget(const Ogre::String& name)
    {
        m_texture = Ogre::TextureManager::getSingleton().createManual(
            name, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, WIDTH, HEIGHT, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        m_target = m_texture->getBuffer()->getRenderTarget();
        m_target->setAutoUpdated(false);
    }
    ~cl_FullFrameTarget()
    {
        m_target->removeAllViewports();
        Ogre::TextureManager::getSingleton().remove(m_texture);
    }
    cl_FullFrameTarget(const cl_FullFrameTarget&) = delete;
    cl_FullFrameTarget& operator=(const cl_FullFrameTarget&) = delete;

    /** Shows the camera on the whole texture over a black background (the one viewport). */
    void Show(Ogre::Camera* camera)
    {
        m_target->removeAllViewports();
        m_target->addViewport(camera)->setBackgroundColour(Ogre::ColourValue::Black);
    }
    void Hide() { m_target->removeAllViewports(); }
    /** Draws one frame and waits until it is drawn. */
    void Frame()
    {
        m_target->update(false);
        Ogre::PixelBox pixel(1, 1, 1, Ogre::PF_BYTE_RGBA, m_pixel);
        m_target->copyContentsToMemory(Ogre::Box(0, 0, 1, 1), pixel);
    }

private:
    Ogre::TexturePtr m_texture;
    Ogre::RenderTarget* m_target = nullptr;
    Ogre::uint8 m_pixel[4] = {};
};
