// The application's speech stage: the speech actions and the voice's lip
// sync reach the speaking characters through the game state's speaker map,
// and subtitle offsets reach the named character or the controlled one.
#include "app/SpeechStage.h"
#include "assets/LuaWorld.h"
#include "gamecomponents/GameComponents.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"

#include <gtest/gtest.h>

// Registers characters under their ids, then drives a cl_SpeechStage by speaker name and reads the
// outcome from the character objects themselves. The stage is built without arguments, so it has
// to reach the world and the manager set up before it through shared state. The second test does
// the same for subtitle offsets, where the name may also stand for the current character.
TEST(SpeechStage, SpeakersAreFoundThroughTheSpeakerMapAndSpeakThroughTheirCharacter)
{
    cl_LuaWorld world;
    // Two speakers lead to anna, one of them named like the registered character bob; carl has no
    // entry, which leaves only his own id to find him by.
    world.Start("<gamestate><items/><scenes/><topics/><charactermanager><speakermap>"
                "<entry speaker=\"narrator\" char=\"characters.anna\"/>"
                "<entry speaker=\"characters.bob\" char=\"characters.anna\"/>"
                "</speakermap></charactermanager></gamestate>");
    cl_CharacterManager characters;
    cl_Character anna("characters.anna"), bob("characters.bob"), carl("characters.carl");
    // The manager gets addresses of locals, which stay owned by the test.
    characters.AddCharacter("characters.anna", &anna);
    characters.AddCharacter("characters.bob", &bob);
    characters.AddCharacter("characters.carl", &carl);
    cl_SpeechStage stage;

    EXPECT_TRUE(stage.HasSpeaker("narrator"));
    EXPECT_TRUE(stage.HasSpeaker("characters.carl")) << "a character speaks under its own id";
    EXPECT_FALSE(stage.HasSpeaker("characters.zoe"));

    // The map wins over a character of the speaker's name.
    stage.BeginSpeech("characters.bob");
    EXPECT_TRUE(anna.IsSpeaking());
    EXPECT_FALSE(bob.IsSpeaking());
    // Speech was begun as characters.bob, but the speaking state belongs to the character, so
    // narrator, also mapped to anna, reports it too and can end it below.
    EXPECT_TRUE(stage.IsSpeaking("narrator"));
    stage.SetMouthOpening("narrator", 0.6f);
    EXPECT_FLOAT_EQ(0.6f, anna.GetMouthOpening());
    stage.EndSpeech("narrator");
    EXPECT_FALSE(anna.IsSpeaking());

    // An unknown speaker is nobody: nothing happens.
    stage.BeginSpeech("characters.zoe");
    stage.SetMouthOpening("characters.zoe", 1.0f);
    EXPECT_FALSE(stage.IsSpeaking("characters.zoe"));
    EXPECT_FALSE(anna.IsSpeaking() || bob.IsSpeaking() || carl.IsSpeaking());
}

TEST(SpeechStage, SubtitleOffsetsGoToTheNamedOrTheControlledCharacter)
{
    cl_GameComponents game;
    cl_CharacterManager characters;
    cl_Character anna("characters.anna"), bob("characters.bob");
    characters.AddCharacter("characters.anna", &anna);
    characters.AddCharacter("characters.bob", &bob);
    // No character is registered as "avatar" or under the empty name; both have to resolve to this
    // one.
    game.SetCurrentCharacter("characters.anna");
    cl_SpeechStage stage;

    EXPECT_TRUE(stage.SetSubtitleOffset("characters.bob", 2, 0.1f, 0.8f));
    EXPECT_EQ(Ogre::Vector2(0.1f, 0.8f), bob.GetSpeachPosition()) << "absolute: the offsets are the place";
    for (const char* avatar : {"avatar", ""})
    {
        EXPECT_TRUE(stage.SetSubtitleOffset(avatar, 2, 0.3f, 0.2f)) << avatar;
        EXPECT_EQ(Ogre::Vector2(0.3f, 0.2f), anna.GetSpeachPosition()) << avatar;
        // Sets other values between the passes, so that the empty name cannot pass on what
        // "avatar" left behind.
        anna.SetSubtitleOffset(0, 0.0f, 0.0f);
    }
    // An unknown name is refused instead of falling back to the controlled character; bob still
    // has the place from the first call.
    EXPECT_FALSE(stage.SetSubtitleOffset("characters.zoe", 2, 0.1f, 0.8f));
    EXPECT_EQ(Ogre::Vector2(0.1f, 0.8f), bob.GetSpeachPosition());
}
