// Reflection and refraction effects rendered: names and defaults, the
// shader constants, bad data, and what a mirror shows by visibility flags.
#include "EffectRender.h"

#include "graphics/effects/ParticleEffect.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ReflectionEffect.h"
#include "graphics/effects/RefractionEffect.h"

#include <OgreEntity.h>
#include <OgreGpuProgramParams.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

namespace
{
class SurfaceEffectsTest : public EffectRenderTest
{
protected:
    void SetUp() override
    {
        EffectRenderTest::SetUp();
        if (!Ogre::MeshManager::getSingleton().getByName("TestMirror.mesh", "General"))
            Ogre::MeshManager::getSingleton().createPlane("TestMirror.mesh", "General",
                                                          Ogre::Plane(Ogre::Vector3::UNIT_Y, 0.0f), 600, 600, 1, 1,
                                                          true, 1, 1.0f, 1.0f, Ogre::Vector3::UNIT_Z);
        m_sceneManager->getSceneNode("_game")->createChildSceneNode("pond");
    }

    static Ogre::Vector4 Constant(const Ogre::MaterialPtr& material, const char* name)
    {
        const Ogre::GpuProgramParametersSharedPtr params =
            material->getTechnique(0)->getPass(0)->getFragmentProgramParameters();
        const Ogre::GpuConstantDefinition* definition = params->_findNamedConstantDefinition(name);
        const float* values = params->getFloatPointer(definition->physicalIndex);
        return Ogre::Vector4(values[0], values[1], values[2], values[3]);
    }

    /** A red cube of 40 units at the point; drawn in reflections unless flags say otherwise. */
    void RedCube(const Ogre::Vector3& at, uint32_t flags = 0xFFFFFFFF)
    {
        Ogre::Entity* cube = m_sceneManager->createEntity(Ogre::SceneManager::PT_CUBE);
        cube->setMaterialName("Test/Red");
        cube->setVisibilityFlags(flags);
        Ogre::SceneNode* node = m_sceneManager->getRootSceneNode()->createChildSceneNode(at);
        node->setScale(0.4f, 0.4f, 0.4f);
        node->attachObject(cube);
    }

    static bool IsRed(const Ogre::ColourValue& colour) { return colour.r > 0.3f && colour.r > 2.0f * colour.g; }
};
} // namespace

TEST_F(SurfaceEffectsTest, RefractionNamesDefaultsAndTextureUnits)
{
    Load(R"(<effects>
        <effect id="lake" type="refraction"><mesh>TestMirror.mesh</mesh><reflection/></effect>
        <effect id="pool" type="refraction"><parent>pond</parent><mesh>TestMirror.mesh</mesh>
          <tint>0.1 0.2 0.3</tint><spec>oops</spec><renderqueue>60</renderqueue>
          <psparam name="distortion">0.5</psparam><psparam name="noSuchConstant">1</psparam>
          <vsparam name="waveScale">x</vsparam></effect>
      </effects>)");
    EXPECT_EQ(m_log.Count("SceneNode '' could not be found."), 1);
    auto* lake = dynamic_cast<cl_RefractionEffect*>(m_effects->GetEffect("lake"));
    ASSERT_NE(lake, nullptr);
    ASSERT_NE(lake->GetEntity(), nullptr);
    EXPECT_EQ(lake->GetEntity()->getName(), "_game_Ent");
    EXPECT_EQ(lake->GetReflectionTextureName(), "lake_Reflection");
    EXPECT_EQ(lake->GetRefractionTextureName(), "lake_Refraction");
    for (const char* name : {"lake_Reflection", "lake_Refraction"})
    {
        Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().getByName(name, Ogre::RGN_DEFAULT);
        ASSERT_TRUE(texture) << name;
        EXPECT_EQ(texture->getWidth(), 512u);
        EXPECT_EQ(texture->getHeight(), 512u);
    }
    Ogre::MaterialPtr lakeMaterial = Ogre::MaterialManager::getSingleton().getByName("lake_mtrl", Ogre::RGN_DEFAULT);
    ASSERT_TRUE(lakeMaterial);
    EXPECT_EQ(lakeMaterial->getTechnique(0)->getPass(0)->getTextureUnitState(1)->getTextureName(), "lake_Reflection");
    EXPECT_EQ(lakeMaterial->getTechnique(0)->getPass(0)->getTextureUnitState(2)->getTextureName(), "lake_Refraction");
    EXPECT_EQ(Constant(lakeMaterial, "tintColour"), Ogre::Vector4(0, 0, 0, 0));
    EXPECT_EQ(Constant(lakeMaterial, "specColour"), Ogre::Vector4(1, 1, 1, 1));
    EXPECT_EQ(lake->GetEntity()->getRenderQueueGroup(), 50);
    EXPECT_EQ(lake->GetEntity()->getQueryFlags(), 0u);

    auto* pool = dynamic_cast<cl_RefractionEffect*>(m_effects->GetEffect("pool"));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetEntity()->getName(), "pond_Ent");
    EXPECT_EQ(pool->GetReflectionTextureName(), "");
    Ogre::MaterialPtr poolMaterial = Ogre::MaterialManager::getSingleton().getByName("pool_mtrl", Ogre::RGN_DEFAULT);
    EXPECT_EQ(poolMaterial->getTechnique(0)->getPass(0)->getTextureUnitState(1)->getTextureName(), "pool_Refraction");
    EXPECT_EQ(Constant(poolMaterial, "tintColour"), Ogre::Vector4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(Constant(poolMaterial, "specColour"), Ogre::Vector4(0, 0, 0, 1)) << "no vector counts as zero";
    EXPECT_FLOAT_EQ(Constant(poolMaterial, "distortion").x, 0.5f);
    EXPECT_EQ(m_log.Count("'noSuchConstant'"), 1) << "a name the shader lacks is skipped with a warning";
    EXPECT_EQ(pool->GetEntity()->getRenderQueueGroup(), 60);

    m_effects->UnloadEffects(m_document.first_child());
    EXPECT_FALSE(Ogre::TextureManager::getSingleton().getByName("lake_Reflection", Ogre::RGN_DEFAULT));
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().getByName("pool_mtrl", Ogre::RGN_DEFAULT));
    EXPECT_FALSE(m_sceneManager->hasEntity("pond_Ent"));
}

TEST_F(SurfaceEffectsTest, BadSurfacesAreLoggedAndLeftEmpty)
{
    Load(R"(<effects>
        <effect id="nomesh" type="refraction"><parent>pond</parent><mesh>missing.mesh</mesh></effect>
        <effect id="glass" type="reflection"><parent>pond</parent><mesh>missing.mesh</mesh>
          <texture>puddle.png</texture></effect>
        <effect id="first" type="reflection"><parent>pond</parent><mesh>TestMirror.mesh</mesh>
          <texture>puddle.png</texture></effect>
        <effect id="second" type="refraction"><parent>pond</parent><mesh>TestMirror.mesh</mesh></effect>
      </effects>)");
    EXPECT_EQ(m_log.Count("Refraction 'nomesh' has no surface"), 1);
    EXPECT_EQ(m_log.Count("Reflection 'glass' has no surface"), 1);
    EXPECT_EQ(dynamic_cast<cl_ReflectionEffect*>(m_effects->GetEffect("glass"))->GetEntity(), nullptr);
    auto* first = dynamic_cast<cl_ReflectionEffect*>(m_effects->GetEffect("first"));
    ASSERT_NE(first->GetEntity(), nullptr) << ::testing::PrintToString(m_log.Lines());
    EXPECT_EQ(first->GetEntity()->getName(), "pond_Ent");
    EXPECT_EQ(first->GetTextureName(), "pond_RflTex");
    EXPECT_EQ(first->GetEntity()->getRenderQueueGroup(), 79);
    EXPECT_EQ(m_log.Count("Refraction 'second' is refused"), 1);
    EXPECT_EQ(dynamic_cast<cl_RefractionEffect*>(m_effects->GetEffect("second"))->GetEntity(), nullptr);
    m_effects->UnloadEffects(m_document.first_child());
    EXPECT_FALSE(m_sceneManager->hasEntity("pond_Ent"));
    EXPECT_FALSE(Ogre::TextureManager::getSingleton().getByName("pond_RflTex", Ogre::RGN_DEFAULT));
}

TEST_F(SurfaceEffectsTest, TheMirrorShowsWhatIsMarkedForReflections)
{
    ms_particles->ParseScript("system Test/RedCloud\n{\n technique\n {\n  material Test/Red\n"
                              "  default_particle_width 40\n  default_particle_height 40\n"
                              "  emitter Point\n  {\n   emission_rate 100\n   time_to_live 100\n   velocity 0\n"
                              "  }\n }\n}\n",
                              "cloud.vparticle");
    m_sceneManager->getSceneNode("_game")->createChildSceneNode("cloudSpot", Ogre::Vector3(120, 60, 0));
    RedCube(Ogre::Vector3(0, 60, 0));
    RedCube(Ogre::Vector3(-120, 60, 0), 1);
    Load(R"(<effects>
        <effect id="puddle" type="reflection"><parent>pond</parent><mesh>TestMirror.mesh</mesh>
          <texture>puddle.png</texture></effect>
        <effect id="cloud" type="particle" reflection="true"><template>Test/RedCloud</template>
          <parent>cloudSpot</parent></effect>
      </effects>)");
    ASSERT_NE(dynamic_cast<cl_ReflectionEffect*>(m_effects->GetEffect("puddle"))->GetEntity(), nullptr);
    auto* cloud = dynamic_cast<cl_ParticleEffect*>(m_effects->GetEffect("cloud"));
    ASSERT_NE(cloud, nullptr);
    for (int i = 0; i < 5; ++i)
    {
        m_effects->Update(0.1f);
        ms_particles->Update(0.1f);
    }
    ASSERT_GT(cloud->GetParticleSystem()->GetNumParticles(), 0u);

    Look(Ogre::Vector3(0, 150, 350), Ogre::Vector3(0, 0, 0));
    Render();
    EXPECT_TRUE(IsRed(At(Ogre::Vector3(0, -60, 0)))) << At(Ogre::Vector3(0, -60, 0));
    EXPECT_FALSE(IsRed(At(Ogre::Vector3(-120, -60, 0)))) << "visibility flag 1 only stays out of the mirror";
    EXPECT_TRUE(IsRed(At(Ogre::Vector3(-120, 60, 0)))) << "it is seen directly";
    EXPECT_TRUE(IsRed(At(Ogre::Vector3(120, -60, 0)))) << "the particles marked for reflections are mirrored";
}
