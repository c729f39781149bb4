/*
 * Keeps a textured quad over fixed backdrop pixels and manages the materials made for it.
 * UpdateTransform places the scene node on the ray from the backdrop camera through the patch's
 * pixel, and runs again on a new position or a Refresh. Several setters only mark the material
 * stale; Update passes that on to UpdateMaterial while an alpha source is set. Materials from
 * CreatePatchMaterial are recorded in m_ownMaterials until ReleaseMaterial or the destructor
 * removes them from Ogre.
 */
#include "graphics/Patch.h"

#include "common/Logger.h"
#include "common/ValueSourceManager.h"
#include "common/FloatSource.h"
#include "graphics/Backdrop.h"
#include "graphics/TexturePane.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include <algorithm>

namespace
{
const char* const PATCH_GROUP = "General";

/** Textures exist only with a render system; without one (tools, tests of the model) they are named only. */
bool CanLoadTextures()
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    return root && root->getRenderSystem();
}

void LoadTexture(const Ogre::String& file)
{
    if (!CanLoadTextures())
        return;
    // A failed load is logged and goes no further, so the material is still built with the
    // texture's name.
    try
    {
        Ogre::TextureManager::getSingleton().load(file, Ogre::RGN_AUTODETECT);
    }
    catch (const Ogre::Exception& e)
    {
        LOG_W("The patch texture '%s' could not be loaded: %s", file.c_str(), e.getDescription().c_str());
    }
}
} // namespace

cl_Patch::cl_Patch(cl_Backdrop* backdrop, float width, float height)
    : m_size(width, height), m_backdrop(backdrop)
{
    // The pane is made even without a backdrop, so the other methods use m_pane untested, whereas
    // m_node may stay null.
    m_pane = new cl_TexturePane(width, height);
    if (Ogre::SceneNode* root = backdrop ? backdrop->GetRootNode() : nullptr)
    {
        m_node = root->createChildSceneNode();
        m_node->attachObject(m_pane);
    }
    // A virtual call in a constructor runs this class's version, not an override.
    UpdateTransform();
}

cl_Patch::~cl_Patch()
{
    // The pane is detached before it is deleted, so the scene node never holds a dangling object;
    // the node and the materials go after it.
    if (m_pane->getParentSceneNode())
        m_pane->getParentSceneNode()->detachObject(m_pane);
    delete m_pane;
    if (m_node)
        m_node->getCreator()->destroySceneNode(m_node);
    for (const Ogre::MaterialPtr& material : m_ownMaterials)
        Ogre::MaterialManager::getSingleton().remove(material);
}

void cl_Patch::Update(float dt)
{
    // Without a source the stale flag is not looked at, and settings reach the material only
    // through a direct UpdateMaterial call.
    if (!m_alphaSource)
        return;
    const float alpha = m_alphaSource->GetValue();
    // An exact comparison is enough to skip the work while the source stands still; a stale
    // material is redone even then.
    if (alpha == m_alpha && !m_materialStale)
        return;
    m_alpha = alpha;
    UpdateMaterial();
    m_materialStale = false;
}

void cl_Patch::SetPosition(float x, float y)
{
    m_position = Ogre::Vector2(x, y);
    UpdateTransform();
}

void cl_Patch::SetTextureRect(float x, float y, float width, float height)
{
    // GetMaterial is virtual, so a derived patch measures the texture of its own current material.
    const Ogre::Vector2 texture = TextureSize(GetMaterial());
    // The size is zero without a render system or a loadable texture; the old coordinates then
    // stay and nothing is divided by zero.
    if (texture.x <= 0 || texture.y <= 0)
        return;
    // Turns texels into the 0 to 1 range: x = 64 and width 64 on a texture 256 wide give 0.25 to
    // 0.5.
    m_pane->SetTextureCoords(x / texture.x, y / texture.y, (x + width) / texture.x, (y + height) / texture.y);
}

void cl_Patch::Refresh()
{
    UpdateTransform();
}

Ogre::MaterialPtr cl_Patch::GetMaterial()
{
    return m_pane->getMaterial();
}

void cl_Patch::UpdateTransform()
{
    if (!m_node || !m_backdrop || !m_backdrop->GetPlaneNode())
        return;
    Ogre::SceneNode* plane = m_backdrop->GetPlaneNode();
    const Ogre::Vector3 camera = m_backdrop->GetCameraPosition();
    const Ogre::Vector3 d = m_backdrop->PixelToWorld(m_position.x, m_position.y) - camera;
    const float length = d.length();
    // Relative distances count from the plane, others from the camera. With the plane point 100
    // away and m_cameraDistance -10, the relative distance is 90 and k becomes 0.9.
    const float distance = m_cameraDistance + (m_relativeToPlane ? length : 0.0f);
    // A patch under the camera itself cannot be pushed along its ray: it stays in the plane.
    const float k = length > 0 ? distance / length : 1.0f;
    // Scale and offset shrink or grow by the same k, so the quad covers the same pixels at any
    // depth. Changing one without the other would alter its size on screen.
    m_node->setScale(plane->getScale() * k);
    m_node->setPosition(camera + d * k);
    m_node->setOrientation(plane->getOrientation());
}

void cl_Patch::UpdateMaterial()
{
    const Ogre::MaterialPtr material = GetMaterial();
    if (!material)
        return;
    // An alpha below 1 needs blending even when the patch is not marked transparent; with
    // SBT_REPLACE the fade would not show.
    const bool blended = m_transparent || m_alpha < 1.0f;
    material->setSceneBlending(blended ? Ogre::SBT_TRANSPARENT_ALPHA : Ogre::SBT_REPLACE);
    material->setDepthWriteEnabled(m_depthWrite);
    material->setDepthCheckEnabled(m_depthCheck);
    Ogre::Technique* technique = material->getNumTechniques() ? material->getTechnique(0) : nullptr;
    Ogre::Pass* pass = technique && technique->getNumPasses() ? technique->getPass(0) : nullptr;
    Ogre::TextureUnitState* unit = pass && pass->getNumTextureUnitStates() ? pass->getTextureUnitState(0) : nullptr;
    // The blending and depth settings above still apply to a material without a texture unit; only
    // the alpha step needs one.
    if (!unit)
        return;
    // Below 1, the texture's alpha is multiplied by m_alpha: 0.5 times 0.8 gives 0.4. At 1 the
    // texture's alpha is taken alone, which also undoes an earlier multiplication.
    if (m_alpha < 1.0f)
        unit->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_MANUAL, Ogre::LBS_TEXTURE, m_alpha);
    else
        unit->setAlphaOperation(Ogre::LBX_SOURCE1, Ogre::LBS_TEXTURE, Ogre::LBS_CURRENT, 1.0f, 1.0f);
}

void cl_Patch::SetMaterialFromTexture(const Ogre::String& textureFile)
{
    m_pane->setMaterial(CreatePatchMaterial(textureFile));
    // Applied at once, because the new material does not have the patch's blending and depth
    // settings yet.
    UpdateMaterial();
}

void cl_Patch::SetMaterial(const Ogre::MaterialPtr& material)
{
    // A null material leaves the present one on the quad.
    if (material)
        m_pane->setMaterial(material);
    m_materialStale = true;
}

void cl_Patch::SetAlphaSource(const Ogre::String& name)
{
    cl_ValueSourceManager* values = cl_ValueSourceManager::GetSingletonPtr();
    // The pointer is borrowed: the patch never deletes it, and null switches the alpha updates
    // off.
    m_alphaSource = values ? values->GetFloatSource(name) : nullptr;
}

void cl_Patch::Show()
{
    m_pane->setVisible(true);
}

void cl_Patch::Hide()
{
    m_pane->setVisible(false);
}

bool cl_Patch::IsVisible() const
{
    return m_pane->getVisible();
}

Ogre::MaterialPtr cl_Patch::CreatePatchMaterial(const Ogre::String& textureFile)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // Cuts off the last four characters, so "lamp.dds" becomes "lamp"; a name of four characters
    // or fewer stays whole.
    const Ogre::String base = textureFile.size() > 4 ? textureFile.substr(0, textureFile.size() - 4) : textureFile;
    Ogre::String name = base;
    // If "lamp" and "lamp2" are taken, the loop ends at "lamp3". Two patches with the same picture
    // thus get separate materials and can fade independently.
    for (int number = 2; materials.resourceExists(name); ++number)
        name = base + Ogre::StringConverter::toString(number);

    Ogre::MaterialPtr material = materials.create(name, PATCH_GROUP);
    material->setLightingEnabled(false);
    material->setReceiveShadows(false);
    // Overrides the scene's fog with none, so distance does not tint the picture.
    material->setFog(true, Ogre::FOG_NONE, Ogre::ColourValue::White, 0.001f, 0.0f, 1.0f);
    // A newly created Ogre material already has one technique with one pass, so both indices
    // exist.
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    // Ogre groups opaque objects by pass, in an order of the passes' hashes and addresses: patches of
    // one queue and priority would be drawn in another order every run. Sorted as transparent ones are,
    // by the depth each pane reports from the order it was made in, they keep the order of the
    // description.
    pass->setTransparentSortingForced(true);
    Ogre::TextureUnitState* unit = pass->createTextureUnitState();
    // Clamping keeps filtering at the border from mixing in texels of the opposite edge.
    unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    // Backdrop pictures live in the game's own groups: found there first, the unit then shares it.
    LoadTexture(textureFile);
    unit->setTextureName(textureFile, Ogre::TEX_TYPE_2D);
    // Entry in this list is what makes the patch responsible for removing the material.
    m_ownMaterials.push_back(material);
    return material;
}

void cl_Patch::ReleaseMaterial(const Ogre::MaterialPtr& material)
{
    // Materials handed in through SetMaterial are not in the list and so are left alone.
    const auto found = std::find(m_ownMaterials.begin(), m_ownMaterials.end(), material);
    if (found == m_ownMaterials.end())
        return;
    // The quad gets a stock material first, so it does not go on showing the one being removed.
    if (m_pane->getMaterial() == material)
        m_pane->setMaterial(Ogre::MaterialManager::getSingleton().getByName("BaseWhiteNoLighting"));
    Ogre::MaterialManager::getSingleton().remove(material);
    m_ownMaterials.erase(found);
}

Ogre::Vector2 cl_Patch::TextureSize(const Ogre::MaterialPtr& material)
{
    // Without a render system no texture can be loaded to measure, so the size is reported as
    // zero.
    if (!material || !CanLoadTextures())
        return Ogre::Vector2::ZERO;
    try
    {
        Ogre::Technique* technique = material->getBestTechnique();
        if (!technique && material->getNumTechniques())
            technique = material->getTechnique(0);
        Ogre::Pass* pass = technique && technique->getNumPasses() ? technique->getPass(0) : nullptr;
        Ogre::TextureUnitState* unit =
            pass && pass->getNumTextureUnitStates() ? pass->getTextureUnitState(0) : nullptr;
        if (!unit || unit->getTextureName().empty())
            return Ogre::Vector2::ZERO;
        Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().load(unit->getTextureName(),
                                                                              Ogre::RGN_AUTODETECT);
        // These are the sizes of the loaded texture, not of the quad, whose size is m_size.
        return texture ? Ogre::Vector2(texture->getWidth(), texture->getHeight()) : Ogre::Vector2::ZERO;
    }
    catch (const Ogre::Exception& e)
    {
        LOG_W("The texture of '%s' could not be loaded: %s", material->getName().c_str(), e.getDescription().c_str());
        return Ogre::Vector2::ZERO;
    }
}
