// The demo figure as a puppet (body, head and hat on one skeleton) on a
// headless Ogre: the per-frame step of its weight trees beside Ogre's own
// animation of the same states, ten figures with software skinning beside
// ten that Ogre alone animates, reading its description, and path lookups.
#include "HeapAllocations.h"

#include "common/XmlHelpers.h"
#include "graphics/puppet/Puppet.h"
#include "graphics/puppet/PuppetAnimWeight.h"
#include "graphics/puppet/PuppetMainAnimation.h"
#include "support/HeadlessChapterRuntime.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreAnimationTrack.h>
#include <OgreEntity.h>
#include <OgreKeyFrame.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>
#include <OgreSkeletonManager.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const kFigureDescription = VREL_SOURCE_DIR "/tests/graphics/data/figure_puppet.xml";
const char* const kFigureParts[] = {"figure_body.mesh", "figure_head.mesh", "figure_hat.mesh"};
/** The six states that play: two blended walk loops, both idles, a turn and the linked talk. */
const char* const kWeightedPaths[] = {"skeletal/walk/loop", "skeletal/idle/idle_look", "skeletal/turn",
                                      "skeletal/turn/turn_left", "face/talk"};
const int kExtraAnimations = 5; // the description has 15 main animations; the benchmark makes it 20

// Holds what a figure benchmark needs: a running Ogre, one scene manager, the parsed description
// and the puppets made from it. Each benchmark builds its own world, so puppets and animation
// states do not carry over from one to the next.
class cl_FigureWorld : public cl_HeadlessChapterRuntime
{
public:
    // The order matters: Ogre must run before a scene manager can be made, and the resource
    // location must be known before its group is initialised and a mesh is loaded from it. The
    // extra animations come last, but before the first AddFigure, whose puppets refer to them by
    // name.
    cl_FigureWorld()
    {
        StartOgre("puppet-bench.log", nullptr);
        m_ogre = m_root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_game");
        m_ogre->getRootSceneNode()->createChildSceneNode("_game");
        Groups().addResourceLocation(VREL_SOURCE_DIR "/data/common", "FileSystem", "General");
        Groups().initialiseResourceGroup("General");
        LoadXmlFile(m_description, kFigureDescription);
        AddExtraAnimations();
    }

    ~cl_FigureWorld()
    {
        // Puppets go first, while the scene manager they were built on still exists; the scene
        // manager goes before Ogre itself is stopped.
        m_puppets.clear();
        m_root->destroySceneManager(m_ogre);
        StopOgre();
    }

    /** A figure puppet with the extra nodes and the six weighted states. */
    cl_Puppet& AddFigure()
    {
        // Held by pointer, so the reference returned here stays valid when later figures make the
        // vector grow; the ten-figure benchmark keeps such addresses.
        m_puppets.push_back(std::make_unique<cl_Puppet>(m_ogre));
        cl_Puppet& puppet = *m_puppets.back();
        puppet.FromXml(m_description.document_element());
        for (int i = 0; i < kExtraAnimations; ++i)
        {
            // The names extra0 to extra4 must match those AddExtraAnimations gives the skeleton's
            // copies. The weights set below do not include these nodes: they are there to make the
            // tree larger.
            const std::string name = "extra" + std::to_string(i);
            cl_PuppetAnimWeight* node = puppet.ResolveAnimPath("skeletal/extra/" + name);
            node->AddMainAnimation(&puppet)->SetAnimation(name);
        }
        // This weight is for a child of "skeletal/walk/loop", while the loop below gives that
        // parent its own weight of 1.
        puppet.ResolveAnimPath("skeletal/walk/loop/left")->SetWeight(0.4f, 0.0f);
        for (const char* path : kWeightedPaths)
            puppet.ResolveAnimPath(path)->SetWeight(1.0f, 0.0f);
        m_ogre->getSceneNode("_game")->addChild(puppet.GetSceneNode());
        return puppet;
    }

    /** Copies of "idle" on the figure's skeleton, so that the figure has 20 main animations. */
    void AddExtraAnimations()
    {
        // The copies go into the skeleton that belongs to the mesh, not into one figure's instance
        // of it, so one call serves every figure created afterwards.
        Ogre::MeshPtr body = Ogre::MeshManager::getSingleton().load(kFigureParts[0], "General");
        Ogre::SkeletonPtr skeleton = body->getSkeleton();
        const Ogre::Animation* idle = skeleton->getAnimation("idle");
        for (int i = 0; i < kExtraAnimations; ++i)
        {
            const std::string name = "extra" + std::to_string(i);
            // Ogre throws when an animation is created under a name the skeleton already has, so a
            // name that is present is left as it is.
            if (skeleton->hasAnimation(name))
                continue;
            Ogre::Animation* copy = skeleton->createAnimation(name, idle->getLength());
            for (const auto& entry : idle->_getNodeTrackList())
            {
                // The copy keeps the track's handle and bone, and each key its time, translation,
                // rotation and scale, so an extra costs as much to play as "idle" does.
                Ogre::NodeAnimationTrack* track = copy->createNodeTrack(entry.first, entry.second->getAssociatedNode());
                for (unsigned short k = 0; k < entry.second->getNumKeyFrames(); ++k)
                {
                    const Ogre::TransformKeyFrame* key = entry.second->getNodeKeyFrame(k);
                    Ogre::TransformKeyFrame* made = track->createNodeKeyFrame(key->getTime());
                    made->setTranslate(key->getTranslate());
                    made->setRotation(key->getRotation());
                    made->setScale(key->getScale());
                }
            }
        }
    }

    /** Moves Ogre's frame on, so that entities animate again. */
    void NextFrame()
    {
        m_root->_fireFrameStarted();
        m_root->_fireFrameEnded();
    }

    Ogre::SceneManager* m_ogre = nullptr;
    pugi::xml_document m_description;
    std::vector<std::unique_ptr<cl_Puppet>> m_puppets;
};

/** The enabled states of a puppet's entity, as the puppet left them after one step. */
std::vector<Ogre::AnimationState*> PlayingStates(cl_Puppet& puppet)
{
    // The pointers still belong to the entity's state set, so they may be used only as long as the
    // puppet lives. Callers step the puppet at least once before asking, since that step is what
    // enables the states.
    std::vector<Ogre::AnimationState*> states;
    for (Ogre::AnimationState* state :
         puppet.GetFirstSubMeshEntity()->getAllAnimationStates()->getEnabledAnimationStates())
        states.push_back(state);
    return states;
}

// Checks for heap use first and takes the time afterwards. One step runs before the count starts,
// so anything allocated only on the first step is not counted; the next 1,000 steps must then
// leave the global counter unchanged.
void BM_FigurePuppetUpdate(benchmark::State& state)
{
    cl_FigureWorld world;
    cl_Puppet& puppet = world.AddFigure();
    puppet.Update(0.016f);
    const long before = g_heapAllocations.load();
    const int checkFrames = 1000;
    for (int i = 0; i < checkFrames; ++i)
        puppet.Update(0.016f);
    const long allocations = g_heapAllocations.load() - before;
    // With an error set before the timed loop, the loop body does not run and the benchmark is
    // reported as failed instead of giving a time.
    if (allocations != 0)
        state.SkipWithError("a step allocates on the heap");
    for (auto _ : state)
        puppet.Update(0.016f);
    // An average over the 1,000 checked steps, not over the timed ones: a single allocation among
    // them would show as 0.001.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / checkFrames;
    state.counters["playing_states"] = static_cast<double>(PlayingStates(puppet).size());
    state.SetLabel("20 main animations, 6 playing; target: at most 4 us and 25 % of the Ogre figure below");
}
BENCHMARK(BM_FigurePuppetUpdate)->Unit(benchmark::kMicrosecond);

/** What Ogre itself does each frame for the same states: move them and pose the skeleton's bones. */
void BM_FigureOgreSkeletonAnimation(benchmark::State& state)
{
    cl_FigureWorld world;
    cl_Puppet& puppet = world.AddFigure();
    // One step lets the puppet enable and weigh its states. It is not stepped again, so the
    // weights stay fixed while the loop moves only the times.
    puppet.Update(0.016f);
    const std::vector<Ogre::AnimationState*> playing = PlayingStates(puppet);
    Ogre::SkeletonInstance* skeleton = puppet.GetSkeleton();
    Ogre::AnimationStateSet* states = puppet.GetFirstSubMeshEntity()->getAllAnimationStates();
    // Needs room for every bone, because _getBoneMatrices writes one matrix for each; it is
    // allocated here to keep that out of the timing.
    std::vector<Ogre::Affine3> matrices(skeleton->getNumBones());
    for (auto _ : state)
    {
        for (Ogre::AnimationState* playingState : playing)
            playingState->addTime(0.016f);
        // Poses the bones from the enabled states at their new times, so it has to follow addTime
        // and come before the matrices are read.
        skeleton->setAnimationState(*states);
        skeleton->_getBoneMatrices(matrices.data());
        benchmark::ClobberMemory();
    }
    state.counters["playing_states"] = static_cast<double>(playing.size());
    state.SetLabel("the states' times and the bones' pose, without skinning");
}
BENCHMARK(BM_FigureOgreSkeletonAnimation)->Unit(benchmark::kMicrosecond);

// Calls Ogre's animation update directly, since no benchmark here renders a frame that would
// trigger it.
void AnimateEntities(const std::vector<Ogre::Entity*>& entities)
{
    for (Ogre::Entity* entity : entities)
        entity->_updateAnimation();
}

// Collects the entity of each sub-mesh; the pointers are borrowed and last only as long as the
// puppet keeps its meshes.
std::vector<Ogre::Entity*> EntitiesOf(const cl_Puppet& puppet)
{
    std::vector<Ogre::Entity*> entities;
    for (const auto& subMesh : puppet.GetSubMeshMap())
        entities.push_back(subMesh.second.entity);
    return entities;
}

void BM_TenFigurePuppetsSoftwareSkinned(benchmark::State& state)
{
    cl_FigureWorld world;
    std::vector<cl_Puppet*> puppets;
    std::vector<Ogre::Entity*> entities;
    for (int i = 0; i < 10; ++i)
    {
        puppets.push_back(&world.AddFigure());
        for (Ogre::Entity* entity : EntitiesOf(*puppets.back()))
            entities.push_back(entity);
    }
    for (auto _ : state)
    {
        // Puppets step first, so that the skinning below uses the times and weights of this same
        // frame.
        for (cl_Puppet* puppet : puppets)
            puppet->Update(0.016f);
        AnimateEntities(entities);
        world.NextFrame();
    }
    state.SetLabel("target: at most 1.25 x the ten Ogre figures below");
}
BENCHMARK(BM_TenFigurePuppetsSoftwareSkinned)->Unit(benchmark::kMicrosecond);

// The baseline for the benchmark above: same figures, same skinning and same frame advance. Only
// the step differs, with addTime on the playing states in place of each puppet's Update, so the
// gap between the two times is the cost of the weight trees.
void BM_TenOgreFiguresSoftwareSkinned(benchmark::State& state)
{
    cl_FigureWorld world;
    std::vector<Ogre::AnimationState*> playing;
    std::vector<Ogre::Entity*> entities;
    for (int i = 0; i < 10; ++i)
    {
        cl_Puppet& puppet = world.AddFigure();
        puppet.Update(0.016f); // enables and weighs the six states; from here on Ogre alone moves them
        // Inside this loop "state" is an animation state and hides the benchmark's state of the
        // same name.
        for (Ogre::AnimationState* state : PlayingStates(puppet))
            playing.push_back(state);
        for (Ogre::Entity* entity : EntitiesOf(puppet))
            entities.push_back(entity);
    }
    for (auto _ : state)
    {
        for (Ogre::AnimationState* playingState : playing)
            playingState->addTime(0.016f);
        AnimateEntities(entities);
        world.NextFrame();
    }
}
BENCHMARK(BM_TenOgreFiguresSoftwareSkinned)->Unit(benchmark::kMicrosecond);

void BM_FigureFromXml(benchmark::State& state)
{
    cl_FigureWorld world;
    world.AddFigure(); // the meshes and skeletons are loaded once, as in a running game
    // Declared after the world, so it is destroyed first, while the scene manager it uses still
    // exists.
    cl_Puppet puppet(world.m_ogre);
    for (auto _ : state)
    {
        puppet.FromXml(world.m_description.document_element());
        // Unloading is left out of the time, yet it must happen in each round so that every
        // reading starts from an unloaded puppet.
        state.PauseTiming();
        puppet.Unload();
        state.ResumeTiming();
    }
    state.SetLabel("target: at most 10 ms");
}
BENCHMARK(BM_FigureFromXml)->Unit(benchmark::kMillisecond);

void BM_ResolveAnimPathFourParts(benchmark::State& state)
{
    cl_FigureWorld world;
    cl_Puppet& puppet = world.AddFigure();
    // Built before the counter is read, so the string's own allocation is not charged to the
    // lookups.
    const Ogre::String path = "skeletal/walk/loop/straight_fast";
    const long before = g_heapAllocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(puppet.ResolveAnimPath(path));
    // kAvgIterations divides the total by the number of iterations: 3,000 allocations over 1,000
    // lookups would show as 3.
    state.counters["allocs_per_lookup"] =
        benchmark::Counter(static_cast<double>(g_heapAllocations.load() - before), benchmark::Counter::kAvgIterations);
    state.SetLabel("target: at most 150 ns");
}
BENCHMARK(BM_ResolveAnimPathFourParts);
} // namespace
