#pragma once
/**
 * Waits until the render engine has carried out what was drawn since Begin. A
 * software renderer draws a frame only when its result is needed (and drops a
 * frame that the next clear covers), so without the wait a loop of frames into
 * one texture measures only their commands.
 */
#include <OgreHardwareOcclusionQuery.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>

class cl_RenderDone
{
public:
    explicit cl_RenderDone(Ogre::Root* root) : m_renderer(root->getRenderSystem())
    {
        m_query = m_renderer->createHardwareOcclusionQuery();
    }
    ~cl_RenderDone() { m_renderer->destroyHardwareOcclusionQuery(m_query); }
    cl_RenderDone(const cl_RenderDone&) = delete;
    cl_RenderDone& operator=(const cl_RenderDone&) = delete;

    void Begin() { m_query->beginOcclusionQuery(); }
    void Wait()
    {
        m_query->endOcclusionQuery();
        unsigned int fragments = 0;
        m_query->pullOcclusionQuery(&fragments);
    }

private:
    Ogre::RenderSystem* m_renderer;
    Ogre::HardwareOcclusionQuery* m_query = nullptr;
};
