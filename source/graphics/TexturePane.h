#pragma once
/**
 * One textured quad for 2D pictures in 3D space: the patches of a backdrop
 * draw through it, and the blob shadows of characters reuse it. The quad
 * spans (0, 0) to (-width, -height) in its node's x-y plane, so that growing
 * picture coordinates run against the node's axes.
 */
#include <OgreSimpleRenderable.h>

#include <memory>

class cl_TexturePane : public Ogre::SimpleRenderable
{
public:
    cl_TexturePane(float width, float height);
    ~cl_TexturePane() override;

    /** Rewrites the corner positions and the bounding box. */
    void SetSize(float width, float height);
    /** The texture rectangle (left, top, right, bottom) mapped onto the quad. */
    void SetTextureCoords(float left, float top, float right, float bottom);

    /** Ogre's queues end at RENDER_QUEUE_MAX: a higher one is drawn in the last queue, with a warning. */
    void SetQueueGroup(int queue);
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    void SetQueuePriority(Ogre::ushort priority) { m_priority = priority; }
    Ogre::ushort GetQueuePriority() const { return m_priority; }

    /**
     * Not a distance: the later a pane was made, the nearer it reports itself.
     * Panes sorted by depth (a patch's material forces that sorting) are then
     * drawn in the order they were made, so a later patch covers an earlier one
     * of its queue and priority; ties would fall back to the passes' addresses.
     */
    Ogre::Real getSquaredViewDepth(const Ogre::Camera* camera) const override
    {
        return -static_cast<Ogre::Real>(m_order);
    }
    Ogre::Real getBoundingRadius() const override { return 0; }
    void _updateRenderQueue(Ogre::RenderQueue* queue) override;

private:
    std::unique_ptr<Ogre::VertexData> m_vertices;
    float m_width = 0;
    float m_height = 0;
    Ogre::ushort m_priority = 100;
    unsigned long m_order = 0;
};
