#pragma once
/**
 * The textured quad of one blob shadow: centred in its node's x-y plane,
 * white, on a material of its own whose manual blend factor fades the
 * texture in (1) or out (0). The blob shadows of characters lay it on the
 * ground under their bones; it is drawn in render queue 40.
 */
#include <OgreSimpleRenderable.h>

#include <memory>

class cl_ShadowPane : public Ogre::SimpleRenderable
{
public:
    static constexpr Ogre::uint8 kQueueGroup = 40;

    cl_ShadowPane(float width, float height);
    ~cl_ShadowPane() override;
    cl_ShadowPane(const cl_ShadowPane&) = delete;
    cl_ShadowPane& operator=(const cl_ShadowPane&) = delete;

    /**
     * Makes the pane's own material ("blobshadowmat_<n>", n counting from 0
     * in the process) on the first call, then shows the texture on it. A
     * material that cannot be made is logged and the pane keeps the one it had.
     */
    void SetTexture(const Ogre::String& texture);
    /** The first (u, v) goes to the first corner, the second to the last. */
    void SetTextureCoords(float u0, float v0, float u1, float v1);
    /** Each part clamped to [0, 1], on all four corners. */
    void SetColour(float r, float g, float b, float a);
    /** The texture's share: x² clamped to [0, 1]. */
    void SetBlendFactor(float x);

    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    float GetBlendFactor() const { return m_blendFactor; }

    Ogre::Real getSquaredViewDepth(const Ogre::Camera* camera) const override;
    Ogre::Real getBoundingRadius() const override;

private:
    void WriteBlendFactor();

    std::unique_ptr<Ogre::VertexData> m_vertices;
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_blendFactor = 1.0f;
};
