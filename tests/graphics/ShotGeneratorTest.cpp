// Shot generators made from a scene's "shotactivator" elements, computed
// with a test character standing on a node: tracking tolerance, mixed and
// spline blends, multi choices, planar shakes, pans, and the cases that
// once recursed or divided by zero.
#include "SceneWorld.h"

#include "common/StaticFloat.h"
#include "common/ValueSourceManager.h"
#include "graphics/Backdrop.h"
#include "graphics/MixedShotGenerator.h"
#include "graphics/PanShotGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using world::Asset;

// The helpers stand 100 apart on x, and shots a and b share those x values with zooms 1 and 3, so
// a blend share can be read from either number: halfway gives x 50 and zoom 2. The multi element
// lists m2 before m1 on purpose, so that a tie settled by document order would show. The elements
// "self" and "loop" name themselves as a source.
const std::string kScene = R"xml(
<scene assetref="scenes_a">
  <backdrop name="default" width="1024" height="768" cam="main" fov="horizontal"/>
  <osmdata>
    <cameras><camera name="main" FOV="0.8"><position x="0" y="0" z="0"/>
      <rotation x="0.7071068" y="0" z="0" w="0.7071068"/></camera></cameras>
    <helpers><helper name="sp_default"/><helper name="h0"/><helper name="h1"><position x="100" y="0" z="0"/></helper></helpers>
  </osmdata>
  <shots>
    <shot name="default" x="0" y="0" z="-100"/>
    <shot name="a" x="0" y="0" z="-100" zoom="1"/>
    <shot name="b" x="100" y="0" z="-100" zoom="3"/>
    <shot name="m1" x="-50" y="0" z="-100"/>
    <shot name="m2" x="50" y="0" z="-100"/>
    <shotactivator type="mixed" name="mix" helper0="h0" helper1="h1" shot0="a" shot1="b"/>
    <shotactivator type="mixed" name="self" helper0="h0" helper1="h1" shot0="self" shot1="b"/>
    <shotactivator type="spline" name="spline">
      <point helper="h0" shot="a" radius="20"/><point helper="h1" shot="b" radius="20"/></shotactivator>
    <shotactivator type="spline" name="edge">
      <point helper="h0" shot="a" threshold="1" radius="50"/><point helper="h1" shot="b" threshold="1" radius="50"/></shotactivator>
    <shotactivator type="spline" name="lone"><point helper="h1" shot="b"/></shotactivator>
    <shotactivator type="multi" name="multi"><shot name="m2"/><shot name="m1"/></shotactivator>
    <shotactivator type="multi" name="heavy"><shot name="m1" weight="10"/><shot name="m2"/></shotactivator>
    <shotactivator type="shake2d" name="shake" srcshot="a" xshakesrc="sx" yshakesrc="sy"/>
    <shotactivator type="shake3d" name="shake3" srcshot="a" xshakesrc="sx" yshakesrc="sy" zshakesrc="sz"/>
    <shotactivator type="pan" name="loop" shot="loop"/>
    <shotactivator type="wobble" name="unknown"/>
  </shots>
</scene>)xml";

/** A character on its own node whose body can be switched off. */
class cl_TrackedCharacter : public cl_TestCharacter
{
public:
    // The node is borrowed: the Ogre scene manager owns it, and the tests move the character by
    // moving that node.
    cl_TrackedCharacter(std::vector<std::string>& calls, Ogre::SceneNode* node) : cl_TestCharacter("anna", calls), m_node(node) {}
    Ogre::SceneNode* GetSceneNode() const override { return m_node; }
    // Read anew on each call, so a test can switch the body off between two queries.
    bool IsPuppetActive() const override { return active; }
    bool active = true;

private:
    Ogre::SceneNode* m_node;
};

/** A generator whose shot the test sets. */
class cl_SetShot : public cl_ShotGenerator
{
public:
    // Gives a default shot until the test assigns one.
    st_Shot ComputeShot() override { return shot; }
    st_Shot shot;
};

// The world is a base class, so Ogre, the script system and the managers exist before the members
// below are built.
class ShotGeneratorTest : public ::testing::Test, public cl_SceneWorld
{
protected:
    void SetUp() override
    {
        m_ogre->getRootSceneNode()->createChildSceneNode("camera_home")->attachObject(m_camera);
        // The pools come before Start, whose game state refers to scenes_a, and the scene's
        // sections are parsed before the switch enters it.
        m_world->WritePool("scenes", Asset("scenes_a"));
        m_world->WritePool("characters", Asset("anna"));
        m_world->Start("<gamestate><items/><scenes><scene idref=\"scenes_a\"/></scenes><topics/></gamestate>");
        ParseSections(kScene);
        // Matches the backdrop's 1024 by 768.
        m_camera->setAspectRatio(4.0f / 3.0f);
        m_scenes->SwitchScene("scenes_a", "default", false, false);
        // Runs the fade to its end, so that no test starts with the curtain still moving.
        SettleCurtain();
        // The character joins only after the scene is entered, so the switch itself runs without a
        // current character.
        m_node = m_ogre->getRootSceneNode()->createChildSceneNode("anna_node");
        m_anna = std::make_unique<cl_TrackedCharacter>(m_characterCalls, m_node);
        m_characters->AddCharacter("anna", m_anna.get());
        m_game->SetCurrentCharacter("anna");
    }

    // Moves the character first and then asks by id, so the shot is computed for the new position.
    // The default z of -100 is the depth of the scene's shots, and 100 away from the line between
    // the helpers.
    st_Shot At(const std::string& id, float x, float z = -100.0f)
    {
        m_node->setPosition(x, 0, z);
        return m_shots->GetShot(id);
    }

    // Holds the named sources that the shake generators refer to. It is empty during SetUp; only
    // the shake test fills it.
    cl_ValueSourceManager m_values;
    Ogre::SceneNode* m_node = nullptr;
    std::unique_ptr<cl_TrackedCharacter> m_anna;
};

void ExpectFinite(const st_Shot& shot, const std::string& what)
{
    EXPECT_TRUE(std::isfinite(shot.target.x) && std::isfinite(shot.target.y) && std::isfinite(shot.target.z) &&
                std::isfinite(shot.zoom))
        << what;
}

TEST_F(ShotGeneratorTest, TrackingLagsByTheToleranceAndAnInactiveBodyKeepsThePoint)
{
    pugi::xml_document element;
    // No helpers or shots are given, since only the tracked point is asked for here.
    element.load_string("<shotactivator type=\"mixed\" tolerance=\"10\"/>");
    cl_MixedShotGenerator tracking(element.first_child());
    // From the origin a move to 15 pulls the point to 15 - 10 = 5. Going back to 12 leaves a gap
    // of 7, inside the tolerance, so it stays at 5.
    m_node->setPosition(15, 0, 0);
    EXPECT_TRUE(tracking.GetTrackedPoint().positionEquals(Ogre::Vector3(5, 0, 0), 1e-4f));
    m_node->setPosition(12, 0, 0);
    EXPECT_TRUE(tracking.GetTrackedPoint().positionEquals(Ogre::Vector3(5, 0, 0), 1e-4f)) << "within the tolerance";
    m_anna->active = false;
    // An active body would drag the point to 490 from here.
    m_node->setPosition(500, 0, 0);
    EXPECT_TRUE(tracking.GetTrackedPoint().positionEquals(Ogre::Vector3(5, 0, 0), 1e-4f));
    // Without a current character the answer is zero, but the stored point is not overwritten.
    m_game->SetCurrentCharacter("");
    EXPECT_TRUE(tracking.GetTrackedPoint().positionEquals(Ogre::Vector3::ZERO));
    EXPECT_TRUE(tracking.GetStoredPoint().positionEquals(Ogre::Vector3(5, 0, 0), 1e-4f));
}

TEST_F(ShotGeneratorTest, MixedAndSplineBlendAlongTheHelpers)
{
    // Mixed shares run from helper to helper and are clamped, so -30 and 150 give the end shots.
    // The spline holds each end shot within its radius of 20 and blends over the 60 between: at 65
    // the share is (65 - 20) / 60 = 0.75, hence x 75 and zoom 2.5. The character is 100 off the
    // line, so only its position along the line counts.
    struct
    {
        const char* id;
        float x;
        float targetX, zoom;
    } const cases[] = {
        {"mix", 0, 0, 1},      {"mix", -30, 0, 1},    {"mix", 50, 50, 2},     {"mix", 100, 100, 3},
        {"mix", 150, 100, 3},  {"spline", 10, 0, 1},  {"spline", 20, 0, 1},   {"spline", 50, 50, 2},
        {"spline", 65, 75, 2.5f}, {"spline", 80, 100, 3}, {"spline", 95, 100, 3}, {"lone", 40, 100, 3},
    };
    for (const auto& c : cases)
    {
        const st_Shot shot = At(c.id, c.x);
        EXPECT_NEAR(shot.target.x, c.targetX, 1e-3f) << c.id << " at " << c.x;
        EXPECT_NEAR(shot.zoom, c.zoom, 1e-4f) << c.id << " at " << c.x;
    }
}

TEST_F(ShotGeneratorTest, SplineNeverGivesANaN)
{
    // Thresholds of 1, the character on the blend point (the radii meet at 50) and off the line.
    for (float z : {0.0f, -100.0f, 40.0f})
        for (float x : {0.0f, 50.0f, 100.0f, 200.0f})
            ExpectFinite(At("edge", x, z), "at " + std::to_string(x) + ", " + std::to_string(z));
    // The radii of 50 use up the whole distance of 100, so a plain share here would be (50 - 50) /
    // 0. The expected x of 0 is that of shot a.
    EXPECT_NEAR(At("edge", 50, 0).target.x, 0.0f, 1e-3f) << "on the blend point: that segment's shot";
}

TEST_F(ShotGeneratorTest, MultiTakesTheNearestWeightedShotAndTiesGoByIdOrder)
{
    // The character is 50 from both shots.
    EXPECT_FLOAT_EQ(At("multi", 0).target.x, -50.0f) << "a tie: m1 before m2";
    EXPECT_FLOAT_EQ(At("multi", 40).target.x, 50.0f);
    // At 40 the character is 90 from m1 and 10 from m2, so only the weight of 10 can make m1 win.
    EXPECT_FLOAT_EQ(At("heavy", 40).target.x, -50.0f) << "the weight outweighs the distance";
}

TEST_F(ShotGeneratorTest, ShakesMoveInBackdropPixelsOrWorldUnits)
{
    // Constant sources make the offset exact. They are added after the generators were made from
    // the scene.
    m_values.AddFloatSource("sx", new cl_StaticFloat(7.0f));
    m_values.AddFloatSource("sy", new cl_StaticFloat(-3.0f));
    m_values.AddFloatSource("sz", new cl_StaticFloat(2.0f));
    cl_Backdrop* backdrop = m_scenes->GetCurrentScene()->GetBackdrop();
    ASSERT_NE(backdrop, nullptr);
    const st_Shot source = m_shots->GetShot("a");
    // The planar shake is defined on the backdrop, so both targets are projected to pixels and
    // their difference is compared.
    const Ogre::Vector2 moved = backdrop->WorldToPixel(m_shots->GetShot("shake").target) - backdrop->WorldToPixel(source.target);
    EXPECT_NEAR(moved.x, 7.0f, 1e-2f);
    EXPECT_NEAR(moved.y, -3.0f, 1e-2f);
    EXPECT_TRUE(m_shots->GetShot("shake3").target.positionEquals(source.target + Ogre::Vector3(7, -3, 2), 1e-4f));
}

TEST_F(ShotGeneratorTest, PanTurnsAtItsSpeedAndRestartsAfterSuspend)
{
    auto followed = std::make_unique<cl_SetShot>();
    // The camera manager takes ownership; the raw pointer stays so that the test can change the
    // followed shot.
    cl_SetShot* target = followed.get();
    m_shots->AddShotGenerator("moving", std::move(followed));
    pugi::xml_document element;
    element.load_string("<shotactivator type=\"pan\" name=\"pan\" shot=\"moving\" speed=\"1\"/>");
    auto owned = std::make_unique<cl_PanShotGenerator>(element.first_child());
    cl_PanShotGenerator* pan = owned.get();
    m_shots->AddShotGenerator("pan", std::move(owned));
    m_world->Lua("sendcmd('camera', 'ActivateShot', 'pan')");
    ASSERT_TRUE(m_shots->IsDynamic());

    const Ogre::Vector3 eye = m_scenes->GetCurrentScene()->GetBackdrop()->GetCameraPosition();
    const Ogre::Vector3 a = eye + Ogre::Vector3(0, 0, -100);
    // The same distance from the eye as a, turned by 0.5 radians about the vertical axis.
    const Ogre::Vector3 b = eye + Ogre::Vector3(-100 * std::sin(0.5f), 0, -100 * std::cos(0.5f));
    target->shot.target = a;
    // The first update lands on the followed shot at once, without a turn.
    pan->Update(0.1f);
    EXPECT_TRUE(pan->ComputeShot().target.positionEquals(a, 1e-3f));
    target->shot.target = b;
    ASSERT_NEAR(m_shots->AngleFromBackdropCamera(a, b), 0.5f, 1e-4f);
    // A speed of 1 for 0.1 seconds turns 0.1 of the 0.5 radians, which is 0.2 of the way from a to
    // b.
    pan->Update(0.1f);
    EXPECT_TRUE(pan->ComputeShot().target.positionEquals(a + (b - a) * 0.2f, 1e-3f));

    m_world->Lua("sendcmd('camera', 'Suspend')");
    // Without the restart this update would add only another 0.1 radians and stop short of b.
    pan->Update(0.1f);
    EXPECT_TRUE(pan->ComputeShot().target.positionEquals(b, 1e-3f)) << "restarts at the followed shot";
}

TEST_F(ShotGeneratorTest, AGeneratorAskingForItselfGetsTheCurrentShotWithAWarning)
{
    // The pan that follows itself was already asked while the scene was framed.
    for (const char* id : {"loop", "self"})
    {
        // At 50, halfway between the helpers, the "self" blend needs its own shot as one of its
        // two ends.
        ExpectFinite(At(id, 50), id);
        EXPECT_GE(m_world->m_log.Count(std::string("Shot generator '") + id + "' asks for its own shot"), 1) << id;
    }
    // The scene's "wobble" element has a type that yields no generator, and the scene still loads.
    EXPECT_FALSE(m_shots->HasShotGenerator("unknown"));
}
} // namespace
