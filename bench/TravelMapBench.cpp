// The travel map's Update beside the bare work it stands on: one lookup of the airship's bone
// in the world and its projection onto the backdrop (RayToPlane, WorldToPixel), for the demo's
// airship (ch01_airship_icon.mesh) standing in front of a backdrop.
#include "BackdropBenchWorld.h"

#include "minigames/MGTravelMap.h"

#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreResourceGroupManager.h>
#include <OgreSkeletonInstance.h>
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

namespace
{
const char* const kGroup = "TRAVELBENCH";

/** The airship's entity on a node in front of the backdrop, from the demo's mesh. */
class cl_AirshipWorld : public cl_BackdropBenchWorld
{
public:
    cl_AirshipWorld()
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup(kGroup);
        groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + "/data/chapters/ch01", "FileSystem", kGroup);
        groups.initialiseResourceGroup(kGroup);
        m_backdrop = &MakeBackdrop();
        m_node = SceneManager()->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(10, 20, -60));
        m_entity = SceneManager()->createEntity("airship", "ch01_airship_icon.mesh", kGroup);
        m_node->attachObject(m_entity);
        m_node->_update(true, false);
        m_entity->getSkeleton()->getBone("Bone01")->_update(true, false);
    }
    ~cl_AirshipWorld()
    {
        SceneManager()->destroyEntity(m_entity);
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(kGroup);
    }
    /** What the puppet's bone lookup does: the node's placement applied to the bone's. */
    Ogre::Vector3 BoneInTheWorld() const
    {
        Ogre::SkeletonInstance* skeleton = m_entity->getSkeleton();
        if (!skeleton->hasBone("Bone01"))
            return Ogre::Vector3::ZERO;
        return m_node->_getDerivedPosition() +
               m_node->_getDerivedOrientation() * skeleton->getBone("Bone01")->_getDerivedPosition();
    }
    cl_Backdrop* m_backdrop = nullptr;
    Ogre::SceneNode* m_node = nullptr;
    Ogre::Entity* m_entity = nullptr;
};

/** The travel map over the bench's airship and backdrop instead of the scene's. */
class cl_BenchTravelMap : public cl_MGTravelMap
{
public:
    explicit cl_BenchTravelMap(cl_AirshipWorld& world) : m_world(world) {}

protected:
    bool FindIcon(const Ogre::String& name) override
    {
        SetStage(m_world.m_backdrop, m_world.Camera());
        return true;
    }
    Ogre::Vector3 IconWorldPosition() const override { return m_world.BoneInTheWorld(); }

private:
    cl_AirshipWorld& m_world;
};

void BM_BareBoneLookupAndWorldToPixel(benchmark::State& state)
{
    if (!BenchRoot())
    {
        state.SkipWithError("Ogre could not start");
        return;
    }
    {
        cl_AirshipWorld world;
        Ogre::Camera* camera = world.Camera();
        for (auto _ : state)
        {
            const Ogre::Vector3 bone = world.BoneInTheWorld();
            const Ogre::Vector3 projected = camera->getProjectionMatrix() * (camera->getViewMatrix() * bone);
            const Ogre::Ray ray =
                camera->getCameraToViewportRay(projected.x * 0.5f + 0.5f, 1.0f - (projected.y * 0.5f + 0.5f));
            benchmark::DoNotOptimize(world.m_backdrop->WorldToPixel(world.m_backdrop->RayToPlane(ray)));
        }
    }
}
BENCHMARK(BM_BareBoneLookupAndWorldToPixel)->Teardown(EndBenchRoot);

void BM_TravelMapUpdateOfAStandingIcon(benchmark::State& state)
{
    if (!BenchRoot())
    {
        state.SkipWithError("Ogre could not start");
        return;
    }
    {
        cl_AirshipWorld world;
        cl_BenchTravelMap map(world);
        pugi::xml_document document;
        document.load_string(R"(<minigame><patch name="BaseWhite" width="12" height="12" distance="25"/></minigame>)");
        map.FromXml(document.first_child());
        map.Start("travelbench");
        for (auto _ : state)
            benchmark::DoNotOptimize(map.Update(0.016f));
        if (map.GetStampCount() != 1)
            state.SkipWithError("the standing icon stamped again");
    }
}
BENCHMARK(BM_TravelMapUpdateOfAStandingIcon)->Teardown(EndBenchRoot);
} // namespace
