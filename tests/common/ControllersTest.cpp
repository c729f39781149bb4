/*
 * Runs light, tag and script controllers in an Ogre scene, with value sources and controllers
 * loaded from short XML texts. The tests that follow a light load its sources first and then
 * update only the source manager, which shows that a changed value is pushed from source to
 * controller. Tags and scripts are updated directly or by the clock, which also fixes their order
 * within a frame. The other main subject is ownership: the manager deletes its controllers on
 * removal by name, on refusal of a duplicate and at its own end, while RemoveController hands one
 * back alive.
 */
#include "OgreTestFixture.h"

#include "common/ControllerManager.h"
#include "common/OgreGameTime.h"
#include "common/ISceneObjectTagPlacer.h"
#include "common/LightController.h"
#include "common/SceneObjectTagController.h"
#include "common/ScriptController.h"
#include "common/ScriptSystem.h"
#include "common/ValueSourceManager.h"
#include "common/XmlHelpers.h"
#include "support/LogCapture.h"
#include "support/RecordingScripts.h"

#include <OgreLight.h>
#include <OgreSceneNode.h>

#include <map>
#include <tuple>
#include <vector>

using Ogre::ColourValue;

namespace
{
// Scene objects with fixed bone positions, as the character subsystem would place them.
class cl_FakeSceneObjects : public ISceneObjectTagPlacer
{
public:
    bool PlaceAtTagPoint(const Ogre::String& objectId, const Ogre::String& slave,
                         const Ogre::String& bone, Ogre::SceneNode* node) override
    {
        // The three parts must match exactly. The object's own bones are entered with an empty
        // slave name.
        const auto it = bones.find(std::make_tuple(objectId, slave, bone));
        // An unknown bone leaves the node where it was and answers false.
        if (it == bones.end())
            return false;
        node->setPosition(it->second);
        return true;
    }
    std::map<std::tuple<Ogre::String, Ogre::String, Ogre::String>, Ogre::Vector3> bones;
};

// Adds one to a counter outside itself when it is destroyed, so a deletion can be checked after
// the object is gone. The counter has to outlive the controller.
class cl_CountedController : public cl_Controller
{
public:
    explicit cl_CountedController(int& deleted) : m_deleted(deleted) {}
    ~cl_CountedController() override { ++m_deleted; }

private:
    int& m_deleted;
};

// Allows a small difference in each channel, alpha included, because the expected colours come
// from float multiplication.
bool SameColour(const ColourValue& a, const ColourValue& b)
{
    return std::fabs(a.r - b.r) < 1e-5f && std::fabs(a.g - b.g) < 1e-5f &&
           std::fabs(a.b - b.b) < 1e-5f && std::fabs(a.a - b.a) < 1e-5f;
}

class ControllersTest : public OgreTestFixture
{
protected:
    // The returned node is only a handle into the document, so the caller has to keep the document
    // alive while using it.
    pugi::xml_node Parse(pugi::xml_document& document, const char* xml)
    {
        ParseXml(document, xml);
        return XmlFirstElement(document);
    }
    void LoadSources(const char* xml)
    {
        pugi::xml_document document;
        // A failed ASSERT leaves only this helper, not the test that called it. The document also
        // ends here, so the manager must have read out what it needs by then.
        ASSERT_TRUE(m_sources.LoadFromXml(Parse(document, xml)));
    }
    void LoadControllers(const char* xml)
    {
        pugi::xml_document document;
        m_controllers.LoadControllers(m_sceneManager, Parse(document, xml));
    }
    void RemoveControllers(const char* xml)
    {
        pugi::xml_document document;
        m_controllers.RemoveControllers(Parse(document, xml));
    }
    // The scene manager owns the light; the pointer is only for reading its colours back.
    Ogre::Light* MakeLight(const char* name, const ColourValue& diffuse, const ColourValue& specular)
    {
        Ogre::Light* light = m_sceneManager->createLight(name);
        light->setDiffuseColour(diffuse);
        light->setSpecularColour(specular);
        return light;
    }

    // Members are destroyed in reverse order, so this one, declared first, still takes lines while
    // the managers go.
    cl_LogCapture m_log;
    cl_OgreGameTime m_clock; // before the managers, which register with it
    // Outlives m_controllers, so a light controller deleted with its manager can still take itself
    // off its source.
    cl_ValueSourceManager m_sources;
    int m_deleted = 0; // before the managers: controllers left in them count it at the end
    // Declared last and so destroyed first, together with the controllers it still owns, while the
    // sources, the counter and the clock exist.
    cl_ControllerManager m_controllers;
};
} // namespace

TEST_F(ControllersTest, LightPulsesWithASineSource)
{
    const ColourValue diffuse(1.0f, 0.5f, 0.25f, 1.0f);
    const ColourValue specular(0.2f, 0.4f, 0.6f, 0.8f);
    Ogre::Light* light = MakeLight("lamp", diffuse, specular);
    LoadSources("<valuesources><float type='sine' name='pulse'><params freq='3'/></float>"
                "</valuesources>");
    LoadControllers("<controller><light name='lamp'><intensity src='pulse'/></light></controller>");
    ASSERT_TRUE(m_controllers.GetController("lamp"));

    // Nothing is applied at creation.
    EXPECT_TRUE(SameColour(light->getDiffuseColour(), diffuse));

    // Both start outside the values the red channel can reach, so the first frame replaces them.
    float lowest = 10.0f, highest = -10.0f;
    for (int frame = 0; frame < 150; ++frame)
    {
        // Only the sources are updated; the light follows because the source tells its controller
        // of the new value.
        m_sources.Update(0.02f);
        const float x = m_sources.GetValue("pulse");
        // All four channels, alpha included, scale with the value.
        ASSERT_TRUE(SameColour(light->getDiffuseColour(), diffuse * x)) << frame;
        // The reference is the colour the light had at creation, not that of the frame before.
        // Scaling the last result each time would compound: 0.5 in two frames would give 0.25.
        ASSERT_TRUE(SameColour(light->getSpecularColour(), specular * x)) << frame;
        lowest = std::min(lowest, light->getDiffuseColour().r);
        highest = std::max(highest, light->getDiffuseColour().r);
    }
    // The red channel was 1, so it equals the source's value. Over 150 frames of 0.02, 3 seconds
    // in all, the value has to come close to both 0 and 2, so a source that hardly moves fails
    // here.
    EXPECT_LT(lowest, 0.05f);
    EXPECT_GT(highest, 1.95f);
}

TEST_F(ControllersTest, TwoLightsInOneElementEachFollowTheirOwnSource)
{
    const ColourValue diffuse(1.0f, 0.5f, 0.25f, 1.0f);
    Ogre::Light* lamp = MakeLight("lamp", diffuse, ColourValue::White);
    Ogre::Light* torch = MakeLight("torch", diffuse, ColourValue::White);
    LoadSources("<valuesources><float type='sine' name='pulse'><params freq='3'/></float>"
                "<float type='static' name='half'><params value='0.5'/></float></valuesources>");
    LoadControllers("<controller><light name='lamp'><intensity src='pulse'/></light>"
                    "<light name='torch'><intensity src='half'/></light></controller>");
    ASSERT_NE(m_controllers.GetController("lamp"), nullptr);
    ASSERT_NE(m_controllers.GetController("torch"), nullptr);
    for (int frame = 0; frame < 20; ++frame)
    {
        m_sources.Update(0.02f);
        ASSERT_TRUE(SameColour(lamp->getDiffuseColour(), diffuse * m_sources.GetValue("pulse"))) << frame;
        // The static source holds 0.5 but never changes, so its controller is not told of a change
        // and the light is not dimmed to half.
        ASSERT_TRUE(SameColour(torch->getDiffuseColour(), diffuse)) << "the still source changes nothing";
    }
    // The controller does know the value 0.5; it just has not applied it to the light.
    EXPECT_EQ(dynamic_cast<cl_LightController*>(m_controllers.GetController("torch"))->GetIntensity(), 0.5f);
}

TEST_F(ControllersTest, LightKeepsItsColoursWhileTheSourceNeverChanges)
{
    const ColourValue diffuse(0.3f, 0.6f, 0.9f, 1.0f);
    Ogre::Light* light = MakeLight("lamp", diffuse, ColourValue::White);
    LoadSources("<valuesources><float type='static' name='fixed'><params value='0.5'/></float>"
                "</valuesources>");
    LoadControllers("<controller><light name='lamp'><intensity src='fixed'/></light></controller>");
    // Ten updates bring no new value, so the colours stay at full strength.
    for (int frame = 0; frame < 10; ++frame)
        m_sources.Update(0.1f);
    EXPECT_TRUE(SameColour(light->getDiffuseColour(), diffuse));
    auto* controller = dynamic_cast<cl_LightController*>(m_controllers.GetController("lamp"));
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->GetIntensity(), 0.5f); // taken over when the source was set
}

TEST_F(ControllersTest, LightControllerForgetsARemovedSourceAndTheSourceForgetsADeletedController)
{
    MakeLight("lamp", ColourValue::White, ColourValue::White);
    LoadSources("<valuesources><float type='time' name='t'/><float type='time' name='u'/>"
                "</valuesources>");
    LoadControllers("<controller><light name='lamp'><intensity src='t'/></light></controller>");
    auto* controller = dynamic_cast<cl_LightController*>(m_controllers.GetController("lamp"));
    ASSERT_TRUE(controller);
    m_sources.RemoveFloatSource(m_sources.GetFloatSource("t"));
    // Removing the source clears the controller's pointer to it, which would otherwise dangle.
    EXPECT_FALSE(controller->GetSource());

    controller->SetSource("u");
    EXPECT_EQ(controller->GetSource(), m_sources.GetFloatSource("u"));
    // An unknown name leaves the controller without a source; it does not keep the "u" it had.
    controller->SetSource("nothing");
    EXPECT_FALSE(controller->GetSource());
    controller->SetSource("u");
    // Deleted directly, not through the manager. The controller takes itself out of the manager,
    // so the lookup below finds nothing and the manager does not delete it a second time.
    delete controller;
    EXPECT_FALSE(m_controllers.GetController("lamp"));
    m_sources.Update(1.0f); // "u" must not tell the deleted controller
}

TEST_F(ControllersTest, ControllerForAMissingLightOrNodeIsLoggedAndNotCreated)
{
    LoadControllers("<controller>"
                    "<light name='nolight'><intensity src='x'/></light>"
                    "<sceneobjecttag name='tag' scenenode='nonode' bone='Head' sceneobject='avatar'/>"
                    "</controller>");
    EXPECT_EQ(m_controllers.GetCount(), 0u);
    // Both elements are reported, so a failure on the first does not stop the loading of the
    // second.
    EXPECT_EQ(m_log.Count("'nolight' not created"), 1);
    EXPECT_EQ(m_log.Count("'tag' not created: the scene has no scene node 'nonode'"), 1);
}

TEST_F(ControllersTest, TagControllerWithoutANodeNameIsLoggedAndNotCreated)
{
    // Ogre asserts on an empty node name: the lookup must not get that far.
    LoadControllers("<controller><sceneobjecttag name='tag' scenenode='' bone='Head' sceneobject='avatar'/>"
                    "<sceneobjecttag name='bare' bone='Head' sceneobject='avatar'/></controller>");
    EXPECT_EQ(m_controllers.GetCount(), 0u);
    EXPECT_EQ(m_log.Count("'tag' not created: the scene has no scene node ''"), 1);
    // This element has no scenenode attribute at all. It reads as an empty name and ends in the
    // same message as the explicit empty one.
    EXPECT_EQ(m_log.Count("'bare' not created: the scene has no scene node ''"), 1);
}

TEST_F(ControllersTest, TagControllerFollowsTheBoneOfTheObjectOrOfItsSlave)
{
    cl_FakeSceneObjects objects;
    // The empty slave name means the bone belongs to the object itself; the next entry is a bone
    // of the smith's hammer.
    objects.bones[std::make_tuple("avatar", "", "Hand")] = Ogre::Vector3(1, 2, 3);
    objects.bones[std::make_tuple("smith", "hammer", "Tip")] = Ogre::Vector3(4, 5, 6);
    m_controllers.SetTagPointPlacer(&objects);
    Ogre::SceneNode* torch = m_sceneManager->getRootSceneNode()->createChildSceneNode("torch");
    Ogre::SceneNode* sparks = m_sceneManager->getRootSceneNode()->createChildSceneNode("sparks");
    Ogre::SceneNode* ghost = m_sceneManager->getRootSceneNode()->createChildSceneNode("ghost");
    // Away from the origin, so a node that was left alone differs from one that was reset to zero.
    ghost->setPosition(9, 9, 9);
    LoadControllers("<controller>"
                    "<sceneobjecttag name='a' scenenode='torch' bone='Hand' sceneobject='avatar'/>"
                    "<sceneobjecttag name='b' scenenode='sparks' bone='Tip' sceneobject='smith'"
                    " slave='hammer'/>"
                    "<sceneobjecttag name='c' scenenode='ghost' bone='Hand' sceneobject='nobody'/>"
                    "</controller>");
    ASSERT_EQ(m_controllers.GetCount(), 3u);
    // The controllers are updated directly here, without the clock.
    for (const char* name : {"a", "b", "c"})
        dynamic_cast<cl_SceneObjectTagController*>(m_controllers.GetController(name))->Update(0.1f);
    EXPECT_EQ(torch->getPosition(), Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(sparks->getPosition(), Ogre::Vector3(4, 5, 6));
    EXPECT_EQ(ghost->getPosition(), Ogre::Vector3(9, 9, 9)); // no such object: left alone

    // The bone moves after the controller was made, so the position has to be asked for anew at
    // each update.
    objects.bones[std::make_tuple("avatar", "", "Hand")] = Ogre::Vector3(7, 8, 9);
    dynamic_cast<cl_SceneObjectTagController*>(m_controllers.GetController("a"))->Update(0.1f);
    EXPECT_EQ(torch->getPosition(), Ogre::Vector3(7, 8, 9));
    // The placer is a local object and the manager outlives it, so the pointer is withdrawn before
    // the test ends.
    m_controllers.SetTagPointPlacer(nullptr);
}

TEST_F(ControllersTest, ScriptControllerRunsItsTextEveryUpdateEvenWhenEmpty)
{
    cl_RecordingScripts scripts;
    LoadControllers("<controller><script name='s'>counter = counter + 1</script>"
                    "<script name='e'></script></controller>");
    auto* script = dynamic_cast<cl_ScriptController*>(m_controllers.GetController("s"));
    auto* empty = dynamic_cast<cl_ScriptController*>(m_controllers.GetController("e"));
    ASSERT_TRUE(script);
    ASSERT_TRUE(empty);
    // No time has passed in this update, yet the script runs.
    script->Update(0.0f);
    script->Update(0.1f);
    empty->Update(0.1f);
    // Three updates give three entries. The empty text is handed on as well, not left out.
    EXPECT_EQ(scripts.ran, (std::vector<Ogre::String>{"counter = counter + 1",
                                                      "counter = counter + 1", ""}));
}

TEST_F(ControllersTest, DuplicateNameIsRefusedAndTheRefusedControllerDeleted)
{
    cl_RecordingScripts scripts;
    LoadControllers("<controller><script name='s'>first()</script>"
                    "<script name='s'>second()</script></controller>");
    EXPECT_EQ(m_log.Count("Controller with the name 's' does allready exist!"), 1);
    ASSERT_EQ(m_controllers.GetCount(), 1u);
    // The first controller of that name stays; the later one does not replace it.
    EXPECT_EQ(dynamic_cast<cl_ScriptController*>(m_controllers.GetController("s"))->GetScript(),
              "first()");

    int deleted = 0;
    // AddController takes over the pointer even when it refuses it: the controller is deleted
    // inside the call, so the caller must not use or delete it afterwards.
    EXPECT_FALSE(m_controllers.AddController("s", new cl_CountedController(deleted)));
    EXPECT_EQ(deleted, 1);
    cl_Controller* kept = m_controllers.GetController("s");
    EXPECT_TRUE(m_controllers.AddController("s", kept)); // the same one again is no duplicate
    EXPECT_EQ(m_controllers.GetController("s"), kept);
}

TEST_F(ControllersTest, RemoveControllersDeletesByNameWhateverTheElement)
{
    // These count into the fixture's member, not a local variable, because two of them stay in the
    // manager and are deleted only when the fixture ends, after the test's locals are gone.
    m_controllers.AddController("a", new cl_CountedController(m_deleted));
    m_controllers.AddController("b", new cl_CountedController(m_deleted));
    m_controllers.AddController("", new cl_CountedController(m_deleted));
    // Only the first element hits: the tag name "anything" does not matter, just the name
    // attribute. A missing or empty name removes nothing, although a controller named "" exists,
    // and an unknown name is passed over. That makes one deletion.
    RemoveControllers("<controller><anything name='a'/><light/><script name=''/>"
                      "<light name='unknown'/></controller>");
    EXPECT_EQ(m_deleted, 1);
    EXPECT_FALSE(m_controllers.GetController("a"));
    EXPECT_TRUE(m_controllers.GetController("b"));
    EXPECT_TRUE(m_controllers.GetController(""));
    // A null node is accepted and removes nothing.
    m_controllers.RemoveControllers(pugi::xml_node());
    EXPECT_EQ(m_controllers.GetCount(), 2u);
}

TEST_F(ControllersTest, NamelessControllersInASceneAreSkipped)
{
    cl_RecordingScripts scripts;
    // The node exists, so the missing name is the only reason for the tag controller to be
    // skipped.
    Ogre::SceneNode* node = m_sceneManager->getRootSceneNode()->createChildSceneNode("n");
    (void)node;
    LoadControllers("<controller><script>forever()</script>\n"
                    "<sceneobjecttag scenenode='n' bone='b' sceneobject='x'/></controller>");
    EXPECT_EQ(m_controllers.GetCount(), 0u);
    // The row comes from the line break in the XML text above, which puts the second element on
    // row 2.
    EXPECT_EQ(m_log.Count("'sceneobjecttag' controller without a name is skipped (row 2)"), 1);
    EXPECT_EQ(m_log.Count("'script' controller without a name is skipped (row 1)"), 1);
}

TEST_F(ControllersTest, NullControllersAreRefusedWithTheirLines)
{
    EXPECT_FALSE(m_controllers.AddController("x", nullptr));
    EXPECT_EQ(m_log.Count("Controller with the name 'x' cant be added. Pointer is NULL!"), 1);
    // Removing null only logs; there is nothing to hand back.
    m_controllers.RemoveController(nullptr);
    EXPECT_EQ(m_log.Count("Controller-Pointer can't be removed, because it is NULL."), 1);
}

TEST_F(ControllersTest, ControllerMovesBetweenManagersAndDiesWithItsOwner)
{
    int deleted = 0;
    cl_Controller* controller = new cl_CountedController(deleted);
    {
        cl_ControllerManager other;
        ASSERT_TRUE(other.AddController("x", controller));
        // Adding it to a second manager takes it out of the first without deleting it, so only one
        // manager owns it at a time. The name may change on the way.
        ASSERT_TRUE(m_controllers.AddController("y", controller));
        EXPECT_FALSE(other.GetController("x"));
        EXPECT_EQ(controller->GetManager(), &m_controllers);
        // Hands the controller back alive and without a manager, which is why it can be added
        // again below. Until then nobody else would delete it.
        m_controllers.RemoveController(controller);
        EXPECT_FALSE(controller->GetManager());
        ASSERT_TRUE(other.AddController("x", controller));
        // A second controller, so that the end of the scope has to delete more than one.
        other.AddController("z", new cl_CountedController(deleted));
    }
    EXPECT_EQ(deleted, 2); // the other manager deleted both of its controllers
    EXPECT_EQ(m_controllers.GetCount(), 0u);
}

TEST_F(ControllersTest, OneFrameOfTheClockRunsSourcesAndScriptsBeforeTags)
{
    // The tag placer reads the source while placing: it must see this
    // frame's value, so tags run after the value sources.
    class cl_PlacerAtSource : public ISceneObjectTagPlacer
    {
    public:
        bool PlaceAtTagPoint(const Ogre::String&, const Ogre::String&, const Ogre::String&,
                             Ogre::SceneNode* node) override
        {
            // The node's x keeps the value that the source had at the moment of placing, which
            // makes the order within the frame visible afterwards.
            node->setPosition(cl_ValueSourceManager::GetSingletonPtr()->GetValue("t"), 0, 0);
            return true;
        }
    } placer;
    m_controllers.SetTagPointPlacer(&placer);
    cl_RecordingScripts scripts;
    Ogre::SceneNode* node = m_sceneManager->getRootSceneNode()->createChildSceneNode("n");
    LoadSources("<valuesources><float type='time' name='t'/></valuesources>");
    // The second script has the name of the first and is refused.
    LoadControllers("<controller><sceneobjecttag name='tag' scenenode='n' bone='b' sceneobject='x'/>"
                    "<script name='s'>first()</script><script name='s'>second()</script>"
                    "</controller>");

    m_clock.Update(0.25f);
    // Had the tag run before the source, x would still show the value from before this frame, not
    // 0.25.
    EXPECT_EQ(node->getPosition().x, 0.25f);
    // The refused duplicate was deleted, so it does not run unowned.
    EXPECT_EQ(scripts.ran, std::vector<Ogre::String>{"first()"});

    // Scripts run every frame even while the channel's time stands still.
    m_clock.GetTimeGroup("default").timeflow = 0.0f;
    m_clock.Update(0.25f);
    // One more run of the one script that was accepted, with the time flow at 0.
    EXPECT_EQ(scripts.ran.size(), 2u);
    // The time source stood still, so the tag places the node at the same x again.
    EXPECT_EQ(node->getPosition().x, 0.25f);

    pugi::xml_document unload;
    // The element names a and b match no controller kind; removal goes by the name attribute.
    m_controllers.RemoveControllers(Parse(unload, "<controller><a name='s'/><b name='tag'/></controller>"));
    m_clock.Update(0.25f); // deleted controllers left the clock
    // A third entry would mean that the clock still calls a deleted controller.
    EXPECT_EQ(scripts.ran.size(), 2u);
    m_controllers.SetTagPointPlacer(nullptr);
}

TEST_F(ControllersTest, TwoTagsAndTwoScriptsInOneElementEachFollowTheirOwnSourceFrameByFrame)
{
    cl_FakeSceneObjects objects;
    objects.bones[std::make_tuple("avatar", "", "Hand")] = Ogre::Vector3(1, 2, 3);
    objects.bones[std::make_tuple("smith", "", "Tip")] = Ogre::Vector3(4, 5, 6);
    m_controllers.SetTagPointPlacer(&objects);
    cl_RecordingScripts scripts;
    Ogre::SceneNode* torch = m_sceneManager->getRootSceneNode()->createChildSceneNode("torch");
    Ogre::SceneNode* sparks = m_sceneManager->getRootSceneNode()->createChildSceneNode("sparks");
    LoadControllers("<controller>"
                    "<sceneobjecttag name='a' scenenode='torch' bone='Hand' sceneobject='avatar'/>"
                    "<sceneobjecttag name='b' scenenode='sparks' bone='Tip' sceneobject='smith'/>"
                    "<script name='s'>first()</script><script name='t'>second()</script>"
                    "</controller>");
    ASSERT_EQ(m_controllers.GetCount(), 4u);

    // Only the clock drives them: every controller of the element runs each frame.
    m_clock.Update(0.1f);
    EXPECT_EQ(torch->getPosition(), Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(sparks->getPosition(), Ogre::Vector3(4, 5, 6));
    objects.bones[std::make_tuple("avatar", "", "Hand")] = Ogre::Vector3(7, 8, 9);
    // Both bones move to different places, so a tag that followed the other's bone, or only its
    // first position, would be noticed.
    objects.bones[std::make_tuple("smith", "", "Tip")] = Ogre::Vector3(-1, -2, -3);
    m_clock.Update(0.1f);
    EXPECT_EQ(torch->getPosition(), Ogre::Vector3(7, 8, 9));
    EXPECT_EQ(sparks->getPosition(), Ogre::Vector3(-1, -2, -3));
    // Sorted before comparing, so the test does not fix the order in which the two scripts run
    // within a frame, only that each ran twice.
    std::vector<Ogre::String> ran = scripts.ran;
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran, (std::vector<Ogre::String>{"first()", "first()", "second()", "second()"}));
    // The placer is local to this test too, so it is withdrawn while it still exists.
    m_controllers.SetTagPointPlacer(nullptr);
}
