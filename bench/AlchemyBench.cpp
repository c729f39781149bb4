// The cooking pot's costs, each beside a bare Ogre program doing the same:
// - one frame of the running pot in a 1280 x 1024 window (its Update and the drawing of the
//   kitchen's tiles and glows, the pot's surface, the brew's billboards as they stand and the
//   shelf's panels and texts; the particle layer's own tick is left out) against a bare frame
//   of the same six pictures as quads 100 units before the camera, the same plane entity, one
//   billboard set of as many billboards and the same overlay panels and texts;
// - a warm Start and Stop against creating and destroying the same scene manager, camera,
//   nodes, entity, quads, overlay elements and value sources bare, with the brew's particle
//   system built by the particle layer (cl_Mixture) as the pot builds it.
#include "FullScreenBenchWorld.h"
#include "common/FloatNoise.h"
#include "common/ValueSourceManager.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "minigames/FilledCircleEmitterFactory.h"
#include "minigames/LiquidAffectorFactory.h"
#include "minigames/MGAlchemy.h"
#include "minigames/Mixture.h"

#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
const char* const kGroup = "ALCHEMYBENCH";
const char* const kName = "minigames_kopftopf";
const Ogre::Vector3 kCamera(349.0f, 225.0f, -224.0f);
const Ogre::Vector3 kTarget(362.0f, 113.0f, -274.0f);

/** The pot with the shelf's icons from one material instead of the item pool, and no spoken texts. */
class cl_BenchAlchemy : public cl_MGAlchemy
{
protected:
    Ogre::String GetIngredientIcon(const Ogre::String&) override { return "kochtopf/spalte1"; }
};

/** The shared root with the overlays, the pot's materials, fonts and pictures and the particle layer. */
class cl_PotWorld : public fullscreenbench::cl_FullScreenWorld
{
public:
    bool Start(benchmark::State& state)
    {
        if (!cl_FullScreenWorld::Start(state, kGroup, {"fonts", "materials", "materials/kochtopf"},
                                       fullscreenbench::TEXT_AREAS))
            return false;
        m_values = std::make_unique<cl_ValueSourceManager>();
        m_particles = std::make_unique<cl_ParticleSystemManager>();
        m_particles->AddEmitterFactory(new cl_FilledCircleEmitterFactory());
        m_particles->AddAffectorFactory(new cl_LiquidAffectorFactory());
        std::ifstream script(std::string(VREL_SOURCE_DIR) + "/data/chapters/ch01/Alchemy.vparticle");
        std::ostringstream text;
        text << script.rdbuf();
        m_particles->ParseScript(text.str(), "Alchemy.vparticle");
        return true;
    }
    cl_ParticleSystemManager* Particles() const { return m_particles.get(); }

private:
    // Gone before the group and the overlays.
    std::unique_ptr<cl_ValueSourceManager> m_values;
    std::unique_ptr<cl_ParticleSystemManager> m_particles;
};

void BM_AlchemyFrame(benchmark::State& state)
{
    cl_PotWorld world;
    if (!world.Start(state))
        return;
    cl_BenchAlchemy pot;
    pot.Start(kName);
    // Past the opening, with the brew's base layer grown to its usual count.
    for (int frame = 0; frame < 60; ++frame)
    {
        pot.Update(0.1f);
        world.Particles()->Update(0.1f);
    }
    world.Show(pot.GetCamera());
    for (auto _ : state)
    {
        pot.Update(0.001f);
        world.Window()->update(false);
    }
    cl_ParticleSystem* brew = world.Particles()->GetSystem("suppe");
    state.counters["billboards"] = brew ? static_cast<double>(brew->GetNumParticles()) : 0.0;
    world.Window()->removeAllViewports();
    pot.Stop();
}
BENCHMARK(BM_AlchemyFrame)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

/** A picture as a quad floating 100 units before the camera, over the screen rectangle it covers. */
Ogre::ManualObject* PictureQuad(Ogre::SceneManager* scene, const Ogre::Camera* camera, const char* material,
                                float left, float top, float right, float bottom)
{
    // The patches' placement: backdrop pixels to camera space at distance 100 (half width tan 0.8156).
    auto at = [&](float px, float py) {
        const float x = (px - 1000.0f) / 1000.0f * 0.8156f * 100.0f;
        const float y = -(py - 750.0f) / 1000.0f * 0.8156f * 100.0f;
        return camera->getDerivedPosition() + camera->getDerivedDirection() * 100.0f + camera->getDerivedRight() * x +
               camera->getDerivedUp() * y;
    };
    Ogre::ManualObject* quad = scene->createManualObject();
    quad->begin(material, Ogre::RenderOperation::OT_TRIANGLE_STRIP, kGroup);
    quad->position(at(left, bottom));
    quad->textureCoord(0, 1);
    quad->position(at(right, bottom));
    quad->textureCoord(1, 1);
    quad->position(at(left, top));
    quad->textureCoord(0, 0);
    quad->position(at(right, top));
    quad->textureCoord(1, 0);
    quad->end();
    quad->setRenderQueueGroup(70);
    scene->getRootSceneNode()->attachObject(quad);
    return quad;
}

/** Everything the pot shows, made with Ogre alone. */
struct st_BarePot
{
    Ogre::SceneManager* scene = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::Overlay* overlay = nullptr;
    std::vector<Ogre::OverlayElement*> elements;
    std::unique_ptr<cl_Mixture> mixture;
};

/** The six pictures' materials, made for each run as the pot's backdrop makes its patches' materials. */
void MakePictureMaterials()
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    const char* pictures[] = {"zaubererschule_detail_kochtopf_back01.png", "zaubererschule_detail_kochtopf_back02.png",
                              "zaubererschule_detail_kochtopf_back03.png", "zaubererschule_detail_kochtopf_back04.png",
                              "zaubererschule_detail_kochtopf_light_potion.dds",
                              "zaubererschule_detail_kochtopf_lightpatch.dds"};
    int index = 0;
    for (const char* picture : pictures)
    {
        const std::string name = "barepot/" + std::to_string(index);
        Ogre::MaterialPtr material = materials.create(name, kGroup);
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->setLightingEnabled(false);
        pass->setDepthWriteEnabled(false);
        if (index < 4)
            pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        else
            pass->setSceneBlending(Ogre::SBF_SOURCE_ALPHA, Ogre::SBF_ONE);
        pass->createTextureUnitState(picture);
        material->load();
        ++index;
    }
}

void RemovePictureMaterials()
{
    for (int index = 0; index < 6; ++index)
        Ogre::MaterialManager::getSingleton().remove("barepot/" + std::to_string(index), kGroup);
}

st_BarePot MakeBarePot(cl_PotWorld& world, Ogre::BillboardSet** billboards, int count)
{
    st_BarePot bare;
    MakePictureMaterials();
    Ogre::Root& root = Ogre::Root::getSingleton();
    bare.scene = root.createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "barepot");
    bare.scene->setAmbientLight(Ogre::ColourValue::White);
    bare.camera = bare.scene->createCamera("barepot/camera");
    bare.camera->setNearClipDistance(5.0f);
    bare.camera->setAspectRatio(1.25f);
    Ogre::SceneNode* cameraNode = bare.scene->getRootSceneNode()->createChildSceneNode(kCamera);
    cameraNode->lookAt(kTarget, Ogre::Node::TS_WORLD);
    cameraNode->attachObject(bare.camera);
    cameraNode->_update(true, false);
    Ogre::SceneNode* pot = bare.scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(348, 100, -274));
    Ogre::Entity* surface = bare.scene->createEntity("mixture_plane");
    surface->setMaterialName("mixture/base");
    pot->attachObject(surface);
    const float tiles[][2] = {{0, 0}, {1024, 0}, {0, 1024}, {1024, 1024}};
    for (int i = 0; i < 4; ++i)
        PictureQuad(bare.scene, bare.camera, ("barepot/" + std::to_string(i)).c_str(), tiles[i][0], tiles[i][1],
                    tiles[i][0] + 1024, tiles[i][1] + 1024);
    PictureQuad(bare.scene, bare.camera, "barepot/4", 322, 274, 1346, 1298);
    PictureQuad(bare.scene, bare.camera, "barepot/5", 342, 344, 1366, 1368);
    if (billboards)
    {
        *billboards = bare.scene->createBillboardSet(count);
        (*billboards)->setMaterialName("mixture/partikel", kGroup);
        for (int i = 0; i < count; ++i)
            (*billboards)->createBillboard(Ogre::Vector3(float(i % 10) * 6 - 30, 0, float(i / 10) * 6 - 30));
        pot->attachObject(*billboards);
    }
    else
    {
        // The brew's five techniques as the particle layer builds them.
        bare.mixture = std::make_unique<cl_Mixture>();
        bare.mixture->BuildSystem(bare.scene, pot);
    }
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    bare.overlay = overlays.create("barepot");
    auto panel = [&](const std::string& name, const char* material, float l, float t, float w, float h) {
        auto* element = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", name));
        element->setMetricsMode(Ogre::GMM_RELATIVE);
        element->setMaterialName(material);
        element->setDimensions(w, h);
        element->setPosition(l, t);
        bare.elements.push_back(element);
        return element;
    };
    Ogre::OverlayContainer* steps = panel("barepot/steps", "kochtopf/spalte1", 0.7333f, 0, 0.2667f, 0.333f);
    Ogre::OverlayContainer* shelf = panel("barepot/shelf", "kochtopf/spalte2", 0.7333f, 0.333f, 0.2667f, 0.777f);
    bare.overlay->add2D(steps);
    bare.overlay->add2D(shelf);
    for (int i = 0; i < 7; ++i)
        shelf->addChild(panel("barepot/icon" + std::to_string(i), "kochtopf/spalte1", 0.02f * i, 0.1f * i, 0.1f, 0.12f));
    for (int i = 0; i < 2; ++i)
    {
        Ogre::OverlayElement* text = overlays.createOverlayElement("TextArea", "barepot/text" + std::to_string(i));
        text->setMetricsMode(Ogre::GMM_RELATIVE);
        text->setParameter("font_name", "Dauphin");
        text->setParameter("char_height", "0.025");
        text->setPosition(0.04f, 0.05f + 0.03f * i);
        text->setCaption(i ? "Put the ghost mushrooms into the pot and stir it once round." : "Schritt 1:");
        steps->addChild(text);
        bare.elements.push_back(text);
    }
    bare.overlay->show();
    return bare;
}

void DestroyBarePot(cl_PotWorld& world, st_BarePot& bare)
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    bare.overlay->clear();
    for (auto it = bare.elements.rbegin(); it != bare.elements.rend(); ++it)
        overlays.destroyOverlayElement(*it);
    overlays.destroy(bare.overlay);
    bare.mixture.reset();
    RemovePictureMaterials();
    Ogre::Root::getSingleton().destroySceneManager(bare.scene);
}

/** The plane mesh and the pictures' materials, as the pot's first start leaves them. */
void Warm(cl_PotWorld& world)
{
    cl_BenchAlchemy pot;
    pot.Start(kName);
    pot.Stop();
}

void BM_BarePotFrame(benchmark::State& state)
{
    cl_PotWorld world;
    if (!world.Start(state))
        return;
    Warm(world);
    Ogre::BillboardSet* billboards = nullptr;
    st_BarePot bare = MakeBarePot(world, &billboards, 50);
    world.Show(bare.camera);
    for (auto _ : state)
        world.Window()->update(false);
    state.counters["billboards"] = 50;
    world.Window()->removeAllViewports();
    DestroyBarePot(world, bare);
}
BENCHMARK(BM_BarePotFrame)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_AlchemyWarmStartStop(benchmark::State& state)
{
    cl_PotWorld world;
    if (!world.Start(state))
        return;
    Warm(world);
    cl_BenchAlchemy pot;
    for (auto _ : state)
    {
        pot.Start(kName);
        pot.Stop();
    }
}
BENCHMARK(BM_AlchemyWarmStartStop)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_BarePotMakeAndDestroy(benchmark::State& state)
{
    cl_PotWorld world;
    if (!world.Start(state))
        return;
    Warm(world);
    cl_ValueSourceManager* values = cl_ValueSourceManager::GetSingletonPtr();
    for (auto _ : state)
    {
        st_BarePot bare = MakeBarePot(world, nullptr, 0);
        auto* noise = new cl_FloatNoise(0.0f, 0.2f, 3.0f);
        auto* potNoise = new cl_FloatNoise(0.0f, 0.5f, 10.0f);
        values->AddFloatSource("mixture_noise", noise);
        values->AddFloatSource("topf_noise", potNoise);
        values->RemoveFloatSource(noise);
        values->RemoveFloatSource(potNoise);
        DestroyBarePot(world, bare);
    }
}
BENCHMARK(BM_BarePotMakeAndDestroy)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);
} // namespace
