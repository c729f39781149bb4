/*
 * Builds puppets from XML snippets and checks what good, broken and repeated definitions leave
 * behind, and what Unload takes back. Each test goes through the fixture's Load, which parses the
 * snippet, hangs the puppet under "_game" and reads it; the test then asks the puppet, its Ogre
 * entities and the log capture for the result. Broken input is judged by the start, the severity
 * bits and the element position of a log line. Meshes and skeletons are shared by name between
 * puppets, so some tests look at the mesh or its master skeleton instead of the puppet.
 */
#include "PuppetFixture.h"

#include <OgreMesh.h>
#include <OgreSkeletonInstance.h>
#include <OgreSubEntity.h>

#include <gtest/gtest.h>

// Adds searches of the log capture by the start of a line. Both take the first match in logging
// order, so a text logged twice is judged by its earlier line.
class PuppetLoadingTest : public PuppetFixture
{
protected:
    /** The line of the capture that starts with the text, "" for none. */
    std::string LineStarting(const std::string& text) const
    {
        for (const std::string& line : m_log.Lines())
        {
            // Comparing from position 0 over the length of the text is a prefix test; a line
            // shorter than the text just counts as different.
            if (line.compare(0, text.size(), text) == 0)
                return line;
        }
        return "";
    }
    // The severity bits of the first line that starts with the text. Lines and Bits are read with
    // one index, so the two lists have to stay parallel. 0 means no such line, which also fails a
    // comparison with non-zero bits.
    int BitsOf(const std::string& text) const
    {
        for (size_t i = 0; i < m_log.Lines().size(); ++i)
        {
            if (m_log.Lines()[i].compare(0, text.size(), text) == 0)
                return m_log.Bits()[i];
        }
        return 0;
    }
};

// One description mixes broken and good elements, so a loader that gave up at the first error
// would fail the checks at the end. The submeshes are spelled out here, hence the false that keeps
// Load from adding its own. An empty position counts as given: slave 4 loads with position="",
// while slave 3 lacks the attribute and is refused.
TEST_F(PuppetLoadingTest, BrokenPartsAreReportedWithTheirElementAndTheRestLoads)
{
    MakeSkinnedTestMesh(m_scene, "second.mesh", "figure.skeleton", 0);
    cl_Puppet& puppet = Load(R"(<submeshes>
          <submesh meshfile="figure.mesh" name="body"/>
          <submesh name="nomesh"/>
          <submesh meshfile="nosuch.mesh" name="lost"/>
          <submesh meshfile="second.mesh" name="dyn"><bounds type="dynamic"/></submesh>
          <submesh meshfile="second.mesh" name="odd"><bounds type="round"/></submesh>
          <submesh meshfile="second.mesh" name="bad"><bounds type="fixed" min="a b c" max="1 1 1"/></submesh>
        </submeshes>
        <slaveobjects><slave id="cup" position=""/><slave meshfile="second.mesh" position=""/>
          <slave meshfile="second.mesh" id="cup2"/><slave meshfile="second.mesh" id="ok" position=""/>
          <slave meshfile="second.mesh" id="ok" position=""/></slaveobjects>
        <animations><weight name="t" value="1">
          <animation loop="true"/><animation name="nosuch"/><animation name="walk"/><animation name="idle"/>
          <animation name="nosuch" slave="ok"/><animation name="idle" slave="ok"/><animation name="idle" slave="ok"/>
        </weight></animations>)", false);
    // The place counts from 1 among siblings of the same element name: "lost" is the third
    // submesh, so it reads "submesh 3". An empty place matches any line, because find of an empty
    // string gives 0; for those entries just the text and the bits are checked.
    const struct
    {
        const char* text;
        int bits;
        const char* where;
    } expected[] = {
        {"Submesh definition lacks required attribute 'meshfile'!", LOG_WARNING, "[test: puppet/submeshes 1/submesh 2]"},
        {"Couldn't create entity!", LOG_ERROR, "[test: puppet/submeshes 1/submesh 3]"},
        {"DynamicBounds are not supported...", LOG_WARNING, "[test: puppet/submeshes 1/submesh 4/bounds 1]"},
        {"Could not set Submesh bounds because of missing or unknown type information!", LOG_WARNING,
         "[test: puppet/submeshes 1/submesh 5/bounds 1]"},
        {"SlaveObject definition lacks required attribute 'meshfile'!", LOG_ERROR,
         "[test: puppet/slaveobjects 1/slave 1]"},
        {"SlaveObject definition lacks required attribute 'id'!", LOG_ERROR, "[test: puppet/slaveobjects 1/slave 2]"},
        {"SlaveObject definition lacks required attribute 'position'!", LOG_ERROR,
         "[test: puppet/slaveobjects 1/slave 3]"},
        {"A SlaveObject named 'ok' allready exists!", LOG_ERROR, "[test: puppet/slaveobjects 1/slave 5]"},
        {"Skipped Animation because it's definition lacks required attribute 'name'!", LOG_WARNING,
         "puppet/animations 1/weight 1/animation 1]"},
        {"Could not retrieve main animation 'nosuch'!", LOG_WARNING, "puppet/animations 1/weight 1/animation 2]"},
        {"An MainAnimation allready exists in the weight-node ''!", LOG_WARNING, ""},
        {"Could not retrieve slave animation 'nosuch'!", LOG_WARNING, "puppet/animations 1/weight 1/animation 5]"},
        {"An Animation for the slave 'ok' allready exists in this weight-node!", LOG_WARNING, ""},
    };
    for (const auto& entry : expected)
    {
        // When the line is missing the result is "", and the failure prints the captured
        // complaints to show what was logged instead.
        const std::string line = LineStarting(entry.text);
        EXPECT_NE(line, "") << entry.text << "\n" << m_log.Complaints();
        EXPECT_NE(line.find(entry.where), std::string::npos) << line;
        EXPECT_EQ(BitsOf(entry.text), entry.bits) << entry.text;
    }
    // One from "odd", whose type is unknown, and one from "bad", whose min is no set of numbers.
    // The table above sees the first of them, so this count is what covers the second.
    EXPECT_EQ(m_log.Count("Could not set Submesh bounds"), 2) << "the malformed box too";
    EXPECT_EQ(m_log.Count("Loading character submeshes ..."), 1);
    EXPECT_EQ(BitsOf("Loading character submeshes ..."), LOG_CHARACTER | LOG_INFO);

    std::list<Ogre::String> names;
    puppet.GetSubMeshNames(names);
    // Names come back sorted, not in document order. Wrong bounds do not cost a submesh its place:
    // "odd" and "bad" are here, while "nomesh" and "lost" never got an entity.
    EXPECT_EQ(names, (std::list<Ogre::String>{"bad", "body", "dyn", "odd"}));
    EXPECT_TRUE(puppet.GetSubMesh("dyn").dynamicBounds);
    EXPECT_GT(puppet.GetSubMesh("bad").entity->getMesh()->getBounds().getSize().length(), 1.0f)
        << "the mesh keeps its bounds";
    // Of five slave elements one remains: three lack an attribute, and the repeated "ok" is turned
    // away.
    EXPECT_EQ(puppet.GetSlaveMap().size(), 1u);
    ASSERT_NE(puppet.GetAnimTree("t")->GetMainAnimation(), nullptr);
    // "walk" came first in this node and "idle" second. The node holds one main animation, so the
    // second element logs a warning and still changes which state is played.
    EXPECT_EQ(puppet.GetAnimTree("t")->GetMainAnimation()->GetState()->getAnimationName(), "idle")
        << "the second one re-targets the first";
}

// Checks the limits and defaults of submesh settings. A render queue of 200 reads back as 105 and
// -3 as 0, while 0 stays 0. A submesh without a name is called "subMesh" plus its index from 0.
TEST_F(PuppetLoadingTest, SubmeshSettingsActOnTheirNodeAndEntity)
{
    cl_Puppet& puppet = Load(R"(<submeshes>
          <submesh meshfile="figure.mesh" renderqueue="200" refraction="true">
            <subnode><scale x="2"/><position x="1" z="oops"/><rotation y="1" w="0"/></subnode></submesh>
          <submesh meshfile="figure.mesh" renderqueue="-3" visible="no"/>
          <submesh meshfile="figure.mesh" name="last" renderqueue="0"/>
        </submeshes>)", false);
    const st_SubMesh first = puppet.GetSubMesh("subMesh0");
    ASSERT_NE(first.entity, nullptr);
    EXPECT_EQ(first.entity->getRenderQueueGroup(), 105);
    // The submesh with refraction has 7, the one without it has 3, so the two differ in the bit of
    // value 4.
    EXPECT_EQ(first.entity->getVisibilityFlags(), 7u);
    EXPECT_EQ(first.node->getScale(), Ogre::Vector3(2, 1, 1)) << "a missing component is 1";
    // For a position the fallback is 0, unlike the scale above: y is missing and z is "oops", and
    // both come out as 0.
    EXPECT_EQ(first.node->getPosition(), Ogre::Vector3(1, 0, 0));
    // Ogre takes w first, so this is w 0, y 1: half a turn about the y axis, with the missing x
    // and z read as 0.
    EXPECT_TRUE(first.node->getOrientation().equals(Ogre::Quaternion(0, 0, 1, 0), Ogre::Degree(0.1f)));
    const st_SubMesh second = puppet.GetSubMesh("subMesh1");
    EXPECT_EQ(second.entity->getRenderQueueGroup(), 0);
    EXPECT_EQ(second.entity->getVisibilityFlags(), 3u);
    EXPECT_FALSE(second.entity->isVisible());
    EXPECT_EQ(puppet.GetSubMesh("last").entity->getRenderQueueGroup(), 0);
    // With one instance between them, a bone that is moved for one submesh moves for the others,
    // so the parts of a figure cannot drift apart.
    EXPECT_EQ(second.entity->getSkeleton(), first.entity->getSkeleton()) << "one skeleton instance";
    EXPECT_EQ(second.entity->getLightMask(), 2147483647u);
    // The node name is built on the name of the puppet's own node, which keeps two puppets apart
    // in one scene, where Ogre wants node names to be unique.
    EXPECT_EQ(puppet.GetSubMesh("subMesh0").node->getName(), puppet.GetSceneNode()->getName() + "_mesh0");
}

// Calls the skeleton-based functions after Unload. They have to answer with a neutral value or a
// log line, since the skeleton they worked on is gone.
TEST_F(PuppetLoadingTest, AfterUnloadBonesTagPointsAndOriginsFindNoSkeleton)
{
    cl_Puppet& puppet = Load(R"(<animations><weight name="walk" value="1"><animation name="walk"/></weight></animations>)");
    Ogre::SceneNode* node = m_scene->getRootSceneNode()->createChildSceneNode();
    puppet.GetSceneNode()->setPosition(5, 0, 0);
    // "head" sits 1 above "body", and the puppet's node is at x 5, so the world position is (5, 1,
    // 0) while the skeleton is there.
    EXPECT_TRUE(puppet.GetBoneWorldPosition("head").positionEquals(Ogre::Vector3(5, 1, 0), 1e-5f));
    EXPECT_TRUE(puppet.Unload());
    EXPECT_EQ(puppet.GetSkeleton(), nullptr);
    EXPECT_EQ(puppet.GetRootMotionBone(), -1);
    EXPECT_EQ(puppet.GetBoneWorldPosition("head"), Ogre::Vector3::ZERO);
    puppet.ApplyTagPointToSceneNode(node, "head");
    puppet.ApplyAnimOriginToSceneNode(node, "walk");
    EXPECT_EQ(m_log.Count("Puppet test doesn't have Skeleton!"), 2);
    EXPECT_TRUE(puppet.GetAnimTrees().empty());
    // Nothing is checked after this call; it passes by getting through without trees, entities or
    // skeleton.
    puppet.Update(0.1f);
}

// A tag point has to be computed in world space. The tag node hangs directly under the unmoved
// root, so its local position and orientation can be compared with world values.
TEST_F(PuppetLoadingTest, TagPointsFollowTheWorldUnderARotatedParent)
{
    MakeSkinnedTestMesh(m_scene, "second.mesh", "figure.skeleton", 0);
    cl_Puppet& puppet = Load(R"(<slaveobjects><slave meshfile="second.mesh" id="cup" position=""/></slaveobjects>)");
    Ogre::SceneNode* parent = m_scene->getRootSceneNode()->createChildSceneNode();
    parent->setOrientation(Yaw(90));
    parent->setPosition(10, 0, 0);
    // An Ogre node has one parent at a time, so it must leave "_game" before the turned parent can
    // take it.
    puppet.GetSceneNode()->getParentSceneNode()->removeChild(puppet.GetSceneNode());
    parent->addChild(puppet.GetSceneNode());
    Ogre::SceneNode* tag = m_scene->getRootSceneNode()->createChildSceneNode();
    puppet.GetSkeleton()->getBone("head")->setOrientation(Yaw(90));
    // Update is not called in this test, so the turned bone gets its derived transform refreshed
    // by hand.
    puppet.GetSkeleton()->getBone("head")->_update(true, false);
    puppet.ApplyTagPointToSceneNode(tag, "head");
    EXPECT_TRUE(tag->getPosition().positionEquals(Ogre::Vector3(10, 1, 0), 1e-4f)) << tag->getPosition();
    // 90 degrees from the parent plus 90 from the bone make 180.
    EXPECT_TRUE(tag->getOrientation().equals(Yaw(180), Ogre::Degree(0.1f))) << "the parent's turn counts";

    Ogre::SceneNode* holder = puppet.GetSlaveObject("cup").node;
    // No animation shows the cup here, so the test attaches its node itself. The offset of 2 along
    // z turns into 2 along x under the parent's yaw: 10 + 2 gives x 12, and the bone adds y 1.
    puppet.GetSceneNode()->addChild(holder);
    holder->setPosition(0, 0, 2);
    puppet.ApplyTagPointToSceneNode("cup", tag, "head");
    EXPECT_TRUE(tag->getPosition().positionEquals(Ogre::Vector3(12, 1, 0), 1e-4f)) << tag->getPosition();
    puppet.ApplyTagPointToSceneNode("nosuch", tag, "head");
    puppet.ApplyTagPointToSceneNode(tag, "nosuch");
    EXPECT_EQ(m_log.Count("SlaveObject's Tag point couldn't be resolved!"), 1);
    EXPECT_EQ(m_log.Count("Applying Tag point failed. Puppet 'test' doesn't have the bone 'nosuch'!"), 1);
}

// Follows animations borrowed from another skeleton file. They are added to the master skeleton
// that figures of one mesh share, so they may leave just when the last puppet that linked the file
// has unloaded.
TEST_F(PuppetLoadingTest, LinkedSkeletonFilesBringTheirAnimationsUntilUnload)
{
    // Starts from the figure's own bones, so that the borrowed tracks find a matching "head".
    st_TestSkeleton talk = FigureSkeleton();
    talk.animations = {{"talk", 2.0f, {{"head", {Key(0), Key(2.0f, Ogre::Vector3(0, 0, 1))}}}}};
    MakeTestSkeleton("talk.skeleton", talk);
    cl_Puppet& puppet = Load(R"(<animations><weight name="face" value="1">
        <animation name="talk" skeletonfile="talk.skeleton" loop="true"/>
        <weight name="again"><animation name="talk" skeletonfile="talk.skeleton"/></weight>
        <weight name="broken"><animation name="walk" skeletonfile="nosuch.skeleton"/></weight>
      </weight></animations>)");
    EXPECT_EQ(puppet.GetLinkedSkeletonFiles(), std::list<Ogre::String>{"talk.skeleton"}) << "once";
    ASSERT_NE(State(puppet, "talk"), nullptr);
    EXPECT_FLOAT_EQ(State(puppet, "talk")->getLength(), 2.0f);
    const std::string error = LineStarting("Couldn't load the skeleton file 'nosuch.skeleton'!");
    EXPECT_NE(error, "") << m_log.Complaints();
    ASSERT_NE(puppet.ResolveAnimPath("face/broken")->GetMainAnimation(), nullptr) << "the rest loads";
    // The missing file is logged, yet "walk" is found in the figure's own skeleton, so the
    // animation works without the link.
    EXPECT_NE(puppet.ResolveAnimPath("face/broken")->GetMainAnimation()->GetState(), nullptr);

    // The raw pointer stays good through both Unloads because the mesh, which lives until
    // TearDown, holds the skeleton.
    Ogre::Skeleton* master = puppet.GetMainEntity()->getMesh()->getSkeleton().get();
    EXPECT_TRUE(master->hasAnimation("talk"));
    cl_Puppet& second = Load(R"(<animations><weight name="face" value="1">
        <animation name="talk" skeletonfile="talk.skeleton" loop="true"/></weight></animations>)");
    EXPECT_EQ(second.GetLinkedSkeletonFiles().size(), 1u) << "one more user of the shared skeleton";
    puppet.Unload();
    EXPECT_TRUE(master->hasAnimation("talk")) << "the second figure still talks";
    EXPECT_NE(State(second, "talk"), nullptr);
    second.Unload();
    EXPECT_FALSE(master->hasAnimation("talk")) << "linked states leave with the last Unload";
    EXPECT_TRUE(master->hasAnimation("walk"));
}

// A vertex animation source gives its pose animations to a target mesh. The same source is named
// twice on purpose: a second copy must not add another key frame, which the count of 1 below would
// show.
TEST_F(PuppetLoadingTest, VertexAnimationSourcesCopyTheirPoseAnimations)
{
    Ogre::MeshPtr source = MakeSkinnedTestMesh(m_scene, "second.mesh", "figure.skeleton", 0,
                                               {{"smile", Ogre::Vector3(0, 0, 0.5f)}, {"blink", Ogre::Vector3(1, 0, 0)}});
    Ogre::Animation* grin = source->createAnimation("grin", 1.0f);
    // In Ogre's numbering track 0 belongs to the shared geometry and track 1 to the first submesh.
    // The copy has to keep the handle, or the lookup on the target would find another track or
    // none.
    Ogre::VertexPoseKeyFrame* key = grin->createVertexTrack(1, Ogre::VAT_POSE)->createVertexPoseKeyFrame(0.5f);
    key->addPoseReference(0, 0.75f);
    source->_determineAnimationTypes();
    cl_Puppet& puppet = Load(R"(<vtxanimsrc srcfile="second.mesh" targetmesh="figure.mesh"/>
        <vtxanimsrc srcfile="second.mesh" targetmesh="figure.mesh"/>
        <animations><weight name="face" value="1"><animation name="grin"/></weight></animations>)");
    Ogre::MeshPtr target = puppet.GetMainEntity()->getMesh();
    ASSERT_TRUE(target->hasAnimation("grin"));
    const Ogre::VertexAnimationTrack* track = target->getAnimation("grin")->getVertexTrack(1);
    ASSERT_EQ(track->getNumKeyFrames(), 1u);
    EXPECT_FLOAT_EQ(track->getKeyFrame(0)->getTime(), 0.5f);
    const auto& references = track->getVertexPoseKeyFrame(0)->getPoseReferences();
    ASSERT_EQ(references.size(), 1u);
    EXPECT_FLOAT_EQ(references[0].influence, 0.75f);
    EXPECT_TRUE(target->hasAnimation("puppet_poses")) << "not copied over the target's own";
    // Having the animation on the mesh is not enough: an Ogre entity plays through its own set of
    // states, which must contain the new name too.
    ASSERT_NE(State(puppet, "grin"), nullptr) << "the entity has the copied state";
    EXPECT_NE(puppet.GetAnimTree("face")->GetMainAnimation()->GetState(), nullptr);
    puppet.Unload();
    EXPECT_FALSE(target->hasAnimation("grin")) << "removed again";
}

// A repeated top-level name is read into the existing tree: the later value 0.5 replaces 1, while
// the children of both elements stay. The weight without a name forms a tree of its own.
TEST_F(PuppetLoadingTest, TwoWeightElementsOfOneNameBuildOneTree)
{
    cl_Puppet& puppet = Load(R"(<animations>
        <weight name="t" value="1"><weight name="a" value="0.5"/></weight>
        <weight name="t" value="0.5"><weight name="b" value="1"/></weight>
        <weight value="1"/></animations>)");
    EXPECT_EQ(puppet.GetAnimTrees().size(), 2u) << "\"t\" and the unnamed one";
    EXPECT_FLOAT_EQ(puppet.GetAnimTree("t")->GetValue(), 0.5f);
    EXPECT_NE(puppet.GetAnimTree("t")->FindChild("a"), nullptr);
    EXPECT_NE(puppet.GetAnimTree("t")->FindChild("b"), nullptr);
    // An empty node is refused with a false result and one log line instead of being read as an
    // empty puppet.
    EXPECT_FALSE(puppet.FromXml(pugi::xml_node()));
    EXPECT_EQ(m_log.Count("Couldn't load puppet from xml - puppet node expected."), 1);
}
