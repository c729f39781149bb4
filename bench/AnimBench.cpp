// The animation wait's tick over 50 entities' animations beside 50 bare AnimationState::addTime
// calls on the same kind of states.
#include "minigames/MGAnim.h"

#include <OgreAnimationState.h>
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace
{
const int kEntities = 50;

/** The animation wait over a set of states of its own instead of the scene's entities. */
class cl_BenchAnim : public cl_MGAnim
{
public:
    Ogre::AnimationStateSet states;

protected:
    // The entity name alone is the key: the animation name is ignored, and the entity is reported
    // as found even when no state has that name, in which case the result is null.
    Ogre::AnimationState* FindAnimation(const Ogre::String& entity, const Ogre::String& animation,
                                        bool& entityFound) override
    {
        entityFound = true;
        return states.hasAnimationState(entity) ? states.getAnimationState(entity) : nullptr;
    }
};

void MakeStates(Ogre::AnimationStateSet& states)
{
    // The names run from ao_0 to ao_49. The bare list and the XML items build the same names, so a
    // change here has to be made there too.
    for (int i = 0; i < kEntities; ++i)
        states.createAnimationState("ao_" + std::to_string(i), 0.0f, 2.0f)->setLoop(true);
}

void BM_BareAddTimeOnFiftyStates(benchmark::State& state)
{
    Ogre::AnimationStateSet states;
    MakeStates(states);
    std::vector<Ogre::AnimationState*> list;
    for (int i = 0; i < kEntities; ++i)
        list.push_back(states.getAnimationState("ao_" + std::to_string(i)));
    for (auto _ : state)
    {
        for (Ogre::AnimationState* animation : list)
        {
            // These states loop, so addTime wraps the position at the length of 2.0 and the test
            // keeps passing: from 1.9995 a step of 0.001 leads to about 0.0005.
            if (animation->getTimePosition() < animation->getLength())
                animation->addTime(0.001f);
        }
    }
}
BENCHMARK(BM_BareAddTimeOnFiftyStates);

void BM_AnimUpdateOverFiftyEntities(benchmark::State& state)
{
    cl_BenchAnim anim;
    // Filled before Start, so the states exist by the time they are looked up.
    MakeStates(anim.states);
    std::string xml = "<minigame>";
    for (int i = 0; i < kEntities; ++i)
        xml += "<item anim=\"swing\" loop=\"true\">ao_" + std::to_string(i) + "</item>";
    pugi::xml_document document;
    document.load_string((xml + "</minigame>").c_str());
    anim.FromXml(document.first_child());
    anim.Start("animbench");
    for (auto _ : state)
        benchmark::DoNotOptimize(anim.Update(0.001f));
}
BENCHMARK(BM_AnimUpdateOverFiftyEntities);
} // namespace
