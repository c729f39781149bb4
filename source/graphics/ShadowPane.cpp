/*
 * Draws a flat rectangle whose texture is multiplied onto the scene behind it. The constructor
 * fills the vertex buffers and assigns a shared plain material; the first SetTexture replaces that
 * with a material of the pane's own. Only this one carries the blend factor, and the destructor
 * removes it again. SetTexture also resets the factor to 0, so SetBlendFactor has to be called
 * after it for the texture to show.
 */
#include "graphics/ShadowPane.h"

#include "common/Logger.h"

#include <OgreHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreNode.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
constexpr unsigned short POSITIONS = 0;
constexpr unsigned short TEXCOORDS = 1;
constexpr unsigned short COLOURS = 2;
// The prefix marks a material as the pane's own. The destructor, SetTexture and WriteBlendFactor
// all decide by it, so a shared material must never have a name that begins like this.
constexpr const char* kMaterialPrefix = "blobshadowmat_";
// Counts over all panes and never goes back, which keeps the material names unique.
std::atomic<int> g_materialsMade{0};

// The declaration must already hold the elements of this source, because the vertex size is taken
// from them.
Ogre::HardwareVertexBufferSharedPtr MakeBuffer(Ogre::VertexData& vertices, unsigned short source)
{
    Ogre::HardwareVertexBufferSharedPtr buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        vertices.vertexDeclaration->getVertexSize(source), 4, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    vertices.vertexBufferBinding->setBinding(source, buffer);
    return buffer;
}

Ogre::TextureUnitState* FirstUnit(const Ogre::MaterialPtr& material)
{
    Ogre::Technique* technique = material ? material->getTechnique(0) : nullptr;
    Ogre::Pass* pass = technique ? technique->getPass(0) : nullptr;
    return pass && pass->getNumTextureUnitStates() > 0 ? pass->getTextureUnitState(0) : nullptr;
}
} // namespace

cl_ShadowPane::cl_ShadowPane(float width, float height)
    : m_vertices(std::make_unique<Ogre::VertexData>()), m_width(width), m_height(height)
{
    m_vertices->vertexStart = 0;
    m_vertices->vertexCount = 4;
    Ogre::VertexDeclaration* declaration = m_vertices->vertexDeclaration;
    declaration->addElement(POSITIONS, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    declaration->addElement(TEXCOORDS, 0, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
    declaration->addElement(COLOURS, 0, Ogre::VET_COLOUR, Ogre::VES_DIFFUSE);
    MakeBuffer(*m_vertices, POSITIONS);
    MakeBuffer(*m_vertices, TEXCOORDS);
    MakeBuffer(*m_vertices, COLOURS);
    mRenderOp.vertexData = m_vertices.get();
    mRenderOp.operationType = Ogre::RenderOperation::OT_TRIANGLE_STRIP;
    mRenderOp.useIndexes = false;

    const float w = width / 2.0f;
    const float h = height / 2.0f;
    // The strip runs right top, right bottom, left top, left bottom. A pane of 2 by 4 gets (1,2),
    // (1,-2), (-1,2) and (-1,-2).
    const float positions[] = {w, h, 0, w, -h, 0, -w, h, 0, -w, -h, 0};
    m_vertices->vertexBufferBinding->getBuffer(POSITIONS)->writeData(0, sizeof(positions), positions, true);
    // The minimum and maximum keep the box valid when width or height is negative, as with a
    // mirrored pane.
    mBox.setExtents(std::min(-w, w), std::min(-h, h), 0, std::max(-w, w), std::max(-h, h), 0);
    SetTextureCoords(0, 0, 1, 1);
    SetColour(1, 1, 1, 1);
    setMaterial(Ogre::MaterialManager::getSingleton().getByName("BaseWhiteNoLighting"));
    setRenderQueueGroup(kQueueGroup);
}

cl_ShadowPane::~cl_ShadowPane()
{
    // The base class outlives m_vertices, so it must not keep a pointer to the freed data.
    mRenderOp.vertexData = nullptr;
    if (mMaterial && Ogre::StringUtil::startsWith(mMaterial->getName(), kMaterialPrefix, false))
    {
        // The name is copied because it belongs to the material, which the pane lets go of before
        // the removal.
        const Ogre::String name = mMaterial->getName();
        mMaterial.reset();
        Ogre::MaterialManager::getSingleton().remove(name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    }
}

void cl_ShadowPane::SetTexture(const Ogre::String& texture)
{
    if (!mMaterial || !Ogre::StringUtil::startsWith(mMaterial->getName(), kMaterialPrefix, false))
    {
        try
        {
            const Ogre::String name = kMaterialPrefix + std::to_string(g_materialsMade++);
            Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(
                name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
            Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
            // FirstUnit finds nothing in a pass without a texture unit, and neither texture nor
            // factor could then be set.
            pass->createTextureUnitState();
            pass->setLightingEnabled(false);
            pass->setDepthWriteEnabled(false);
            pass->setSceneBlending(Ogre::SBT_MODULATE);
            setMaterial(material);
        }
        catch (const Ogre::Exception& exception)
        {
            LOG_E("ShadowBlob material could not be created! (%s)", exception.getDescription().c_str());
        }
    }
    if (Ogre::TextureUnitState* unit = FirstUnit(mMaterial))
    {
        // Without a render system (tools, headless tests) there are no textures to show.
        if (Ogre::TextureManager::getSingletonPtr())
            unit->setTextureName(texture, Ogre::TEX_TYPE_2D);
        // A new texture starts faded out; the shadow's next update gives it its factor.
        m_blendFactor = 0.0f;
        WriteBlendFactor();
    }
    setRenderQueueGroup(kQueueGroup);
}

void cl_ShadowPane::SetTextureCoords(float u0, float v0, float u1, float v1)
{
    // Follows the corner order of the positions, so u0 belongs to the right edge and u1 to the
    // left.
    const float coords[] = {u0, v0, u0, v1, u1, v0, u1, v1};
    m_vertices->vertexBufferBinding->getBuffer(TEXCOORDS)->writeData(0, sizeof(coords), coords, true);
}

void cl_ShadowPane::SetColour(float r, float g, float b, float a)
{
    const Ogre::ColourValue colour(std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f),
                                   std::clamp(a, 0.0f, 1.0f));
    const Ogre::RGBA packed = colour.getAsBYTE();
    const Ogre::RGBA colours[] = {packed, packed, packed, packed};
    m_vertices->vertexBufferBinding->getBuffer(COLOURS)->writeData(0, sizeof(colours), colours, true);
}

void cl_ShadowPane::SetBlendFactor(float x)
{
    // NaN fails both comparisons of the clamp; it counts as no shadow.
    const float squared = x * x;
    // Squaring makes low values fainter and drops the sign: 0.5 and -0.5 both give 0.25, and 2
    // gives 4, which is clamped to 1.
    m_blendFactor = squared == squared ? std::clamp(squared, 0.0f, 1.0f) : 0.0f;
    WriteBlendFactor();
}

void cl_ShadowPane::WriteBlendFactor()
{
    // Only the pane's own material carries the factor; a shared one stays as it is.
    if (!mMaterial || !Ogre::StringUtil::startsWith(mMaterial->getName(), kMaterialPrefix, false))
        return;
    // The manual blend gives texture * factor + current * (1 - factor). With white vertices, a
    // texture value of 0.2 at factor 0.25 becomes 0.05 + 0.75 = 0.8. Factor 0 gives plain white,
    // which leaves the scene unchanged when multiplied.
    if (Ogre::TextureUnitState* unit = FirstUnit(mMaterial))
        unit->setColourOperationEx(Ogre::LBX_BLEND_MANUAL, Ogre::LBS_TEXTURE, Ogre::LBS_CURRENT,
                                   Ogre::ColourValue::White, Ogre::ColourValue::White, m_blendFactor);
}

Ogre::Real cl_ShadowPane::getSquaredViewDepth(const Ogre::Camera* camera) const
{
    // A pane that is not attached has no place to measure from and reports 0.
    return mParentNode ? mParentNode->getSquaredViewDepth(camera) : 0.0f;
}

Ogre::Real cl_ShadowPane::getBoundingRadius() const
{
    // Half the diagonal reaches the corners from the centre: a pane of 3 by 4 gives 2.5.
    return std::sqrt(m_width * m_width + m_height * m_height) / 2.0f;
}
