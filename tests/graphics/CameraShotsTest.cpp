// The location camera through the receiver "camera" and its direct calls:
// widescreen variants, unknown and missing shots, backdrop switches with
// their start shots, the start-shot order, generators and attaching the
// camera to another node.
#include "SceneWorld.h"

#include "assets/sequences/SequenceAsset.h"
#include "assets/sequences/SequencePool.h"
#include "common/XmlHelpers.h"
#include "graphics/Backdrop.h"
#include "graphics/SequenceStage.h"

#include <gtest/gtest.h>

namespace
{
using world::Asset;

// Drives the camera mostly as scripts do: Send passes a command through Lua to the receiver
// "camera", and the test then reads the shot state from m_shots and the framing from the active
// backdrop. Enter loads this scene at a chosen aspect ratio and has to come before anything that
// uses Active. The shots differ in target and zoom, so the framing tells which one was applied,
// even where the current shot id names another. "s1_w" is the wide variant of "s1", and
// "default_stall" the start shot of the second backdrop.
const std::string kScene = R"xml(
<scene assetref="scenes_a">
  <backdrop name="default" width="1024" height="768" cam="main" fov="horizontal"/>
  <backdrop name="stall" width="1024" height="768" cam="main"/>
  <osmdata>
    <cameras><camera name="main" FOV="0.8"><position x="0" y="0" z="0"/>
      <rotation x="0.7071068" y="0" z="0" w="0.7071068"/></camera></cameras>
    <helpers><helper name="sp_default"/><helper name="lamp"><position x="50" y="60" z="70"/></helper></helpers>
  </osmdata>
  <shots>
    <shot name="default" x="0" y="0" z="-100"/>
    <shot name="s1" x="10" y="0" z="-100" zoom="1.5"/>
    <shot name="s1_w" x="20" y="0" z="-100" zoom="1.25"/>
    <shot name="close" x="5" y="5" z="-100" zoom="3" rotation="10" backdrop="stall"/>
    <shot name="default_stall" x="1" y="1" z="-100" zoom="2" backdrop="stall"/>
  </shots>
</scene>)xml";

/** Computes a shot further to the right at every call. */
class cl_TestGenerator : public cl_ShotGenerator
{
public:
    // Puts the number of calls into target.x, so the camera's position tells how often the
    // generator was asked.
    st_Shot ComputeShot() override
    {
        st_Shot shot;
        shot.target = Ogre::Vector3(static_cast<float>(++calls), 0, -100);
        return shot;
    }
    int calls = 0;
};

// Adds the camera's home node and the scene above to the shared world. SetUp leaves no scene
// entered, so a test that needs one calls Enter itself.
class CameraShotsTest : public ::testing::Test, public cl_SceneWorld
{
protected:
    void SetUp() override
    {
        // The camera needs a parent of its own from the start: detaching it from a scene node
        // later has to bring it back to this one.
        m_home = m_ogre->getRootSceneNode()->createChildSceneNode("camera_home");
        m_home->attachObject(m_camera);
        // The asset is written before Start, whose game state refers to "scenes_a" by id.
        m_world->WritePool("scenes", Asset("scenes_a"));
        m_world->Start("<gamestate><items/><scenes><scene idref=\"scenes_a\"/></scenes><topics/></gamestate>");
        ParseSections(kScene);
    }

    // The scene is unloaded first so that entering the same one again is a real entry. The aspect
    // ratio has to be set before SwitchScene, since the choice between wide and normal shots is
    // made on entry.
    void Enter(float width, float height)
    {
        m_scenes->UnloadCurrentScene();
        m_camera->setAspectRatio(width / height);
        m_scenes->SwitchScene("scenes_a", "default", false, false);
        SettleCurtain();
    }

    // The arguments are pasted into the Lua call as they are, so strings need their own quotes:
    // "\"Suspend\"" becomes sendcmd("camera", "Suspend").
    bool Send(const std::string& arguments) { return m_world->Lua("sendcmd(\"camera\", " + arguments + ")"); }
    // Goes through the current scene without a check, so it can be used just after Enter.
    cl_Backdrop* Active() const { return m_scenes->GetCurrentScene()->GetBackdrop(); }

    Ogre::SceneNode* m_home = nullptr;
};
} // namespace

TEST_F(CameraShotsTest, WideScreensTakeTheWideVariantAndFourToThreeTheShotItself)
{
    struct st_Case
    {
        float width, height;
        float zoom;
        float x;
    };
    // The second 4:3 entry follows a wide one: the flag is set anew at every entry.
    const st_Case cases[] = {{1280, 720, 1.25f, 20}, {1024, 768, 1.5f, 10}, {1280, 720, 1.25f, 20}, {1024, 768, 1.5f, 10}};
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width));
        Enter(c.width, c.height);
        Send("\"ActivateShot\", \"s1\"");
        // The id stays the one that was asked for, even when the framing comes from "s1_w";
        // scripts and saves need not know about the variant.
        EXPECT_EQ(m_shots->GetCurrentShotId(), "s1");
        EXPECT_FLOAT_EQ(Active()->GetZoom(), c.zoom);
        EXPECT_FLOAT_EQ(Active()->GetTarget().x, c.x);
    }
}

TEST_F(CameraShotsTest, UnknownAndMissingShotsKeepTheFraming)
{
    Enter(1024, 768);
    Send("\"ActivateShot\", \"s1\"");
    const Ogre::Vector3 target = Active()->GetTarget();
    Send("\"ActivateShot\", \"nothing\"");
    // The id is taken over even though no such shot exists, while target and zoom remain those of
    // "s1".
    EXPECT_EQ(m_shots->GetCurrentShotId(), "nothing");
    EXPECT_TRUE(m_shots->GetCurrentGeneratorId().empty());
    EXPECT_EQ(Active()->GetTarget(), target);
    EXPECT_FLOAT_EQ(Active()->GetZoom(), 1.5f);

    // Drops what the unknown shot may have logged, so the counts below belong to the GetShot
    // calls.
    m_world->m_log.Clear();
    // "current" is a reserved name for the framing in force, not a shot to look up, hence no
    // warning.
    EXPECT_EQ(m_shots->GetShot("current").target, target);
    EXPECT_EQ(m_world->m_log.Count("not found"), 0);
    EXPECT_FLOAT_EQ(m_shots->GetShot("missing").zoom, 1.5f) << "a copy of the current shot";
    EXPECT_EQ(m_world->m_log.Count("Shot 'missing' not found."), 1);

    // Wrong argument counts and kinds are taken and do nothing.
    Send("\"ActivateShot\"");
    Send("\"ActivateShot\", 3");
    EXPECT_EQ(m_shots->GetCurrentShotId(), "nothing");
}

TEST_F(CameraShotsTest, ShotOnAnotherBackdropSwitchesAfterItsStartShot)
{
    Enter(1024, 768);
    EXPECT_EQ(Active()->GetName(), "default");
    Send("\"ActivateShot\", \"close\"");
    EXPECT_EQ(Active()->GetName(), "stall");
    EXPECT_FALSE(m_scenes->GetCurrentScene()->FindBackdrop("default")->IsActive());
    // The start shot ran inside the switch and left its id; the requested framing came last.
    EXPECT_EQ(m_shots->GetCurrentShotId(), "default_stall");
    // "default_stall" has zoom 2 and target (1, 1, -100). Seeing 3 here proves that "close" was
    // applied after it; in the opposite order the start shot would win.
    EXPECT_FLOAT_EQ(Active()->GetZoom(), 3.0f);
    EXPECT_EQ(Active()->GetTarget(), Ogre::Vector3(5, 5, -100));
    // The scene gives the rotation in degrees and the backdrop holds radians: 10 becomes about
    // 0.1745.
    EXPECT_NEAR(Active()->GetRotation(), Ogre::Degree(10).valueRadians(), 1e-6f);
    EXPECT_EQ(m_shots->GetCurrentShot().backdrop, "stall");
}

TEST_F(CameraShotsTest, StartShotIsAvatarThenDefaultThenTheFirstMatchingShot)
{
    struct st_Case
    {
        std::vector<std::string> shots;
        std::string backdrop;
        std::string chosen;
    };
    // Without an avatar or default shot, the first by name wins, not the first added: "b" before
    // "c", and "x_stall" before "y_stall". "a_w" would sort first but is passed over as a wide
    // variant. On another backdrop the special names carry its name as a suffix, and a shot of the
    // wrong backdrop is not chosen.
    const st_Case cases[] = {
        {{"a", "avatar", "default"}, "default", "avatar"},
        {{"a", "default"}, "default", "default"},
        {{"c", "b", "a_w"}, "default", "b"},
        {{"default", "avatar_stall", "default_stall"}, "stall", "avatar_stall"},
        {{"default", "default_stall", "x"}, "stall", "default_stall"},
        {{"default", "y_stall", "x_stall"}, "stall", "x_stall"},
        {{"default"}, "stall", ""},
    };
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        m_shots->Reset();
        // Clears the id left by the previous row; otherwise the last row, where nothing matches,
        // would still show "x_stall".
        m_shots->ActivateShot("");
        for (const std::string& id : c.shots)
        {
            // In the "stall" rows, an id without "stall" in it goes to the default backdrop and so
            // acts as a decoy.
            const bool onBackdrop = id.find("stall") != std::string::npos || c.backdrop == "default";
            m_shots->AddShot(id, Ogre::Vector3::ZERO, 1.0f, 0.0f, onBackdrop ? c.backdrop : "default");
        }
        m_shots->SelectStartShot(c.backdrop);
        EXPECT_EQ(m_shots->GetCurrentShotId(), c.chosen);
    }
}

TEST_F(CameraShotsTest, GeneratorsDriveTheCameraUntilSuspended)
{
    Enter(1024, 768);
    auto first = std::make_unique<cl_TestGenerator>();
    auto second = std::make_unique<cl_TestGenerator>();
    // Taken before the move below, which leaves the unique_ptr empty.
    cl_TestGenerator* follower = second.get();
    m_shots->AddShotGenerator("follow", std::move(first));
    m_shots->AddShotGenerator("follow", std::move(second));
    EXPECT_EQ(m_world->m_log.Count("A Shot Generator with the id 'follow' already is registered."), 1);
    // The warning does not mean a refusal: the later generator replaces the earlier one under the
    // same id.
    EXPECT_EQ(m_shots->GetShotGenerator("follow"), follower);

    Send("\"ActivateShot\", \"follow\"");
    EXPECT_TRUE(m_shots->IsDynamic());
    EXPECT_EQ(m_shots->GetCurrentGeneratorId(), "follow");
    // A generator and a fixed shot exclude each other, so starting one clears the id of the other.
    EXPECT_TRUE(m_shots->GetCurrentShotId().empty());
    m_world->Tick(0.1f);
    const float followed = Active()->GetTarget().x;
    // Compared with the generator's own counter, as a fixed number would tie the test to how often
    // one tick asks for a shot.
    EXPECT_FLOAT_EQ(followed, static_cast<float>(follower->calls));

    Send("\"Suspend\"");
    m_world->Tick(0.1f);
    EXPECT_FLOAT_EQ(Active()->GetTarget().x, followed) << "suspended";
    // Activating the generator again is what ends the suspension.
    Send("\"ActivateShot\", \"follow\"");
    EXPECT_TRUE(m_shots->IsDynamic());
    m_world->Tick(0.1f);
    EXPECT_GT(Active()->GetTarget().x, followed);
    cl_Command other("Zoom");
    EXPECT_FALSE(m_shots->ExecuteCmd(other)) << "not a camera command";
    cl_Command suspend("Suspend");
    EXPECT_TRUE(m_shots->ExecuteCmd(suspend));
}

TEST_F(CameraShotsTest, AttachToMovesTheCameraAndBack)
{
    Enter(1024, 768);
    Send("\"AttachTo\", \"lamp\"");
    EXPECT_EQ(m_camera->getParentSceneNode(), m_scenes->GetCurrentScene()->FindHelper("lamp"));
    EXPECT_FALSE(m_shots->IsDynamic());
    // Copied, because the position must be compared with itself after a shot has been applied. The
    // node belongs to the scene, and moving it to frame a shot would shift the lamp.
    const Ogre::Vector3 lamp = m_camera->getParentSceneNode()->getPosition();
    Send("\"ActivateShot\", \"s1\"");
    EXPECT_EQ(m_camera->getParentSceneNode()->getPosition(), lamp) << "the scene's node stays where it is";

    m_world->m_log.Clear();
    Send("\"AttachTo\", \"no_such_node\"");
    // A failed attach changes nothing: the camera stays on the lamp and does not fall back to its
    // home node.
    EXPECT_EQ(m_camera->getParentSceneNode(), m_scenes->GetCurrentScene()->FindHelper("lamp"));
    EXPECT_EQ(m_world->m_log.Count("no_such_node"), 1);

    // An empty name is the way to detach, as opposed to an unknown one.
    Send("\"AttachTo\", \"\"");
    EXPECT_EQ(m_camera->getParentSceneNode(), m_home);
    EXPECT_TRUE(m_shots->IsDynamic());
    EXPECT_TRUE(m_home->_getDerivedPosition().positionEquals(Active()->GetCameraPosition()))
        << "placed by the backdrop again";
}

TEST_F(CameraShotsTest, WithoutASceneShotsFrameNothing)
{
    st_Shot shot;
    shot.zoom = 4.0f;
    m_shots->ApplyShot(shot);
    // With no backdrop to frame, the shot is not stored either: the zoom is still the default 1,
    // not 4.
    EXPECT_FLOAT_EQ(m_shots->GetCurrentShot().zoom, 1.0f);
    m_shots->SetupForScene(m_camera);
    // Needs no camera object or scene: halfway between the default zoom 1 and 4 is 2.5.
    const st_Shot half = cl_Camera::InterpolateShot(st_Shot(), shot, 0.5f);
    EXPECT_FLOAT_EQ(half.zoom, 2.5f);
    EXPECT_EQ(half.backdrop, "current");
}

TEST_F(CameraShotsTest, ASequenceBlendsFromOneShotToTheNextAndTheSaveHoldsTheSecond)
{
    Enter(1024, 768);
    cl_SequenceStage stage;
    cl_SequencePool& pool = m_world->m_pools.GetSequencePool();
    // Set before the sequence is created and taken back at the end, since the stage is local to
    // this test while the pool belongs to the world.
    pool.SetStage(&stage);
    pugi::xml_document document;
    ParseXml(document, "<asset id=\"blend\"><action type=\"CameraControlAction\" id=\"c\" shot1=\"default\" "
                       "shot2=\"s1\" duration=\"2\"/></asset>");
    std::unique_ptr<cl_SequenceAsset> sequence(pool.CreateSequence(document.document_element()));
    sequence->Start();
    EXPECT_FLOAT_EQ(Active()->GetTarget().x, 0.0f);
    // Halfway through the 2 seconds: x between 0 and 10 is 5, and zoom between the default 1 and
    // 1.5 is 1.25.
    sequence->Update(1.0f);
    EXPECT_FLOAT_EQ(Active()->GetTarget().x, 5.0f);
    EXPECT_FLOAT_EQ(Active()->GetZoom(), 1.25f);
    // The id changes at the end of the blend, not along the way, so until then the first shot
    // counts as the current one.
    EXPECT_EQ(m_shots->GetCurrentShotId(), "default");
    sequence->Update(1.0f);
    EXPECT_EQ(m_shots->GetCurrentShotId(), "s1");
    EXPECT_FLOAT_EQ(Active()->GetZoom(), 1.5f);
    // One more step past the 2 seconds, after which the sequence must report its end.
    sequence->Update(0.1f);
    EXPECT_TRUE(sequence->IsFinished());
    const std::string saved = m_world->Save();
    EXPECT_NE(saved.find("<camera shot=\"s1\"/>"), std::string::npos) << saved;
    pool.SetStage(nullptr);
}
