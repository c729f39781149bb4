// What a character's description adds besides its controls, on the demo
// figure in a headless Ogre: blob shadows under its feet, step sounds by
// surface, and the event scripts of its puppet event trigger.
#include "DemoDataOgreTest.h"

#include "common/XmlHelpers.h"
#include "graphics/BlobShadow.h"
#include "graphics/Character.h"
#include "graphics/ShadowPane.h"
#include "graphics/StepSound.h"
#include "graphics/navmesh/Navmesh.h"
#include "graphics/puppet/Puppet.h"
#include "graphics/puppet/PuppetAnimWeight.h"
#include "graphics/puppet/PuppetEventTrigger.h"
#include "sound/Sound.h"
#include "support/FloorGrid.h"
#include "support/LogCapture.h"
#include "support/RecordingMixer.h"
#include "support/RecordingScripts.h"

#include <OgreBone.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Ogre::Vector3;

// Each test gets a fresh demo figure, standing unmoved under the "_game" node. The tests move it
// with PlaceAt alone, so a bone's world height is the y passed there plus BoneHeight of that bone.
class CharacterPartsTest : public DemoDataOgreTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the character is built in m_scene.
        DemoDataOgreTest::SetUp();
        ASSERT_TRUE(LoadXmlFile(m_figure, VREL_TEST_DATA "/figure_puppet.xml"));
        m_character = std::make_unique<cl_Character>(m_scene, "c");
        ASSERT_TRUE(m_character->GetPuppet()->FromXml(m_figure.document_element()));
        PlaceAt(Vector3::ZERO);
    }
    void TearDown() override
    {
        // The character goes before the base fixture takes the scene down. Googletest also runs
        // TearDown when an ASSERT in SetUp failed, and reset() copes with a character that was
        // never made.
        m_character.reset();
        DemoDataOgreTest::TearDown();
    }

    // Only parent and position are set; everything else keeps the defaults of st_NodePlacement.
    // The height sums in the tests rely on this, as a tilted or scaled node would no longer carry
    // the bones along by a plain offset.
    void PlaceAt(const Vector3& position)
    {
        st_NodePlacement placement;
        placement.parent = m_scene->getSceneNode("_game");
        placement.position = position;
        m_character->SetLocation(placement);
    }
    /** The bone's height above y = 0 with the character at the origin. */
    float BoneHeight(const char* bone) const
    {
        // The derived position is relative to the skeleton's root and leaves out the scene node,
        // so the result stays the same wherever PlaceAt has put the character.
        return m_character->GetPuppet()->GetSkeleton()->getBone(bone)->_getDerivedPosition().y;
    }

    pugi::xml_document m_figure;
    std::unique_ptr<cl_Character> m_character;
    cl_LogCapture m_log;
};

TEST_F(CharacterPartsTest, ABlobShadowGrowsAndPalesWithTheBonesHeightWithinItsLimits)
{
    cl_BlobShadow shadow(m_character.get(), m_scene);
    // AddElement returns the index of the new quad, which the distance setters and GetElements()
    // take from then on.
    ASSERT_EQ(shadow.AddElement(20, 10, "foot_l"), 0);
    shadow.SetDefaultDistance(0, 100.0f);
    shadow.SetDoubleDistance(0, 200.0f);
    const float foot = BoneHeight("foot_l");
    // The raw size is v = 1 + (height - default) / (double - default). At 150 that is 1 + 50 / 100
    // = 1.5, and the factor is 1 / v² = 1 / 2.25. At 1100 v is 11: the size stops at 8, but the
    // factor still follows the unlimited v, 1 / 121. At 50 v is 0.5 and 1 / v² would be 4, so the
    // factor is held at 1. At 0 v is 0 and the size is held at 0.5.
    struct
    {
        float height; // of the bone above the ground
        float size;
        float factor;
    } const cases[] = {
        {100.0f, 1.0f, 1.0f},   // the default distance: the base size, a full shadow
        {200.0f, 2.0f, 0.25f},  // the double distance
        {150.0f, 1.5f, 1.0f / 2.25f},
        {1100.0f, 8.0f, 1.0f / 121.0f}, // far up: no larger than 8 times
        {50.0f, 0.5f, 1.0f},    // below the default: shrinks, but to half at most
        {0.0f, 0.5f, 1.0f},
    };
    for (const auto& c : cases)
    {
        // Subtracting the bone's own height puts the bone, not the character's node, at c.height.
        // The uneven x and z make sure the quad is placed below the bone rather than left at the
        // origin.
        PlaceAt(Vector3(30.0f, c.height - foot, -40.0f));
        shadow.Update(nullptr);
        const cl_BlobShadow::st_Element& element = shadow.GetElements()[0];
        ASSERT_NE(element.node, nullptr);
        EXPECT_NEAR(element.node->getScale().x, c.size, 1e-4f) << c.height;
        EXPECT_NEAR(element.pane->GetBlendFactor(), c.factor, 1e-4f) << c.height;
        // Without a navigation mesh the ground is y = 0, right below the bone.
        const Vector3 bone = m_character->GetPuppet()->GetBoneWorldPosition("foot_l");
        EXPECT_NEAR(element.node->getPosition().y, 0.0f, 1e-4f) << c.height;
        EXPECT_NEAR(element.node->getPosition().x, bone.x, 1e-3f) << c.height;
        EXPECT_NEAR(element.node->getPosition().z, bone.z, 1e-3f) << c.height;
        // The quad lies flat: its normal (local +z) points down onto the ground, -z up.
        EXPECT_TRUE((element.node->getOrientation() * Vector3::NEGATIVE_UNIT_Z).positionEquals(Vector3::UNIT_Y, 1e-4f));
    }
}

TEST_F(CharacterPartsTest, ABlobShadowLiesOnTheNavigationMeshBelowTheBone)
{
    st_FloorArrays floor;
    // Two by two cells of 500 from -500 to 500, all at height 30. The later position x = 2000 lies
    // well outside them.
    floor.AddGrid(-500, -500, 2, 2, 500, 30.0f);
    cl_Navmesh ground;
    ground.LoadFromArrays("floor", floor.positions, floor.indices);
    ASSERT_FALSE(ground.GetTriangles().empty());
    cl_BlobShadow shadow(m_character.get(), m_scene);
    shadow.AddElement(10, 10, "foot_r");
    shadow.SetDefaultDistance(0, 50.0f);
    shadow.SetDoubleDistance(0, 150.0f);
    // The bone ends up at 180, which is 150 above the floor at 30: the double distance, hence size
    // 2. Measured from y = 0 instead, the distance would be 180 and the size 2.3, so the scale
    // shows which ground was used.
    PlaceAt(Vector3(10.0f, 30.0f + 150.0f - BoneHeight("foot_r"), 10.0f));
    shadow.Update(&ground);
    const cl_BlobShadow::st_Element& element = shadow.GetElements()[0];
    EXPECT_NEAR(element.node->getPosition().y, 30.0f, 1e-3f);
    EXPECT_NEAR(element.node->getScale().x, 2.0f, 1e-4f);
    // Off the mesh the plane y = 0 is the ground again.
    PlaceAt(Vector3(2000.0f, 150.0f - BoneHeight("foot_r"), 0.0f));
    // The same mesh is passed again, so the fall back to y = 0 comes from finding no triangle
    // below the bone and not from a null mesh. The bone is now 150 above 0, which gives size 2
    // once more.
    shadow.Update(&ground);
    EXPECT_NEAR(element.node->getPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(element.node->getScale().x, 2.0f, 1e-4f);
}

TEST_F(CharacterPartsTest, OnASlopeTheShadowFollowsTheGroundFromTriangleToTriangle)
{
    // A floor rising by 0.2 along x: the shadow's ground is the slope's height under the bone,
    // whether the bone stays over the triangle it stood on or moves on to others.
    st_FloorArrays floor;
    // The grid is laid flat and then tilted vertex by vertex before loading. At its edges, x =
    // ±500, the slope reaches ±100, so a character placed at y = 200 is above the ground
    // everywhere on it.
    floor.AddGrid(-500, -500, 10, 10, 100, 0.0f);
    for (Vector3& position : floor.positions)
        position.y = 0.2f * position.x;
    cl_Navmesh ground;
    ground.LoadFromArrays("slope", floor.positions, floor.indices);
    ASSERT_FALSE(ground.GetTriangles().empty());
    cl_BlobShadow shadow(m_character.get(), m_scene);
    shadow.AddElement(10, 10, "foot_l");
    const cl_BlobShadow::st_Element& element = shadow.GetElements()[0];
    // The order matters, because one shadow is updated through all the positions: short steps such
    // as 10 to 12 and -340 to -338 alternate with long jumps across several cells, such as 30 to
    // 260 and 260 to -340.
    for (const float x : {10.0f, 12.0f, 30.0f, 260.0f, -340.0f, -338.0f})
    {
        PlaceAt(Vector3(x, 200.0f, 20.0f));
        shadow.Update(&ground);
        // The expected height uses the bone's x, not the character's, since the foot stands beside
        // the node and the ground differs there.
        const Vector3 bone = m_character->GetPuppet()->GetBoneWorldPosition("foot_l");
        EXPECT_NEAR(element.node->getPosition().y, 0.2f * bone.x, 1e-2f) << x;
    }
}

TEST_F(CharacterPartsTest, ABlobShadowOfEqualDistancesOrNoScaleStaysFinite)
{
    cl_BlobShadow shadow(m_character.get(), m_scene);
    shadow.AddElement(10, 10, "foot_l");
    shadow.SetDefaultDistance(0, 40.0f);
    // With both distances at 40 the span between them is 0, and dividing by it would give an
    // infinite size at this height.
    shadow.SetDoubleDistance(0, 40.0f);
    PlaceAt(Vector3(0.0f, 300.0f, 0.0f));
    shadow.Update(nullptr);
    const cl_BlobShadow::st_Element& element = shadow.GetElements()[0];
    EXPECT_FLOAT_EQ(element.node->getScale().x, 1.0f) << "equal distances count as the base size";
    EXPECT_FLOAT_EQ(element.pane->GetBlendFactor(), 1.0f);
    // Kept from the last valid update, to be compared exactly below: with a scale of zero or less
    // Update has to leave the quad where it is, although the character has moved to x = 100.
    const Vector3 before = element.node->getPosition();
    for (float scale : {0.0f, -1.0f})
    {
        shadow.SetScale(scale);
        PlaceAt(Vector3(100.0f, 300.0f, 0.0f));
        shadow.Update(nullptr);
        EXPECT_EQ(element.node->getPosition(), before) << scale;
        EXPECT_TRUE(std::isfinite(element.node->getScale().x)) << scale;
    }
    // A scale of 2 doubles the bone's distance from the node and the quad.
    shadow.SetScale(2.0f);
    PlaceAt(Vector3::ZERO);
    // At scale 2 the bone counts as 2 * BoneHeight above the ground, which is just the default
    // distance. The 100 units up to the double distance therefore add nothing, and the quad keeps
    // its base size.
    shadow.SetDefaultDistance(0, 2.0f * BoneHeight("foot_l"));
    shadow.SetDoubleDistance(0, 2.0f * BoneHeight("foot_l") + 100.0f);
    shadow.Update(nullptr);
    EXPECT_NEAR(element.node->getScale().x, 1.0f, 1e-4f) << "v = 1 / scale, sized by scale again";
}

TEST_F(CharacterPartsTest, EachShadowQuadHasAMaterialOfItsOwnAndShowsAndHides)
{
    cl_BlobShadow shadow(m_character.get(), m_scene);
    shadow.AddElement(10, 10, "foot_l");
    shadow.AddElement(12, 8, "foot_r");
    // The texture is set a second time before the names are read. Had this made another material,
    // the second name would no longer follow the first by one.
    shadow.SetTexture(1, "blob01.tga");
    const Ogre::String first = shadow.GetElements()[0].pane->getMaterial()->getName();
    const Ogre::String second = shadow.GetElements()[1].pane->getMaterial()->getName();
    ASSERT_EQ(first.rfind("blobshadowmat_", 0), 0u) << first;
    // The prefix "blobshadowmat_" is 14 characters long. Only the step from one number to the next
    // is checked, because the first number depends on the panes made earlier in the same process.
    const int number = std::stoi(first.substr(14));
    EXPECT_EQ(second, "blobshadowmat_" + std::to_string(number + 1)) << "a second texture keeps the pane's material";
    EXPECT_EQ(shadow.GetElements()[0].pane->getRenderQueueGroup(), 40);
    EXPECT_FLOAT_EQ(shadow.GetElements()[0].doubleDistance, 10.0f);
    // Without a call to SetDoubleDistance the double distance is the square root of width times
    // height: 10 for 10 by 10, and sqrt(12 * 8) = sqrt(96) here.
    EXPECT_FLOAT_EQ(shadow.GetElements()[1].doubleDistance, std::sqrt(96.0f));
    const Ogre::Pass* pass = shadow.GetElements()[0].pane->getMaterial()->getTechnique(0)->getPass(0);
    EXPECT_FALSE(pass->getLightingEnabled());
    EXPECT_FALSE(pass->getDepthWriteEnabled());
    EXPECT_EQ(pass->getNumTextureUnitStates(), 1u);

    Ogre::SceneNode* game = m_scene->getSceneNode("_game");
    EXPECT_TRUE(shadow.IsShown());
    // The quads' nodes hang under "_game" rather than under the character, so their positions can
    // be compared with world positions of the bones.
    EXPECT_EQ(shadow.GetElements()[0].node->getParentSceneNode(), game);
    shadow.Hide();
    EXPECT_FALSE(shadow.IsShown());
    EXPECT_FALSE(shadow.GetElements()[0].pane->isAttached());
    shadow.Update(nullptr); // nothing to place, nothing to fail
    shadow.Show();
    EXPECT_TRUE(shadow.GetElements()[1].pane->isAttached());
    EXPECT_EQ(shadow.GetElements()[1].node->getParentSceneNode(), game);
}

TEST_F(CharacterPartsTest, AShadowPaneIsACentredWhiteQuadWhoseFactorIsSquaredAndClamped)
{
    cl_ShadowPane pane(20.0f, 10.0f);
    EXPECT_EQ(pane.getBoundingBox().getMinimum(), Vector3(-10, -5, 0));
    EXPECT_EQ(pane.getBoundingBox().getMaximum(), Vector3(10, 5, 0));
    pane.SetTexture("blob01.tga");
    // Squaring drops the sign, so -0.5 gives 0.25 just as 0.5 does. 2 would give 4 and is held at
    // 1, and NaN ends as 0 instead of reaching the material.
    const struct
    {
        float x;
        float factor;
    } cases[] = {{0.5f, 0.25f}, {2.0f, 1.0f}, {-0.5f, 0.25f}, {0.0f, 0.0f}, {NAN, 0.0f}};
    for (const auto& c : cases)
    {
        pane.SetBlendFactor(c.x);
        EXPECT_FLOAT_EQ(pane.GetBlendFactor(), c.factor) << c.x;
        // The factor is read back from the texture unit too, since the manual blend there is what
        // gets drawn; GetBlendFactor alone would not show that the material was updated.
        const Ogre::LayerBlendModeEx& blend =
            pane.getMaterial()->getTechnique(0)->getPass(0)->getTextureUnitState(0)->getColourBlendMode();
        EXPECT_EQ(blend.operation, Ogre::LBX_BLEND_MANUAL);
        EXPECT_FLOAT_EQ(blend.factor, c.factor) << c.x;
    }
}

// ---- Step sounds ---------------------------------------------------------------------------

class StepSoundTest : public CharacterPartsTest
{
protected:
    void SetUp() override
    {
        CharacterPartsTest::SetUp();
        // Three cells along x: surface 1 (boards), 2 (no sound of its own) and the default.
        st_FloorArrays floor;
        // Each cell makes two triangles, hence the 6 asserted below.
        floor.AddGrid(0, 0, 3, 1, 100, 0.0f);
        m_ground.LoadFromArrays("steps", floor.positions, floor.indices);
        ASSERT_EQ(m_ground.GetTriangles().size(), 6u);
        // The box is given by its centre and half extents: 50 ± 50 covers x from 0 to 100, the
        // first cell. The next call covers 100 to 200, and the cell from 200 to 300 keeps the
        // default surface.
        m_ground.SetSurfaceInBox(1, Vector3(50, 0, 50), Vector3(50, 1, 50));
        m_ground.SetSurfaceInBox(2, Vector3(150, 0, 50), Vector3(50, 1, 50));
    }

    // The mixer is given the address of m_sound, so m_sound has to stay declared before it. All
    // three members outlive the character and its step sound, which TearDown has already deleted.
    cl_Sound m_sound;
    cl_RecordingMixer m_mixer{&m_sound};
    cl_Navmesh m_ground;
};

TEST_F(StepSoundTest, AStepPlaysTheSurfacesSoundElseSurfaceZerosElseNothing)
{
    // Surface 2 has no sound, so x = 150 falls back to surface 0, as do the default cell at 250, x
    // = 900 beside the mesh and a character without a mesh. Without a sound for surface 0 these
    // cases are silent, while surface 1 at x = 50 still plays its own.
    struct
    {
        bool withZero;
        bool onMesh;
        float x;
        const char* sound; // "" for nothing
    } const cases[] = {
        {true, true, 50, "step_wood"},   {true, true, 150, "step_stone"}, {true, true, 250, "step_stone"},
        {true, true, 900, "step_stone"}, {true, false, 50, "step_stone"}, {false, true, 50, "step_wood"},
        {false, true, 150, ""},          {false, false, 50, ""},
    };
    for (const auto& c : cases)
    {
        auto* steps = new cl_StepSound(m_character.get());
        steps->SetMixer(&m_mixer);
        steps->SetSound(1, "step_wood");
        if (c.withZero)
            steps->SetSound(0, "step_stone");
        steps->Subscribe("step");
        // The character takes ownership and drops the step sound of the previous case. If an old
        // one went on listening, the next "step" would be played twice and the count of 1 below
        // would fail.
        m_character->SetStepSound(steps);
        m_character->SetNavmesh(c.onMesh ? &m_ground : nullptr);
        PlaceAt(Vector3(c.x, 0.0f, 50.0f));
        m_mixer.plays.clear();
        m_character->GetPuppet()->FirePuppetEvent("step");
        m_character->GetPuppet()->FirePuppetEvent("jump"); // not subscribed
        const std::string where = std::to_string(c.x) + (c.onMesh ? " on the mesh" : " without a mesh");
        if (!*c.sound)
        {
            EXPECT_TRUE(m_mixer.plays.empty()) << where;
            continue;
        }
        ASSERT_EQ(m_mixer.plays.size(), 1u) << where;
        EXPECT_EQ(m_mixer.plays[0].sound, c.sound) << where;
        EXPECT_EQ(m_mixer.plays[0].callback, nullptr);
        EXPECT_EQ(m_mixer.plays[0].channel, 2);
        EXPECT_FLOAT_EQ(m_mixer.plays[0].volume, 1.0f);
    }
    // The step sound goes with its subscriptions.
    m_character->SetStepSound(nullptr);
    m_mixer.plays.clear();
    m_character->GetPuppet()->FirePuppetEvent("step");
    EXPECT_TRUE(m_mixer.plays.empty());
}

// ---- Puppet event triggers ------------------------------------------------------------------

TEST_F(CharacterPartsTest, APuppetEventRunsTheLastScriptOfItsEventAndOnlyWhileItsNodeDominates)
{
    // The figure with a walk whose steps come at 0 and 0.5 of its loop, beside an idle. A node's
    // event reaches its listeners under the event's own name.
    cl_Character walker(m_scene, "walker");
    pugi::xml_document body;
    ASSERT_TRUE(ParseXml(body, R"(<puppet><submeshes><submesh meshfile="figure_body.mesh" name="body"/></submeshes>
        <animations><weight name="skeletal" value="1">
          <weight name="walk" value="0"><animation name="straight_fast" loop="true">
            <event time="0">step</event><event time="0.5">step</event></animation></weight>
          <weight name="idle" value="1"><animation name="idle" loop="true"/></weight>
        </weight></animations></puppet>)"));
    ASSERT_TRUE(walker.GetPuppet()->FromXml(body.document_element()));
    // The trigger is never handed this recorder, yet its scripts land in ran, so the recorder has
    // to be alive whenever an event is fired.
    cl_RecordingScripts scripts;
    pugi::xml_document trigger;
    ASSERT_TRUE(ParseXml(trigger, "<trigger>"
                                  "<script event=\"step\">first()</script>"
                                  "<script event=\"step\">second()</script>"
                                  "<script event=\"wave\">wave()</script>"
                                  "<script event=\"unheard\">never()</script>"
                                  "<puppetevent>skeletal/walk#step</puppetevent>"
                                  "<puppetevent>wave</puppetevent>"
                                  "<puppetevent>wave</puppetevent>"
                                  "</trigger>"));
    cl_PuppetEventTrigger* events = walker.GetEventTrigger();
    events->FromXml(trigger.document_element());
    EXPECT_EQ(events->GetScripts().at("step"), "second()");
    // The repeated "wave" is kept once, beside "skeletal/walk#step". A second subscription would
    // run the script twice for one event.
    EXPECT_EQ(events->GetPuppetEvents().size(), 2u);

    cl_Puppet* puppet = walker.GetPuppet();
    puppet->FirePuppetEvent("wave");
    // "unheard" has a script but no puppetevent entry, so the trigger does not listen for it.
    puppet->FirePuppetEvent("unheard");
    EXPECT_EQ(scripts.ran, std::vector<Ogre::String>{"wave()"}) << "once, however often it was named";

    puppet->SetActive(true);
    // The idle gets the rest of the weight, so walk dominates only above 0.5: 0.4 against 0.6 is
    // silent, 0.6 against 0.4 is heard.
    const struct
    {
        float walk;
        bool heard;
    } cases[] = {{0.0f, false}, {0.4f, false}, {1.0f, true}, {0.6f, true}};
    for (const auto& c : cases)
    {
        scripts.ran.clear();
        puppet->ResolveAnimPath("skeletal/walk")->SetWeight(c.walk, 0.0f);
        puppet->ResolveAnimPath("skeletal/idle")->SetWeight(1.0f - c.walk, 0.0f);
        // Sixty frames of 1/30 s make two seconds, enough for at least two steps of the loop. The
        // silent cases run just as long, so their empty list is not a matter of too little time.
        for (int frame = 0; frame < 60; ++frame)
            puppet->Update(1.0f / 30.0f);
        if (c.heard)
            EXPECT_GE(scripts.ran.size(), 2u) << c.walk;
        else
            EXPECT_TRUE(scripts.ran.empty()) << c.walk;
        for (const Ogre::String& ran : scripts.ran)
            EXPECT_EQ(ran, "second()");
    }
    puppet->SetActive(false);
}

TEST_F(CharacterPartsTest, ATriggerLetsGoOfItsPuppetAndOutlivesOneThatWent)
{
    cl_RecordingScripts scripts;
    pugi::xml_document trigger;
    ASSERT_TRUE(ParseXml(trigger, "<trigger><script event=\"wave\">wave()</script><puppetevent>wave</puppetevent></trigger>"));
    {
        // The inner block ends the trigger's life while the puppet lives on. Its destructor has to
        // unsubscribe, or the next "wave" would reach a deleted listener.
        cl_PuppetEventTrigger own(m_character->GetPuppet());
        own.FromXml(trigger.document_element());
        m_character->GetPuppet()->FirePuppetEvent("wave");
    }
    m_character->GetPuppet()->FirePuppetEvent("wave"); // the trigger is gone: nobody hears
    EXPECT_EQ(scripts.ran.size(), 1u);

    // A trigger whose puppet was deleted before it does not touch it.
    auto other = std::make_unique<cl_Character>(m_scene, "other");
    // Held by a raw pointer so that it can be deleted by hand after its puppet, the reverse of the
    // order above. There is nothing to compare afterwards; the check is that the destructor gets
    // through without the puppet.
    auto* lingering = new cl_PuppetEventTrigger(other->GetPuppet());
    lingering->FromXml(trigger.document_element());
    other.reset();
    delete lingering;
}
