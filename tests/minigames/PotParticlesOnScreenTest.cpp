// The pot's particles drawn: a chapter's particle script that names "FilledCircle" and
// "Liquid" shows particles that move from frame to frame, each billboard turned as its
// particle is, and the brew draws with the demo's "mixture/" materials, or with the
// layer's default where one is missing.
#include "common/OgreTestFixture.h"
#include "common/TempFolder.h"
#include "graphics/effects/Particle.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "graphics/effects/ParticleTechnique.h"
#include "minigames/FilledCircleEmitterFactory.h"
#include "minigames/LiquidAffectorFactory.h"
#include "minigames/Mixture.h"
#include "support/LogCapture.h"
#include "support/ReadBackTarget.h"

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>

#include <boost/filesystem.hpp>

#include <cstdlib>

namespace
{
// The rate and lifetime keep the count below the quota in the first test. At 200 a second, 20
// steps of 0.05 give about 200 particles and four more steps about 240, against a quota of 400,
// and none reaches its 3 seconds. With velocity 0 the motion is left to the Liquid affector.
const char* const kChapterScript = R"(
// A chapter's brew: green drops over a disc, swirled.
system Test/Brew
{
    technique
    {
        quota 400
        material mixture/partikel
        default_particle_width 14
        default_particle_height 14
        emitter FilledCircle
        {
            radius 30
            emission_rate 200
            time_to_live 3
            velocity 0
            colour 0.1 1 0.2 1
        }
        affector Liquid
        {
            rotation_speed 4
        }
    }
}
)";

// The particle manager, the temporary folder and the parsed scripts are made once for the suite,
// while the camera, the view and the "pot" node are new for each test. A test must therefore give
// back whatever it asks of the shared manager.
class PotParticlesOnScreenTest : public OgreTestFixture
{
public:
    static void SetUpTestSuite()
    {
        // The base fixture comes first, since GetWindow and GetRoot are used right after it.
        // Without a window the two static pointers stay null, and deleting them in
        // TearDownTestSuite then does nothing.
        OgreTestFixture::SetUpTestSuite();
        if (!GetWindow())
            return;
        // OGRE decodes png pictures through this codec plugin, so it is loaded before any brew
        // material needs its texture.
        GetRoot()->loadPlugin("/usr/lib/x86_64-linux-gnu/OGRE/Codec_STBI");
        ms_files = new cl_TempFolder();
        // The demo's brew materials, pictures and template alone (their folders hold much this test does not need).
        boost::filesystem::create_directories(ms_files->Path("materials"));
        // The default-constructed iterator "end" marks the end of any directory.
        for (boost::filesystem::directory_iterator it(VREL_SOURCE_DIR "/data/materials"), end; it != end; ++it)
        {
            const std::string name = it->path().filename().string();
            // rfind with position 0 looks for the prefix at the very start only:
            // "mixture_bubble.png" gives 0 and is copied, while a name with "mixture_" further in
            // gives npos.
            if (name == "Mixture.material" || name.rfind("mixture_", 0) == 0)
                boost::filesystem::copy_file(it->path(), ms_files->Path("materials/" + name));
        }
        ms_files->Write("chapter/Brew.vparticle", kChapterScript);
        boost::filesystem::copy_file(VREL_SOURCE_DIR "/data/chapters/ch01/Alchemy.vparticle",
                                     ms_files->Path("chapter/Alchemy.vparticle"));
        // The manager and both factories are in place before the groups are initialised, because
        // the scripts are read then and name the types "FilledCircle" and "Liquid".
        ms_particles = new cl_ParticleSystemManager();
        ms_particles->AddEmitterFactory(new cl_FilledCircleEmitterFactory());
        ms_particles->AddAffectorFactory(new cl_LiquidAffectorFactory());
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // "General" is the group that Ogre::RGN_DEFAULT names, which is where the second test
        // looks for the smoke material to remove it.
        groups.addResourceLocation(ms_files->Path("materials"), "FileSystem", "General");
        groups.createResourceGroup("Chapter");
        groups.addResourceLocation(ms_files->Path("chapter"), "FileSystem", "Chapter");
        // Initialising parses the scripts found in the locations known so far, so both folders are
        // filled and registered before this call.
        groups.initialiseAllResourceGroups();
    }
    static void TearDownTestSuite()
    {
        // The manager goes while the root still exists, and the folder after it; the base fixture
        // is torn down last.
        delete ms_particles;
        ms_particles = nullptr;
        delete ms_files;
        ms_files = nullptr;
        OgreTestFixture::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        // A fixed seed makes everything drawn from std::rand repeat from run to run, so that the
        // pixel thresholds meet the same picture.
        std::srand(45);
        m_camera = m_sceneManager->createCamera("above");
        m_camera->setNearClipDistance(1.0f);
        m_camera->setAspectRatio(1.0f);
        // The eye is about 95 units from the pot (the root of 90² + 30²). Anything within the
        // script's radius of 30 lies within about 18 degrees of the line of sight, inside the 22.5
        // degrees that half of OGRE's default field of view gives.
        Ogre::SceneNode* eye = m_sceneManager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 90, 30));
        eye->attachObject(m_camera);
        eye->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
        m_view = std::make_unique<cl_ReadBackTarget>("PotView", m_camera, 64);
        m_view->Viewport()->setBackgroundColour(Ogre::ColourValue::Black);
        // Only the scene may light a pixel: the background is black and overlays are left out.
        m_view->Viewport()->setOverlaysEnabled(false);
        m_node = m_sceneManager->getRootSceneNode()->createChildSceneNode("pot");
    }
    void TearDown() override
    {
        // As a member the view would otherwise live until the fixture's destructor, after the base
        // teardown, while it draws through a camera of the scene manager.
        m_view.reset();
        OgreTestFixture::TearDown();
    }

    /** Every pixel of a fresh draw, and how many are not black. */
    std::vector<Ogre::ColourValue> Draw(int& lit)
    {
        m_view->Draw();
        std::vector<Ogre::ColourValue> pixels;
        lit = 0;
        // Pixels are stored row by row, so index y * Size() + x means the same place in every draw
        // and two results can be compared entry by entry.
        for (int y = 0; y < m_view->Size(); ++y)
            for (int x = 0; x < m_view->Size(); ++x)
            {
                pixels.push_back(m_view->Pixel(x, y));
                // Green alone decides, above 0.05: a pixel of (0.3, 0, 0.3) is not counted. The
                // tests draw green particles or plain ones.
                lit += pixels.back().g > 0.05f ? 1 : 0;
            }
        return pixels;
    }

    static inline cl_ParticleSystemManager* ms_particles = nullptr;
    static inline cl_TempFolder* ms_files = nullptr;
    // Made anew with each test's fixture object, so messages from the suite's setup are not among
    // its complaints.
    cl_LogCapture m_log;
    Ogre::Camera* m_camera = nullptr;
    Ogre::SceneNode* m_node = nullptr;
    std::unique_ptr<cl_ReadBackTarget> m_view;
};
} // namespace

TEST_F(PotParticlesOnScreenTest, AChapterScriptWithBothTypesShowsMovingTurnedParticles)
{
    ASSERT_NE(ms_particles->GetTemplate("Test/Brew"), nullptr) << "read from the chapter's group";
    cl_ParticleSystem* system = ms_particles->CreateSystem("brew", "Test/Brew", m_sceneManager);
    ASSERT_NE(system, nullptr);
    system->AttachToNode(m_node);
    system->Start();
    // One second in all, taken in small steps so that particles are emitted and moved many times
    // before the first picture.
    for (int i = 0; i < 20; ++i)
        system->Update(0.05f);
    int litBefore = 0, litAfter = 0;
    const std::vector<Ogre::ColourValue> before = Draw(litBefore);
    for (int i = 0; i < 4; ++i)
        system->Update(0.05f);
    const std::vector<Ogre::ColourValue> after = Draw(litAfter);
    EXPECT_GT(litBefore, 40) << "the drops show";
    EXPECT_GT(litAfter, 40);
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
        changed += before[i] != after[i] ? 1 : 0;
    EXPECT_GT(changed, 20u) << "the particles move between the two frames";

    const cl_ParticleTechnique* technique = system->GetTechnique(0);
    Ogre::BillboardSet* billboards = technique->GetBillboardSet();
    // An ASSERT, because the loop below uses one index for both the particles and the billboards.
    ASSERT_EQ(billboards->getNumBillboards(), static_cast<int>(technique->GetNumParticles()));
    bool turned = false;
    for (size_t i = 0; i < technique->GetNumParticles(); ++i)
    {
        EXPECT_FLOAT_EQ(billboards->getBillboard(static_cast<unsigned>(i))->getRotation().valueRadians(),
                        technique->GetParticles()[i].rotation);
        // Without this the comparison above would also pass if every rotation were 0 on both
        // sides.
        turned = turned || technique->GetParticles()[i].rotation != 0.0f;
    }
    EXPECT_TRUE(turned) << "the vortex turns the pictures";
    EXPECT_EQ(m_log.Complaints(), "");
    // The manager outlives this test but the scene does not, so the system is destroyed before
    // TearDown.
    ms_particles->DestroySystem(system);
}

TEST_F(PotParticlesOnScreenTest, TheBrewDrawsWithItsMaterialsOrTheLayersDefault)
{
    // The position in this list is the technique's number in the brew: 0 is the particles, 4 the
    // smoke.
    const char* const materials[] = {"mixture/partikel", "mixture/bubble", "mixture/circle", "mixture/ripple",
                                     "mixture/smoke"};
    {
        // The inner block ends this brew's life before the node is checked for leftovers and
        // before the smoke material is removed.
        cl_Mixture mixture;
        mixture.BuildSystem(m_sceneManager, m_node);
        ASSERT_NE(mixture.GetSystem(), nullptr);
        ASSERT_EQ(mixture.GetSystem()->GetNumTechniques(), 5u);
        for (size_t t = 0; t < 5; ++t)
        {
            Ogre::BillboardSet* billboards = mixture.GetSystem()->GetTechnique(t)->GetBillboardSet();
            ASSERT_NE(billboards, nullptr);
            EXPECT_EQ(billboards->getMaterialName(), materials[t]);
            // Dropping the eight characters of "mixture/" turns "mixture/bubble" into "bubble" and
            // so into "mixture_bubble.png".
            const std::string picture = "mixture_" + std::string(materials[t]).substr(8) + ".png";
            EXPECT_EQ(billboards->getMaterial()->getTechnique(0)->getPass(0)->getTextureUnitState(0)->getTextureName(),
                      picture);
            EXPECT_EQ(billboards->getParentSceneNode(), m_node);
        }
        EXPECT_EQ(m_log.Complaints(), "") << "the demo's template and materials are all there";
        // Set to green before the updates, since Draw counts green only.
        mixture.SetTargetColour(Ogre::ColourValue(0.0f, 1.0f, 0.0f, 1.0f));
        // Each step updates the mixture first and its particle system after it; 40 steps of 0.1
        // make four seconds.
        for (int i = 0; i < 40; ++i)
        {
            mixture.Update(0.1f);
            mixture.GetSystem()->Update(0.1f);
        }
        EXPECT_GT(mixture.GetSystem()->GetTechnique(0)->GetBillboardSet()->getNumBillboards(), 0);
        int lit = 0;
        Draw(lit);
        EXPECT_GT(lit, 0) << "the green brew shows";
    }
    EXPECT_EQ(m_node->numAttachedObjects(), 0u)
        << "deleting the brew takes its billboards";

    // This has to follow the block above, which expects the material to be there. SetUp does not
    // read the scripts again, so the material stays away.
    Ogre::MaterialManager::getSingleton().remove("mixture/smoke", Ogre::RGN_DEFAULT);
    cl_Mixture mixture;
    mixture.BuildSystem(m_sceneManager, m_node);
    EXPECT_EQ(m_log.Count("Particle material 'mixture/smoke' was not found."), 1) << m_log.Complaints();
    // The argument false asks for OGRE's default material without lighting.
    EXPECT_EQ(mixture.GetSystem()->GetTechnique(4)->GetBillboardSet()->getMaterialName(),
              Ogre::MaterialManager::getSingleton().getDefaultMaterial(false)->getName());
    // The splash comes before the updates so that technique 4, the smoke, has particles to count
    // and draw.
    mixture.Splash(2.0f, Ogre::Vector3::ZERO);
    for (int i = 0; i < 5; ++i)
    {
        mixture.Update(0.1f);
        mixture.GetSystem()->Update(0.1f);
    }
    EXPECT_GT(mixture.GetSystem()->GetTechnique(4)->GetNumParticles(), 0u);
    int lit = 0;
    Draw(lit);
    EXPECT_GT(lit, 0) << "the smoke draws plain";
}
