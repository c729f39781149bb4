/*
 * Builds a four-vertex strip with positions and texture coordinates in separate buffers, so that
 * resizing and remapping each rewrite just their own data. The constructor creates and binds both
 * buffers before it calls the two setters, which write through those bindings. The creation number
 * taken there later serves as the sorting depth.
 */
#include "graphics/TexturePane.h"

#include <OgreHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreRenderQueue.h>

#include "common/Logger.h"

#include <algorithm>
#include <atomic>

namespace
{
constexpr unsigned short POSITIONS = 0;
constexpr unsigned short TEXCOORDS = 1;
std::atomic<unsigned long> g_panesMade{0};
} // namespace

// The counter is atomic and incremented before use, so orders start at 1 and stay distinct even
// across threads.
cl_TexturePane::cl_TexturePane(float width, float height)
    : m_vertices(std::make_unique<Ogre::VertexData>()), m_order(++g_panesMade)
{
    m_vertices->vertexStart = 0;
    m_vertices->vertexCount = 4;
    Ogre::VertexDeclaration* declaration = m_vertices->vertexDeclaration;
    declaration->addElement(POSITIONS, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    declaration->addElement(TEXCOORDS, 0, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
    Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
    m_vertices->vertexBufferBinding->setBinding(
        POSITIONS, buffers.createVertexBuffer(declaration->getVertexSize(POSITIONS), 4,
                                              Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY));
    m_vertices->vertexBufferBinding->setBinding(
        TEXCOORDS, buffers.createVertexBuffer(declaration->getVertexSize(TEXCOORDS), 4,
                                              Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY));
    mRenderOp.vertexData = m_vertices.get();
    mRenderOp.operationType = Ogre::RenderOperation::OT_TRIANGLE_STRIP;
    mRenderOp.useIndexes = false;
    SetSize(width, height);
    SetTextureCoords(0, 0, 1, 1);
    setMaterial(Ogre::MaterialManager::getSingleton().getByName("BaseWhiteNoLighting"));
}

cl_TexturePane::~cl_TexturePane()
{
    // m_vertices frees the vertex data after this body; clearing the pointer keeps the base class
    // from holding a dangling one.
    mRenderOp.vertexData = nullptr;
}

void cl_TexturePane::SetSize(float width, float height)
{
    // An animated patch smaller than its frame border comes out negative; a box must not be inverted.
    width = std::max(0.0f, width);
    height = std::max(0.0f, height);
    m_width = width;
    m_height = height;
    // Strip order: right top, right bottom, left top, left bottom as seen with x to the right.
    // SetTextureCoords must list its corners in the same order.
    const float positions[] = {0, 0, 0, 0, -height, 0, -width, 0, 0, -width, -height, 0};
    const Ogre::HardwareVertexBufferSharedPtr& buffer = m_vertices->vertexBufferBinding->getBuffer(POSITIONS);
    // The whole buffer is replaced, so its old contents may be discarded.
    buffer->writeData(0, sizeof(positions), positions, true);
    // The quad extends to the negative side, which makes (-width, -height) the minimum corner and
    // the origin the maximum.
    mBox.setExtents(-width, -height, 0, 0, 0, 0);
}

void cl_TexturePane::SetTextureCoords(float left, float top, float right, float bottom)
{
    const float coords[] = {left, top, left, bottom, right, top, right, bottom};
    const Ogre::HardwareVertexBufferSharedPtr& buffer = m_vertices->vertexBufferBinding->getBuffer(TEXCOORDS);
    buffer->writeData(0, sizeof(coords), coords, true);
}

void cl_TexturePane::_updateRenderQueue(Ogre::RenderQueue* queue)
{
    // The base class would queue the pane at Ogre's default priority; this passes on the one
    // chosen for the pane.
    queue->addRenderable(this, mRenderQueueID, m_priority);
}

void cl_TexturePane::SetQueueGroup(int queue)
{
    if (queue > Ogre::RENDER_QUEUE_MAX)
        LOG_W("Render queue %i is beyond the last one; %i is used.", queue, static_cast<int>(Ogre::RENDER_QUEUE_MAX));
    // Clamped before the cast, since 300 as a uint8 would wrap to 44. A negative queue becomes 0
    // without a warning.
    setRenderQueueGroup(static_cast<Ogre::uint8>(std::clamp(queue, 0, static_cast<int>(Ogre::RENDER_QUEUE_MAX))));
}
