#pragma once
/**
 * Draws a run of image quads of one single-pass material for the canvas as
 * one render operation: the quads go into one vertex buffer, kept from run
 * to run and grown only when a run needs more room, with the corners and
 * texture coordinates the canvas's panel would give each of them. A run of
 * the paint minigame's brush stamps costs one draw instead of one a stamp.
 */
#include <OgrePrerequisites.h>

#include <memory>
#include <vector>

class cl_RttImageBatch
{
public:
    cl_RttImageBatch();
    ~cl_RttImageBatch();
    cl_RttImageBatch(const cl_RttImageBatch&) = delete;
    cl_RttImageBatch& operator=(const cl_RttImageBatch&) = delete;

    /** Empties the run and makes its material the given one. */
    void Begin(const Ogre::MaterialPtr& material);
    /** Adds a quad with the whole texture, in texture units: left and top edge, width and height. */
    void Add(float left, float top, float width, float height);
    /** Adds a quad with the part of the texture from (u1, v1) to (u2, v2), as the panel's "uv_coords" crop it. */
    void Add(float left, float top, float width, float height, float u1, float v1, float u2, float v2);
    /** The quads added since Begin. */
    size_t GetCount() const { return m_quads.size(); }
    /**
     * The quads as one renderable (no world or view transform, clip-space corners like the
     * panel's), written into the vertex buffer at the first call after they changed; null
     * without quads. It stays valid until the next Begin or Release.
     */
    Ogre::Renderable* GetRenderable();
    /** Gives the vertex and index buffers back; a later run makes them again. */
    void Release();

private:
    struct st_Quad
    {
        float left;
        float top;
        float width;
        float height;
        float u1;
        float v1;
        float u2;
        float v2;
    };
    class cl_Quads;

    std::unique_ptr<cl_Quads> m_renderable;
    std::vector<st_Quad> m_quads;
    /** Whether the buffer holds the quads added since Begin. */
    bool m_written = false;
};
