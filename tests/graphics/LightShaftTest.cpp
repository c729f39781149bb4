// The light shaft rendered: its defaults and billboards, the depth texture's
// life, a second shaft refused, and read-back pixels of the lit and the
// shadowed shaft.
#include "EffectRender.h"

#include "graphics/effects/LightShaft.h"

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreEntity.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

namespace
{
// Loads effect descriptions from XML text and checks what the light shaft builds from them, first
// through its getters and Ogre's managers, then in rendered pixels. The camera, the billboard set
// and the depth texture are looked up under fixed names, so a shaft must be unloaded before
// another can be built. The last test puts a slab between the light and half of the shaft and
// compares the brightness at points in world space.
class LightShaftTest : public EffectRenderTest
{
protected:
    cl_LightShaft* Shaft(const char* id = "shaft") const
    {
        // Gives null for an effect of another type as well as for a null result of the lookup, so
        // the tests assert on it before they use the shaft.
        return dynamic_cast<cl_LightShaft*>(m_effects->GetEffect(id));
    }
    static Ogre::String ShaftTexture()
    {
        // Reads the name from the live material instead of the effect, which shows that the
        // texture really reached unit 1 of the pass. The material must exist by then, as nothing
        // here checks for null.
        return Ogre::MaterialManager::getSingleton()
            .getByName("LightShafts")
            ->getTechnique(0)
            ->getPass(0)
            ->getTextureUnitState(1)
            ->getTextureName();
    }
};
} // namespace

TEST_F(LightShaftTest, DefaultsMakeSixtyBillboardsDownToTheFarEnd)
{
    Load(R"(<effects><effect id="shaft" type="lightshaft"/></effects>)");
    cl_LightShaft* shaft = Shaft();
    ASSERT_NE(shaft, nullptr);
    EXPECT_FLOAT_EQ(shaft->GetNear(), 10.0f);
    EXPECT_FLOAT_EQ(shaft->GetFar(), 400.0f);
    EXPECT_NEAR(shaft->GetLightCamera()->getFOVy().valueDegrees(), 17.5f, 1e-4f);
    EXPECT_FLOAT_EQ(shaft->GetLightCamera()->getNearClipDistance(), 1.0f);
    EXPECT_EQ(shaft->GetLightNode()->getParentSceneNode(), m_sceneManager->getSceneNode("_game"));
    EXPECT_EQ(ShaftTexture(), "lightshaft.png");
    Ogre::BillboardSet* billboards = shaft->GetBillboardSet();
    ASSERT_EQ(billboards->getNumBillboards(), 60);
    EXPECT_TRUE(billboards->getBillboard(0)->getPosition().positionEquals(Ogre::Vector3(0, 0, -10), 1e-3f));
    // The billboards divide the stretch from near to far into equal steps and each stands at the
    // start of its step: (400 - 10) / 60 = 6.5, so number 59 is at 10 + 59 * 6.5 = 393.5, one step
    // short of the far end.
    EXPECT_TRUE(billboards->getBillboard(59)->getPosition().positionEquals(Ogre::Vector3(0, 0, -393.5f), 1e-3f));
    EXPECT_LT(billboards->getBillboard(0)->getOwnWidth(), billboards->getBillboard(59)->getOwnWidth());
    EXPECT_EQ(billboards->getRenderQueueGroup(), 99);

    // The light looks down the parent's negative Y axis.
    const Ogre::Vector3 down = shaft->GetLightNode()->_getDerivedOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
    // Ogre cameras look along their local negative Z, so that axis turned by the node's derived
    // orientation is the light's direction in the world.
    EXPECT_TRUE(down.positionEquals(Ogre::Vector3::NEGATIVE_UNIT_Y, 1e-4f));

    Ogre::TexturePtr depth = Ogre::TextureManager::getSingleton().getByName("LightDepthMap", "General");
    ASSERT_TRUE(depth);
    EXPECT_EQ(depth->getWidth(), 256u);
    EXPECT_EQ(depth->getHeight(), 256u);
    EXPECT_EQ(depth->getFormat(), Ogre::PF_R8G8B8);
    EXPECT_EQ(depth->getBuffer()->getRenderTarget()->getViewport(0)->getMaterialScheme(), "LSD");

    m_effects->UnloadEffects(m_document.first_child());
    // Unloading must remove the texture, the camera and the billboard set from Ogre's managers, or
    // their names would still be taken when the next shaft is loaded.
    EXPECT_FALSE(Ogre::TextureManager::getSingleton().getByName("LightDepthMap", "General"));
    EXPECT_FALSE(m_sceneManager->hasCamera("LightCamera"));
    EXPECT_FALSE(m_sceneManager->hasBillboardSet("LightBillboardSet"));
}

TEST_F(LightShaftTest, AttributesAMissingParentAndASecondShaft)
{
    m_sceneManager->getSceneNode("_game")->createChildSceneNode("window", Ogre::Vector3(0, 300, 0));
    Load(R"(<effects>
        <effect id="a" type="lightshaft" near="20" far="220" angle="30" billboardcount="10">
          <parent>window</parent><texture>ember.png</texture></effect>
        <effect id="b" type="lightshaft"><parent>x</parent></effect>
      </effects>)");
    cl_LightShaft* shaft = Shaft("a");
    ASSERT_NE(shaft, nullptr);
    EXPECT_FLOAT_EQ(shaft->GetFar(), 220.0f);
    EXPECT_EQ(shaft->GetBillboardSet()->getNumBillboards(), 10);
    // The same spacing with other numbers: (220 - 20) / 10 = 20, so the last of ten is at 20 + 9 *
    // 20 = 200.
    EXPECT_TRUE(shaft->GetBillboardSet()->getBillboard(9)->getPosition().positionEquals(Ogre::Vector3(0, 0, -200), 1e-3f));
    EXPECT_NEAR(shaft->GetLightCamera()->getFOVy().valueDegrees(), 30.0f, 1e-4f);
    EXPECT_EQ(shaft->GetLightNode()->getParentSceneNode()->getName(), "window");
    EXPECT_EQ(ShaftTexture(), "ember.png");
    EXPECT_EQ(m_log.Count("Light shaft 'b' is refused"), 1) << "the fixed names allow one shaft";
    EXPECT_EQ(m_log.Count("SceneNode 'x' could not be found."), 0) << "refused before its parent is read";
    // A refused shaft is still listed as an effect under its id; only its setup was skipped.
    ASSERT_NE(Shaft("b"), nullptr);

    // With shaft 'a' gone the names are free again, so 'c' gets as far as reading its parent,
    // complains about it and falls back to "_game".
    m_effects->UnloadEffects(m_document.first_child());
    Load(R"(<effects><effect id="c" type="lightshaft"><parent>x</parent></effect></effects>)");
    EXPECT_EQ(m_log.Count("SceneNode 'x' could not be found."), 1);
    ASSERT_NE(Shaft("c"), nullptr);
    EXPECT_EQ(Shaft("c")->GetLightNode()->getParentSceneNode()->getName(), "_game");
}

TEST_F(LightShaftTest, TheShaftLightsWhereNothingStandsBetweenItAndTheLight)
{
    m_sceneManager->getSceneNode("_game")->createChildSceneNode("window", Ogre::Vector3(0, 200, 0));
    // A slab over the left half of the shaft, 100 below the light.
    Ogre::Entity* slab = m_sceneManager->createEntity("slab", Ogre::SceneManager::PT_CUBE);
    slab->setMaterialName("Vrel/LightShaftCaster");
    Ogre::SceneNode* slabNode =
        m_sceneManager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(-50, 100, 0));
    // The prefab cube has sides of 100 units, so the slab covers x -100 to 0 and z -50 to 50 and
    // is 10 thick.
    slabNode->setScale(1.0f, 0.1f, 1.0f);
    slabNode->attachObject(slab);
    Load(R"(<effects><effect id="shaft" type="lightshaft"><parent>window</parent></effect></effects>)");
    ASSERT_NE(Shaft(), nullptr);
    Look(Ogre::Vector3(0, 300, 400), Ogre::Vector3(0, 0, 0));
    Render();
    Render(); // the empty depth techniques are added during the first depth render

    // The light is 200 above these points and its default angle of 17.5 degrees opens to about 200
    // * tan(8.75) = 31 units on either side. So x 8 and x -8 lie within the shaft, the latter
    // under the slab, and x 90 lies well outside.
    const float lit = At(Ogre::Vector3(8, 0, 0)).r;
    const float beside = At(Ogre::Vector3(90, 0, 0)).r;
    const float shadowed = At(Ogre::Vector3(-8, 0, 0)).r;
    EXPECT_GT(lit, beside + 0.1f) << "lit " << lit << " beside " << beside;
    EXPECT_GT(lit, shadowed + 0.1f) << "lit " << lit << " behind the slab " << shadowed;

    m_effects->GetEffect("shaft")->SetActive(false);
    Render();
    EXPECT_LT(At(Ogre::Vector3(8, 0, 0)).r, 0.05f) << "switched off, no shaft shows";
}
