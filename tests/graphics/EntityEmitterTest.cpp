// The "Entity" emitter on small meshes without a window: the order and the
// choice of triangles by distribution, particles on their triangles, edges or
// corners, the "id.submesh" names, a missing entity and a moving one.
#include "HeadlessOgre.h"

#include "graphics/effects/EntityEmitter.h"
#include "graphics/effects/EntityEmitterFactory.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "graphics/effects/ParticleTechnique.h"
#include "support/LogCapture.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cstdlib>

namespace
{
// Three triangles in the plane y = 0 of squared areas in the order small, large, middle.
const std::vector<Ogre::Vector3> kPositions = {
    {0, 0, 0}, {1, 0, 0}, {0, 0, 1},     // area 0.5
    {10, 0, 0}, {20, 0, 0}, {10, 0, 10}, // area 50
    {30, 0, 0}, {34, 0, 0}, {30, 0, 4},  // area 8
};
// Each triangle lists its third corner before its second. The cross product of its edges then
// points to +y, for example (0,0,1) x (1,0,0) = (0,1,0), which the direction test relies on.
const std::vector<uint32_t> kIndices = {0, 2, 1, 3, 5, 4, 6, 8, 7};

// Tests call MakeEmitter, drive the system with Update and read the particles back through the
// emitter's technique. One mesh entity, "brazier", on its own node serves as the source of
// triangles.
class EntityEmitterTest : public HeadlessOgreTest
{
protected:
    void SetUp() override
    {
        // A fixed seed makes whatever draws from std::rand repeat from run to run, which the
        // checks on counted choices need.
        std::srand(11);
        // Entities need the default material, which a root without a render system does not make.
        if (!Ogre::MaterialManager::getSingleton().getByName("BaseWhite"))
            Ogre::MaterialManager::getSingleton().initialise();
        m_sceneManager = Ogre::Root::getSingleton().createSceneManager();
        MakeMesh("three.mesh", {{kPositions, kIndices}});
        m_entity = m_sceneManager->createEntity("brazier", "three.mesh");
        m_node = m_sceneManager->getRootSceneNode()->createChildSceneNode("brazierNode");
        m_node->attachObject(m_entity);
        // Without this factory the manager would not know the type "Entity", which both
        // MakeEmitter and the particle script ask for.
        m_particles.AddEmitterFactory(new cl_EntityEmitterFactory());
    }
    void TearDown() override
    {
        // The resolver is set on the class, not on an emitter, so it would outlive the test. The
        // lambda of one test refers to that test's local variables and must not remain.
        cl_EntityEmitter::SetSceneObjectResolver({});
        m_particles.DestroyAllTemplates();
        // The systems were created in this scene manager and the particle manager, so they are
        // destroyed while both still exist.
        for (cl_ParticleSystem* system : m_systems)
            m_particles.DestroySystem(system);
        Ogre::Root::getSingleton().destroySceneManager(m_sceneManager);
        HeadlessOgreTest::TearDown();
    }

    /** A started system of one technique with an entity emitter of the distribution. */
    cl_EntityEmitter* MakeEmitter(int distribution, const Ogre::String& entity = "brazier", float rate = 1000.0f)
    {
        // The name is built from the number of systems so far (s0, s1 and so on), so a test can
        // make several emitters without a clash.
        cl_ParticleSystem* system = m_particles.CreateSystem("s" + std::to_string(m_systems.size()), m_sceneManager);
        m_systems.push_back(system);
        auto* technique = new cl_ParticleTechnique();
        // The quota lies far above the 500 particles of the largest test, so the counts follow
        // from rate and time alone.
        technique->SetQuota(100000);
        auto* emitter = static_cast<cl_EntityEmitter*>(m_particles.CreateEmitter("Entity"));
        emitter->SetEntityName(entity);
        emitter->SetDistribution(distribution);
        emitter->EmissionRate().SetValue(rate);
        // With a life of 100 s no particle expires during a test, and with velocity 0 each stays
        // where it was placed, unless the test sets another speed.
        emitter->TimeToLive().SetValue(100.0f);
        emitter->Velocity().SetValue(0.0f);
        technique->AddEmitter(emitter);
        system->AddTechnique(technique);
        system->Start();
        return emitter;
    }

    static const std::vector<st_Particle>& Particles(const cl_EntityEmitter* emitter)
    {
        return emitter->GetParentTechnique()->GetParticles();
    }

    static float DistanceToSegment(const Ogre::Vector3& p, const Ogre::Vector3& a, const Ogre::Vector3& b)
    {
        const Ogre::Vector3 ab = b - a;
        // The projection is clamped to the segment: with a at x = 0, b at 10 and p at 12, t would
        // be 1.2, becomes 1, and the distance is 2. The points a and b must differ, since the
        // squared length is the divisor.
        const float t = std::max(0.0f, std::min(1.0f, (p - a).dotProduct(ab) / ab.squaredLength()));
        return p.distance(a + t * ab);
    }

    /** Inside (or on) the triangle, within the tolerance. */
    static bool InTriangle(const Ogre::Vector3& p, const st_MeshTriangle& t, float tolerance)
    {
        // The normal is left at full length, twice the triangle's area. The plane test normalises
        // it, and the edge test below scales its tolerance by the length instead.
        const Ogre::Vector3 n = (t.b - t.a).crossProduct(t.c - t.a);
        if (std::fabs((p - t.a).dotProduct(n.normalisedCopy())) > tolerance)
            return false;
        const Ogre::Vector3 corners[3] = {t.a, t.b, t.c};
        for (int i = 0; i < 3; ++i)
        {
            const Ogre::Vector3 edge = corners[(i + 1) % 3] - corners[i];
            // A negative product means that the point lies on the outer side of this edge. It is
            // still accepted if it is within the tolerance of the edge itself, so rounding at the
            // border does not fail a particle.
            if (edge.crossProduct(p - corners[i]).dotProduct(n) < -tolerance * n.length() &&
                DistanceToSegment(p, corners[i], corners[(i + 1) % 3]) > tolerance)
                return false;
        }
        return true;
    }

    cl_LogCapture m_log;
    cl_ParticleSystemManager m_particles;
    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::Entity* m_entity = nullptr;
    Ogre::SceneNode* m_node = nullptr;
    // MakeEmitter and the script tests enter their systems here, and TearDown destroys them from
    // this list.
    std::vector<cl_ParticleSystem*> m_systems;
};
} // namespace

TEST_F(EntityEmitterTest, DistributionsOrderChooseAndPlaceAsTheyShould)
{
    const struct
    {
        int distribution;
        // The first corners at x = 0, 10 and 30 belong to the areas 0.5, 50 and 8. So {10, 30, 0}
        // runs from large to small, {0, 30, 10} from small to large, and {0, 10, 30} is the order
        // of the mesh.
        std::vector<float> order; // the first corner's x of the sorted triangles
        bool favoursFirst;        // the first triangle is chosen most often
    } cases[] = {
        {cl_EntityEmitter::HOMOGENEOUS, {10, 30, 0}, true},
        {cl_EntityEmitter::HETEROGENEOUS_1, {0, 30, 10}, true},
        {cl_EntityEmitter::HETEROGENEOUS_2, {0, 10, 30}, false},
        {cl_EntityEmitter::VERTEX, {0, 10, 30}, false},
        {cl_EntityEmitter::EDGE, {0, 10, 30}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("distribution " + std::to_string(c.distribution));
        cl_EntityEmitter* emitter = MakeEmitter(c.distribution);
        // The triangles are built by hand here because the order is checked before the first
        // update.
        emitter->RebuildTriangles();
        const std::vector<st_MeshTriangle>& triangles = emitter->GetTriangles();
        ASSERT_EQ(triangles.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(triangles[i].a.x, c.order[i]);
        if (c.favoursFirst)
        {
            // The value is the square of the area: 50 * 50 = 2500 for the largest triangle and 0.5
            // * 0.5 = 0.25 for the smallest.
            EXPECT_NEAR(triangles[0].squaredArea, c.distribution == cl_EntityEmitter::HOMOGENEOUS ? 2500.0f : 0.25f,
                        1e-2f);
        }

        int chosen[3] = {0, 0, 0};
        for (int i = 0; i < 3000; ++i)
            ++chosen[emitter->ChooseTriangle()];
        if (c.favoursFirst)
        {
            // The choice must favour the front of the sorted list, with the counts falling
            // strictly from one index to the next.
            EXPECT_GT(chosen[0], chosen[1]);
            EXPECT_GT(chosen[1], chosen[2]);
        }
        else
        {
            // Uniform over [0, n - 1]: the last index is hit only at the very end of the range.
            EXPECT_NEAR(chosen[0], 1500, 150);
            EXPECT_NEAR(chosen[1], 1500, 150);
        }

        // 0.5 s at 1000 particles a second gives the 500 expected below.
        emitter->GetParentTechnique()->GetParentSystem()->Update(0.5f);
        const std::vector<st_Particle>& particles = Particles(emitter);
        ASSERT_EQ(particles.size(), 500u);
        for (const st_Particle& particle : particles)
        {
            // One fitting triangle is enough. The check does not know which triangle was chosen
            // for a particle, only that it lies on one of them in the way its distribution
            // demands.
            bool placed = false;
            for (const st_MeshTriangle& t : triangles)
            {
                switch (c.distribution)
                {
                case cl_EntityEmitter::VERTEX:
                    placed |= particle.position.positionEquals(t.a, 1e-4f) ||
                              particle.position.positionEquals(t.b, 1e-4f) ||
                              particle.position.positionEquals(t.c, 1e-4f);
                    break;
                case cl_EntityEmitter::EDGE:
                    placed |= DistanceToSegment(particle.position, t.a, t.b) < 1e-4f ||
                              DistanceToSegment(particle.position, t.b, t.c) < 1e-4f ||
                              DistanceToSegment(particle.position, t.c, t.a) < 1e-4f;
                    break;
                default:
                    // HOMOGENEOUS and both heterogeneous distributions may place a particle
                    // anywhere on the surface.
                    placed |= InTriangle(particle.position, t, 1e-4f);
                }
            }
            ASSERT_TRUE(placed) << particle.position;
            // The original position is recorded at the start and must match, as nothing has moved
            // the particle yet.
            EXPECT_EQ(particle.originalPosition, particle.position);
        }
    }
}

TEST_F(EntityEmitterTest, AutoDirectionAimsAlongTheNormalAndCornersUseTheFaceNormal)
{
    // One distribution places particles on the surface and the other on corners; both must give
    // the same direction on this flat mesh.
    for (int distribution : {cl_EntityEmitter::HOMOGENEOUS, cl_EntityEmitter::VERTEX})
    {
        cl_EntityEmitter* emitter = MakeEmitter(distribution);
        emitter->SetAutoDirection(true);
        emitter->Velocity().SetValue(2.0f);
        emitter->GetParentTechnique()->GetParentSystem()->Update(0.1f);
        ASSERT_FALSE(Particles(emitter).empty());
        // The unit normal (0, 1, 0) times the speed 2 gives (0, 2, 0), so the direction carries
        // the speed in its length.
        for (const st_Particle& particle : Particles(emitter))
            ASSERT_TRUE(particle.direction.positionEquals(Ogre::Vector3(0, 2, 0), 1e-4f)) << particle.direction;
    }
}

TEST_F(EntityEmitterTest, AMissingEntityStartsParticlesAtTheEmitterWithOneWarning)
{
    cl_EntityEmitter* emitter = MakeEmitter(cl_EntityEmitter::HOMOGENEOUS, "nothing");
    emitter->SetPosition(Ogre::Vector3(5, 6, 7));
    cl_ParticleSystem* system = emitter->GetParentTechnique()->GetParentSystem();
    // Each update of 0.01 s at 1000 a second starts 10 particles, 20 in all. Two updates are
    // needed to show that the warning is not repeated.
    system->Update(0.01f);
    system->Update(0.01f);
    ASSERT_EQ(Particles(emitter).size(), 20u);
    for (const st_Particle& particle : Particles(emitter))
        EXPECT_EQ(particle.position, Ogre::Vector3(5, 6, 7));
    EXPECT_EQ(m_log.Count("The entity 'nothing' of an entity emitter is missing"), 1);
}

TEST_F(EntityEmitterTest, AnObjectIdAndSubmeshNameResolveThroughTheSceneObjects)
{
    std::vector<std::pair<std::string, std::string>> asked;
    // The resolver notes every question, so the test can tell both how the name was split and
    // whether it was asked at all.
    cl_EntityEmitter::SetSceneObjectResolver([&](const Ogre::String& id, const Ogre::String& subMesh) {
        asked.emplace_back(id, subMesh);
        return id == "anna" ? m_entity : nullptr;
    });
    // No entity has this full name, so it is split at the first dot into the object's id "anna"
    // and the submesh "body.left".
    cl_EntityEmitter* emitter = MakeEmitter(cl_EntityEmitter::HETEROGENEOUS_2, "anna.body.left");
    EXPECT_EQ(emitter->FindEntity(), m_entity);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "anna");
    EXPECT_EQ(asked[0].second, "body.left") << "a second dot stays in the submesh name";

    asked.clear();
    MakeEmitter(cl_EntityEmitter::HETEROGENEOUS_2, "brazier")->FindEntity();
    EXPECT_TRUE(asked.empty()) << "an entity of the name is found first";
}

TEST_F(EntityEmitterTest, TheEmitterFollowsAMovingEntityFrameByFrame)
{
    // 100 particles a second over 0.1 s make the 10 expected in each round.
    cl_EntityEmitter* emitter = MakeEmitter(cl_EntityEmitter::VERTEX, "brazier", 100.0f);
    cl_ParticleSystem* system = emitter->GetParentTechnique()->GetParentSystem();
    for (int frame = 0; frame < 5; ++frame)
    {
        const Ogre::Vector3 offset(0.0f, 100.0f * frame, 0.0f);
        m_node->setPosition(offset);
        // No frame is rendered here, so the node's derived transform is brought up to date by hand
        // before the emitter reads it.
        m_node->_update(true, false);
        // Stopping and starting again clears the particles of the round before. Otherwise the
        // count would grow past 10 and old particles would still show the earlier height.
        system->Stop();
        system->Start();
        system->Update(0.1f);
        ASSERT_EQ(Particles(emitter).size(), 10u);
        // Every corner of the mesh has y = 0, so a particle's height is exactly the node's offset:
        // 0, 100, up to 400.
        for (const st_Particle& particle : Particles(emitter))
            EXPECT_FLOAT_EQ(particle.position.y, offset.y) << "frame " << frame;
    }
}

TEST_F(EntityEmitterTest, ScriptPropertiesReachTheEmitterAndItsCopies)
{
    // The script sets the distribution twice, first to a known word and then to an unknown one, so
    // EDGE below proves that the second left the first in place. The last property is not one the
    // emitter knows.
    m_particles.ParseScript("system Embers\n{\n technique\n {\n  emitter Entity sparks\n  {\n"
                            "   entity_name brazier\n   entity_distribution edge\n   entity_scale 1 2 3\n"
                            "   entity_distribution sideways\n   anything_else 4\n  }\n }\n}\n",
                            "embers.vparticle");
    cl_ParticleSystem* system = m_particles.CreateSystem("embers", "Embers", m_sceneManager);
    m_systems.push_back(system);
    ASSERT_NE(system, nullptr);
    // The emitter is looked up in the created system by its script name, so the values checked are
    // those copied from the template.
    auto* emitter = dynamic_cast<cl_EntityEmitter*>(system->GetTechnique(0)->GetEmitter("sparks"));
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->GetEntityName(), "brazier");
    EXPECT_EQ(emitter->GetDistribution(), cl_EntityEmitter::EDGE) << "an unknown word changes nothing";
    EXPECT_EQ(emitter->GetEntityScale(), Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(m_log.Count("skipped"), 0) << "every property of the type is taken";
}

TEST_F(EntityEmitterTest, AParticleMaterialOgreDoesNotKnowLeavesThemWhiteWithAWarning)
{
    m_particles.ParseScript("system Plain\n{\n technique\n {\n  material No/Such/Material\n }\n}\n", "plain.vparticle");
    cl_ParticleSystem* system = m_particles.CreateSystem("plain", "Plain", m_sceneManager);
    m_systems.push_back(system);
    ASSERT_NE(system, nullptr);
    // The technique still gets its billboard set, so an unknown material does not keep the system
    // from being created.
    EXPECT_NE(system->GetTechnique(0)->GetBillboardSet(), nullptr);
    EXPECT_EQ(m_log.Count("Particle material 'No/Such/Material' was not found."), 1);
}
