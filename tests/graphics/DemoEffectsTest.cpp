// The demo's effect data rendered: the market's embers rise from the
// brazier's mesh through the "Entity" emitter of the particle script, so that
// two frames a second apart differ around the brazier.
#include "EffectRender.h"

#include "graphics/effects/EntityEmitter.h"
#include "graphics/effects/ParticleEffect.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleTechnique.h"

#include <OgreEntity.h>

// Renders the demo's particle effects and judges them by the log, the particles' positions and the
// bytes of the picture. Each test puts into the scene the nodes or entities the effect data refers
// to, loads the effects, and then advances time by hand: m_effects first, for the effects' own
// timing, then ms_particles, for the particles. Two pictures are compared byte by byte where
// movement or visibility has to be shown.
TEST_F(EffectRenderTest, EmbersRiseFromTheBrazierAndChangeTheViewAroundIt)
{
    Ogre::Entity* brazier = m_sceneManager->createEntity("ao_brazier", "ao_brazier.mesh");
    Ogre::SceneNode* node = m_sceneManager->getSceneNode("_game")->createChildSceneNode(Ogre::Vector3(200, 0, -100));
    node->attachObject(brazier);
    Load(R"(<effects><effect id="embers" type="particle"><template>Vrel/Embers</template></effect></effects>)");
    auto* embers = dynamic_cast<cl_ParticleEffect*>(m_effects->GetEffect("embers"));
    ASSERT_NE(embers, nullptr);
    ASSERT_NE(embers->GetParticleSystem(), nullptr) << "the data's script makes the template";
    auto* coals = dynamic_cast<cl_EntityEmitter*>(embers->GetParticleSystem()->GetTechnique(0)->GetEmitter("coals"));
    ASSERT_NE(coals, nullptr);
    EXPECT_EQ(coals->GetDistribution(), cl_EntityEmitter::HETEROGENEOUS_2);

    // The effect's own start after 0.2 s, then frames of the layer.
    const auto tick = [&](float seconds) {
        // The effects go first, so a system started in this tick is advanced in the same tick.
        m_effects->Update(seconds);
        ms_particles->Update(seconds);
    };
    // One step of 0.25 s passes the 0.2 s wait, so the start falls inside it.
    tick(0.25f);
    const cl_ParticleTechnique* technique = embers->GetParticleSystem()->GetTechnique(0);
    ASSERT_GT(technique->GetNumParticles(), 20u) << "fast-forwarded at the start";
    // The box reaches 60 units to either side of the brazier's node in x and z, so particles born
    // about the scene's origin would fail.
    const Ogre::AxisAlignedBox around(Ogre::Vector3(140, -10, -160), Ogre::Vector3(260, 400, -40));
    float rise = 0.0f;
    for (const st_Particle& particle : technique->GetParticles())
    {
        ASSERT_TRUE(around.contains(particle.originalPosition)) << particle.originalPosition;
        rise += particle.position.y - particle.originalPosition.y;
    }
    // The check for more than 20 particles above also keeps this from dividing by zero.
    EXPECT_GT(rise / technique->GetNumParticles(), 5.0f) << "embers rise";

    Look(Ogre::Vector3(200, 150, 300), Ogre::Vector3(200, 80, -100));
    Render();
    // A copy, because the next Render fills m_pixels anew.
    const std::vector<uint8_t> first = m_pixels;
    // Twenty ticks of 0.05 s put the second picture 1 s after the first.
    for (int i = 0; i < 20; ++i)
        tick(0.05f);
    Render();
    int changed = 0;
    // Counts bytes, not pixels: one pixel can add several. The uint8_t values are promoted to int,
    // so the difference can be negative before std::abs.
    for (size_t i = 0; i < first.size(); ++i)
        changed += std::abs(first[i] - m_pixels[i]) > 24;
    EXPECT_GT(changed, 50) << "the embers move";
}

TEST_F(EffectRenderTest, TheDemoScenesEffectsLoadWithoutAComplaint)
{
    pugi::xml_document chapter;
    ASSERT_TRUE(chapter.load_file(VREL_SOURCE_DIR "/data/chapters/ch01/ch01.vrd"));
    // The nodes and the entity the scene import would make.
    Ogre::SceneNode* root = m_sceneManager->getSceneNode("_game");
    root->createChildSceneNode("window_shaft", Ogre::Vector3(120, 700, -200));
    root->createChildSceneNode("puddle", Ogre::Vector3(-60, 1, 300));
    root->createChildSceneNode("fountain", Ogre::Vector3(-350, 0, 500));
    root->createChildSceneNode()->attachObject(m_sceneManager->createEntity("ao_brazier", "ao_brazier.mesh"));
    const struct
    {
        const char* scene;
        std::vector<const char*> ids;
    } cases[] = {{"ch01_market", {"bird", "dusk", "embers", "fountain"}}, {"ch01_alley", {"puddle", "window_shaft"}}};
    for (const auto& c : cases)
    {
        const pugi::xml_node effects = chapter.child("vreldata").find_child_by_attribute("scene", "id", c.scene).child("effects");
        ASSERT_TRUE(effects) << c.scene;
        // Lines from building the scene or from the previous case must not count against this one.
        m_log.Clear();
        m_effects->LoadEffects(m_sceneManager, effects);
        // These pointers lead into the names held by m_effects and are good only until
        // UnloadEffects. The expected ids have to be listed in the order GetEffects yields them.
        std::vector<const char*> made;
        for (const auto& entry : m_effects->GetEffects())
            made.push_back(entry.first.c_str());
        ASSERT_EQ(made.size(), c.ids.size()) << c.scene;
        for (size_t i = 0; i < made.size(); ++i)
            EXPECT_STREQ(made[i], c.ids[i]);
        // Checked before the updates and the drawing, so only loading is covered; any line fails,
        // not just warnings.
        EXPECT_EQ(m_log.Lines().size(), 0u) << ::testing::PrintToString(m_log.Lines());
        m_effects->Update(0.5f);
        ms_particles->Update(0.5f);
        Render();
        m_effects->UnloadEffects(effects);
        EXPECT_TRUE(m_effects->GetEffects().empty());
    }
}

// Loaded enabled under a helper that never moves, the embers still show: the
// helper's bounds, taken at the first frame before any particle lived, take
// the particles in (Ogre keeps a still node's bounds until it moves).
TEST_F(EffectRenderTest, EmbersUnderAStillHelperShowFromTheFirstFrames)
{
    Ogre::Entity* brazier = m_sceneManager->createEntity("ao_brazier", "ao_brazier.mesh");
    Ogre::SceneNode* node = m_sceneManager->getSceneNode("_game")->createChildSceneNode(Ogre::Vector3(200, 0, -100));
    node->attachObject(brazier);
    // The parent is far from the brazier, 550 units in x and 600 in z, so bounds around the helper
    // alone would not reach the embers.
    Ogre::SceneNode* helper = m_sceneManager->getSceneNode("_game")->createChildSceneNode("fountain", Ogre::Vector3(-350, 0, 500));
    Load(R"(<effects><effect id="embers" type="particle"><template>Vrel/Embers</template><parent>fountain</parent></effect></effects>)");
    auto* embers = dynamic_cast<cl_ParticleEffect*>(m_effects->GetEffect("embers"));
    ASSERT_NE(embers, nullptr);
    ASSERT_EQ(embers->GetParticleSystem()->GetParentNode(), helper);
    Look(Ogre::Vector3(200, 150, 300), Ogre::Vector3(200, 80, -100));
    Render(); // the first frame: the effect waits for its start
    const std::vector<uint8_t> first = m_pixels;
    const auto tick = [&](float seconds) {
        m_effects->Update(seconds);
        ms_particles->Update(seconds);
    };
    for (int i = 0; i < 10; ++i)
        tick(0.05f);
    ASSERT_GT(embers->GetParticleSystem()->GetNumParticles(), 20u);
    Render();
    EXPECT_TRUE(helper->_getWorldAABB().isInfinite()) << "the helper's bounds hold the particles";
    // The first picture was taken with no embers, so changed bytes come from their appearing.
    int changed = 0;
    for (size_t i = 0; i < first.size(); ++i)
        changed += std::abs(first[i] - m_pixels[i]) > 24;
    EXPECT_GT(changed, 50) << "the embers show";
}
