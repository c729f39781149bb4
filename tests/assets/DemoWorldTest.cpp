// The demo game's first chapter, started the way the game starts a chapter:
// the chapter-data loader loads "ch01" from the demo's data folder (its pools
// from data/scripts/ch01/ and data/scripts/common/, the German text tables,
// the speech keys), then the chapter's gamestate.xml is installed. The tests
// play it from Lua as the click handling does (the character hears
// "character.Interact", the item hears the interaction mode or "used_by" with
// the held item) and check what a player would see. Nothing in the demo may
// log a warning or an error: it is the example that game authors copy.
#include "common/Command.h"
#include "common/ICommandReceiver.h"
#include "LuaWorld.h"

#include "assets/AssetLogic.h"
#include "assets/CharacterAsset.h"
#include "assets/CharacterPool.h"
#include "assets/ItemAsset.h"
#include "assets/ItemPool.h"
#include "assets/SceneAsset.h"
#include "assets/ScenePool.h"
#include "assets/SpokentextAsset.h"
#include "assets/SpokentextPool.h"
#include "assets/TextPool.h"
#include "assets/TopicAsset.h"
#include "assets/TopicPool.h"
#include "common/IChapterHost.h"
#include "common/IChapterLoadingScreen.h"
#include "common/Localizer.h"
#include "common/VreldataLoader.h"
#include "common/XmlHelpers.h"
#include "sound/Sound.h"
#include "sound/SoundLoader.h"
#include "sound/SoundMixer.h"
#include "sound/SoundPool.h"
#include "support/HeadlessChapterHost.h"
#include "support/HeadlessChapterRuntime.h"

#include <OgreCamera.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreStringConverter.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <memory>
#include <sstream>

namespace
{
// As the demo's config.xml has it: "gamedata" "./" and "trubdata" "scripts/".
const std::string kData = std::string(VREL_SOURCE_DIR) + "/data/";
// Built from kData, so it has to stay below it: constants of one file are initialised in the order
// they are defined.
const std::string kScripts = kData + "scripts/";

// Bytes are taken as they are, without line end conversion. A file that cannot be opened gives an
// empty string, so the failure shows only when the caller uses the text.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// What the click handling does, in the order the game does it.
constexpr const char* kClickScript = R"lua(
function click(character, item, mode)
  sendcmd("poolmanager", "SendToAsset", character, "character.Interact", item)
  sendcmd("poolmanager", "SendToAsset", item, mode, "")
end
function use_on(character, held, item)
  sendcmd("poolmanager", "SendToAsset", character, "character.Interact", item)
  sendcmd("poolmanager", "SendToAsset", item, "used_by", held)
end
)lua";

/** A saved document without its _globals, whose keys come in the order Lua walks the table. */
std::string WithoutGlobals(std::string document)
{
    // Cuts from the start tag up to the end tag, which itself stays behind. The result is good for
    // comparing two documents but is no longer well-formed. Unless both tags are found, the text
    // comes back unchanged.
    const size_t start = document.find("<databinding>");
    const size_t end = document.find("</databinding>");
    if (start != std::string::npos && end != std::string::npos)
        document.erase(start, end - start);
    return document;
}

// Gives "a, b" for two topics and an empty string for none. The order of the list is kept, so
// comparing the text also checks the order.
std::string Joined(const std::list<cl_TopicAsset*>& topics)
{
    std::string text;
    for (const cl_TopicAsset* topic : topics)
        text += (text.empty() ? "" : ", ") + topic->GetId();
    return text;
}

/** Stands in for the game's inventory, which lives above the assets: notes what the charts add. */
class cl_InventoryNotes : public ICommandReceiver
{
public:
    explicit cl_InventoryNotes(cl_LuaScriptSystem& scripts) : m_scripts(scripts)
    {
        m_scripts.RegisterCmdReceiver("inventory", this);
    }
    // The destructor goes through m_scripts, so the script system has to outlive this object.
    ~cl_InventoryNotes() { m_scripts.UnRegisterCmdReceiver("inventory"); }
    bool ExecuteCmd(cl_Command& command) override
    {
        // Keeps the command's name and its first argument, joined by a blank, and drops further
        // arguments. Every command is answered with true, whatever its name.
        m_calls.push_back(std::string(command.Name()) + " " + command.GetArguments().Get(0)->GetText());
        return true;
    }
    std::vector<std::string> m_calls;

private:
    cl_LuaScriptSystem& m_scripts;
};
} // namespace

// The runtime base brings the resource groups, the chapter loader and the localizer; m_world holds
// the pools, the game state, the scripts and the log. SetUp loads ch01 and defines the Lua click
// functions. The helpers then act as a player would: Click, Examine and UseOn send events through
// Lua, Play lets time pass, and Hover, InState, OfferedTopics and PendingEvents read the result.
// Googletest builds a new fixture for each test, so every test begins with a freshly loaded
// chapter.
class DemoWorldTest : public ::testing::Test, public cl_HeadlessChapterRuntime
{
protected:
    void SetUp() override
    {
        // Ogre comes first because the resource groups below belong to it, and the chapter comes
        // after the groups and the sound because it builds on them. A fatal assertion directly in
        // SetUp skips the test body, but TearDown still runs.
        StartOgre("demo-world-test.log", &m_host);
        // The start-up groups: the chapter list and the language folder.
        Groups().createResourceGroup("GAMEDATA", true);
        Groups().addResourceLocation(kData + "common", "FileSystem", "GAMEDATA", false);
        Groups().addResourceLocation(kData + "lang/de", "FileSystem", "GAMEDATA", false);
        Groups().addResourceLocation(kData + "sound", "FileSystem", "GAMEDATA", false);
        // The locations have to be added by now, since initialising the group is what reads the
        // scripts found in them.
        Groups().initialiseResourceGroup("GAMEDATA");
        // The game's sound on OpenAL's null device, with the demo's definitions.
        m_sound = std::make_unique<cl_Sound>();
        m_sound->Init();
        pugi::xml_document sounds;
        ASSERT_TRUE(ParseXml(sounds, ReadFile(kData + "sound/sounds.xml")));
        ASSERT_TRUE(m_sound->GetPool()->ReadSounds(XmlFirstElement(sounds, "sounds")));
        StartChapter("ch01");
        ASSERT_TRUE(m_world.Lua(kClickScript));
    }

    void TearDown() override
    {
        // The sound has to go while Ogre still runs. Left to the unique_ptr, it would be destroyed
        // with the fixture, after StopOgre.
        m_sound.reset();
        StopOgre();
    }

    /** As a new game starts a chapter: load its data, then install its gamestate.xml. */
    void StartChapter(const std::string& id)
    {
        // The order matters: the old state is cleared first, then the pools are filled, and the
        // document is installed last because it refers to assets by id.
        m_loader->SetCurrentChapterId(id);
        m_world.m_gameState.Reset();
        ASSERT_TRUE(m_loader->LoadChapter(id));
        // Kept so that a test can install the untouched starting document again without reloading
        // the chapter.
        m_initialState = ReadFile(m_loader->GetChapterPath() + "/gamestate.xml");
        m_world.Install(m_initialState);
        ASSERT_TRUE(m_world.m_gameState.GetDocument()) << "gamestate.xml did not parse";
        ASSERT_TRUE(m_world.Lua("_globals.difficulty =  1"));
    }

    /** Every warning and error logged so far. */
    std::string Complaints() const { return m_world.m_log.Complaints(); }

    // Characters are found here as well as items, which the lookups of the trader and the player
    // build on. An unknown id gives null.
    cl_ItemAsset* Item(const std::string& id) const { return m_world.m_pools.FindItem(id); }

    // False can also mean that the asset is unknown or has no logic, so only a true result tells
    // something for certain.
    bool InState(const std::string& id, const std::string& state) const
    {
        const cl_Asset* asset = m_world.m_pools.FindAsset(id);
        return asset && asset->GetLogic() && asset->GetLogic()->IsInState(state);
    }

    /** The hover text the HUD shows over the item, with the item held on the pointer or none. */
    std::string Hover(const std::string& id, const std::string& held = "") const
    {
        const cl_ItemAsset* item = Item(id);
        if (!item)
            return "<no item " + id + ">";
        // The item picks a text id to suit the held item, and the text pool turns that id into
        // text. An empty result means that the item offers nothing for this combination. An
        // unknown held id counts as nothing held, since Item() then gives null.
        return m_world.m_pools.GetTextPool().GetText(
            item->GetCurrentMouseOverTextId(held.empty() ? nullptr : Item(held)));
    }

    /** A left click on an interactive item starts its interaction mode. */
    void Click(const std::string& id)
    {
        // A fatal assertion in a helper ends only the helper; the calling test runs on with the
        // failure recorded. The helpers that assert return void because the macros require it.
        cl_ItemAsset* item = Item(id);
        ASSERT_TRUE(item) << id;
        ASSERT_TRUE(item->IsInteractive()) << id << " is not interactive";
        // The mode is read at the moment of the click because it depends on the item's state: for
        // the opened chest it is "examine". The ids go into the Lua text unescaped, so they must
        // not contain a single quote.
        ASSERT_TRUE(m_world.Lua("click('" + Avatar() + "', '" + id + "', '" + item->GetInteractionMode() +
                                "')"));
    }

    /** A right click examines. */
    void Examine(const std::string& id)
    {
        // Sent without asking IsInteractive, so unlike Click it does not fail on an item that
        // takes no left click.
        ASSERT_TRUE(m_world.Lua("click('" + Avatar() + "', '" + id + "', 'examine')"));
    }

    /** Using the held item works only where the hovered item's logic accepts it. */
    void UseOn(const std::string& held, const std::string& id)
    {
        const cl_ItemAsset* item = Item(id);
        ASSERT_TRUE(item) << id;
        // Checked here because use_on in Lua sends "used_by" whether or not the item accepts what
        // is held.
        ASSERT_TRUE(item->GetLogic()->AcceptsInteractionItem(Item(held)))
            << id << " does not accept " << held;
        ASSERT_TRUE(m_world.Lua("use_on('" + Avatar() + "', '" + held + "', '" + id + "')"));
    }

    std::string Avatar() const { return m_world.m_gameState.GetCurrentCharacter(); }

    /** Game time passes in frames of a quarter second (exact in binary, so counts come out even). */
    void Play(float seconds)
    {
        // Adding 0.5 before the cast rounds to the nearest frame: Play(29.75f) gives 119.5, which
        // is cut to 119 frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 4.0f + 0.5f); ++frame)
            m_world.Tick(0.25f);
    }

    cl_TopicAsset* Topic(const std::string& id) const { return m_world.m_pools.GetTopicPool().FindTopic(id); }
    cl_CharacterAsset* Trader() const
    {
        return dynamic_cast<cl_CharacterAsset*>(m_world.m_pools.FindItem("characters_ch01_trader"));
    }

    // Without a parent this lists the trader's top-level topics, with one the topics below it. The
    // answer holds for the current avatar, so it can change with the character played.
    std::string OfferedTopics(const cl_TopicAsset* parent = nullptr) const
    {
        std::list<cl_TopicAsset*> topics;
        Trader()->CollectTopics(Avatar(), parent, topics);
        return Joined(topics);
    }

    // Each waiting event is written as receiver, event and remaining seconds, closed by a
    // semicolon, such as "items_ch01_lamp lamp.BurnOut 30;". A second event in the queue would
    // lengthen the text, so a comparison with one entry also proves that nothing else is waiting.
    std::string PendingEvents() const
    {
        std::string text;
        for (const st_DelayedEvent& e : m_world.m_pools.GetDelayedEvents())
            text += e.receiver + " " + e.eventstring + " " + Ogre::StringConverter::toString(e.delay) + ";";
        return text;
    }

    // Members are built in this order and destroyed in reverse. m_inventory needs the scripts of
    // m_world both to register and to unregister, so m_world has to stay above it.
    cl_LuaWorld m_world;
    cl_InventoryNotes m_inventory{m_world.m_scripts};
    cl_HeadlessChapterHost m_host{kData, kScripts};
    std::string m_initialState;
    // Made in SetUp and not together with the other members, because Ogre and its resource groups
    // have to be running first.
    std::unique_ptr<cl_Sound> m_sound;
};

TEST_F(DemoWorldTest, EveryAssetLoadsWithItsChartAndStartsWithoutAComplaint)
{
    // Comparing with an empty string, rather than asking whether there are complaints, prints the
    // complaints themselves when the test fails.
    EXPECT_EQ(Complaints(), "");

    // These numbers follow the demo's data, so adding or removing an asset means changing them. A
    // pool whose name is not listed makes at() throw, which fails the test too.
    const std::map<std::string, size_t> expectedCounts = {
        {"items", 38}, {"texts", 45}, {"scenes", 5}, {"topics", 5}, {"characters", 3},
        {"cutscenes", 0}, {"minigames", 20}, {"sequences", 10}, {"spokentexts", 10}, {"tasks", 2}};
    for (cl_AssetPool* pool : m_world.m_pools.GetPools())
    {
        std::list<cl_Asset*> assets;
        pool->GetAssets(assets);
        EXPECT_EQ(assets.size(), expectedCounts.at(pool->GetName())) << pool->GetName();
    }

    // A chart that does not load leaves a logic without chart and no message: check each one.
    const std::map<std::string, std::string> initialStates = {
        {"items_ch01_lamp", "unlit"},        {"items_ch01_key", "lying"},
        {"items_ch01_chest", "locked"},      {"characters_ch01_trader", "busy"},
        {"characters_player", "ready"},      {"topics_ch01_greeting", "new"},
        {"ch01_market", "market"},           {"ch01_alley", "alley"},
        {"items_ch01_hall_door", "closed"},  {"items_ch01_hall_default", "waiting"},
        {"items_ch01_hall_easy", "waiting"}, {"minigames_demo_default", "watching"},
        {"minigames_demo_easy", "watching"},
        {"items_ch01_hall_credits", "waiting"},     {"minigames_demo_credits", "watching"},
        {"items_ch01_hall_screensaver", "waiting"}, {"minigames_demo_screensaver", "watching"},
        {"items_ch01_hall_dummy", "waiting"},       {"minigames_demo_dummy", "watching"},
        {"items_ch01_hall_recipe", "waiting"},      {"minigames_demo_recipe", "watching"},
        {"items_ch01_hall_viewer", "waiting"},      {"minigames_demo_viewer", "watching"},
        {"items_ch01_workshop_door", "closed"},
        {"items_ch01_workshop_table", "waiting"}, {"minigames_demo_table", "watching"},
        {"items_ch01_workshop_lock", "waiting"}, {"minigames_demo_lock", "watching"},
        {"items_notizzettel", "inactive"},
        {"items_ch01_workshop_paint", "waiting"}, {"minigames_demo_paint", "watching"},
        {"items_ch01_vault_door", "closed"},
        {"items_ch01_vault_wheels", "waiting"}, {"minigames_demo_wheels", "watching"},
        {"items_ch01_vault_panel", "waiting"}, {"minigames_demo_panel", "watching"},
        {"items_ch01_vault_fortune", "waiting"}, {"minigames_demo_fortune", "watching"},
        {"items_ch01_vault_lockpick", "waiting"}, {"minigames_demo_lockpick", "watching"},
        {"tasks_items_silberner_kerzenhalter", "tisch"}, {"tasks_items_silberner_kerzenhalter", "yes1"},
        {"topics_ch01_weather", "asked"},           {"topics_ch01_wares", "new"},
        {"characters_ch01_joss", "helping"}};
    for (const auto& [id, state] : initialStates)
    {
        // FindAsset takes the ids of different pools, so scenes, topics and minigames are looked
        // up in the same way as items.
        const cl_Asset* asset = m_world.m_pools.FindAsset(id);
        ASSERT_TRUE(asset) << id;
        ASSERT_NE(asset->GetLogic(), nullptr) << id;
        // The checks run in this order to tell the causes apart: the chart did not load, it loaded
        // but was not started, or it started in another state.
        EXPECT_TRUE(asset->GetLogic()->HasChart()) << id << ": its chart did not load";
        EXPECT_TRUE(asset->GetLogic()->IsRunning()) << id;
        EXPECT_TRUE(InState(id, state)) << id << " should start in " << state;
    }
}

TEST_F(DemoWorldTest, StartingDocumentNamesOnlyAssetsThatExist)
{
    cl_GameState& state = m_world.m_gameState;
    EXPECT_EQ(state.GetCurrentScene(), "ch01_market");
    EXPECT_EQ(m_loader->GetStartScene(), state.GetCurrentScene()) << "chapters.vrd and gamestate.xml agree";
    EXPECT_EQ(state.GetCurrentBackdrop(), "default");
    EXPECT_EQ(state.GetCurrentChapter(), "ch01");
    ASSERT_NE(m_world.m_pools.GetCharacterPool().Find(Avatar()), nullptr) << Avatar();

    auto* market = dynamic_cast<cl_SceneAsset*>(m_world.m_pools.GetScenePool().Find("ch01_market"));
    ASSERT_TRUE(market);
    ASSERT_NE(market->GetStateElement(), nullptr) << "the start scene needs a scene state";
    std::list<pugi::xml_node> placed;
    // Both calls add to the same list, so the 7 below is the number of objects and characters
    // together.
    market->GetSceneObjectNodes(placed);
    market->GetPuppetNodes(placed);
    ASSERT_EQ(placed.size(), 7u);
    for (pugi::xml_node element : placed)
    {
        // An element names either an item or a character. The null default tells a missing
        // attribute from an empty one, so characterref is used only where itemref is absent.
        const char* id = XmlAttribute(element, "itemref", nullptr) ? XmlAttribute(element, "itemref", nullptr)
                                                       : XmlAttribute(element, "characterref", nullptr);
        ASSERT_TRUE(id) << world::Print(element);
        const cl_ItemAsset* item = Item(id);
        ASSERT_TRUE(item) << id;
        // The scene that the item itself reports has to agree with the scene whose state places
        // it.
        EXPECT_EQ(item->GetCurrentScene(), "ch01_market") << id;
        EXPECT_TRUE(XmlAttribute(element, "locationref", nullptr)) << id;
    }

    // Every text the player can see is in the text table, and there is a
    // text asset behind it for languages without a line.
    std::list<Ogre::String> textIds;
    for (pugi::xml_node item = XmlFirstElement(XmlFirstElement(state.GetDocument(), "items"), "item");
         item; item = XmlNextElement(item, "item"))
    {
        // The value "none" marks an item without a hover text, so there is no text to look up for
        // it.
        if (Ogre::String(XmlAttribute(item, "mouseoverref", nullptr)) != "none")
            textIds.push_back(XmlAttribute(item, "mouseoverref", nullptr));
        for (pugi::xml_node hover = XmlFirstElement(item, "interactmouseover"); hover;
             hover = XmlNextElement(hover, "interactmouseover"))
            textIds.push_back(XmlAttribute(hover, "textref", nullptr));
    }
    for (const cl_Asset* asset : std::list<cl_Asset*>{
             m_world.m_pools.FindAsset("topics_ch01_greeting"), m_world.m_pools.FindAsset("topics_ch01_weather"),
             m_world.m_pools.FindAsset("topics_ch01_wares"), m_world.m_pools.FindAsset("topics_ch01_chest"),
             m_world.m_pools.FindAsset("topics_ch01_bye")})
        textIds.push_back(static_cast<const cl_TopicAsset*>(asset)->GetTitleRef());
    // The hover texts that the charts set name their texts through parameters.
    for (const cl_Asset* asset : std::list<cl_Asset*>{Item("items_ch01_lamp"), Item("items_ch01_chest"), Trader()})
        for (const char* key : {"text_unlit", "text_lit", "text_open", "text_curious"})
            if (!asset->GetLogic()->GetParam(key).empty())
                textIds.push_back(asset->GetLogic()->GetParam(key));
    // The count guards the loops above: if one of them stopped finding its elements, the checks
    // below would still pass on the ids that remain. An id used twice counts twice, since this is
    // a list and not a set.
    EXPECT_EQ(textIds.size(), 44u);
    for (const Ogre::String& id : textIds)
    {
        // The localizer hands back the id itself when it has no line for it, so equality means
        // that the translation is missing.
        EXPECT_NE(m_localizer->GetText(id), id) << id << " has no line in ch01_texts.csv";
        EXPECT_NE(m_world.m_pools.GetTextPool().Find(id), nullptr) << id << " has no text asset";
    }
    EXPECT_EQ(Complaints(), "");
}

TEST_F(DemoWorldTest, CharactersSpeakInTheirColoursAndTheLeafTableNamesTheirLines)
{
    const Ogre::ColourValue trader = Trader()->GetSpeechColour();
    EXPECT_EQ(trader, Ogre::ColourValue(230 / 255.0f, 170 / 255.0f, 60 / 255.0f, 1.0f));
    const auto* player = dynamic_cast<cl_CharacterAsset*>(Item(Avatar()));
    ASSERT_TRUE(player);
    EXPECT_EQ(player->GetSpeechColour(), Ogre::ColourValue(120 / 255.0f, 180 / 255.0f, 1.0f, 1.0f));

    // An id of the leaf table without a spoken text would have logged an error.
    const std::map<std::string, std::string> leafIds = {{"spokentexts_ch01_hello", "ch01_hello_001"},
                                                        {"spokentexts_ch01_bye", "ch01_bye_001"},
                                                        {"spokentexts_ch01_weather", "ch01_weather_001"}};
    for (const auto& [id, leaf] : leafIds)
    {
        const auto* spoken = dynamic_cast<cl_SpokentextAsset*>(m_world.m_pools.GetSpokentextPool().Find(id));
        ASSERT_TRUE(spoken) << id << " of the leaf table has no spoken text";
        EXPECT_EQ(spoken->GetLeafId(), leaf);
        EXPECT_NE(m_world.m_pools.GetCharacterPool().Find(spoken->GetSpeaker()), nullptr)
            << id << " is spoken by nobody: " << spoken->GetSpeaker();
    }
    EXPECT_EQ(m_world.m_pools.GetSpokentextPool().GetText("spokentexts_ch01_hello"), "Guten Morgen, Marrowick!");

    // The trader's lines are found by their leaf ids in the chapter's speech group.
    std::set<std::string> speakers;
    for (const auto& [id, leaf] : leafIds)
    {
        const auto* spoken = dynamic_cast<cl_SpokentextAsset*>(m_world.m_pools.GetSpokentextPool().Find(id));
        // A set, because the number of running speeches checked below goes by speakers and not by
        // lines.
        speakers.insert(spoken->GetSpeaker());
        EXPECT_TRUE(Groups().resourceExists("SPEACHDATA", leaf + ".wav")) << leaf;
        // Playing comes before the cache check, because playing the line is what brings its wave
        // file into the cache.
        EXPECT_TRUE(m_sound->GetMixer()->PlaySpokenText(*spoken, nullptr)) << id;
        EXPECT_TRUE(m_sound->GetLoader()->IsCached(leaf + ".wav")) << leaf;
        EXPECT_GT(m_sound->GetLoader()->GetDuration(leaf + ".wav"), 0.5f) << leaf;
        EXPECT_FALSE(m_sound->GetLoader()->GetLoudness(leaf + ".wav").empty()) << "lip sync for " << leaf;
    }
    // Three lines are started in a row, but a speaker has only one at a time: a new line takes the
    // place of the same speaker's last one.
    EXPECT_EQ(m_sound->GetMixer()->GetSpeechCount(), static_cast<int>(speakers.size())) << "one line per speaker";
    EXPECT_EQ(Complaints(), "");
}

TEST_F(DemoWorldTest, TheLitLampPlaysItsSound)
{
    Click("items_ch01_lamp");
    ASSERT_TRUE(InState("items_ch01_lamp", "lit"));
    // The test starts no sound itself; the click has to do it by way of the lamp. The cache shows
    // that the file was loaded, and the playback count that exactly one sound is running.
    EXPECT_TRUE(m_sound->GetLoader()->IsCached("lamp_light.wav"));
    EXPECT_EQ(m_sound->GetMixer()->GetPlaybackCount(), 1u);
    EXPECT_EQ(Complaints(), "");
}

TEST_F(DemoWorldTest, PlayerOpensTheChestWithTheKeyAndTheWorldResumesAfterALoad)
{
    // The lamp on the stall: a click lights it, it burns for 30 seconds.
    EXPECT_EQ(Hover("items_ch01_lamp"), "Eine alte \xC3\x96llampe");
    Examine("items_ch01_lamp");
    // Examining must not have lit the lamp: this click would then put it out, and the next check
    // would fail.
    Click("items_ch01_lamp");
    EXPECT_TRUE(InState("items_ch01_lamp", "lit"));
    EXPECT_EQ(Hover("items_ch01_lamp"), "Die Lampe brennt");
    EXPECT_EQ(m_world.Value("_globals.last_target"), "string:items_ch01_lamp");
    EXPECT_EQ(m_world.Value("_globals.lamp_examined"), "boolean:true");
    EXPECT_EQ(PendingEvents(), "items_ch01_lamp lamp.BurnOut 30;");
    // Ten of the lamp's thirty seconds pass here and ten more before the save below. The lamp must
    // still be burning when the chest is opened, since coins_seen depends on it.
    Play(10.0f);

    // The chest stays shut without its key, and the key lying on the ground is no use yet.
    EXPECT_EQ(Hover("items_ch01_chest"), "Eine verschlossene Truhe");
    Click("items_ch01_chest");
    EXPECT_TRUE(InState("items_ch01_chest", "locked"));
    EXPECT_EQ(m_world.Value("_globals.chest_tries"), "number:1");
    EXPECT_EQ(Hover("items_ch01_chest", "items_ch01_key"), "") << "the chest does not take the key yet";

    // Taking the key: it leaves the scene's interactions and fits the chest.
    EXPECT_EQ(Hover("items_ch01_key"), "Ein rostiger Schl\xC3\xBCssel");
    // The mode is read before the click, because the key is no longer interactive once it is
    // taken.
    EXPECT_EQ(Item("items_ch01_key")->GetInteractionMode(), "take");
    Click("items_ch01_key");
    EXPECT_TRUE(InState("items_ch01_key", "held"));
    EXPECT_FALSE(Item("items_ch01_key")->IsInteractive());
    // The literal is split because a hex escape swallows every hex digit that follows it: without
    // the break, the e of "en" would become part of the escape. The b of "ber" further down is
    // split off for the same reason.
    EXPECT_EQ(Hover("items_ch01_chest", "items_ch01_key"), "Truhe aufschlie\xC3\x9F" "en");
    EXPECT_EQ(Hover("items_ch01_chest", "items_ch01_lamp"), "") << "only the key fits";

    // Using the key on the chest opens it; the trader has news to hear.
    EXPECT_EQ(OfferedTopics(), "topics_ch01_greeting, topics_ch01_weather, topics_ch01_bye");
    // UseOn also asserts that the chest takes the key, which holds only now that the key is held.
    // Opening reaches further than the chest: the key is used up, a topic becomes active and the
    // trader's state changes, so each of them is checked below.
    UseOn("items_ch01_key", "items_ch01_chest");
    EXPECT_TRUE(InState("items_ch01_chest", "open"));
    EXPECT_TRUE(InState("items_ch01_key", "used"));
    EXPECT_EQ(Hover("items_ch01_chest"), "Eine offene Truhe");
    EXPECT_EQ(Item("items_ch01_chest")->GetInteractionMode(), "examine");
    EXPECT_EQ(Hover("items_ch01_chest", "items_ch01_key"), "") << "a used key is not offered again";
    EXPECT_EQ(m_world.Value("_globals.chest_opened"), "boolean:true");
    EXPECT_EQ(m_world.Value("_globals.coins_seen"), "boolean:true") << "the trigger saw the lamp burning";
    EXPECT_EQ(m_world.Value("_globals.last_target"), "string:items_ch01_chest");
    EXPECT_TRUE(Topic("topics_ch01_chest")->IsActive());
    EXPECT_TRUE(InState("characters_ch01_trader", "curious")) << "the topic's owner heard of it";
    EXPECT_EQ(Hover("characters_ch01_trader"), "Wenna schaut neugierig her\xC3\xBC" "ber");

    // Talking: the greeting opens the question about the wares below it.
    Click("characters_ch01_trader");
    EXPECT_EQ(m_world.Value("_globals.talked_to_trader"), "boolean:true");
    EXPECT_EQ(OfferedTopics(), "topics_ch01_greeting, topics_ch01_weather, topics_ch01_chest, topics_ch01_bye");
    EXPECT_EQ(m_world.m_pools.GetTextPool().GetText(Topic("topics_ch01_bye")->GetTitleRef()), "Auf Wiedersehen.");
    Topic("topics_ch01_greeting")->Choose();
    EXPECT_TRUE(InState("topics_ch01_greeting", "said"));
    EXPECT_EQ(OfferedTopics(Topic("topics_ch01_greeting")), "topics_ch01_wares");
    EXPECT_EQ(Trader()->CountActiveSubTopics(Avatar(), Topic("topics_ch01_greeting")), 1);
    EXPECT_EQ(m_world.m_pools.GetTextPool().GetText(Topic("topics_ch01_wares")->GetTitleRef()),
              "Was verkaufst du?");

    // Saved with 10 seconds of lamp light left; everything is thrown away and loaded again.
    Play(10.0f);
    const std::string saved = m_world.Save();
    EXPECT_NE(saved.find("<delayedevent receiver=\"items_ch01_lamp\" eventstring=\"lamp.BurnOut\" eventdata=\"\" "
                         "delay=\"10\""),
              std::string::npos)
        << saved;
    // The game state and the Lua globals are both cleared, so whatever is found after Install
    // comes from the saved text and not from leftovers.
    m_world.m_gameState.Reset();
    ASSERT_TRUE(m_world.Lua("_globals = {}"));
    m_world.Install(saved);
    // The globals are cut out of both sides here, so they need the separate check by value further
    // down.
    EXPECT_EQ(WithoutGlobals(m_world.Save()), WithoutGlobals(saved)) << "a loaded game saves again unchanged";

    const std::map<std::string, std::string> resumed = {
        {"items_ch01_lamp", "lit"},          {"items_ch01_key", "used"},
        {"items_ch01_chest", "open"},        {"characters_ch01_trader", "curious"},
        {"topics_ch01_greeting", "said"},    {"characters_player", "ready"}};
    for (const auto& [id, state] : resumed)
        EXPECT_TRUE(InState(id, state)) << id << " should resume in " << state;
    // The delay proves it: an entry script of the lit lamp that ran again on loading would have
    // set it back to 30.
    EXPECT_EQ(PendingEvents(), "items_ch01_lamp lamp.BurnOut 10;")
        << "re-entered states do not run their entry scripts again";
    EXPECT_EQ(Hover("items_ch01_lamp"), "Die Lampe brennt");
    EXPECT_EQ(Hover("items_ch01_chest"), "Eine offene Truhe");
    EXPECT_FALSE(Item("items_ch01_key")->IsInteractive());
    EXPECT_EQ(OfferedTopics(), "topics_ch01_greeting, topics_ch01_weather, topics_ch01_chest, topics_ch01_bye");
    EXPECT_EQ(OfferedTopics(Topic("topics_ch01_greeting")), "topics_ch01_wares");
    // The last target is the trader, because the click on that character came after the key was
    // used on the chest.
    EXPECT_EQ(m_world.Value("{_globals.chest_opened, _globals.coins_seen, _globals.chest_tries, _globals.last_target}"),
              "{1=boolean:true,2=boolean:true,3=number:1,4=string:characters_ch01_trader}");

    // The lamp burns out on time and can be lit again.
    Play(9.75f);
    // 9.75 seconds are 39 frames and leave 0.25 of the 10 seconds, so the lamp has to go out on
    // exactly the next frame.
    EXPECT_TRUE(InState("items_ch01_lamp", "lit"));
    Play(0.25f);
    EXPECT_TRUE(InState("items_ch01_lamp", "unlit"));
    EXPECT_EQ(Hover("items_ch01_lamp"), "Eine alte \xC3\x96llampe");
    Click("items_ch01_lamp");
    EXPECT_EQ(PendingEvents(), "items_ch01_lamp lamp.BurnOut 30;");

    EXPECT_EQ(Complaints(), "");
}

TEST_F(DemoWorldTest, ANewGameStartsFromTheSameDocumentAgain)
{
    Click("items_ch01_key");
    UseOn("items_ch01_key", "items_ch01_chest");
    ASSERT_TRUE(InState("items_ch01_chest", "open"));

    // A new game installs the chapter's file again: nothing of the last game remains.
    m_world.m_gameState.Reset();
    // The pools are not loaded again, so Reset and Install alone have to bring the charts, hover
    // texts, globals and topics of the last game back to their start.
    m_world.Install(m_initialState);
    EXPECT_TRUE(InState("items_ch01_chest", "locked"));
    EXPECT_TRUE(InState("items_ch01_key", "lying"));
    EXPECT_EQ(Hover("items_ch01_chest", "items_ch01_key"), "");
    // Value writes the type first and then the value, so a global that is not set reads "nil:nil".
    EXPECT_EQ(m_world.Value("_globals.chest_opened"), "nil:nil");
    EXPECT_FALSE(Topic("topics_ch01_chest")->IsActive());
    EXPECT_EQ(Complaints(), "");
}

TEST_F(DemoWorldTest, LightingTheLampAgainRestartsItsThirtySeconds)
{
    Click("items_ch01_lamp");
    Play(10.0f);
    // The second click puts the lamp out with 20 seconds left, and the countdown runs on while the
    // lamp is dark.
    Click("items_ch01_lamp");
    EXPECT_TRUE(InState("items_ch01_lamp", "unlit"));
    EXPECT_EQ(PendingEvents(), "items_ch01_lamp lamp.BurnOut 20;") << "putting it out leaves the countdown";
    Play(5.0f);
    // Five dark seconds have left 15 on the old countdown. Lighting the lamp must replace it with
    // a new 30: if the old event were still alive, it would come about halfway through the 29.75
    // seconds played next.
    Click("items_ch01_lamp");
    EXPECT_EQ(PendingEvents(), "items_ch01_lamp lamp.BurnOut 30;") << "one countdown, from the new light";
    Play(29.75f);
    EXPECT_TRUE(InState("items_ch01_lamp", "lit")) << "the old countdown did not put it out";
    Play(0.25f);
    EXPECT_TRUE(InState("items_ch01_lamp", "unlit"));
    EXPECT_EQ(Complaints(), "");
}

TEST_F(DemoWorldTest, StrayInteractionsChangeNothingAndLogNothing)
{
    // Every interaction the click handling can send, to everything in the market.
    const char* const targets[] = {"items_ch01_chest", "items_ch01_key", "characters_ch01_trader",
                                   "characters_player", "ch01_market", "topics_ch01_bye", "nobody"};
    // Besides things a player can click, the list holds a scene, a topic and an id that belongs to
    // no asset.
    for (const char* target : targets)
    {
        // Adds the target's id to every failure reported inside the loop.
        SCOPED_TRACE(target);
        // Calls the Lua functions directly, because the helpers Click and UseOn assert that the
        // target is interactive or accepts the held item, which is just what does not hold for
        // stray interactions.
        ASSERT_TRUE(m_world.Lua(std::string("for _, mode in ipairs({'examine', 'leave', 'open', 'choosen'}) do "
                                            "click('characters_player', '") +
                                target + "', mode) end"));
        ASSERT_TRUE(m_world.Lua(std::string("use_on('characters_player', 'items_ch01_lamp', '") + target + "')"));
    }
    // The chest heard "open" and was offered the lamp, and the key heard modes other than "take",
    // so both have to be in their starting states still.
    EXPECT_TRUE(InState("items_ch01_chest", "locked"));
    EXPECT_TRUE(InState("items_ch01_key", "lying"));
    EXPECT_TRUE(InState("characters_ch01_trader", "busy"));
    EXPECT_TRUE(InState("items_ch01_lamp", "unlit"));
    EXPECT_EQ(Hover("items_ch01_chest"), "Eine verschlossene Truhe");
    EXPECT_EQ(m_world.Value("_globals.chest_opened"), "nil:nil");
    EXPECT_EQ(Complaints(), "");
}
