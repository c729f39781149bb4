// The lock pick's drag and the wheel of fortune's tick, headless, each beside the Ogre work it
// builds on. DragPin with ten barriers of three holes, the tip in the keyhole channel past them all
// (every barrier tested, the pin's quad rebuilt), once with the barriers standing and once lifting
// and dropping a little at every move (their patches moved), against rebuilding the same quad bare
// with Ogre from the same tip (and, beside it, the manual object's rebuild of fixed corners alone);
// the wheel's Update while it spins against the bare yaw of its node.
#include "graphics/Backdrop.h"
#include "graphics/SceneWorld.h"
#include "minigames/FakeLocation.h"
#include "minigames/MGFortune.h"
#include "minigames/MGLockpick.h"

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreSceneNode.h>

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <string>

namespace
{
/** Sounds are counted, not recorded: a run plays thousands. */
class cl_BenchLocation : public cl_FakeLocation
{
public:
    using cl_FakeLocation::cl_FakeLocation;
    int PlaySound(const Ogre::String&, IMixerCallback*) override { return ++sounds; }
    int sounds = 0;
};

/**
 * Ten barriers at x 0.09 to 0.9; each one's second hole takes the pin at e 0.5 to 0.56 and lifts
 * the barrier when the pin crosses it higher.
 */
std::string LockElement()
{
    std::string barriers;
    for (int i = 0; i < 10; ++i)
        barriers += R"(<barrier textureIndex=")" + std::to_string(i % 4) + R"(" position=")" +
                    std::to_string(0.09 * (i + 1)) + R"(" size="0.6" bottom="0.2" top="0.1">)" +
                    R"(<hole position="0.1" size="0.1"/><hole position="0.27" size="0.1"/>)" +
                    R"(<hole position="0.45" size="0.1"/></barrier>)";
    return R"(<minigame name="lock" type="lockpick" scene="" pinWidth="0.04" barrierTexture="bench_strip"
        barrierOffset="16" barrierWidth="16" barrierHeight="400"><sounds hit="hit" reset="reset" solved="solved"/>
        <barriers mode="1" background="bench_lock" x="300" y="200" width="400" height="400" minY="0.2" maxY="0.8"
        maxX="0.97">)" +
           barriers + "</barriers></minigame>";
}

class cl_LockBenchWorld : public cl_SceneWorld
{
public:
    cl_LockBenchWorld() : m_location(m_ogre, m_calls), m_backdrop(1024, 768, "default")
    {
        for (const char* material : {"bench_lock", "bench_strip", cl_MGLockpick::PIN})
            Ogre::MaterialManager::getSingleton().create(material, Ogre::RGN_DEFAULT);
        m_ogre->getRootSceneNode()->createChildSceneNode("camera_home")->attachObject(m_camera);
        m_camera->setAspectRatio(4.0f / 3.0f);
        m_camera->setFOVy(Ogre::Degree(33.75f));
        m_backdrop.Setup(m_ogre->getRootSceneNode(), m_ogre, "cam", true);
        st_BackdropCamera record;
        const Ogre::Quaternion rotation(Ogre::Degree(90), Ogre::Vector3::UNIT_X);
        record.target = Ogre::Vector3(0, 0, -100.0f);
        record.fov = 2.0f * std::atan(std::tan(Ogre::Degree(33.75f).valueRadians() / 2.0f) * 4.0f / 3.0f);
        record.cameraOrientation = rotation;
        record.planeOrientation.FromAxes(-rotation.xAxis(), -rotation.zAxis(), -rotation.yAxis());
        m_backdrop.SetupCamera(record, m_camera);
        m_backdrop.Activate();
        m_location.backdrop = &m_backdrop;
        m_location.camera = m_camera;
    }
    ~cl_LockBenchWorld()
    {
        m_fortune.reset();
        m_lock.reset();
        m_backdrop.Release();
        for (const char* material : {"bench_lock", "bench_strip", cl_MGLockpick::PIN})
            Ogre::MaterialManager::getSingleton().remove(material, Ogre::RGN_DEFAULT);
    }

    /** The lock on the backdrop with its tip at (0.98, 0.51), past every barrier. */
    cl_MGLockpick* Lock()
    {
        pugi::xml_document document;
        document.load_string(LockElement().c_str());
        m_lock = std::make_unique<cl_MGLockpick>(&m_location);
        m_lock->FromXml(document.first_child());
        m_lock->Start("lock");
        for (float x = 0.06f; x < 0.985f; x += 0.02f)
            Drag(x - m_lock->GetPinTip().x, 0.51f - m_lock->GetPinTip().y);
        return m_lock.get();
    }
    void Drag(float dx, float dy)
    {
        m_location.motionX = dx;
        m_location.motionY = dy;
        m_lock->DragPin(0.5f, 0.5f);
    }
    /** A wheel that spins for as long as the benchmark runs. */
    cl_MGFortune* Fortune()
    {
        m_wheel = m_location.AddNode("wheel");
        pugi::xml_document document;
        document.load_string(R"(<minigame name="wheel" type="wheeloffortune"><wheelnode nodename="wheel"
            rounds="1000000" speed="0.5" startfield="5" maxfieldspeed="0.6"/><colors>4</colors>
            <repeatcolors>3</repeatcolors></minigame>)");
        m_fortune = std::make_unique<cl_MGFortune>(&m_location);
        m_fortune->FromXml(document.first_child());
        m_location.SetInt("gluecksrad.answers[_globals.gluecksrad.round]", 2);
        m_fortune->Start("wheel");
        return m_fortune.get();
    }

    std::vector<std::string> m_calls;
    cl_BenchLocation m_location;
    cl_Backdrop m_backdrop;
    std::unique_ptr<cl_MGLockpick> m_lock;
    std::unique_ptr<cl_MGFortune> m_fortune;
    Ogre::SceneNode* m_wheel = nullptr;
};

void BM_LockpickDragPinPastTenBarriers(benchmark::State& state)
{
    cl_LockBenchWorld world;
    cl_MGLockpick* lock = world.Lock();
    if (lock->GetPinTip().x < 0.97f)
        state.SkipWithError("the pin did not get past the barriers");
    // Between 0.51 and 0.52: every barrier latched, none lifted.
    float dy = 0.005f;
    for (auto _ : state)
    {
        world.Drag(0.0f, dy);
        dy = -dy;
    }
    benchmark::DoNotOptimize(lock->GetPinTip());
}
BENCHMARK(BM_LockpickDragPinPastTenBarriers);

void BM_LockpickDragPinLiftingTenBarriers(benchmark::State& state)
{
    cl_LockBenchWorld world;
    cl_MGLockpick* lock = world.Lock();
    if (lock->GetPinTip().x < 0.97f)
        state.SkipWithError("the pin did not get past the barriers");
    // Between 0.51 and 0.49: below 0.5 every barrier rises a little, above it they all drop.
    float dy = -0.02f;
    for (auto _ : state)
    {
        world.Drag(0.0f, dy);
        dy = -dy;
    }
    benchmark::DoNotOptimize(lock->GetBarriers().front()->lift);
}
BENCHMARK(BM_LockpickDragPinLiftingTenBarriers);

/**
 * The same quad rebuilt bare from the same tip: its two points through the backdrop's plane, the
 * camera's view and projection (as Ogre gives them), the rod's corners and the manual object's
 * section.
 */
void BM_BarePinQuadFromTheTip(benchmark::State& state)
{
    cl_LockBenchWorld world;
    Ogre::ManualObject* pin = world.m_ogre->createManualObject("bare_pin");
    pin->setUseIdentityProjection(true);
    pin->setUseIdentityView(true);
    pin->begin(cl_MGLockpick::PIN, Ogre::RenderOperation::OT_TRIANGLE_STRIP, Ogre::RGN_DEFAULT);
    for (int i = 0; i < 4; ++i)
    {
        pin->position(0.0f, 0.0f, 0.0f);
        pin->textureCoord(0.0f, 0.0f);
    }
    for (Ogre::uint32 index : {0u, 1u, 2u, 3u, 0u})
        pin->index(index);
    pin->end();
    world.m_ogre->getRootSceneNode()->createChildSceneNode("bare_pin")->attachObject(pin);
    const cl_Backdrop& backdrop = world.m_backdrop;
    Ogre::Camera* camera = world.m_camera;
    auto clip = [&](float u, float v) {
        const Ogre::Vector3 point =
            camera->getProjectionMatrix() * (camera->getViewMatrix() * backdrop.PixelToWorld(300 + 400 * u, 200 + 400 * v));
        return Ogre::Vector2(point.x, point.y);
    };
    float tipY = 0.51f;
    for (auto _ : state)
    {
        const Ogre::Vector2 a = clip(0.0f, 0.5f);
        const Ogre::Vector2 b = clip(0.98f, tipY);
        const Ogre::Vector2 d = (b - a).normalisedCopy();
        const Ogre::Vector2 back = a - d * (1.3f - (b - a).length());
        const Ogre::Vector2 h = Ogre::Vector2(-d.y, d.x) * 0.01f;
        pin->beginUpdate(0);
        pin->position(back.x - h.x, back.y - h.y, 0.0f);
        pin->textureCoord(0.0f, 0.0f);
        pin->position(b.x - h.x, b.y - h.y, 0.0f);
        pin->textureCoord(1.0f, 0.0f);
        pin->position(b.x + h.x, b.y + h.y, 0.0f);
        pin->textureCoord(1.0f, 1.0f);
        pin->position(back.x + h.x, back.y + h.y, 0.0f);
        pin->textureCoord(0.0f, 1.0f);
        for (Ogre::uint32 index : {0u, 1u, 2u, 3u, 0u})
            pin->index(index);
        pin->end();
        tipY = tipY == 0.51f ? 0.515f : 0.51f;
    }
    world.m_ogre->destroySceneNode("bare_pin");
    world.m_ogre->destroyManualObject(pin);
}
BENCHMARK(BM_BarePinQuadFromTheTip);

/** The manual object's part alone: the section rebuilt from four fixed corners. */
void BM_BarePinQuadRebuild(benchmark::State& state)
{
    cl_LockBenchWorld world;
    Ogre::ManualObject* pin = world.m_ogre->createManualObject("bare_pin");
    pin->setUseIdentityProjection(true);
    pin->setUseIdentityView(true);
    const float corners[4][4] = {{-2.2f, -0.02f, 0, 0}, {-0.9f, -0.02f, 1, 0}, {-0.9f, 0.02f, 1, 1}, {-2.2f, 0.02f, 0, 1}};
    pin->begin(cl_MGLockpick::PIN, Ogre::RenderOperation::OT_TRIANGLE_STRIP, Ogre::RGN_DEFAULT);
    for (const auto& corner : corners)
    {
        pin->position(corner[0], corner[1], 0.0f);
        pin->textureCoord(corner[2], corner[3]);
    }
    for (Ogre::uint32 index : {0u, 1u, 2u, 3u, 0u})
        pin->index(index);
    pin->end();
    world.m_ogre->getRootSceneNode()->createChildSceneNode("bare_pin")->attachObject(pin);
    float shift = 0.001f;
    for (auto _ : state)
    {
        pin->beginUpdate(0);
        for (const auto& corner : corners)
        {
            pin->position(corner[0], corner[1] + shift, 0.0f);
            pin->textureCoord(corner[2], corner[3]);
        }
        for (Ogre::uint32 index : {0u, 1u, 2u, 3u, 0u})
            pin->index(index);
        pin->end();
        shift = -shift;
    }
    world.m_ogre->destroySceneNode("bare_pin");
    world.m_ogre->destroyManualObject(pin);
}
BENCHMARK(BM_BarePinQuadRebuild);

void BM_FortuneUpdateWhileSpinning(benchmark::State& state)
{
    cl_LockBenchWorld world;
    cl_MGFortune* wheel = world.Fortune();
    for (auto _ : state)
        wheel->Update(0.016f);
    benchmark::DoNotOptimize(wheel->GetLogicalAngle());
    state.counters["ticks"] = world.m_location.sounds;
}
BENCHMARK(BM_FortuneUpdateWhileSpinning);

void BM_BareWheelNodeYaw(benchmark::State& state)
{
    cl_LockBenchWorld world;
    Ogre::SceneNode* node = world.m_location.AddNode("wheel");
    const float step = 0.6f * Ogre::Math::TWO_PI / 12.0f;
    for (auto _ : state)
        node->yaw(Ogre::Radian(step));
    benchmark::DoNotOptimize(node->getOrientation());
}
BENCHMARK(BM_BareWheelNodeYaw);
} // namespace
