#include "gui/RttImageBatch.h"

#include <OgreHardwareBufferManager.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreRenderOperation.h>
#include <OgreRenderSystem.h>
#include <OgreRenderable.h>
#include <OgreRoot.h>
#include <OgreTechnique.h>

#include <algorithm>

namespace
{
/** The fewest quads the buffers hold, so that a short run after a shorter one needs no new buffers. */
const size_t kLeastCapacity = 16;
const size_t kVerticesPerQuad = 4;
const size_t kIndicesPerQuad = 6;
/** The most texture-coordinate sets a vertex carries (one per texture unit, as the panel gives). */
const unsigned short kMostLayers = 8;

/** The texture units of the material's first pass, as many coordinate sets as the panel would give. */
unsigned short LayersOf(const Ogre::MaterialPtr& material)
{
    if (!material || material->getNumTechniques() == 0 || material->getTechnique(0)->getNumPasses() == 0)
        return 0;
    return std::min(material->getTechnique(0)->getPass(0)->getNumTextureUnitStates(), kMostLayers);
}
} // namespace

/** The quads as a renderable: clip-space corners like an overlay panel's, no world or view transform. */
class cl_RttImageBatch::cl_Quads : public Ogre::Renderable
{
public:
    cl_Quads()
    {
        setUseIdentityProjection(true);
        setUseIdentityView(true);
    }

    /** Buffers for at least the quads with the layers; kept when they already have room. */
    void Reserve(size_t quads, unsigned short layers)
    {
        if (m_vertices && quads <= m_capacity && layers == m_layers)
            return;
        const size_t grown = std::max(kLeastCapacity, std::max(quads, m_capacity * 2));
        Release();
        m_capacity = grown;
        m_layers = layers;
        Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
        m_vertices = std::make_unique<Ogre::VertexData>();
        Ogre::VertexDeclaration* declaration = m_vertices->vertexDeclaration;
        size_t offset = declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
        for (unsigned short layer = 0; layer < layers; ++layer)
            offset += declaration->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, layer).getSize();
        m_vertexBuffer = buffers.createVertexBuffer(offset, m_capacity * kVerticesPerQuad,
                                                    Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY_DISCARDABLE);
        m_vertices->vertexBufferBinding->setBinding(0, m_vertexBuffer);

        // The indices never change: each quad is the panel's strip 0-1-2, 2-1-3 as a list.
        const bool wide = m_capacity * kVerticesPerQuad > 0xFFFF;
        m_indices = std::make_unique<Ogre::IndexData>();
        m_indices->indexBuffer =
            buffers.createIndexBuffer(wide ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT,
                                      m_capacity * kIndicesPerQuad, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        std::vector<uint32_t> indices(m_capacity * kIndicesPerQuad);
        for (size_t quad = 0; quad < m_capacity; ++quad)
        {
            const uint32_t first = uint32_t(quad * kVerticesPerQuad);
            const uint32_t corners[kIndicesPerQuad] = {first, first + 1, first + 2, first + 2, first + 1, first + 3};
            std::copy(corners, corners + kIndicesPerQuad, indices.begin() + quad * kIndicesPerQuad);
        }
        if (wide)
            m_indices->indexBuffer->writeData(0, indices.size() * sizeof(uint32_t), indices.data(), true);
        else
        {
            std::vector<uint16_t> narrow(indices.begin(), indices.end());
            m_indices->indexBuffer->writeData(0, narrow.size() * sizeof(uint16_t), narrow.data(), true);
        }
    }

    /** The quads' corners and texture coordinates into the vertex buffer, in the panel's order and arithmetic. */
    void Write(const std::vector<st_Quad>& quads)
    {
        const float depth = Ogre::Root::getSingleton().getRenderSystem()->getMaximumDepthInputValue();
        const size_t floats = m_vertexBuffer->getVertexSize() / sizeof(float);
        // The vertices are made in memory kept from run to run and handed over in one write that
        // gives the buffer new contents: a lock made the driver map (and allocate for) the buffer
        // at every run.
        m_memory.resize(quads.size() * kVerticesPerQuad * floats);
        float* vertex = m_memory.data();
        for (const st_Quad& quad : quads)
        {
            // Texture units to clip space, y upwards, as the panel converts them.
            const float left = quad.left * 2 - 1;
            const float right = left + (quad.width * 2);
            const float top = -((quad.top * 2) - 1);
            const float bottom = top - (quad.height * 2);
            const float corners[kVerticesPerQuad][4] = {{left, top, quad.u1, quad.v1},
                                                        {left, bottom, quad.u1, quad.v2},
                                                        {right, top, quad.u2, quad.v1},
                                                        {right, bottom, quad.u2, quad.v2}};
            for (const float* corner : corners)
            {
                vertex[0] = corner[0];
                vertex[1] = corner[1];
                vertex[2] = depth;
                for (unsigned short layer = 0; layer < m_layers; ++layer)
                {
                    vertex[3 + layer * 2] = corner[2];
                    vertex[4 + layer * 2] = corner[3];
                }
                vertex += floats;
            }
        }
        m_vertexBuffer->writeData(0, m_memory.size() * sizeof(float), m_memory.data(), true);
        m_vertices->vertexStart = 0;
        m_vertices->vertexCount = quads.size() * kVerticesPerQuad;
        m_indices->indexStart = 0;
        m_indices->indexCount = quads.size() * kIndicesPerQuad;
    }

    void Release()
    {
        m_vertices.reset();
        m_indices.reset();
        m_vertexBuffer.reset();
        m_capacity = 0;
    }

    const Ogre::MaterialPtr& getMaterial() const override { return material; }
    void getRenderOperation(Ogre::RenderOperation& operation) override
    {
        operation.operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
        operation.useIndexes = true;
        operation.vertexData = m_vertices.get();
        operation.indexData = m_indices.get();
    }
    void getWorldTransforms(Ogre::Matrix4* transform) const override { *transform = Ogre::Matrix4::IDENTITY; }
    Ogre::Real getSquaredViewDepth(const Ogre::Camera*) const override { return 0.0f; }
    const Ogre::LightList& getLights() const override { return m_noLights; }

    Ogre::MaterialPtr material;

private:
    std::unique_ptr<Ogre::VertexData> m_vertices;
    std::unique_ptr<Ogre::IndexData> m_indices;
    Ogre::HardwareVertexBufferSharedPtr m_vertexBuffer;
    size_t m_capacity = 0;
    unsigned short m_layers = 0;
    /** The vertices of the last run, written into the buffer at once. */
    std::vector<float> m_memory;
    Ogre::LightList m_noLights;
};

cl_RttImageBatch::cl_RttImageBatch() = default;

cl_RttImageBatch::~cl_RttImageBatch() = default;

void cl_RttImageBatch::Begin(const Ogre::MaterialPtr& material)
{
    if (!m_renderable)
        m_renderable = std::make_unique<cl_Quads>();
    m_renderable->material = material;
    m_quads.clear();
    m_written = false;
}

void cl_RttImageBatch::Add(float left, float top, float width, float height)
{
    Add(left, top, width, height, 0.0f, 0.0f, 1.0f, 1.0f);
}

void cl_RttImageBatch::Add(float left, float top, float width, float height, float u1, float v1, float u2, float v2)
{
    m_quads.push_back({left, top, width, height, u1, v1, u2, v2});
    m_written = false;
}

Ogre::Renderable* cl_RttImageBatch::GetRenderable()
{
    if (!m_renderable || m_quads.empty())
        return nullptr;
    // Written once a run; a material's further passes draw the same buffer.
    if (!m_written)
    {
        m_renderable->Reserve(m_quads.size(), LayersOf(m_renderable->material));
        m_renderable->Write(m_quads);
        m_written = true;
    }
    return m_renderable.get();
}

void cl_RttImageBatch::Release()
{
    if (m_renderable)
        m_renderable->Release();
    m_renderable.reset();
    m_quads.clear();
    m_written = false;
}
