// The character manager over a headless scene world: characters made from
// the chapter's "character" sections, spawned and withdrawn, removed with
// the puppets they share, saved with the speaker map, and the receiver
// "charactermanager" driven from Lua.
#include "SceneWorld.h"

#include "assets/ItemAsset.h"
#include "common/XmlHelpers.h"
#include "graphics/BlobShadow.h"
#include "graphics/Character.h"
#include "graphics/puppet/Puppet.h"
#include "support/TestMeshes.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <functional>

namespace
{
using world::Asset;

// "a" has a body with one submesh and a shadow; "b" is bare; "w" shares a's puppet.
const std::string kSections = R"xml(
<scene assetref="scenes_a"><osmdata><helpers><helper name="spot"/><helper name="sp_default"/></helpers></osmdata></scene>
<character assetref="a">
  <puppet><submeshes><submesh meshfile="tri" name="body"/></submeshes></puppet>
  <blobshadow><element width="10" height="10"/></blobshadow>
</character>
<character assetref="b"/>
<character assetref="w"><puppet external="a"/></character>
)xml";

// Adds three characters and one scene to the headless world it inherits. SetUp prepares mesh and
// pools; a test then calls Begin with the game state it wants, and from there on characters come
// from the parsed sections. Find looks without making anything, which lets a test tell "not
// loaded" from "cannot be loaded".
class CharacterManagerTest : public ::testing::Test, public cl_SceneWorld
{
protected:
    void SetUp() override
    {
        // Character "a" refers to this mesh by name, so it must exist before the first character
        // is loaded.
        MakeTriangleMesh(m_ogre, "tri");
        m_characters->SetSceneManager(m_ogre);
        // The pools hold an entry for the scene and for each of the three characters. The spawning
        // test reads the current scene of "a" back from its entry.
        m_world->WritePool("scenes", Asset("scenes_a"));
        m_world->WritePool("characters", Asset("a") + Asset("b") + Asset("w"));
    }

    // The default document has an empty "charactermanager" element, which means no saved state.
    // Tests that need saved state pass their own.
    void Begin(const std::string& document = "<gamestate><items/><scenes><scene idref=\"scenes_a\"/></scenes>"
                                             "<topics/><charactermanager/></gamestate>")
    {
        // The world starts from the document before the sections are parsed. The log is cleared
        // last, so the counts in a test leave out whatever the start-up logged.
        m_world->Start(document);
        ParseSections(kSections);
        m_world->m_log.Clear();
    }

    int Count(const std::string& text) const { return m_world->m_log.Count(text); }
    cl_Character* Find(const char* id) { return m_characters->FindCharacter(id); }
};
} // namespace

TEST_F(CharacterManagerTest, CharactersAreMadeOnFirstUseWithTheirSavedStateAndPickedAsOthers)
{
    // The saved state says that the submesh "body" of "a" is not attached. It cannot be applied
    // yet, as the character does not exist at this point.
    Begin("<gamestate><items/><scenes/><topics/><charactermanager>"
          "<a><submeshes><body attached=\"false\"/></submeshes></a></charactermanager></gamestate>");
    EXPECT_EQ(Find("a"), nullptr) << "nothing is made before it is asked for";
    cl_Character* a = m_characters->LoadCharacter("a");
    ASSERT_NE(a, nullptr);
    // The second request returns the same object, and the single "Loading" line confirms that it
    // was not built again.
    EXPECT_EQ(m_characters->LoadCharacter("a"), a);
    EXPECT_EQ(Count("Loading character 'a'..."), 1);
    // This is a copy of the submesh record, so it shows the state at this moment; the entity and
    // node pointers in it are those of the puppet.
    const st_SubMesh body = a->GetPuppet()->GetSubMesh("body");
    ASSERT_NE(body.entity, nullptr);
    EXPECT_EQ(body.entity->getQueryFlags(), 2u);
    // The description alone would attach the body. A node without a parent shows that the saved
    // attached="false" was applied after the puppet was built.
    EXPECT_EQ(body.node->getParentSceneNode(), nullptr) << "the saved state is applied on creation";
    EXPECT_NE(a->GetState(), cl_Character::STATE_UNINITIALIZED);
    ASSERT_NE(a->GetBlobShadow(), nullptr);

    // The character sharing a's puppet, and descriptions that cannot make one.
    cl_Character* w = m_characters->LoadCharacter("w");
    // The description of "w" holds nothing but a reference to a's puppet. It gets the very same
    // puppet and is marked as a borrower, which matters when "a" is removed.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetPuppet(), a->GetPuppet());
    EXPECT_TRUE(w->IsPuppetBorrowed());
    // Sections may be added while the game runs. These are an empty id, a character that borrows
    // from itself, a pair that borrow from each other, and one that borrows from an unknown
    // character.
    ParseSections(R"xml(<character assetref=""/><character assetref="self"><puppet external="self"/></character>
        <character assetref="c1"><puppet external="c2"/></character><character assetref="c2"><puppet external="c1"/></character>
        <character assetref="lost"><puppet external="nobody"/></character>)xml");
    // A description with an empty id exists, so this is refused with a message. An id without any
    // description, as at the end of this test, gives null in silence.
    EXPECT_EQ(m_characters->LoadCharacter(""), nullptr);
    EXPECT_EQ(Count("Couldn't load character from xml - character node including 'assetref' expected."), 1);
    for (const char* id : {"self", "c1", "lost"})
    {
        m_world->m_log.Clear();
        EXPECT_EQ(m_characters->LoadCharacter(id), nullptr) << id;
        // At least one line and not exactly one, since a cycle such as c1, c2, c1 can fail on more
        // than one level.
        EXPECT_GE(Count("Couldn't retrieve external puppet."), 1) << id;
        // A failed character is not left behind half made; the manager does not know it
        // afterwards.
        EXPECT_EQ(Find(id), nullptr) << id;
    }
    EXPECT_EQ(Find("c2"), nullptr) << "neither side of a cycle is made";
    EXPECT_EQ(m_characters->LoadCharacter("nobody"), nullptr) << "no description, no character, no message";
}

TEST_F(CharacterManagerTest, RemovingGoesBorrowersFirstAndLetsThePlayerGoBeforeTheCharacter)
{
    Begin();
    // Making all of them up front matters here, since "w" has to exist for its removal to be seen.
    m_characters->LoadAllCharacters();
    ASSERT_NE(Find("w"), nullptr);
    // Removing "a" is harder while it is the player, because the game holds on to it as well.
    // After the removal the game must have no current character, or it would keep a pointer to a
    // destroyed one.
    m_game->SetCurrentCharacter("a");
    ASSERT_EQ(m_game->GetCurrentCharacter(), Find("a"));
    // Letting go of the player gives it back its query flags: that must happen while it is there.
    m_characters->RemoveCharacter("a");
    EXPECT_EQ(m_game->GetCurrentCharacter(), nullptr);
    EXPECT_EQ(Find("a"), nullptr);
    EXPECT_EQ(Find("w"), nullptr) << "the borrower goes with the puppet it stands on";
    // Being loaded alongside is not enough to be removed: "b" has no tie to the puppet of "a" and
    // stays.
    EXPECT_NE(Find("b"), nullptr);

    // "a" and "w" are made anew, so a removed character can be loaded again. RemoveAllCharacters
    // then has to cope with a puppet and its borrower in one go.
    m_characters->LoadAllCharacters();
    ASSERT_NE(Find("w"), nullptr);
    m_characters->RemoveAllCharacters();
    EXPECT_EQ(Find("a"), nullptr);
    EXPECT_EQ(Find("b"), nullptr);
    EXPECT_EQ(Find("w"), nullptr);
}

TEST_F(CharacterManagerTest, ASpawnedCharacterStandsAtItsLocationUntilItIsDeactivated)
{
    Begin();
    // No scene has been entered yet. The spawn still loads the character, so a caller must check
    // IsActive and not just that the character exists.
    m_characters->SpawnCharacter("a", "spot");
    ASSERT_NE(Find("a"), nullptr);
    EXPECT_FALSE(Find("a")->IsActive()) << "no scene, no spawn: the character is only loaded";
    // Clears away what the first attempt loaded, so that the second spawn starts from nothing and
    // has to do the loading as well.
    m_characters->RemoveAllCharacters();
    // The scene has to be current before the spawn, since that is where the location "spot" is
    // looked up.
    m_scenes->SwitchScene("scenes_a", "default", true, false);
    SettleCurtain();
    m_characters->SpawnCharacter("a", "spot");
    cl_Character* a = Find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsActive());
    // The character hangs beside the helper node, under the same parent, and not below it. Moving
    // the helper later would not carry the character along.
    EXPECT_EQ(a->GetSceneNode()->getParentSceneNode(), m_ogre->getSceneNode("spot")->getParentSceneNode());
    // Derived positions are world positions that include the parents, so the comparison does not
    // depend on where the nodes hang. positionEquals allows for small rounding differences.
    EXPECT_TRUE(a->GetSceneNode()->_getDerivedPosition().positionEquals(
        m_ogre->getSceneNode("spot")->_getDerivedPosition()));
    // The item in the pool is told of the scene too, so the place of the character is known
    // outside the manager.
    EXPECT_EQ(m_world->m_pools.FindItem("a")->GetCurrentScene(), "scenes_a");
    std::list<cl_Character*> active;
    EXPECT_EQ(m_characters->GetActiveCharacters(active), 1);

    m_characters->DeactivateCharacter("a");
    EXPECT_FALSE(a->IsActive());
    // Deactivating takes the node out of the scene graph but does not destroy the character, which
    // is why "a" can still be used here.
    EXPECT_EQ(a->GetSceneNode()->getParentSceneNode(), nullptr);
    // The list is used a second time, so it is emptied before it is passed again.
    active.clear();
    EXPECT_EQ(m_characters->GetActiveCharacters(active), 0);
}

// The cases run in order on one world and build on each other: a submesh or shadow is hidden
// before it is shown, and the focus slave "hat" is set before a call without a slave has to clear
// it. Keep that order when adding cases.
TEST_F(CharacterManagerTest, EveryCommandDoesItsWorkAndOneArgumentShortWarnsAndDoesNothing)
{
    Begin();
    m_characters->LoadAllCharacters();
    cl_Character* a = Find("a");
    ASSERT_NE(a, nullptr);
    // The command 'RemoveCharacter' in this table takes "a" out of play but leaves it loaded,
    // unlike the manager's method of that name, which destroys it. The later cases depend on that,
    // since their checks go on using the pointer "a".
    struct
    {
        const char* lua; // the arguments of sendcmd after the receiver
        const char* logged; // a line the command logs, "" for none, null when the puppet may complain
        // Checks the effect after the command has run. The lambdas read through references to the
        // test's locals, and nullptr makes an empty function, which the loop skips.
        std::function<bool()> done;
    } const cases[] = {
        {"'AddCharacter', 'a'", "Command 'AddCharacter' needs at least 2 arguments but got 1.", nullptr},
        {"'AddCharacter', 'a', 'spot'", "", [&] { return !a->IsActive(); }}, // no current scene
        {"'RemoveCharacter'", "Command 'RemoveCharacter' needs at least 1 arguments but got 0.", nullptr},
        {"'RemoveCharacter', 'a'", "", [&] { return !a->IsActive(); }},
        {"'ToggleNavMesh', 'zz'", "Character width id 'zz' couldn't be found.", nullptr},
        {"'ToggleNavMesh', 'a'", "", nullptr}, // no navigation mesh: nothing to show
        {"'ToggleNavMesh'", "", nullptr},      // no current character
        {"'HideSubMesh', 'a'", "The second parameter in a 'HideSubMesh' command needs to be a submesh name.", nullptr},
        {"'HideSubMesh', 'a', 'body'", "",
         [&] { return !a->GetPuppet()->GetSubMesh("body").node->getParentSceneNode(); }},
        {"'ShowSubMesh', 'a', 'body'", "",
         [&] { return a->GetPuppet()->GetSubMesh("body").node->getParentSceneNode() != nullptr; }},
        {"'ShowSubMesh', 'a', 'nope'", "Changing visibility of submesh 'nope' of character 'a' failed.", nullptr},
        {"'ShowSubMesh', 1, 'body'", "The first parameter in a 'ShowSubMesh' command needs to be a character id.",
         nullptr},
        {"'HideSlave', 'a'", "The second parameter in a 'HideSlave' command needs to be a slave name.", nullptr},
        {"'HideSlave', 'a', 's'", "Changing visibility of slave 's' of character 'a' failed.", nullptr},
        {"'ShowSlave', 'a'", "The second parameter in a 'ShowSlave' command needs to be a slave name.", nullptr},
        {"'ShowSlave', 'zz', 's'", "Changing visibility of slave 's' of character 'zz' failed.", nullptr},
        {"'ChangeCertainSlaveMaterial', 'a', 's', 0",
         "Command 'ChangeCertainSlaveMaterial' needs at least 4 arguments but got 3.", nullptr},
        {"'ChangeCertainSlaveMaterial', 'a', 's', 0, 'BaseWhite'", "", nullptr},
        {"'SetSubMeshAssetRef', 'a', 'body'",
         "The third parameter in a 'SetSubMeshAssetRef' command needs to be an asset reference.", nullptr},
        {"'SetSubMeshAssetRef', 'a', 'body', 'items_x'", "",
         [&] { return a->GetPuppet()->GetSubMesh("body").parentRef == "items_x"; }},
        {"'SetSubMeshAssetRef', 'a', 'nope', 'items_x'", "Changing assetref of submesh 'nope' of character 'a' failed.",
         nullptr},
        {"'HideBlobShadow'", "The first parameter in a 'HideBlobShadow' command needs to be a character id.", nullptr},
        {"'HideBlobShadow', 'a'", "", [&] { return !a->GetBlobShadow()->IsShown(); }},
        {"'ShowBlobShadow', 'a'", "", [&] { return a->GetBlobShadow()->IsShown(); }},
        {"'ShowBlobShadow', 'b'", "Showing BlobShadow of character 'b' failed.", nullptr},
        {"'HideBlobShadow', 'zz'", "Hiding BlobShadow of character 'zz' failed.", nullptr},
        {"'SetFocusTarget', 'a'", "Command 'SetFocusTarget' needs at least 2 arguments but got 1.", nullptr},
        {"'SetFocusTarget', 'a', 'head', 'hat'", nullptr, // a body without a skeleton has no bone to follow
         [&] { return a->GetFocusBone() == "head" && a->GetFocusSlave() == "hat"; }},
        {"'SetFocusTarget', 'a', 'neck'", nullptr, [&] { return a->GetFocusBone() == "neck" && a->GetFocusSlave().empty(); }},
        {"'SetFocusTarget', 'zz', 'neck'", "Could not set focus target - character not found!", nullptr},
        {"'SetSpeachPosition', 'a'", "Command 'SetSpeachPosition' needs at least 2 arguments but got 1.", nullptr},
        {"'SetSpeachPosition', 'a', 'mouth'", "", [&] { return a->GetSpeechNode() == "mouth"; }},
        {"'SetSpeachPosition', 'zz', 'mouth'", "Could not set speach position - character not found!", nullptr},
        {"'SetCustomOP', 'a'", "Command 'SetCustomOP' needs at least 2 arguments but got 1.", nullptr},
        {"'SetCustomOP', 'a', 'op_a'", "", [&] { return a->GetCustomOP() == "op_a"; }},
        {"'SetCustomOP', 'zz', 'op_a'", "Could not set custom off position - character not found!", nullptr},
        {"'SetExamineDistance', 'a'", "Command 'SetExamineDistance' needs at least 2 arguments but got 1.", nullptr},
        {"'SetExamineDistance', 'a', 120", "", [&] { return a->GetExamineDistance() == 120.0f; }},
        {"'SetExamineDistance', 'zz', 120", "Could not set examine distance - character not found!", nullptr},
        {"'Scale', 'a'", "Scaling character failed. Insufficient arguments.", nullptr},
        {"'Scale', 'zz', 2", "Scaling character 'zz' failed.", nullptr},
        {"'Scale', 'a', 2", "", [&] { return a->IsScaling(); }},
        {"'MapSpeaker', 'narr'", "Command 'MapSpeaker' needs at least 2 arguments but got 1.", nullptr},
        {"'MapSpeaker', 'narr', 'a'", "", [&] { return m_characters->GetCharacter("narr") == a; }},
        {"'StopCharacterAnimation'", "Command 'StopCharacterAnimation' needs at least 1 arguments but got 0.", nullptr},
        {"'StopCharacterAnimation', 'a'", "", nullptr},
        {"'StopCharacterAnimation', 'zz'", "", nullptr},
    };
    for (const auto& c : cases)
    {
        // Clearing before each command makes the expected count of one refer to that command
        // alone; the same message text may occur for several cases.
        m_world->m_log.Clear();
        // The Lua call succeeds even when the command is refused, so a script does not stop over a
        // bad argument. A refusal has to be read from the log.
        ASSERT_TRUE(m_world->Lua(std::string("sendcmd('charactermanager', ") + c.lua + ")")) << c.lua;
        // Three outcomes: a text must be logged once, an empty text means no complaint at all, and
        // null leaves the log unchecked. The pointer is tested before it is dereferenced because
        // of that last case.
        if (c.logged && *c.logged)
        {
            EXPECT_EQ(Count(c.logged), 1) << c.lua << "\n" << m_world->m_log.Complaints();
        }
        else if (c.logged)
        {
            EXPECT_EQ(m_world->m_log.Complaints(), "") << c.lua;
        }
        if (c.done)
        {
            EXPECT_TRUE(c.done()) << c.lua;
        }
    }
    // An unknown command is sent to the manager directly, because its answer is the return value
    // of ExecuteCmd and not a log line.
    cl_Command dance("Dance");
    EXPECT_FALSE(m_characters->ExecuteCmd(dance)) << "an unknown command is refused";
}

TEST_F(CharacterManagerTest, TheSaveHoldsEveryCharacterAndTheSpeakerMapInSpeakerOrder)
{
    Begin();
    m_characters->LoadAllCharacters();
    // Mapped in the order narr, bob, yet the save lists bob first: entries are sorted by speaker,
    // so the order of the calls does not show in the file.
    ASSERT_TRUE(m_world->Lua("sendcmd('charactermanager', 'MapSpeaker', 'narr', 'a')"));
    ASSERT_TRUE(m_world->Lua("sendcmd('charactermanager', 'MapSpeaker', 'bob', 'b')"));
    // The state of a character is saved in an element named after its id, and an XML element name
    // cannot contain a space. Such a character can be loaded and used all the same.
    ParseSections("<character assetref=\"no name\"/>");
    ASSERT_NE(m_characters->LoadCharacter("no name"), nullptr);
    m_world->Save();
    // This handle is read again after the second Save, so saving has to update the same
    // "charactermanager" element. The speaker map in it is looked up afresh each time.
    pugi::xml_node saved = m_world->m_gameState.GetDocument().child("charactermanager");
    EXPECT_EQ(XmlToString(saved.child("speakermap")),
              "<speakermap><entry speaker=\"bob\" char=\"b\"/><entry speaker=\"narr\" char=\"a\"/></speakermap>");
    for (const char* id : {"a", "b", "w"})
        EXPECT_TRUE(saved.child(id)) << id;
    // The bad name costs that one character its state and does not stop the save: "a", "b" and "w"
    // are all present.
    EXPECT_EQ(Count("The character 'no name' has a name no save can hold; its state is not saved."), 1);

    // Mapping a speaker to its own name removes the entry, as it says no more than the plain
    // lookup by id would. That leaves narr alone in the map.
    ASSERT_TRUE(m_world->Lua("sendcmd('charactermanager', 'MapSpeaker', 'bob', 'bob')"));
    m_world->Save();
    EXPECT_EQ(XmlToString(saved.child("speakermap")), "<speakermap><entry speaker=\"narr\" char=\"a\"/></speakermap>");
    EXPECT_EQ(m_characters->GetCharacter("bob"), nullptr) << "an unmapped speaker is looked up as an id";

    // Read back: the map comes from the document.
    m_world->Install("<gamestate><items/><scenes/><topics/><charactermanager><speakermap>"
                     "<entry speaker=\"x\" char=\"b\"/><entry speaker=\"y\"/></speakermap></charactermanager></gamestate>");
    EXPECT_EQ(m_characters->GetCharacter("x"), Find("b"));
    EXPECT_EQ(m_characters->GetSpeakerMap().size(), 1u);

    // Without a game state nothing is written.
    m_world->m_gameState.Reset();
    m_world->m_log.Clear();
    // Called directly on a state that has been reset. The manager reports that it cannot save and
    // returns.
    m_characters->NotifyGameStateSaving(m_world->m_gameState);
    EXPECT_EQ(Count("CharacterManager could not save because it has no gamestate to save to."), 1);
}
