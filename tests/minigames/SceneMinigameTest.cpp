// A scene minigame with the scene manager's real curtain: it goes to its scene through the
// curtain, hears OnSceneReady once the scene is there, and goes back at Stop; also when its
// scene is current already, or a scene change is under way when it starts.
#include "MinigameWorld.h"

#include "graphics/Curtain.h"
#include "minigames/SceneMinigame.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The scenes differ in name only: every test starts in scenes_a, while scenes_b and scenes_c are
// places to go to.
const std::string kScenes = R"xml(
<scene assetref="scenes_a"><osmdata><helpers><helper name="sp_default"/></helpers></osmdata></scene>
<scene assetref="scenes_b"><osmdata><helpers><helper name="sp_default"/></helpers></osmdata></scene>
<scene assetref="scenes_c"><osmdata><helpers><helper name="sp_default"/></helpers></osmdata></scene>
)xml";

/** Notes OnSceneReady with the scene that is current at that moment. */
class cl_RecordingSceneMinigame : public cl_SceneMinigame
{
public:
    // The list belongs to the test world and is only referred to here; the tests read it back with
    // Take.
    explicit cl_RecordingSceneMinigame(Calls& calls) : m_calls(calls) {}
    void OnSceneReady(const Ogre::String& name) override
    {
        // The current scene is part of the note, which makes the order visible: a call made before
        // the switch would read "in scenes_a" where the tests expect "in scenes_b".
        m_calls.push_back("OnSceneReady " + name + " in " + cl_SceneManager::GetSingleton().GetCurrentSceneName());
    }

private:
    Calls& m_calls;
};

class SceneMinigameTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    void SetUp() override
    {
        ParseSections(kScenes);
        // The fixture keeps this pointer to look the minigame up among the listeners and to query
        // it, and does not delete it itself.
        m_minigame = new cl_RecordingSceneMinigame(m_calls);
        m_minigames->RegisterMinigame("altar", m_minigame);
        m_scenes->SwitchScene("scenes_a", "default", false, false);
        // The first switch is played out and its log messages cleared, so a test sees only what
        // its own steps cause.
        SettleCurtain();
        m_world->m_log.Clear();
    }
    void ReadScene(const std::string& scene)
    {
        // An empty name leaves the attribute out altogether instead of writing scene="".
        ParseMinigames("<minigame name=\"altar\"" + (scene.empty() ? "" : " scene=\"" + scene + "\"") + "/>");
    }
    bool Listens() const
    {
        // The curtain's own list is searched by address, so only this very minigame counts as
        // listening.
        const auto& listeners = m_scenes->GetCurtain()->m_listeners;
        return std::find(listeners.begin(), listeners.end(), m_minigame) != listeners.end();
    }
    std::string Current() const { return m_scenes->GetCurrentSceneName(); }

    cl_RecordingSceneMinigame* m_minigame = nullptr;
};
} // namespace

TEST_F(SceneMinigameTest, ItGoesToItsSceneThroughTheCurtainAndBackAtStop)
{
    ReadScene("scenes_b");
    m_minigames->StartMinigame("altar", Owner());
    // Listeners are told in list order here: being last, the minigame hears of the closed curtain
    // when the scene has already been switched.
    EXPECT_EQ(m_scenes->GetCurtain()->m_listeners.back(), m_minigame) << "after the scene manager";
    EXPECT_TRUE(m_scenes->IsSceneChangePending());
    EXPECT_EQ(Take(), "") << "not ready before the curtain has closed";
    SettleCurtain();
    EXPECT_EQ(Take(), "OnSceneReady altar in scenes_b") << "told after the scene manager switched";
    // Once it has been told, the minigame takes itself off the curtain, so the change back at Stop
    // does not reach it.
    EXPECT_FALSE(Listens());
    EXPECT_EQ(m_minigame->GetPreviousScene(), "scenes_a");

    m_minigames->StopMinigame();
    SettleCurtain();
    EXPECT_EQ(Current(), "scenes_a");
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(SceneMinigameTest, InItsSceneAlreadyItIsReadyAtOnceAndStopChangesNothing)
{
    ReadScene("scenes_a");
    m_minigames->StartMinigame("altar", Owner());
    // No curtain is needed here, so the call is already noted when StartMinigame returns.
    EXPECT_EQ(Take(), "OnSceneReady altar in scenes_a");
    EXPECT_FALSE(m_scenes->IsSceneChangePending());
    EXPECT_FALSE(Listens());
    m_minigames->StopMinigame();
    EXPECT_FALSE(m_scenes->IsSceneChangePending());
    EXPECT_EQ(Current(), "scenes_a");
}

TEST_F(SceneMinigameTest, StartedDuringASceneChangeItReturnsToWhereThatChangeWent)
{
    ReadScene("scenes_c");
    // The change is only requested, so scenes_a is still current when the minigame starts. The
    // scene to return to is the pending target, scenes_b, not the current one.
    m_scenes->RequestScene("scenes_b");
    m_minigames->StartMinigame("altar", Owner());
    EXPECT_EQ(m_minigame->GetPreviousScene(), "scenes_b");
    SettleCurtain();
    EXPECT_EQ(Take(), "OnSceneReady altar in scenes_c");
    m_minigames->StopMinigame();
    SettleCurtain();
    EXPECT_EQ(Current(), "scenes_b");

    // A change under way to the minigame's own scene is waited for, and Stop stays there.
    ReadScene("scenes_a");
    // The current scene is scenes_b by now, so the minigame's scene is on its way but not there:
    // nothing is noted until the curtain has settled.
    m_scenes->RequestScene("scenes_a");
    m_minigames->StartMinigame("altar", Owner());
    EXPECT_EQ(Take(), "");
    SettleCurtain();
    EXPECT_EQ(Take(), "OnSceneReady altar in scenes_a");
    m_minigames->StopMinigame();
    // Where the change led and where the minigame plays are the same scene, so there is nothing to
    // go back to.
    EXPECT_FALSE(m_scenes->IsSceneChangePending());
}

TEST_F(SceneMinigameTest, WithoutASceneItPlaysInTheCurrentOneWithAWarningWhenRead)
{
    ReadScene("");
    // The warning is expected before StartMinigame, from reading alone.
    EXPECT_EQ(m_world->m_log.Count("The minigame 'altar' in 'test.vrd' (row 1) names no scene"), 1)
        << m_world->m_log.Complaints();
    m_minigames->StartMinigame("altar", Owner());
    EXPECT_EQ(Take(), "OnSceneReady altar in scenes_a");
    m_minigames->StopMinigame();
    EXPECT_FALSE(m_scenes->IsSceneChangePending());
}

TEST_F(SceneMinigameTest, StoppedBeforeTheCurtainClosedItHearsNothingLater)
{
    ReadScene("scenes_b");
    m_minigames->StartMinigame("altar", Owner());
    // Both changes are requested before the curtain has moved: the one back to scenes_a replaces
    // the one to scenes_b.
    m_minigames->StopMinigame();
    EXPECT_FALSE(Listens());
    SettleCurtain();
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(Current(), "scenes_a") << "the change back wins";
}
