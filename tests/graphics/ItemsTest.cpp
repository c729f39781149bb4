/*
 * Exercises scene items end to end: XML descriptions become items with puppets, controls and
 * visual states, and the tests then drive these by direct calls or by Lua commands sent to the
 * item manager. Items come either from MakeItem, where the test owns the result, or from
 * ParseSections and m_items, where the manager keeps them in records shared by all their aliases.
 * Results are read from four places: the Ogre scene graph, the world's log, the marks a probe
 * collects from state scripts, and the calls a recording initiator receives. Actions run through a
 * special control that reports codes to the item, which moves or restores itself and passes the
 * outcome to the initiator. Tests that register a stack-allocated character must take it out of
 * the manager again before they return.
 */
#include "SceneWorld.h"

#include "assets/IActionInitiator.h"
#include "common/XmlHelpers.h"
#include "gamecomponents/Inventory.h"
#include "graphics/items/SceneItem.h"
#include "graphics/items/SceneItemLoader.h"
#include "graphics/items/VisualStateHolder.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/AutoActionControl.h"
#include "graphics/puppet/AutoAnimationControl.h"
#include "graphics/puppet/IdleAnimationControl.h"
#include "graphics/puppet/SpecialAnimationControl.h"
#include "support/ClipFigure.h"
#include "support/RecordingInitiator.h"
#include "support/TestMeshes.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSubEntity.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <gtest/gtest.h>

namespace
{
/** A special control whose animations report what the test tells them. */
class cl_FakeSpecialControl : public cl_SpecialAnimationControl
{
public:
    // Records the path and reports nothing, so an action stays pending until the test calls Emit.
    // That lets a test look at the item between the request, the start and the end.
    void PlayAnimation(const Ogre::String& path) override { played.push_back(path); }
    // Passes a code to the listener as if an animation had reached that point. In the tests below,
    // 3 marks the start, when an item moves to its target node, and 1 the normal end, which the
    // initiator sees as "done 0".
    void Emit(int code) { Notify(code); }
    std::vector<std::string> played;
};

// One item with each kind of part the tests need. The body names no assetref, the band names
// "lock" and the lid names "parent", which gives three cases for finding an entity's owner. The
// idle mode "resting" is no visual state of the item, so it turns up in saved state names only
// because a control knows it.
const char* kChest = R"(
<item assetref="chest" pickable="true">
  <puppet>
    <submeshes><submesh meshfile="box.mesh" name="body"/><submesh meshfile="box.mesh" name="band" assetref="lock"/></submeshes>
    <slaveobjects><slave meshfile="box.mesh" id="lid" position="" assetref="parent"/></slaveobjects>
  </puppet>
  <controls><specialctrl name="special"/><idlectrl name="idle"><idle path="skeletal/idle" mode="resting"/></idlectrl></controls>
  <visualstates>
    <visualstate name="open"><slave name="lid" visible="true"/></visualstate>
    <visualstate name="closed"><slave name="lid" visible="false"/></visualstate>
  </visualstates>
</item>)";
} // namespace

// Joins the test base with the scene world, so each test gets its own fixture object with fresh
// managers, log and probe, and nothing carries over through them. What sits in Ogre's singletons,
// such as materials and resource groups, is outside the fixture, so tests that add to it clean up
// themselves.
class ItemsTest : public ::testing::Test, public cl_SceneWorld
{
protected:
    void SetUp() override
    {
        // The item manager gets the scene manager before the world starts, and box.mesh is made
        // here because nearly all item descriptions in these tests refer to it by name.
        m_items->SetSceneManager(m_ogre);
        m_world->Start();
        MakeTriangleMesh(m_ogre, "box.mesh");
    }

    /** A scene item from the description, owned by the test. */
    std::unique_ptr<cl_SceneItem> MakeItem(const char* description)
    {
        // The document dies when this method returns, so its nodes are valid only while Load runs.
        pugi::xml_document document;
        ParseXml(document, description);
        // Load hands back a raw pointer, which is wrapped at once. The tests hold it in a local
        // variable, so the item is destroyed before the fixture and its scene manager.
        return std::unique_ptr<cl_SceneItem>(cl_SceneItemLoader::Load(m_ogre, document.document_element()));
    }

    /** The log lines that contain any of the texts, in order. */
    std::vector<std::string> Lines(std::initializer_list<const char*> texts) const
    {
        // Collects the search texts themselves, not the full log lines, so a test can compare the
        // result with the same literals it passed in.
        std::vector<std::string> found;
        for (const std::string& line : m_world->m_log.Lines())
        {
            // Each text is tried on each line, so the log decides the order of the result. A line
            // containing two of the texts adds two entries, in the order the texts were given.
            for (const char* text : texts)
            {
                if (line.find(text) != std::string::npos)
                    found.push_back(text);
            }
        }
        return found;
    }

    // Ogre throws when a scene node name is unknown, so this works only once "_game" exists.
    // Placements in these tests are measured from this node.
    Ogre::SceneNode* Game() const { return m_ogre->getSceneNode("_game"); }
};

// Loads a second set of states on top of those in kChest and enters them. A missing entry ends the
// work for its own kind only: the controls after it are skipped, but the scripts, which come later
// in the fixed order, still run.
TEST_F(ItemsTest, VisualStatesRunTheirKindsInTheFixedOrderAndStopAtTheFirstUnresolvedEntry)
{
    std::unique_ptr<cl_SceneItem> chest = MakeItem(kChest);
    pugi::xml_document states;
    ParseXml(states, R"(<visualstates>
      <visualstate name="mixed">
        <script>sendcmd("probe", "Mark", "script")</script>
        <ctrl name="missing" enabled="true"/><ctrl name="idle" enabled="false"/>
        <mesh name="body" visible="false"/>
        <slave name="lid" visible="false"/>
      </visualstate>
      <visualstate name="mixed"><script>sendcmd("probe", "Mark", "second")</script></visualstate>
      <visualstate name="broken"><slave visible="true"/><light/><script/></visualstate>
      <visualstate name="default"><script>sendcmd("probe", "Mark", "default")</script></visualstate>
      <visualstate><script>sendcmd("probe", "Mark", "nameless")</script></visualstate>
    </visualstates>)");
    // Adds to the item's states instead of replacing them: "open" and "closed" from kChest are
    // still in the saved list at the end.
    cl_VisualStateHolder::LoadVisualStatesFromXml(states.document_element(), chest.get());
    cl_PuppetControl* idle = chest->GetControlledPuppet()->GetControl("idle");

    chest->SetVisualState("mixed");
    // Two elements share the name "mixed" and both scripts run, in file order, so a repeated name
    // extends a state within one load. That "script" is marked at all shows the missing control
    // did not stop the later kind.
    EXPECT_EQ(m_probe->marks, (std::vector<std::string>{"script", "second"}));
    // A mesh entry in a state hides the attached object and leaves the node where it is.
    // SetSubMeshVisible and the HideSubMesh command detach the node instead, so a check for one
    // way of hiding does not cover the other.
    EXPECT_FALSE(chest->GetPuppet()->GetSubMesh("body").node->getAttachedObject(0)->getVisible());
    EXPECT_TRUE(idle->IsEnabled()) << "the entry after the missing control is not applied";
    EXPECT_EQ(m_world->m_log.Count("The Ctrl with the id 'missing' could not be found in 'chest'!"), 1);

    chest->SetVisualState("mixed");
    // Each entry into "mixed" adds two marks, so two entries make 4. Setting the state that is
    // already current is not skipped.
    EXPECT_EQ(m_probe->marks.size(), 4u) << "re-entering runs the state again";
    chest->SetVisualState("");
    EXPECT_EQ(chest->GetVisualStateName(), "default");
    // Scripts of one state run in file order, so had the nameless element been filed under
    // "default" as well, its mark would come last here.
    EXPECT_EQ(m_probe->marks.back(), "default");
    // Both bad entries of "broken" are reported once each, yet the state itself is kept, as the
    // saved list below shows.
    EXPECT_EQ(m_world->m_log.Count("Could not load a slavestate in vs 'broken'."), 1);
    EXPECT_EQ(m_world->m_log.Count("Could not load an lightstate in vs 'broken',"), 1);

    // A root element with another name is refused with an error, and the states loaded before stay
    // as they were.
    pugi::xml_document wrong;
    ParseXml(wrong, "<states/>");
    cl_VisualStateHolder::LoadVisualStatesFromXml(wrong.document_element(), chest.get());
    EXPECT_EQ(m_world->m_log.Count("Couldn't load visualstates from xml - visualstates node expected."), 1);

    pugi::xml_document saved;
    chest->SaveVisualStates(saved.append_child("states"));
    // The first five names belong to the item and are sorted. "resting" follows because it comes
    // from the idle control's mode. The nameless state leaves no entry.
    EXPECT_EQ(XmlToString(saved.document_element()),
              "<states><vs name=\"broken\"/><vs name=\"closed\"/><vs name=\"default\"/><vs name=\"mixed\"/>"
              "<vs name=\"open\"/><vs name=\"resting\"/></states>")
        << "the item's states in name order, then those only its controls know";
}

// The file lists script, ctrl, mesh, slave, which is the exact reverse of the order in which they
// must run. Three of the four refer to "nope", so each leaves an error line, and the order of the
// log lines shows the order of the work.
TEST_F(ItemsTest, VisualStateKindsRunSlaveMeshCtrlScriptWhateverTheFileOrder)
{
    std::unique_ptr<cl_SceneItem> chest = MakeItem(kChest);
    pugi::xml_document states;
    ParseXml(states, R"(<visualstates><visualstate name="s">
        <script>sendcmd("probe", "Mark", "script")</script><ctrl name="nope"/><mesh name="nope"/><slave name="nope"/>
      </visualstate></visualstates>)");
    cl_VisualStateHolder::LoadVisualStatesFromXml(states.document_element(), chest.get());
    chest->SetVisualState("s");
    // The texts passed to Lines do not influence the order of its result, so this fails if the
    // kinds run in another order or if a failed kind keeps a later one from running.
    EXPECT_EQ(Lines({"The SlaveObject with the id 'nope'", "The SubMesh with the id 'nope'", "The Ctrl with the id 'nope'",
                     "probe script"}),
              (std::vector<std::string>{"The SlaveObject with the id 'nope'", "The SubMesh with the id 'nope'",
                                        "The Ctrl with the id 'nope'", "probe script"}));
}

// Follows the one remembered placement: a real move stores the place left behind, setting the
// current placement again stores nothing, and applying the stored placement uses it up.
TEST_F(ItemsTest, PlacementsRememberTheLastRealMove)
{
    std::unique_ptr<cl_SceneItem> chest = MakeItem(kChest);
    Ogre::SceneNode* spot = Game()->createChildSceneNode("spot", Ogre::Vector3(1, 2, 3));
    // The child sits 10 along x from its parent at (1, 2, 3), so its position seen from "_game" is
    // (11, 2, 3).
    Ogre::SceneNode* deep = spot->createChildSceneNode("deep", Ogre::Vector3(10, 0, 0));

    ASSERT_TRUE(chest->SetLocation("spot"));
    // The item is hung beside the named node, not under it: it takes over the position while its
    // parent is "_game".
    EXPECT_EQ(chest->GetPlacement().parent, Game());
    EXPECT_EQ(chest->GetPlacement().position, Ogre::Vector3(1, 2, 3));
    ASSERT_TRUE(chest->SetLocation(deep));
    EXPECT_EQ(chest->GetPlacement().position, Ogre::Vector3(11, 2, 3)) << "a deeper node counts from \"_game\"";
    // Were this counted as a move, the stored placement would become (11, 2, 3) and the next step
    // would no longer lead back to (1, 2, 3).
    ASSERT_TRUE(chest->SetLocation(chest->GetPlacement())) << "the current placement";
    EXPECT_TRUE(chest->ApplyStoredPlacement());
    EXPECT_EQ(chest->GetPlacement().position, Ogre::Vector3(1, 2, 3)) << "back to before the last real move";
    // The step back has consumed the stored placement, so there is nothing left to apply and the
    // call says so by returning false.
    EXPECT_FALSE(chest->ApplyStoredPlacement());

    ASSERT_TRUE(chest->SetLocation(Game()));
    EXPECT_EQ(chest->GetPlacement().position, Ogre::Vector3::ZERO);
    // A default placement has no parent, so it takes the item out of the scene. It counts as a
    // real move, which is why the stored placement can bring the item back under "_game".
    chest->SetLocation(st_NodePlacement());
    EXPECT_EQ(chest->GetSceneNode()->getParentSceneNode(), nullptr) << "a null parent detaches";
    EXPECT_TRUE(chest->ApplyStoredPlacement());
    EXPECT_EQ(chest->GetSceneNode()->getParentSceneNode(), Game());

    EXPECT_FALSE(chest->SetLocation("nowhere"));
    EXPECT_EQ(m_world->m_log.Count("Location 'nowhere' could not be resolved! Nothing changed!"), 1);
    EXPECT_EQ(chest->GetSceneNode()->getParentSceneNode(), Game());
}

// Covers lookups in both directions: from an id to a character or item, and from an entity's name
// back to the id of its owner. The character deliberately shares the id "lamp" with a parsed item.
TEST_F(ItemsTest, SceneObjectsAreFoundByIdAndEntitiesByTheirOwner)
{
    ParseSections(kChest);
    ParseSections(R"(<item assetref="lamp"><puppet><submeshes><submesh meshfile="box.mesh"/></submeshes></puppet></item>)");
    cl_TestCharacter& hero = AddCharacter("lamp");
    m_game->SetCurrentCharacter("lamp");
    EXPECT_EQ(FindSceneObject(""), &hero);
    EXPECT_EQ(FindSceneObject("avatar"), &hero);
    EXPECT_EQ(FindSceneObject("lamp"), &hero) << "a character wins over an item";
    EXPECT_EQ(FindSceneObject("chest"), nullptr) << "not loaded";
    // Parsing only registers the description. FindSceneObject does not load and so returned null
    // above, while this call creates the item, after which the plain lookup finds the same object.
    cl_SceneObject* chest = FindOrLoadSceneObject("chest");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(FindSceneObject("chest"), chest);

    ASSERT_TRUE(m_items->AddItem("chest"));
    cl_Puppet* puppet = chest->GetPuppet();
    EXPECT_EQ(FindAssetRefOfEntity(puppet->GetSubMesh("body").entity->getName()), "chest") << "\"parent\"";
    // The band names an owner of its own, so a hit on it leads to "lock" although it is part of
    // the chest. The body, with no assetref, and the lid, with "parent", both lead to the item's
    // own id.
    EXPECT_EQ(FindAssetRefOfEntity(puppet->GetSubMesh("band").entity->getName()), "lock");
    EXPECT_EQ(FindAssetRefOfEntity(puppet->GetSlaveObject("lid").entity->getName()), "chest");
    EXPECT_EQ(FindAssetRefOfEntity("nobody"), "");
}

// Saves a changed item into an XML element and loads that into a second item built from the same
// description. The second one starts out different on each checked point, so the values found
// afterwards must come from the save.
TEST_F(ItemsTest, LightMasksAndTheSavedLookRoundTrip)
{
    std::unique_ptr<cl_SceneItem> chest = MakeItem(kChest);
    chest->RemoveLightMask(2);
    chest->SetActive(true);
    chest->SetVisualState("closed");
    chest->GetPuppet()->SetSubMeshVisible("band", false);
    pugi::xml_document saved;
    pugi::xml_node element = saved.append_child("chest");
    chest->SaveState(element);
    // 2147483645 is 0x7FFFFFFD: the low 31 bits with the bit of value 2 removed.
    EXPECT_STREQ(element.child("submeshes").child("body").attribute("lightmask").value(), "2147483645");
    // A submesh hidden by SetSubMeshVisible is saved as not attached, and loading restores that by
    // leaving its node without a parent. A slave is saved by its visible flag instead.
    EXPECT_STREQ(element.child("submeshes").child("band").attribute("attached").value(), "false");
    EXPECT_STREQ(element.child("slaves").child("lid").attribute("visible").value(), "false");

    std::unique_ptr<cl_SceneItem> fresh = MakeItem(kChest);
    // Clears the top bit, which leaves 0x7FFFFFFF, or 2147483647. The bit of value 2 is still set
    // here, so its absence after LoadState proves that the mask was taken from the save.
    fresh->RemoveLightMask(0x80000000u);
    EXPECT_EQ(fresh->GetPuppet()->GetSubMesh("body").entity->getLightMask(), 2147483647u);
    fresh->SetActive(true);
    fresh->LoadState(element);
    EXPECT_EQ(fresh->GetPuppet()->GetSubMesh("body").entity->getLightMask(), 2147483645u);
    EXPECT_EQ(fresh->GetPuppet()->GetSubMesh("band").node->getParentSceneNode(), nullptr);
    EXPECT_FALSE(fresh->GetPuppet()->GetSlaveObject("lid").entity->getVisible());

    chest->SetVisualState("open");
    // Saves into the element that already holds the lid's entry from the first save. The entry has
    // to disappear, or a later load would hide a lid that is open.
    chest->SaveState(element);
    EXPECT_FALSE(element.child("slaves").child("lid")) << "only hidden slaves are recorded";
}

// The four arguments before the alpha value select slave, sub-entity, pass and texture unit, each
// narrowing the last. The pass has units 0 and 1, so a change to unit 1 can be told apart from a
// change to the whole pass.
TEST_F(ItemsTest, SlaveAlphaReachesOneTextureUnitOfTheSlavesMaterial)
{
    std::unique_ptr<cl_SceneItem> chest = MakeItem(kChest);
    Ogre::MaterialPtr lid = Ogre::MaterialManager::getSingleton().create("test/Lid", Ogre::RGN_DEFAULT);
    Ogre::Pass* pass = lid->getTechnique(0)->getPass(0);
    pass->createTextureUnitState();
    pass->createTextureUnitState();
    chest->GetPuppet()->GetSlaveObject("lid").entity->getSubEntity(0)->setMaterial(lid);
    // Ogre keeps a manually set alpha value in alphaArg1 of the unit's alpha blend mode, so this
    // reads back what the call stored.
    auto alphaOf = [&](unsigned short unit) {
        return pass->getTextureUnitState(unit)->getAlphaBlendMode().alphaArg1;
    };

    const float untouched = alphaOf(0);
    IStageObject& object = *chest;
    object.SetSlaveAlpha("lid", 0, 0, 1, 0.25f);
    EXPECT_FLOAT_EQ(alphaOf(1), 0.25f);
    EXPECT_EQ(alphaOf(0), untouched) << "only the unit named";
    // A pass that does not blend would ignore the alpha value, so setting it must also make the
    // pass transparent.
    EXPECT_TRUE(pass->isTransparent());
    // Whatever does not exist is left alone: slave, sub-entity, pass, texture unit.
    object.SetSlaveAlpha("lock", 0, 0, 1, 0.5f);
    // Each call from here leaves one index out of range: sub-entity 1, then pass 1, then unit 2.
    // Unit 1 keeps its 0.25, so none of them falls back to a neighbour.
    object.SetSlaveAlpha("lid", 1, 0, 1, 0.5f);
    object.SetSlaveAlpha("lid", 0, 1, 1, 0.5f);
    object.SetSlaveAlpha("lid", 0, 0, 2, 0.5f);
    EXPECT_FLOAT_EQ(alphaOf(1), 0.25f);
    // The item goes first, so that no sub-entity still uses the material when it is taken out of
    // the manager. The manager is a singleton, and the material would otherwise remain after this
    // test.
    chest.reset();
    Ogre::MaterialManager::getSingleton().remove(lid);
}

// Part names become element names in the save. XML names may not contain spaces or begin with a
// digit, so "1st part" and "bad id" cannot be written, and one such name written as it is would
// make the whole save unreadable.
TEST_F(ItemsTest, PartsWithNamesNoSaveCanHoldAreLeftOutWithAnError)
{
    std::unique_ptr<cl_SceneItem> odd = MakeItem(R"(<item assetref="odd"><puppet><submeshes>
        <submesh meshfile="box.mesh" name="1st part"/><submesh meshfile="box.mesh" name="good"/></submeshes>
        <slaveobjects><slave meshfile="box.mesh" id="bad id" position=""/></slaveobjects></puppet></item>)");
    // A slave is recorded only while hidden, so without this call "bad id" would never reach the
    // code that writes its name.
    odd->GetPuppet()->SetSlaveVisible("bad id", false);
    pugi::xml_document saved;
    pugi::xml_node element = saved.append_child("odd");
    odd->SaveState(element);
    pugi::xml_document reread;
    ASSERT_TRUE(ParseXml(reread, XmlToString(element)).IsOk()) << "the save stays readable";
    EXPECT_TRUE(reread.child("odd").child("submeshes").child("good"));
    EXPECT_EQ(m_world->m_log.Count("'1st part'"), 1);
    EXPECT_EQ(m_world->m_log.Count("'bad id'"), 1);
}

// Uses the real special control with a clip of one second and checks how each way of ending an
// action reaches the initiator: "done 0" for a normal end, "done 1" for an abort and "done 2" for
// an animation that cannot be played.
TEST_F(ItemsTest, SceneItemActionsFollowTheirSpecialControl)
{
    MakeClipFigure(m_ogre, "clips.mesh", {{"open", 1.0f}});
    std::unique_ptr<cl_SceneItem> chest = MakeItem(R"(<item assetref="chest">
        <puppet><submeshes><submesh meshfile="clips.mesh" name="body"/></submeshes>
          <animations><weight name="skeletal" value="1"><weight name="open"><animation name="open"/></weight></weight></animations>
        </puppet><controls><specialctrl name="special"/></controls></item>)");
    cl_SpecialAnimationControl* special = chest->GetSpecialControl();
    ASSERT_NE(special, nullptr);
    Ogre::SceneNode* home = Game()->createChildSceneNode("home", Ogre::Vector3(5, 0, 0));
    Game()->createChildSceneNode("stage", Ogre::Vector3(0, 0, 9));
    chest->SetLocation(home);
    // Steps the puppet by 0.1 seconds and stops early once it is inactive. Two frames make 0.2
    // seconds, which is the middle of the one-second clip, and 30 make up to 3 seconds, enough for
    // it to finish.
    auto frames = [&](int count) {
        for (int frame = 0; frame < count && chest->GetPuppet()->IsActive(); ++frame)
            chest->GetControlledPuppet()->Update(0.1f);
    };

    // One way of ending an action. The code serves only to label failure messages, and stop asks
    // for an abort after the first two frames.
    struct st_Case
    {
        int code;
        const char* done;
        const char* path;
        bool stop;
    };
    for (const st_Case& c : {st_Case{1, "done 0", "skeletal/open", false}, st_Case{2, "done 2", "skeletal/none", false},
                             st_Case{4, "done 1", "skeletal/open", true}})
    {
        cl_RecordingInitiator initiator;
        chest->PerformAnimation(c.path, &initiator);
        frames(2);
        if (c.stop)
            chest->AbortAnimation();
        frames(30);
        EXPECT_EQ(initiator.calls, (std::vector<std::string>{"started", c.done})) << "code " << c.code;
        // The item was inactive before the request, is activated for the action and must be put
        // back afterwards, whichever way the action ended.
        EXPECT_FALSE(chest->GetPuppet()->IsActive()) << "code " << c.code << ": back to inactive as before";
    }
    EXPECT_EQ(chest->GetPlacement().parent, Game());

    cl_RecordingInitiator failing;
    chest->PerformAnimation("skeletal/none", &failing);
    // No frame has run since the request, so both calls were made inside PerformAnimation. An
    // initiator must be ready to be called back before that method returns.
    EXPECT_EQ(failing.calls, (std::vector<std::string>{"started", "done 2"})) << "started is told before the end";

    cl_RecordingInitiator deactivated;
    chest->SetActive(true);
    chest->PerformAnimation("skeletal/open", &deactivated);
    frames(2);
    // Deactivating an item in the middle of an action ends the action with the same outcome as
    // AbortAnimation, so the initiator is not left waiting.
    chest->SetActive(false);
    EXPECT_EQ(deactivated.calls, (std::vector<std::string>{"started", "done 1"}));
    chest->SetActive(true);
    frames(5);
    EXPECT_FALSE(special->IsActive()) << "the ended action does not play when the item comes back";

    std::unique_ptr<cl_SceneItem> bare = MakeItem(R"(<item assetref="bare"/>)");
    // An item without a special control gives the initiator the same two calls as an unknown path,
    // so callers need no separate case for it.
    cl_RecordingInitiator noControl;
    bare->PerformAnimation("skeletal/open", &noControl);
    EXPECT_EQ(noControl.calls, (std::vector<std::string>{"started", "done 2"}));
}

// Replaces the real control by the fake one, so that the start and the end of an action happen
// exactly when the test says. The item must go to the target at the start and return at the end,
// unless someone else has moved it in between.
TEST_F(ItemsTest, AnActionAtAnotherNodeMovesTheItemThereAndBackUnlessMovedMeanwhile)
{
    ParseSections(R"(<scene assetref="yard"/>)");
    std::unique_ptr<cl_SceneItem> chest = MakeItem(R"(<item assetref="chest"/>)");
    auto* special = new cl_FakeSpecialControl();
    // All three steps are needed: AddControl puts the control into the puppet, SetListener makes
    // its codes reach the item, and SetSpecialControl tells the item which control to use for
    // actions. The test never deletes the control.
    chest->GetControlledPuppet()->AddControl("special", special);
    special->SetListener(chest.get());
    chest->SetSpecialControl(special);
    Ogre::SceneNode* home = Game()->createChildSceneNode("home", Ogre::Vector3(5, 0, 0));
    chest->SetLocation(home);

    cl_RecordingInitiator missing;
    chest->PlayAnimation("skeletal/open", "nowhere", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, &missing);
    // The target is looked up before anything plays. When it is not found, the initiator still
    // hears "started" and then the failure.
    EXPECT_EQ(missing.calls, (std::vector<std::string>{"started", "done 2"}));
    EXPECT_EQ(m_world->m_log.Count("PlayAnimation couldn't find the position 'nowhere' to play animation 'skeletal/open' at!"), 1);

    // The avatar's puppet node stands in for a scene position.
    cl_Character hero(m_ogre, "hero");
    Game()->addChild(hero.GetSceneNode());
    hero.GetSceneNode()->setPosition(0, 0, 9);
    // The character lives on this test's stack while the managers hold its address, hence the
    // removal at the end of the test.
    m_characters->AddCharacter("hero", &hero);
    m_game->SetCurrentCharacter("hero");

    cl_RecordingInitiator there;
    chest->PlayAnimation("skeletal/open", "avatar", Ogre::Vector3(1, 0, 0), Ogre::Quaternion::IDENTITY, &there);
    EXPECT_EQ(chest->GetPlacement().parent, Game()) << "nothing moves before the animation starts";
    special->Emit(3);
    EXPECT_EQ(chest->GetPlacement().parent, hero.GetSceneNode());
    // The vector passed to PlayAnimation is an offset within the target node, so the item's
    // position reads (1, 0, 0) and not a place measured from "_game".
    EXPECT_EQ(chest->GetPlacement().position, Ogre::Vector3(1, 0, 0));
    EXPECT_EQ(there.calls, (std::vector<std::string>{"started"}));
    special->Emit(1);
    EXPECT_EQ(chest->GetPlacement().parent, Game());
    EXPECT_EQ(chest->GetPlacement().position, Ogre::Vector3(5, 0, 0)) << "back at its own place";

    cl_RecordingInitiator moved;
    chest->PlayAnimation("skeletal/open", "avatar", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, &moved);
    special->Emit(3);
    Ogre::SceneNode* elsewhere = Game()->createChildSceneNode("elsewhere", Ogre::Vector3(0, 7, 0));
    // A move in the middle of an action is carried out and logged. It also cancels the return: the
    // end of the action leaves the item at (0, 7, 0) and does not take it to (5, 0, 0).
    chest->SetLocation(elsewhere);
    EXPECT_EQ(m_world->m_log.Count("External call to SetLocation while processing an action!"), 1);
    special->Emit(1);
    EXPECT_EQ(chest->GetPlacement().position, Ogre::Vector3(0, 7, 0)) << "a move from outside sticks";
    // The move from outside does not abort the action, which still ends normally for the
    // initiator.
    EXPECT_EQ(moved.calls, (std::vector<std::string>{"started", "done 0"}));
    m_game->SetCurrentCharacter("");
    m_characters->AddCharacter("hero", nullptr);
}

// Parses the same item id several times and checks that the loaded object is updated in place.
// Pointers to the item and its special control stay valid, while modes and states follow the
// newest description.
TEST_F(ItemsTest, ReloadingAnItemReconfiguresItsControlsInsteadOfAddingThem)
{
    ParseSections(kChest);
    st_ItemRecord* record = m_items->LoadItem("chest");
    ASSERT_TRUE(record && record->sceneItem);
    cl_PuppetControl* special = record->sceneItem->GetSpecialControl();
    // An empty node comes first. The item and its special control must survive it, since the
    // checks below still compare against the pointers taken above.
    m_items->ParseItem(pugi::xml_node(), "CHAPTERDATA", true);
    pugi::xml_document changed;
    ParseXml(changed, R"(<item assetref="chest" persistent="false"><controls><specialctrl name="special"/><idlectrl name="idle"><idle path="x" mode="sleepy"/></idlectrl></controls></item>)");
    m_items->ParseItem(changed.document_element(), "CHAPTERDATA", true);
    std::list<Ogre::String> names;
    record->sceneItem->GetControlledPuppet()->GetControlNames(names);
    // Still two controls, not four: a control whose name exists already is configured again.
    EXPECT_EQ(names, (std::list<Ogre::String>{"idle", "special"}));
    EXPECT_EQ(record->sceneItem->GetSpecialControl(), special);
    pugi::xml_document states;
    record->sceneItem->SaveVisualStates(states.append_child("s"));
    EXPECT_TRUE(states.child("s").find_child_by_attribute("vs", "name", "sleepy"));
    EXPECT_FALSE(record->sceneItem->IsPersistent()) << "no element set the persistent flag yet";

    // Reloaded twice more, with a state of its own: one control each, the state runs once.
    pugi::xml_document again;
    ParseXml(again, R"(<item assetref="chest" persistent="true"><controls><specialctrl name="special"/>
        <idlectrl name="idle"><idle path="y" mode="dozing"/></idlectrl></controls>
        <visualstates><visualstate name="open"><script>sendcmd("probe", "Mark", "open")</script></visualstate></visualstates>
      </item>)");
    m_items->ParseItem(again.document_element(), "CHAPTERDATA", true);
    // The same element is parsed twice in a row. If states were appended on reload, the script of
    // "open" would mark twice below.
    m_items->ParseItem(again.document_element(), "CHAPTERDATA", true);
    names.clear();
    record->sceneItem->GetControlledPuppet()->GetControlNames(names);
    EXPECT_EQ(names, (std::list<Ogre::String>{"idle", "special"}));
    EXPECT_EQ(record->sceneItem->GetSpecialControl(), special);
    record->sceneItem->SetVisualState("open");
    EXPECT_EQ(m_probe->marks, (std::vector<std::string>{"open"})) << "the states are read anew, not added again";
    EXPECT_TRUE(record->sceneItem->IsPersistent());
    // The persistent flag can only be raised by a reload: "true" set it, and this "false" leaves
    // it set.
    m_items->ParseItem(changed.document_element(), "CHAPTERDATA", true);
    EXPECT_TRUE(record->sceneItem->IsPersistent()) << "persistent=\"false\" keeps a persistent item persistent";

    // The reconfigured special control reports to the item once: the animation it cannot play fails once.
    cl_RecordingInitiator initiator;
    record->sceneItem->PerformAnimation("skeletal/open", &initiator);
    // By now the description has been parsed again four times. Had each pass registered the item
    // as listener once more, "done 2" would appear several times.
    EXPECT_EQ(initiator.calls, (std::vector<std::string>{"started", "done 2"}));
}

// Runs the manager's commands the way scripts do, including wrong argument counts and types.
// Refused commands leave a log line or simply change nothing.
TEST_F(ItemsTest, ItemManagerCommandsFromLua)
{
    ParseSections(kChest);
    ParseSections(R"(<item assetref="coin"><alias><a>coin_a</a><b>coin_b</b></alias>
        <puppet><submeshes><submesh meshfile="box.mesh" name="face"/></submeshes></puppet></item>)");
    ParseSections(R"(<patchitem assetref="key"/>)");
    ParseSections(R"(<item><puppet/></item>)");
    // A true result means only that the Lua chunk ran. A refused command does not fail the chunk,
    // so each effect needs its own check on the log or the item.
    const auto lua = [this](const std::string& code) { EXPECT_TRUE(m_world->Lua(code)) << code; };

    lua(R"(sendcmd("itemmanager", "PreloadItem", "chest") sendcmd("itemmanager", "PreloadItem", "chest"))");
    // Two preloads in one chunk give a single log line, so the second finds the item loaded.
    EXPECT_EQ(m_world->m_log.Count("Loading Item 'chest'"), 1);
    EXPECT_EQ(m_world->m_log.Count("Creating temp asset for item 'chest'."), 1);

    // AddItem with 0 to 3 arguments; a patch item with one marks nothing.
    lua(R"(sendcmd("itemmanager", "AddItem"))");
    EXPECT_EQ(m_world->m_log.Count("Command 'AddItem' needs at least 1 arguments but got 0."), 1);
    // Three arguments are one too many for AddItem, and the item stays absent.
    lua(R"(sendcmd("itemmanager", "AddItem", "chest", "", "extra"))");
    EXPECT_FALSE(m_items->IsNamePresent(m_items->GetRecord("chest"), "chest"));
    lua(R"(sendcmd("itemmanager", "AddItem", "chest"))");
    EXPECT_TRUE(m_items->IsNamePresent(m_items->GetRecord("chest"), "chest"));
    lua(R"(sendcmd("itemmanager", "AddItem", "key"))");
    EXPECT_FALSE(m_items->IsNamePresent(m_items->GetRecord("key"), "key"));
    // With a location given, the patch item is marked present although the test never creates a
    // node called "nowhere". With the id alone, the line above, it is not.
    lua(R"(sendcmd("itemmanager", "AddItem", "key", "nowhere"))");
    EXPECT_TRUE(m_items->IsNamePresent(m_items->GetRecord("key"), "key"));
    lua(R"(sendcmd("itemmanager", "AddItem", "ghost"))");
    EXPECT_EQ(m_world->m_log.Count("Failed to add item 'ghost'!"), 1);

    // Aliases: the first present name in byte order; both removed, the next Update detaches.
    Game()->createChildSceneNode("till");
    // coin_b is added before coin_a, yet the item takes the name coin_a at the next update: among
    // the present names the byte order decides, not the order of adding. Both names share one
    // record and one scene item.
    lua(R"(sendcmd("itemmanager", "AddItem", "coin_b", "till") sendcmd("itemmanager", "AddItem", "coin_a", "till"))");
    cl_SceneItem* coin = m_items->GetRecord("coin_b")->sceneItem;
    m_items->Update(0);
    EXPECT_EQ(coin->GetAssetRef(), "coin_a");
    lua(R"(sendcmd("itemmanager", "RemoveItem", "coin_a"))");
    m_items->Update(0);
    EXPECT_EQ(coin->GetAssetRef(), "coin_b");
    EXPECT_EQ(coin->GetPlacement().parent, Game());
    lua(R"(sendcmd("itemmanager", "RemoveItem", "coin_b"))");
    // Removing the last present name does not detach the item at once. Update makes the change, so
    // code that removes an alias must not expect the scene to follow before then.
    EXPECT_EQ(coin->GetPlacement().parent, Game()) << "an item with aliases waits for the next update";
    m_items->Update(0);
    EXPECT_EQ(coin->GetPlacement().parent, nullptr);
    EXPECT_FALSE(coin->GetPuppet()->IsActive());

    lua(R"(sendcmd("itemmanager", "StopItemAnimation", "lamp"))");
    EXPECT_FALSE(m_items->IsLoaded("lamp")) << "stopping never loads";
    lua(R"(sendcmd("itemmanager", "PlayItemAnimation", "chest"))");
    EXPECT_EQ(m_world->m_log.Count("Command 'PlayItemAnimation' needs at least 2 arguments but got 1."), 1);

    lua(R"(sendcmd("itemmanager", "Scale", "ghost", 2.0) sendcmd("itemmanager", "Scale", "chest"))");
    EXPECT_EQ(m_world->m_log.Count("Scaling item 'ghost' failed."), 1);
    EXPECT_EQ(m_world->m_log.Count("Command 'Scale' needs an item id and a factor."), 1);
    // A whole number from Lua is accepted as the factor and applied to all three axes.
    lua(R"(sendcmd("itemmanager", "Scale", "chest", 2))");
    EXPECT_EQ(m_items->GetItemObject("chest")->GetSceneNode()->getScale(), Ogre::Vector3(2, 2, 2));

    lua(R"(sendcmd("itemmanager", "HideSubMesh", 3, "body"))");
    EXPECT_EQ(m_world->m_log.Count("The first parameter in a 'HideSubMesh' command needs to be an item id."), 1);
    lua(R"(sendcmd("itemmanager", "ShowSubMesh", "chest"))");
    EXPECT_EQ(m_world->m_log.Count("The second parameter in a 'ShowSubMesh' command needs to be a submesh name."), 1);
    // The lid is a slave object, and the command looks only among submeshes, so it reports
    // failure.
    lua(R"(sendcmd("itemmanager", "HideSubMesh", "chest", "lid"))");
    EXPECT_EQ(m_world->m_log.Count("Changing visibility of submesh 'lid' of item 'chest' failed."), 1);
    lua(R"(sendcmd("itemmanager", "HideSubMesh", "chest", "body"))");
    EXPECT_EQ(m_items->GetItemObject("chest")->GetPuppet()->GetSubMesh("body").node->getParentSceneNode(), nullptr);
}

// Unloading empties a record but the record can still be found through each alias. A lookup must
// therefore check that the scene item is there, not only the record.
TEST_F(ItemsTest, AnAliasOfAnUnloadedItemLoadsItAfresh)
{
    ParseSections(R"(<item assetref="coin"><alias><a>coin_a</a></alias>
        <puppet><submeshes><submesh meshfile="box.mesh"/></submeshes></puppet></item>)");
    ASSERT_TRUE(m_items->LoadItem("coin_a"));
    EXPECT_EQ(m_world->m_log.Count("Loading Item 'coin'"), 1) << "the id, also through an alias";
    EXPECT_TRUE(m_items->UnloadItem("coin"));
    st_ItemRecord* again = m_items->LoadItem("coin_a");
    ASSERT_TRUE(again);
    EXPECT_NE(again->sceneItem, nullptr) << "an emptied record is loaded afresh";
    EXPECT_TRUE(m_items->UnloadItem("coin_a"));
    // Nothing has loaded the item again since the line above, so this asks to unload an item that
    // is gone already. The answer is true here too.
    EXPECT_TRUE(m_items->UnloadItem("coin"));
    EXPECT_FALSE(m_items->IsLoaded("coin_a"));
}

// Saves through the game state and reads the result as text, then loads it into a world whose
// items were thrown away. The lamp is loaded but never added, so its puppet is inactive and its
// existing entry must pass through unchanged.
TEST_F(ItemsTest, SavingWritesTheItemsLookAndKeepsInactiveOnes)
{
    ParseSections(kChest);
    ParseSections(R"(<item assetref="lamp"><puppet><submeshes><submesh meshfile="box.mesh" name="glass"/></submeshes></puppet></item>)");
    // Without a game state there is nowhere to write, and the manager has to log that and carry
    // on.
    m_world->m_gameState.Reset();
    m_world->m_gameState.NotifySaving();
    EXPECT_EQ(m_world->m_log.Count("ItemManager could not save because it has no gamestate to save to."), 1);

    m_world->Install(R"(<gamestate><items/><scenes/><topics/><itemmanager><lamp kept="yes"/></itemmanager></gamestate>)");
    ASSERT_TRUE(m_items->AddItem("chest"));
    ASSERT_TRUE(m_items->LoadItem("lamp"));
    m_items->GetItemObject("chest")->SetVisualState("closed");
    const std::string saved = m_world->Save();
    EXPECT_NE(saved.find("<lid visible=\"false\"/>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<lamp kept=\"yes\"/>"), std::string::npos) << "an inactive puppet keeps its old child";

    // Unloading before the reload matters: otherwise the closed lid could come from the old object
    // and not from the save.
    m_items->UnloadItems();
    m_world->Install(saved);
    ASSERT_TRUE(m_items->AddItem("chest"));
    EXPECT_FALSE(m_items->GetItemObject("chest")->GetPuppet()->GetSlaveObject("lid").entity->getVisible())
        << "the lid stays closed across a save and load";
}

// The material name is made of the prefix, an underscore and the item id, followed by the icon tag
// if the inventory has one: "inv" and "k" give "inv_k", and with the tag "_rusty" they give
// "inv_k_rusty". The texture follows the same pattern, beginning with "icon".
TEST_F(ItemsTest, IconMaterialsAreMadeOncePerIconTag)
{
    // The chapter's group, as a chapter load makes it: the icons go with it.
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceGroupExists("CHAPTERDATA"))
        groups.createResourceGroup("CHAPTERDATA");
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    const std::string first = m_items->GetItemIconTexture("k", "inv");
    EXPECT_EQ(first, "inv_k");
    Ogre::MaterialPtr material = materials.getByName(first);
    ASSERT_TRUE(material);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    ASSERT_EQ(pass->getNumTextureUnitStates(), 1u);
    EXPECT_EQ(pass->getTextureUnitState(0)->getTextureName(), "icon_k.dds");
    // The pass ignores light, depth and shadows and blends by source alpha, so the icon's colours
    // and transparency come from its texture alone.
    EXPECT_FALSE(pass->getLightingEnabled());
    EXPECT_FALSE(pass->getDepthCheckEnabled());
    EXPECT_EQ(pass->getSourceBlendFactor(), Ogre::SBF_SOURCE_ALPHA);
    EXPECT_EQ(pass->getDestBlendFactor(), Ogre::SBF_ONE_MINUS_SOURCE_ALPHA);
    EXPECT_FALSE(material->getReceiveShadows());

    EXPECT_EQ(m_items->GetItemIconTexture("k", "inv"), "inv_k");
    EXPECT_EQ(materials.getByName("inv_k"), material) << "the same material again";
    // A second request must find the finished material. Setting it up again would add a second
    // texture unit and draw the icon twice over itself.
    EXPECT_EQ(pass->getNumTextureUnitStates(), 1u);

    // The inventory's icon tag of the item names a second material; the first stays.
    m_game->GetInventory()->SetItemIconTag("_rusty", "k");
    EXPECT_EQ(m_items->GetItemIconTexture("k", "inv"), "inv_k_rusty");
    Ogre::MaterialPtr tagged = materials.getByName("inv_k_rusty");
    ASSERT_TRUE(tagged);
    EXPECT_NE(tagged, material);
    EXPECT_EQ(tagged->getTechnique(0)->getPass(0)->getTextureUnitState(0)->getTextureName(), "icon_k_rusty.dds");
    EXPECT_EQ(m_items->GetItemIconTexture("k", "mpt"), "mpt_k_rusty") << "the prefix leads the name";
    EXPECT_TRUE(materials.getByName("inv_k"));
    // Destroying the group drops its materials from the manager. The pointers held in this test
    // stay valid because they share ownership, which is why the check goes by name.
    groups.destroyResourceGroup("CHAPTERDATA");
    EXPECT_FALSE(materials.getByName("inv_k")) << "the icons go with the chapter";
}

// Entities named after the item, with or without the "co_" prefix, take the flag in place of the
// puppet. The puppet's own entities are switched only when there is no such click entity, as with
// the lamp.
TEST_F(ItemsTest, PickableSwitchesTheClickEntityOrElseThePuppets)
{
    ParseSections(kChest);
    ParseSections(R"(<item assetref="lamp"><puppet><submeshes><submesh meshfile="box.mesh" name="glass"/></submeshes></puppet></item>)");
    ASSERT_TRUE(m_items->AddItem("chest"));
    ASSERT_TRUE(m_items->AddItem("lamp"));
    Ogre::Entity* click = m_ogre->createEntity("co_chest", "box.mesh");
    Ogre::Entity* named = m_ogre->createEntity("chest", "box.mesh");
    Ogre::Entity* body = m_items->GetItemObject("chest")->GetPuppet()->GetSubMesh("body").entity;
    Ogre::Entity* glass = m_items->GetItemObject("lamp")->GetPuppet()->GetSubMesh("glass").entity;
    ASSERT_EQ(body->getQueryFlags(), 1u) << "pickable=\"true\"";
    ASSERT_EQ(glass->getQueryFlags(), 0u) << "no pickable attribute";

    // A command and the query flags expected after it. The rows build on each other, since the
    // entities are not reset in between.
    struct st_Case
    {
        const char* lua;
        Ogre::uint32 click, named, body, glass;
    };
    // Only the boolean true switches an item on. The string "yes" and the number 1 both switch it
    // off, although Lua itself treats them as true: the third row takes both click entities from 1
    // to 0, the last one the glass.
    const st_Case cases[] = {
        {R"(sendcmd("itemmanager", "SetItemPickable", "chest", false))", 0, 0, 1, 0},
        {R"(sendcmd("itemmanager", "SetItemPickable", "chest", true))", 1, 1, 1, 0},
        {R"(sendcmd("itemmanager", "SetItemPickable", "chest", "yes"))", 0, 0, 1, 0},
        {R"(sendcmd("itemmanager", "SetItemPickable", "lamp", true))", 0, 0, 1, 1},
        {R"(sendcmd("itemmanager", "SetItemPickable", "lamp", 1))", 0, 0, 1, 0},
    };
    for (const st_Case& c : cases)
    {
        ASSERT_TRUE(m_world->Lua(c.lua)) << c.lua;
        EXPECT_EQ(click->getQueryFlags(), c.click) << c.lua;
        EXPECT_EQ(named->getQueryFlags(), c.named) << c.lua;
        EXPECT_EQ(body->getQueryFlags(), c.body) << c.lua << ": a click entity leaves the puppet alone";
        EXPECT_EQ(glass->getQueryFlags(), c.glass) << c.lua;
    }
    m_ogre->destroyEntity(click);
    m_ogre->destroyEntity(named);
}

// Deactivating an item that is away at another node has three effects at once: the initiator hears
// "done 1", the item returns to its own place and the puppet goes inactive.
TEST_F(ItemsTest, DeactivatingDuringAnActionAtAnotherNodeEndsItAndTakesTheItemHome)
{
    std::unique_ptr<cl_SceneItem> chest = MakeItem(R"(<item assetref="chest"><puppet><submeshes>
        <submesh meshfile="box.mesh" name="body"/></submeshes></puppet></item>)");
    auto* special = new cl_FakeSpecialControl();
    ASSERT_TRUE(chest->GetControlledPuppet()->AddControl("special", special));
    special->SetListener(chest.get());
    chest->SetSpecialControl(special);
    Ogre::SceneNode* home = Game()->createChildSceneNode("home", Ogre::Vector3(5, 0, 0));
    cl_Character hero(m_ogre, "hero");
    Game()->addChild(hero.GetSceneNode());
    hero.GetSceneNode()->setPosition(0, 0, 9);
    m_characters->AddCharacter("hero", &hero);
    m_game->SetCurrentCharacter("hero");
    chest->SetLocation(home);
    chest->SetActive(true);

    cl_RecordingInitiator initiator;
    chest->PlayAnimation("skeletal/open", "avatar", Ogre::Vector3(1, 0, 0), Ogre::Quaternion::IDENTITY, &initiator);
    special->Emit(3);
    // Confirms that the item really is away from home, without which the return checked below
    // would prove nothing.
    ASSERT_EQ(chest->GetPlacement().parent, hero.GetSceneNode());
    chest->SetActive(false);
    EXPECT_EQ(initiator.calls, (std::vector<std::string>{"started", "done 1"}));
    EXPECT_EQ(chest->GetPlacement().parent, Game());
    EXPECT_EQ(chest->GetPlacement().position, Ogre::Vector3(5, 0, 0)) << "back at its own place";
    EXPECT_FALSE(chest->GetPuppet()->IsActive());

    // The control's late report reaches nobody: the item stays inactive, the initiator hears nothing more.
    special->Emit(1);
    EXPECT_EQ(initiator.calls.size(), 2u);
    EXPECT_FALSE(chest->GetPuppet()->IsActive());
    EXPECT_EQ(chest->GetPlacement().position, Ogre::Vector3(5, 0, 0));
    EXPECT_EQ(m_world->m_log.Count("External call to SetLocation while processing an action!"), 0)
        << "taking it home is no move from outside";

    // The next action starts from home and is heard again.
    chest->SetActive(true);
    cl_RecordingInitiator next;
    // This action names no other node, so the start code moves nothing. It also shows that the
    // dropped report has not left the item deaf to later ones.
    chest->PerformAnimation("skeletal/open", &next);
    special->Emit(3);
    special->Emit(1);
    EXPECT_EQ(next.calls, (std::vector<std::string>{"started", "done 0"}));
    EXPECT_EQ(chest->GetPlacement().position, Ogre::Vector3(5, 0, 0));
    m_game->SetCurrentCharacter("");
    // Takes the stack-allocated character out of the manager before it is destroyed.
    m_characters->AddCharacter("hero", nullptr);
}

// The number of arguments picks the method: two perform the animation in place, three play it at a
// position. This box belongs to the item manager, so the test fetches it and fits it with the fake
// control.
TEST_F(ItemsTest, PlayItemAnimationPerformsInPlaceWithTwoArgumentsAndAtAPositionWithThree)
{
    ParseSections(R"(<item assetref="box"><puppet><submeshes><submesh meshfile="box.mesh"/></submeshes></puppet></item>)");
    ParseSections(R"(<item assetref="lamp"><puppet><submeshes><submesh meshfile="box.mesh"/></submeshes></puppet></item>)");
    ParseSections(R"(<patchitem assetref="key"/>)");
    ASSERT_TRUE(m_items->AddItem("box"));
    cl_SceneItem* box = m_items->GetItemObject("box");
    auto* special = new cl_FakeSpecialControl();
    ASSERT_TRUE(box->GetControlledPuppet()->AddControl("special", special));
    special->SetListener(box);
    box->SetSpecialControl(special);
    Ogre::SceneNode* home = Game()->createChildSceneNode("home", Ogre::Vector3(5, 0, 0));
    box->SetLocation(home);
    cl_Character hero(m_ogre, "hero");
    Game()->addChild(hero.GetSceneNode());
    m_characters->AddCharacter("hero", &hero);
    m_game->SetCurrentCharacter("hero");

    // One command with what it should lead to. The count in played is a running total over the
    // rows, not the number for that row.
    struct st_Case
    {
        const char* lua;
        Ogre::SceneNode* parentWhilePlaying;
        size_t played;
    };
    // In the third row the position is unknown, so nothing reaches the control and the total stays
    // at 2. In the fourth row a further argument makes the command perform in place: the total
    // rises to 3, but the parent remains "_game" although "avatar" is named.
    const st_Case cases[] = {
        {R"(sendcmd("itemmanager", "PlayItemAnimation", "box", "skeletal/open"))", Game(), 1},
        {R"(sendcmd("itemmanager", "PlayItemAnimation", "box", "skeletal/open", "avatar"))", hero.GetSceneNode(), 2},
        {R"(sendcmd("itemmanager", "PlayItemAnimation", "box", "skeletal/open", "nowhere"))", Game(), 2},
        {R"(sendcmd("itemmanager", "PlayItemAnimation", "box", "skeletal/open", "avatar", "extra"))", Game(), 3},
    };
    for (const st_Case& c : cases)
    {
        ASSERT_TRUE(m_world->Lua(c.lua)) << c.lua;
        EXPECT_EQ(special->played.size(), c.played) << c.lua;
        // Sent in each row, also after the failed lookup, where no action is pending and the codes
        // must not move the item.
        special->Emit(3);
        EXPECT_EQ(box->GetPlacement().parent, c.parentWhilePlaying) << c.lua;
        special->Emit(1);
        EXPECT_EQ(box->GetPlacement().position, Ogre::Vector3(5, 0, 0)) << c.lua << ": back home";
    }
    EXPECT_EQ(m_world->m_log.Count("PlayAnimation couldn't find the position 'nowhere' to play animation 'skeletal/open' at!"), 1);

    // An item is loaded to play; a patch item without that animation and an unknown item do nothing.
    ASSERT_TRUE(m_world->Lua(R"(sendcmd("itemmanager", "PlayItemAnimation", "lamp", "skeletal/open"))"));
    EXPECT_TRUE(m_items->IsLoaded("lamp"));
    ASSERT_TRUE(m_world->Lua(R"(sendcmd("itemmanager", "PlayItemAnimation", "key", "glint"))"));
    EXPECT_TRUE(m_items->IsLoaded("key"));
    ASSERT_TRUE(m_world->Lua(R"(sendcmd("itemmanager", "PlayItemAnimation", "ghost", "glint"))"));
    EXPECT_FALSE(m_items->IsLoaded("ghost"));
    m_game->SetCurrentCharacter("");
    m_characters->AddCharacter("hero", nullptr);
}
