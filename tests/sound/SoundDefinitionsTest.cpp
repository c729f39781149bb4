/*
 * Feeds small XML texts to the sound pool and checks what it makes of them: the stored definition,
 * whether a path finds it, and the class of playback object it leads to. The first test walks a
 * table of paths against one large text; the second covers input that is refused, logged or
 * overridden. Playback objects made straight from the pool belong to the test, which has to give
 * them back.
 */
#include "SoundRig.h"

#include "sound/MultiFilePlaybackObject.h"
#include "sound/SingleFilePlaybackObject.h"
#include "sound/StreamedPlaybackObject.h"

#include <pugixml.hpp>

namespace
{
// Each element stands for a rule whose outcome is in the table of the first test. This is a raw
// string, so a backslash is written once here but doubled in the table's paths. The id door
// appears both at the top level and under rooms, to show that the folder path chooses between
// them.
const char kSounds[] = R"(<sounds>
    <node id="rooms">
        <sound id="door" src="rooms_door.wav"/>
        <node id="cellar"><sound id="drip" src="drip.wav"/></node>
    </node>
    <node id="a\b"><sound id="c" src="abc.wav"/></node>
    <node><sound id="hidden" src="hidden.wav"/></node>
    <sound id="door" src="door.wav"/>
    <sound id="once"/>
    <sound id="one" loopcount="1"/>
    <sound id="zero" loopcount="0"/>
    <sound id="word" loopcount="many"/>
    <sound id="endless" loopcount="true"/>
    <sound id="three" loopcount="3"/>
    <sound id="minus" loopcount="-2"/>
    <sound id="capital" src="x.ogg" streamed="True"/>
    <sound id="stream" src="theme.ogg" streamed="true"/>
    <sound id="slashes" src="music\sub\theme.ogg"/>
    <sound id="pair"><src>first.wav</src><src>second.wav</src><src/></sound>
    <sound id="params" src="p.wav"><param name="start">true</param><param name="start">false</param></sound>
    <sound id="" src="empty.wav"/>
    <sound src="noid.wav"/>
    <sound id="x\y\deep" src="deep.wav"/>
</sounds>)";

enum e_Kind
{
    NONE,
    SINGLE,
    MULTI,
    STREAM
};

// The first cast that fits decides. NONE stands both for a null pointer and for an object of none
// of the three classes.
e_Kind KindOf(const cl_PlaybackObject* playback)
{
    if (!playback)
        return NONE;
    if (dynamic_cast<const cl_StreamedPlaybackObject*>(playback))
        return STREAM;
    if (dynamic_cast<const cl_MultiFilePlaybackObject*>(playback))
        return MULTI;
    return dynamic_cast<const cl_SingleFilePlaybackObject*>(playback) ? SINGLE : NONE;
}
} // namespace

TEST(SoundDefinitionsTest, DefinitionsFollowTheRulesOfTheFormat)
{
    cl_SoundRig rig;
    // The stream needs its file as soon as the playback object is created. The other kinds are
    // created here although their files were never written.
    rig.WriteOgg("theme.ogg", SoundSynth::Tone(440.0, 0.2, 0.5));
    rig.Start();
    ASSERT_TRUE(rig.Define(kSounds));

    // A missing loopcount reads as 0, while "0" and a word both become 1; "true" becomes -1, and
    // -2 stays as it is. With no source listed, counts 0 and 1 lead to a single-file object and 3,
    // -1 and -2 to a multi-file one. The entry pair is multi-file at count 0 because it lists two
    // sources. Streaming written as "True" does not count as set.
    const struct
    {
        const char* path;
        bool found;
        const char* source;
        int loopCount;
        bool streamed;
        e_Kind kind;
    } cases[] = {
        {"door", true, "door.wav", 0, false, SINGLE},
        {"rooms\\door", true, "rooms_door.wav", 0, false, SINGLE},
        {"rooms/door", false, "", 0, false, NONE},
        {"rooms\\cellar\\drip", true, "drip.wav", 0, false, SINGLE},
        {"a\\b\\c", true, "abc.wav", 0, false, SINGLE},
        {"nowhere\\door", true, "door.wav", 0, false, SINGLE}, // an unknown folder is dropped
        {"hidden", false, "", 0, false, NONE},
        {"once", true, "", 0, false, SINGLE},
        {"one", true, "", 1, false, SINGLE},
        {"zero", true, "", 1, false, SINGLE},
        {"word", true, "", 1, false, SINGLE},
        {"endless", true, "", -1, false, MULTI},
        {"three", true, "", 3, false, MULTI},
        {"minus", true, "", -2, false, MULTI},
        {"capital", true, "x.ogg", 0, false, SINGLE},
        {"stream", true, "theme.ogg", 0, true, STREAM},
        {"slashes", true, "music/sub/theme.ogg", 0, false, SINGLE},
        {"pair", true, "first.wav", 0, false, MULTI},
        {"x\\y\\deep", true, "deep.wav", 0, false, SINGLE},
    };
    for (const auto& c : cases)
    {
        // A fresh definition for each row keeps values of the row before from passing a check.
        st_SoundDefinition definition;
        EXPECT_EQ(rig.Pool().GetSoundDefinition(c.path, definition), c.found) << c.path;
        EXPECT_EQ(rig.Pool().HasSound(c.path), c.found) << c.path;
        if (c.found)
        {
            EXPECT_EQ(definition.sources.empty() ? "" : definition.sources.front(), c.source) << c.path;
            EXPECT_EQ(definition.loopCount, c.loopCount) << c.path;
            EXPECT_EQ(definition.streamed, c.streamed) << c.path;
        }
        cl_PlaybackObject* playback = rig.Pool().CreatePlaybackObject(c.path);
        EXPECT_EQ(KindOf(playback), c.kind) << c.path;
        // Rows that find nothing pass null here, which the pool accepts. Returning the rest is
        // what lets the final count of playbacks be 0.
        rig.Pool().DestroyPlaybackObject(playback);
    }

    st_SoundDefinition pair;
    ASSERT_TRUE(rig.Pool().GetSoundDefinition("pair", pair));
    // The empty third src element adds no source.
    EXPECT_EQ(pair.sources, (std::vector<Ogre::String>{"first.wav", "second.wav"}));
    st_SoundDefinition params;
    ASSERT_TRUE(rig.Pool().GetSoundDefinition("params", params));
    EXPECT_EQ(params.GetParam("start"), "false") << "a later param replaces an earlier one";
    st_SoundDefinition deep;
    ASSERT_TRUE(rig.Pool().GetSoundDefinition("x\\y\\deep", deep));
    // The id itself holds a path through folders that do not exist; the stored name is its last
    // part alone.
    EXPECT_EQ(deep.name, "deep");
    EXPECT_FALSE(rig.Pool().HasSound(""));
    EXPECT_EQ(rig.Pool().GetPlaybackCount(), 0u);
}

TEST(SoundDefinitionsTest, MissingElementsAndFilesAreLoggedAndGiveNothing)
{
    cl_SoundRig rig;
    rig.Start();
    EXPECT_FALSE(rig.Pool().ReadSounds(pugi::xml_node()));
    EXPECT_FALSE(rig.Define("<sound id=\"lonely\" src=\"a.wav\"/>")) << "only a sounds element is read";
    // The first sound of this text is complete, yet it must not be kept: the play below finds no
    // "cut" and gives id 0.
    EXPECT_FALSE(rig.Define("<sounds><sound id=\"cut\" src=\"a.wav\"/><sound id=")) << "a broken file";
    EXPECT_EQ(rig.Mixer().PlaySound("cut", nullptr, 2, 1.0f), 0) << "silence";
    // The id later is defined twice and the second definition replaces the first. It leaves one
    // source, so the random choice below can only give second.wav.
    ASSERT_TRUE(rig.Define("<sounds><sound id=\"gone\" src=\"gone.ogg\" streamed=\"true\"/>"
                           "<sound id=\"later\" src=\"first.wav\"/><sound id=\"later\" src=\"second.wav\"/></sounds>"));

    EXPECT_EQ(rig.Pool().CreatePlaybackObject("nosuch"), nullptr);
    EXPECT_EQ(rig.m_log.Count("Sound Definition 'nosuch' not found."), 1);
    EXPECT_EQ(rig.Pool().GetRandomSourceFile("nosuch"), "");
    EXPECT_EQ(rig.Pool().CreatePlaybackObject("gone"), nullptr) << "a stream whose file is missing";
    EXPECT_EQ(rig.m_log.Count("Unable to open file 'gone.ogg'. File not found."), 1);
    EXPECT_EQ(rig.Pool().GetRandomSourceFile("later"), "second.wav");
    EXPECT_FALSE(rig.Pool().DestroyPlaybackObject(nullptr));
}
