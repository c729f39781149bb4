// The cooking pot with a render engine (under Xvfb): what Start makes (the scene nodes, the pot's
// surface, the brew's particle system, the overlay and its panels and texts, the value sources)
// and Stop takes down again but for the plane mesh, five runs in a row that leave nothing
// registered, and the pot's surface drawn with the brew's colour in the middle of the picture.
#include "MinigameRenderTest.h"

#include "common/FloatSource.h"
#include "common/LuaScriptSystem.h"
#include "common/OgreGameTime.h"
#include "common/ValueSourceManager.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "minigames/FilledCircleEmitterFactory.h"
#include "minigames/LiquidAffectorFactory.h"
#include "minigames/MGAlchemy.h"
#include "support/LogCapture.h"
#include "support/ReadBackTarget.h"

#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <Overlay/OgreOverlayManager.h>

#include <memory>

namespace
{
const char* const GROUP = "ALCHEMYTEST";

/** The pot with its shelf's icons from the test's own material instead of the item pool. */
class cl_ShelfAlchemy : public cl_MGAlchemy
{
public:
    float aspect = 1.25f;

protected:
    // Whatever the item, the icon is the same, so the base class's own lookup is never reached.
    Ogre::String GetIngredientIcon(const Ogre::String& itemId) override { return "kochtopf/spalte1"; }
    float ViewportAspect() const override { return aspect; }
};

// The value sources exist from construction on, the particle system only from SetUp. The pots are
// locals of the tests, so they are gone before TearDown drops either.
class AlchemyOnScreenTest : public MinigameRenderTest
{
protected:
    AlchemyOnScreenTest() : MinigameRenderTest(GROUP, {"/data/fonts", "/data/materials", "/data/materials/kochtopf"}) {}

    void SetUp() override
    {
        MinigameRenderTest::SetUp();
        // A fatal assertion in the base's SetUp only leaves that function, so it has to be asked
        // for here before going on without an engine.
        if (HasFatalFailure())
            return;
        m_particles = std::make_unique<cl_ParticleSystemManager>();
        // Both factories are in place before the script is parsed, so that it can name their
        // types.
        m_particles->AddEmitterFactory(new cl_FilledCircleEmitterFactory());
        m_particles->AddAffectorFactory(new cl_LiquidAffectorFactory());
        m_particles->ParseScript(ReadFile(std::string(VREL_SOURCE_DIR) + "/data/chapters/ch01/Alchemy.vparticle"),
                                 "Alchemy.vparticle");
        // Messages from the setup are dropped, so the tests count only what the pot itself logs.
        m_log.Clear();
    }
    void TearDown() override
    {
        // Ends both managers while the engine still stands, rather than with the fixture's members
        // after TearDown.
        m_values.reset();
        m_particles.reset();
        MinigameRenderTest::TearDown();
    }
    static std::string ReadFile(const std::string& path)
    {
        // A file that cannot be opened gives an empty string, not an error.
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static bool HasElement(const std::string& name) { return Ogre::OverlayManager::getSingleton().hasOverlayElement(name); }

    cl_LogCapture m_log;
    cl_LuaScriptSystem m_scripts;
    cl_OgreGameTime m_clock;
    std::unique_ptr<cl_ParticleSystemManager> m_particles;
    std::unique_ptr<cl_ValueSourceManager> m_values = std::make_unique<cl_ValueSourceManager>();
};

// Looked up after each Start, when they must be there, and after each Stop, when they must be
// gone.
const char* const kElements[] = {"_container", "_endscreen", "_itemcontainer", "inactiveStep", "activeStep",
                                 "1_items_geisterpilze", "7_items_schweissaxerln"};
} // namespace

TEST_F(AlchemyOnScreenTest, StartBuildsThePotAndItsShelfAndStopLeavesOnlyThePlaneMesh)
{
    cl_ShelfAlchemy pot;
    // Taken before the first run, so a source left over from any run shows as a higher count.
    const size_t sources = m_values->GetCount();
    // The same pot object starts under the same name each time, so a node, element or scene
    // manager left behind would clash in the next run.
    for (int run = 0; run < 5; ++run)
    {
        pot.Start("minigames_kopftopf");
        // Fetched anew in each run, since Stop destroys the scene manager.
        Ogre::SceneManager* scene = pot.GetSceneManager();
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(scene->hasSceneNode("mixturenode")) << run;
        EXPECT_TRUE(scene->hasEntity("base")) << run;
        EXPECT_NE(m_particles->GetSystem("suppe"), nullptr) << run;
        EXPECT_NE(pot.GetBrew(), nullptr) << run;
        EXPECT_NE(Ogre::OverlayManager::getSingleton().getByName("minigames_kopftopf"), nullptr);
        for (const char* element : kElements)
            EXPECT_TRUE(HasElement(element)) << element;
        EXPECT_NE(m_values->GetFloatSource("mixture_noise"), nullptr);
        EXPECT_NE(m_values->GetFloatSource("topf_noise"), nullptr);
        // One second of play in steps of 0.1, so that Stop has to clear away a pot in use. The
        // particles are stepped here, beside the pot.
        for (int frame = 0; frame < 10; ++frame)
        {
            pot.Update(0.1f);
            m_particles->Update(0.1f);
        }
        pot.Stop();
        EXPECT_FALSE(GetRoot()->hasSceneManager("minigame_minigames_kopftopf")) << run;
        EXPECT_EQ(m_particles->GetSystem("suppe"), nullptr) << run;
        EXPECT_EQ(Ogre::OverlayManager::getSingleton().getByName("minigames_kopftopf"), nullptr);
        for (const char* element : kElements)
            EXPECT_FALSE(HasElement(element)) << element;
        EXPECT_EQ(m_values->GetCount(), sources) << "the noises go with the pot";
        // The mesh alone outlives the pot, so from the second run on Start finds it already there.
        EXPECT_TRUE(Ogre::MeshManager::getSingleton().resourceExists("mixture_plane", Ogre::RGN_AUTODETECT));
    }
    // Without the pools there is no spoken text: the one warning of each start.
    EXPECT_EQ(m_log.Count("The pool entry spokentexts/spokentexts__tseq_anleitung___schritt_1_st_1 of step 1 is missing"),
              5);
    // The test's own icon lookup replaces the base's, so a complaint from there would mean the
    // override was passed by.
    EXPECT_EQ(m_log.Complaints().find("cl_MGAlchemy::GetIngredientIcon"), std::string::npos) << m_log.Complaints();
    EXPECT_EQ(m_log.Complaints().find("Patch.cpp"), std::string::npos) << m_log.Complaints();
    EXPECT_EQ(m_log.Complaints().find("Particle"), std::string::npos) << m_log.Complaints();
}

TEST_F(AlchemyOnScreenTest, ThePotsSurfaceTakesTheBrewsColour)
{
    cl_ShelfAlchemy pot;
    pot.Start("minigames_kopftopf");
    ASSERT_NE(pot.GetBrew(), nullptr);
    Ogre::SceneManager* scene = pot.GetSceneManager();
    scene->addRenderQueueListener(m_overlays.get());
    {
        // The target draws through the pot's camera, so the block ends its life before Stop takes
        // the scene down.
        cl_ReadBackTarget target("alchemytest/target", pot.GetCamera());
        // Without overlays the picture's centre shows the scene, not the shelf or a text lying
        // over it.
        target.Viewport()->setOverlaysEnabled(false);
        struct st_Case
        {
            Ogre::ColourValue colour;
            int channel; // the one that is brightest in the pot's middle
        };
        // The cases share one brew, so each starts from the colour before it: green has to win
        // over red, then blue over green.
        const st_Case cases[] = {{Ogre::ColourValue(1, 0, 0), 0}, {Ogre::ColourValue(0, 1, 0), 1},
                                 {Ogre::ColourValue(0, 0, 1), 2}};
        for (const st_Case& c : cases)
        {
            pot.GetBrew()->SetTargetColour(c.colour);
            // The brew gets a target, not a colour, so it is given four seconds (40 * 0.1) to
            // change before the picture is read.
            for (int frame = 0; frame < 40; ++frame)
                pot.Update(0.1f);
            const Ogre::ColourValue middle = target.DrawCentre();
            const float channels[] = {middle.r, middle.g, middle.b};
            for (int other = 0; other < 3; ++other)
            {
                if (other != c.channel)
                {
                    // Only the order of the channels is checked, with a margin of 0.05, as the
                    // surface need not show the pure colour.
                    EXPECT_GT(channels[c.channel], channels[other] + 0.05f)
                        << c.channel << ": " << middle.r << " " << middle.g << " " << middle.b;
                }
            }
        }
    }
    // Has to happen before Stop, while the scene still exists.
    scene->removeRenderQueueListener(m_overlays.get());
    pot.Stop();
}
