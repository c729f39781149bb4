/*
 * Plays the demo's first chapter inside the test process by ticking the game world, and compares
 * script globals, saved state, dialogue, sound and subtitles with what a player should meet. Both
 * tests wait for the trader's dialogue to open by itself, then choose topics and tick until the
 * farewell has ended it. The first uses fixed time steps and adds a save and a load; the second
 * follows the wall clock, because sound plays in real time. Both end by expecting no complaints.
 */
#include "app/SaveGameFixture.h"

#include "app/SpeechStage.h"
#include "assets/TopicAsset.h"
#include "assets/sequences/SequencePool.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/Inventory.h"
#include "gamecomponents/SequencePlayer.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "graphics/SequenceStage.h"
#include "graphics/puppet/FaceControl.h"
#include "graphics/puppet/FocusTargetControl.h"
#include "gui/IngameMenu.h"
#include "gui/VrelTextAreaOverlayElement.h"
#include "sound/SoundMixer.h"

#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>
#include <Overlay/OgreTextAreaOverlayElement.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

using DemoPlayTest = SaveGameTest;

TEST_F(DemoPlayTest, TheIntroTakesTheKeyStepsTheQuestAndOpensTheTradersDialogue)
{
    cl_GameComponents& game = *m_game.m_game;
    // The qualified name switches off virtual dispatch: the version of cl_GameComponents runs even
    // if the object's own class overrides it.
    cl_DialogSystem* dialog = game.cl_GameComponents::GetDialogSystem();
    // Runs at most 600 steps of 0.05 s, which is 30 s of game time. The condition is tested before
    // each step, so one that already holds costs no tick, and once more for the result, so it must
    // bear being called repeatedly.
    auto tickUntil = [&](auto condition) {
        for (int i = 0; i < 600 && !condition(); ++i)
            m_game.m_world.Tick(0.05f);
        return condition();
    };
    EXPECT_EQ("characters_player", State().GetCurrentCharacter());
    ASSERT_NE(nullptr, game.GetCurrentCharacter()) << "the chapter's characters are loaded";
    ASSERT_TRUE(tickUntil([&] { return dialog->GetPartner() != nullptr; }))
        << Complaints() << Value("_globals.market_visits") << Value("_globals.intro_seen");
    // Value puts the Lua type before the value, so a string "true" would not match here.
    EXPECT_EQ("boolean:true", Value("_globals.intro_seen"));
    EXPECT_TRUE(game.GetInventory()->HasItem("characters_player", "items_ch01_key"));
    EXPECT_EQ("<questlog><quest id=\"q_ch01_market\" titleref=\"ch01_quest_title\"><slots>"
              "<slot id=\"s_key\" textref=\"ch01_quest_key\" done=\"true\"/></slots></quest></questlog>",
              StateElement("questlog"));
    std::vector<Ogre::String> lines;
    dialog->GetTopicTexts(lines);
    EXPECT_EQ(3u, lines.size()) << "the greeting, the weather and the farewell";

    // Escape in the dialogue chooses its exit topic; the farewell plays out first.
    dialog->ChooseExitTopic();
    // Checked without a tick in between: the talk is counted as soon as the exit topic is chosen,
    // while the dialogue is still active.
    EXPECT_EQ("number:1", Value("_globals.trader_talks"));
    EXPECT_TRUE(dialog->IsActive());
    ASSERT_TRUE(tickUntil([&] { return !dialog->IsActive(); }));
    EXPECT_EQ("boolean:true", Value("_globals.trader_farewell"));
    // The end of the dialogue and the return of control are waited for separately; the save is
    // made only after both.
    ASSERT_TRUE(tickUntil([&] { return game.IsInteractionAllowed(); }));

    ASSERT_TRUE(Saves().SaveToSlot(-1, "Markt"));
    // Both elements are noted before the script empties the inventory and deletes the quest.
    // Without that deletion the comparison after loading would hold even if the load restored
    // nothing.
    const std::string inventory = StateElement("inventory");
    const std::string questlog = StateElement("questlog");
    ASSERT_TRUE(Lua(R"(sendcmd("inventory", "ClearInventory") sendcmd("game", "DeleteQuest", "q_ch01_market"))"));
    // The test counts on the save just made being the first in the list.
    st_SaveGameEntry entry = Saves().GetSlots().front();
    ASSERT_TRUE(Saves().LoadEntry(entry));
    EXPECT_EQ(inventory, StateElement("inventory"));
    EXPECT_EQ(questlog, StateElement("questlog"));
    EXPECT_FALSE(dialog->IsActive());
    EXPECT_EQ("", Complaints());
}

// The trader greets the player with her recorded line, her mouth moving with
// it, and its subtitle while her wind chimes start to ring on a background
// channel; the farewell fades them out through their virtual channel. The
// voice and the fade play in real time on OpenAL's null device, so the game
// is ticked by the wall clock.
TEST_F(DemoPlayTest, TheTraderSpeaksHerGreetingWithSubtitleAndTheFarewellFadesHerChimesOut)
{
    // The HUD's subtitle layer and the speakers, as the application sets them up.
    Ogre::OverlaySystem overlays;
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // Ogre parses a group's scripts when the group is initialised, so the font folder has to be
    // added before that.
    groups.createResourceGroup("DEMOFONTS");
    groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + "/data/fonts", "FileSystem", "DEMOFONTS");
    groups.initialiseResourceGroup("DEMOFONTS");
    Ogre::OverlayManager::getSingleton().create("_ingamemenu");
    cl_SpeechStage stage;
    cl_SequencePool& sequences = m_game.m_world.m_pools.GetSequencePool();
    sequences.SetSpeechStage(&stage);
    // The characters, scene objects and camera the greeting's actions address.
    cl_SequenceStage sequenceStage;
    sequences.SetStage(&sequenceStage);
    // The same stage object serves as speech stage and lip-sync target, so both pointers must be
    // cleared before it goes out of scope.
    m_game.m_sound->SetLipSyncTarget(&stage);
    // A failed ASSERT returns from the test at once, so the pointers are cleared in a destructor.
    // The guard is declared after both stages and is therefore destroyed before them, while the
    // objects are still alive.
    struct st_Detach
    {
        std::function<void()> detach;
        ~st_Detach() { detach(); }
    } detach{[&] {
        m_game.m_sound->SetLipSyncTarget(nullptr);
        sequences.SetStage(nullptr);
        sequences.SetSpeechStage(nullptr);
    }};
    m_game.m_gui->GetIngameMenu()->SetSubtitles(true);
    cl_SoundMixer& mixer = *m_game.m_sound->GetMixer();

    cl_GameComponents& game = *m_game.m_game;
    cl_DialogSystem* dialog = game.cl_GameComponents::GetDialogSystem();
    // Gives up after 30 s of real time. As in the first test, the condition is evaluated once more
    // for the result.
    auto tickUntil = [&](auto condition) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        Clock::time_point last = Clock::now();
        while (!condition() && Clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const Clock::time_point now = Clock::now();
            // The step is the real time since the last tick, but at most 0.05 s. After a stall of
            // 200 ms the game advances by 50 ms only and stays 150 ms behind the clock.
            m_game.m_world.Tick(std::min(0.05f, std::chrono::duration<float>(now - last).count()));
            last = now;
        }
        return condition();
    };
    // Looks the element up by name at each call and gives null as long as it does not exist, which
    // is why the first use below is asserted.
    auto subtitle = [&]() -> Ogre::TextAreaOverlayElement* {
        Ogre::OverlayManager& manager = Ogre::OverlayManager::getSingleton();
        const char* name = "st_characters_ch01_trader";
        return manager.hasOverlayElement(name)
                   ? static_cast<Ogre::TextAreaOverlayElement*>(manager.getOverlayElement(name))
                   : nullptr;
    };
    ASSERT_TRUE(tickUntil([&] { return dialog->GetPartner() != nullptr; })) << Complaints();

    // The topic is taken by its asset id and not by its place in the menu, so the order of the
    // topics does not matter.
    dialog->ChooseTopic(dynamic_cast<cl_TopicAsset*>(m_game.m_world.m_pools.FindAsset("topics_ch01_greeting")));
    ASSERT_TRUE(tickUntil([&] { return mixer.GetSpeechCount() > 0; })) << Complaints();
    ASSERT_NE(nullptr, subtitle()) << Complaints();
    EXPECT_TRUE(subtitle()->isVisible()) << "the subtitle shows while the voice plays";
    EXPECT_EQ("Guten Morgen, Marrowick!", subtitle()->getCaption().asUTF8());
    const Ogre::ColourValue colour = subtitle()->getColour();
    // The tolerance is smaller than one step of an 8-bit channel (1/255 is about 0.0039), so even
    // a neighbouring colour value would fail.
    EXPECT_NEAR(230 / 255.0, colour.r, 1e-3) << "in the trader's speech colour";
    EXPECT_NEAR(170 / 255.0, colour.g, 1e-3);
    EXPECT_NEAR(60 / 255.0, colour.b, 1e-3);
    cl_Character* trader = cl_CharacterManager::GetSingleton().GetCharacter("characters_ch01_trader");
    ASSERT_NE(nullptr, trader);
    EXPECT_TRUE(trader->IsSpeaking());
    {
        // Centred two text heights above where she wants her subtitles, inside the screen's margins.
        cl_IngameMenu& hud = *m_game.m_gui->GetIngameMenu();
        const Ogre::Vector2 anchor = trader->GetSpeachPosition();
        auto* text = dynamic_cast<cl_VrelTextAreaOverlayElement*>(subtitle());
        ASSERT_NE(nullptr, text);
        float width = std::min(text->GetTextWidth(), text->getWidth());
        // A NaN text width survives std::min, which returns its first argument when the comparison
        // is false; the element's own width is used then.
        if (!std::isfinite(width))
            width = text->getWidth();
        const float height = text->getHeight();
        // With a width of 0.3 and an anchor at 0.1 the centred left edge would be -0.05 and is
        // held at 0.02; with the anchor at 0.95 it would be 0.8 and is held at 0.68.
        EXPECT_NEAR(std::clamp(anchor.x - width * 0.5f, 0.02f, 1.0f - width - 0.02f), text->getLeft(), 1e-5f);
        // With a font size of 0.03, a height of 0.04 and an anchor at 0.5 the top is 0.5 - 0.06 -
        // 0.04 = 0.4.
        EXPECT_NEAR(std::clamp(anchor.y - 2.0f * hud.GetFontSize() - height, 0.02f, 1.0f - height - 0.02f),
                    text->getTop(), 1e-5f);
    }
    // The number is kept to show later that the same channel is still ringing after the greeting.
    const int chimes = mixer.GetVirtualChannel("chimes");
    EXPECT_GT(chimes, 0) << "the chimes ring under their virtual channel";

    float widest = 0.0f;
    ASSERT_TRUE(tickUntil([&] {
        // The peak is collected at every check, because the mouth may be closed again by the time
        // the greeting has ended.
        widest = std::max(widest, trader->GetMouthOpening());
        return Value("_globals.trader_greeted") == "boolean:true";
    })) << Complaints();
    EXPECT_GT(widest, 0.2f) << "her mouth moves with the recording";
    EXPECT_EQ(0u, mixer.GetSpeechCount());
    EXPECT_FALSE(subtitle()->isVisible()) << "the subtitle goes with the voice";
    EXPECT_FALSE(trader->IsSpeaking());
    ASSERT_NE(nullptr, trader->GetFaceControl());
    EXPECT_EQ("smile", trader->GetFaceControl()->GetCurrentEmotionName()) << "she smiles from her greeting on";
    // The expected order is reversed: the time left must be below zero, which stands for an
    // emotion without an end.
    EXPECT_GT(0.0f, trader->GetFaceControl()->GetEmotionTimeLeft()) << "for good";
    // She looked at the player before she spoke, and goes on looking at her.
    cl_Character* player = cl_CharacterManager::GetSingleton().GetCharacter("characters_player");
    ASSERT_NE(nullptr, player);
    EXPECT_EQ(player, trader->GetFocusTarget());
    cl_FocusTargetControl* focus = trader->GetFocusControl();
    ASSERT_NE(nullptr, focus);
    // Beyond the character's chosen target, the control that turns the head must have taken it
    // over: its point may differ from the player's focus node by at most one unit on each axis.
    EXPECT_TRUE(focus->HasTarget());
    ASSERT_NE(nullptr, player->GetFocusNode());
    EXPECT_TRUE(focus->GetTargetPoint().positionEquals(player->GetFocusNode()->_getDerivedPosition(), 1.0f))
        << focus->GetTargetPoint() << " for " << player->GetFocusNode()->_getDerivedPosition();
    EXPECT_TRUE(focus->IsFocused()) << "her head points at the player";
    EXPECT_TRUE(dialog->IsActive());
    EXPECT_EQ(chimes, mixer.GetVirtualChannel("chimes"));
    EXPECT_TRUE(mixer.FindPlaybackCallback(chimes, nullptr)) << "the endless chimes still ring";

    // Back from the greeting's sub-topics to the first menu, then goodbye.
    dialog->LeaveTopic();
    // The clock is read before the exit topic is chosen, so the whole fade is measured. Only the
    // lower bound is checked here; the upper one is the 30 s limit of tickUntil.
    const auto farewell = std::chrono::steady_clock::now();
    dialog->ChooseExitTopic();
    ASSERT_TRUE(tickUntil([&] { return !dialog->IsActive(); })) << Complaints();
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - farewell).count(), 1.5)
        << "the farewell waits for the chimes' fade";
    EXPECT_EQ(0u, mixer.GetPlaybackCount()) << "the chimes have stopped";
    EXPECT_EQ("boolean:true", Value("_globals.trader_farewell"));
    EXPECT_EQ("", Complaints());
}
