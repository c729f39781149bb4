// Ambient sound effects made from "effects" elements, with the real mixer on
// the null device, a headless scene with the game camera and the clock
// driven by hand.
#include "EffectArguments.h"
#include "common/Random15.h"
#include "graphics/EffectManager.h"
#include "graphics/effects/SoundEffect.h"
#include "sound/PlaybackObject.h"
#include "sound/SoundRig.h"

#include <OgreCamera.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cmath>

using namespace SoundSynth;

namespace
{
// Tests load effect elements with Load, move time on with Tick and look up the running sound with
// Playback. No wall clock is involved, so a thousand cycles or a ten-second fade run as fast as
// the loop does, and waits and volumes can be compared with exact numbers.
class SoundEffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_rig.WriteWav("tone.wav", Tone(440.0, 1.0, 0.5, 1, 11025));
        m_rig.WriteWav("ten.wav", Tone(440.0, 10.0, 0.5, 1, 11025));
        // The spoken line is 30 seconds long so that it is still running after the three seconds
        // of ticks in the damping test.
        m_rig.WriteSpeech("hello_001.wav", Tone(200.0, 30.0, 0.5, 1, 11025));
        const std::string whole = WavBytes(Tone(440.0, 1.0, 0.5, 1, 11025));
        // A hundredth of the bytes leaves the beginning of a WAV file without most of its samples,
        // while "empty.wav" has no bytes at all: two different ways for loading to fail.
        m_rig.WriteRaw("cut.wav", whole.substr(0, whole.size() / 100)); // files that cannot be loaded
        m_rig.WriteRaw("empty.wav", "");
        m_rig.Start();
        ASSERT_TRUE(m_rig.Define(R"(<sounds><sound id="tone" src="tone.wav"/><sound id="ten" src="ten.wav"/></sounds>)"));
        // No render system supplies a hardware buffer manager here, so the fixture creates one
        // before the scene and keeps it until the scene is gone.
        m_buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise(); // the camera's frustum asks for the default material
        m_scene = Ogre::Root::getSingleton().createSceneManager();
        Ogre::SceneNode* eye = m_scene->getRootSceneNode()->createChildSceneNode("eye");
        Ogre::Camera* camera = m_scene->createCamera("LocationCam");
        camera->setNearClipDistance(1.0f); // the view ray starts on the near plane
        eye->attachObject(camera); // at the origin, looking along -Z
        m_node = m_scene->getRootSceneNode()->createChildSceneNode("fountain");
        m_manager = std::make_unique<cl_EffectManager>();
        // A fixed seed makes the draws repeat from run to run, so the statistical checks below
        // cannot pass one time and fail the next.
        m_random.Seed(7);
        // Tests count log lines, so whatever the setup logged has to be gone before they begin.
        m_rig.m_log.Clear();
    }
    void TearDown() override
    {
        // The order matters: the effects were loaded with the scene and hold a pointer to
        // m_random, so they go first, then the scene, and the buffer manager last.
        m_manager.reset();
        Ogre::Root::getSingleton().destroySceneManager(m_scene);
        m_buffers.reset();
    }

    /** Loads one "effects" element and returns its effect of the id, with the test's generator. */
    cl_SoundEffect* Load(const std::string& effects, const std::string& id = "ambience")
    {
        pugi::xml_document document;
        EXPECT_TRUE(ParseXml(document, "<effects>" + effects + "</effects>"));
        m_manager->LoadEffects(m_scene, document.child("effects"));
        // The cast gives null when the id is missing or belongs to another kind of effect. An
        // effect loaded earlier under the same id is replaced, so pointers to it from a previous
        // call must not be used again.
        auto* effect = dynamic_cast<cl_SoundEffect*>(m_manager->GetEffect(id));
        // The generator is handed over after LoadEffects, so anything drawn during loading does
        // not come from the seeded sequence.
        if (effect)
            effect->SetRandom(&m_random);
        return effect;
    }

    /** One frame: the effects on "fx", then the sound. */
    void Tick(float seconds)
    {
        // Effects run before the sound, so a playback they start or a volume they set is already
        // there when the mixer handles the same frame.
        m_manager->Update(seconds);
        m_rig.Sound().Update(seconds);
    }

    cl_PlaybackObject* Playback(const cl_SoundEffect& effect)
    {
        // Ids above zero name a playback; 0 stands for a start that failed and -1 for an effect
        // that was stopped. Asking the mixer for those is avoided. The pointer should be fetched
        // anew after a tick, because the playback may have ended.
        return effect.GetPlaybackId() > 0 ? m_rig.Mixer().GetPlaybackObject(effect.GetPlaybackId()) : nullptr;
    }

    // Declared first and therefore destroyed last, so the sound outlives the members that use it.
    cl_SoundRig m_rig;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> m_buffers;
    Ogre::SceneManager* m_scene = nullptr;
    Ogre::SceneNode* m_node = nullptr;
    std::unique_ptr<cl_EffectManager> m_manager;
    // Members are destroyed in reverse order, so this generator would go before m_manager.
    // TearDown resets the manager earlier, which keeps the effects from outliving the generator
    // they point to.
    cl_Random15 m_random;
};
} // namespace

TEST_F(SoundEffectTest, TheElementsRulesGiveDefaultsAndClamps)
{
    // Each row gives the child elements, further attributes and the values expected from them. A
    // negative break becomes 0 and a repeat of 0 becomes 1; a maximum below its minimum is raised
    // to it, so 4 and 1 give 4 and 4. Angles wrap instead: 400 becomes 40. Of two repeat elements
    // the first counts, and a volume that is no number gives 1. Flags know the exact words: 'TRUE'
    // and 'no' leave the defaults.
    struct
    {
        const char* inner;
        const char* attributes;
        int repeatMin, repeatMax;
        float breakMin, breakMax;
        int angleMin, angleMax;
        bool randomPosition;
        float volume;
        bool damp, leaveFade;
    } const cases[] = {
        {"", "", 1, 1, 0, 0, 0, 360, false, 1.0f, false, true},
        {"<break min='-3' max='2'/>", "", 1, 1, 0, 2, 0, 360, false, 1.0f, false, true},
        {"<break min='4' max='1'/>", "", 1, 1, 4, 4, 0, 360, false, 1.0f, false, true},
        {"<repeat min='0' max='3'/>", "", 1, 3, 0, 0, 0, 360, false, 1.0f, false, true},
        {"<repeat min='5' max='2'/>", "", 5, 5, 0, 0, 0, 360, false, 1.0f, false, true},
        {"<randomposition min='400' max='90'/>", "", 1, 1, 0, 0, 40, 90, true, 1.0f, false, true},
        {"<randomposition/>", "", 1, 1, 0, 0, 0, 360, true, 1.0f, false, true},
        {"<repeat min='2' max='2'/><repeat min='7' max='9'/>", "", 2, 2, 0, 0, 0, 360, false, 1.0f, false, true},
        {"", "volume='loud'", 1, 1, 0, 0, 0, 360, false, 1.0f, false, true},
        {"", "volume='0.25'", 1, 1, 0, 0, 0, 360, false, 0.25f, false, true},
        {"", "damponspeach='true' sceneleavefade='false'", 1, 1, 0, 0, 0, 360, false, 1.0f, true, false},
        {"", "damponspeach='TRUE' sceneleavefade='no'", 1, 1, 0, 0, 0, 360, false, 1.0f, false, true},
    };
    for (const auto& c : cases)
    {
        // The id is the same for all rows, so each load replaces the effect of the row before.
        const std::string element = std::string("<effect id='ambience' type='sound' soundid='tone' ") +
                                    c.attributes + ">" + c.inner + "</effect>";
        SCOPED_TRACE(element);
        cl_SoundEffect* effect = Load(element);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetSoundId(), "tone");
        EXPECT_EQ(effect->GetRepeatMin(), c.repeatMin);
        EXPECT_EQ(effect->GetRepeatMax(), c.repeatMax);
        EXPECT_FLOAT_EQ(effect->GetBreakMin(), c.breakMin);
        EXPECT_FLOAT_EQ(effect->GetBreakMax(), c.breakMax);
        EXPECT_EQ(effect->GetAngleMin(), c.angleMin);
        EXPECT_EQ(effect->GetAngleMax(), c.angleMax);
        EXPECT_EQ(effect->HasRandomPosition(), c.randomPosition);
        EXPECT_FLOAT_EQ(effect->GetVolume(), c.volume);
        EXPECT_EQ(effect->GetDampOnSpeech(), c.damp);
        EXPECT_EQ(effect->GetFadeOnSceneLeave(), c.leaveFade);
        // Before its first update an effect is active and yet waiting, even with a break of 0:
        // loading by itself starts no sound.
        EXPECT_TRUE(effect->IsActive());
        EXPECT_TRUE(effect->IsWaiting());
        EXPECT_FALSE(effect->HasRandomVolume());
    }
    // The rule for swapped limits holds here too: 0.8 and 0.3 give a maximum of 0.8, and 5 and 1 a
    // maximum distance of 5. The element has no soundid and still becomes an effect.
    cl_SoundEffect* volume = Load("<effect id='ambience' type='sound'><randomvolume min='0.8' max='0.3'/>"
                                  "<position min='5' max='1'>fountain</position></effect>");
    EXPECT_TRUE(volume->HasRandomVolume());
    EXPECT_FLOAT_EQ(volume->GetRandomVolumeMax(), 0.8f);
    EXPECT_FLOAT_EQ(volume->GetDistanceMax(), 5.0f);
    EXPECT_EQ(volume->GetPositionNode(), "fountain");
    // 'yes' is not accepted as true, so the effect is loaded but switched off.
    cl_SoundEffect* off = Load("<effect id='ambience' type='sound' soundid='tone' enabled='yes'/>");
    EXPECT_FALSE(off->IsActive());
}

TEST_F(SoundEffectTest, CyclesPlayTheirRepetitionsThenWaitABreak)
{
    cl_SoundEffect* effect = Load("<effect id='ambience' type='sound' soundid='tone'>"
                                  "<repeat min='1' max='3'/><break min='2' max='5'/><fading in='0.5'/></effect>");
    ASSERT_NE(effect, nullptr);
    // The countdown is already set after loading, so the first cycle begins with a break and not
    // with sound.
    EXPECT_GE(effect->GetBreakCountdown(), 2.0f);
    EXPECT_FLOAT_EQ(effect->GetFadeFactor(), 1.0f) << "loading waits without a fade-in";
    EXPECT_FALSE(effect->IsFadingIn());

    // Indexed by the number of repetitions in a cycle, 1 to 3; entry 0 stays unused.
    int seen[4] = {0, 0, 0, 0};
    float shortest = 100.0f, longest = 0.0f;
    bool laterFadeIn = true;
    for (int cycle = 0; cycle < 1000; ++cycle)
    {
        float waited = 0.0f;
        while (effect->IsWaiting())
        {
            // Time moves in steps of 0.05 s, so a measured wait can differ from the drawn break by
            // about one step. The limit of 6 s lies above the longest break of 5 s and ends the
            // loop if the effect never starts.
            Tick(0.05f);
            waited += 0.05f;
            ASSERT_LT(waited, 6.0f);
        }
        // The first cycle is left out: its break was set while loading, and it starts without a
        // fade-in.
        if (cycle > 0)
        {
            shortest = std::min(shortest, waited);
            longest = std::max(longest, waited);
            laterFadeIn = laterFadeIn && effect->IsFadingIn();
        }
        int repetitions = 0;
        while (!effect->IsWaiting())
        {
            cl_PlaybackObject* playback = Playback(*effect);
            ASSERT_NE(playback, nullptr);
            ++repetitions;
            ASSERT_LE(repetitions, 3);
            // Stop reports the end to the effect at once. After the last repetition the effect is
            // therefore already waiting when Stop returns, and the check below skips the tick.
            // Otherwise a tick of zero seconds starts the next repetition without using up any
            // time.
            playback->Stop(); // ends the repetition now; the next one starts at the next tick
            if (!effect->IsWaiting())
                Tick(0.0f);
        }
        ASSERT_GE(repetitions, 1);
        ++seen[repetitions];
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
    // The allowance of 0.051 is one step of 0.05 plus rounding. The two checks after these ask
    // that the waits also come near both ends, so a break stuck at one value would be noticed.
    EXPECT_GE(shortest, 2.0f - 0.051f);
    EXPECT_LE(longest, 5.0f + 0.051f);
    EXPECT_LT(shortest, 2.3f);
    EXPECT_GT(longest, 4.7f);
    EXPECT_TRUE(laterFadeIn) << "every later cycle fades in";
}

TEST_F(SoundEffectTest, FadesAtTheEndOnLeavingAndWhileSomeoneSpeaks)
{
    cl_SoundEffect* effect = Load("<effect id='ambience' type='sound' soundid='ten'><fading out='2'/>"
                                  "<break min='30' max='30'/></effect>");
    // FadeOut with zero seconds switches the effect off at once. Switching it on again makes it
    // wait for the full break of 30 s, which the loop below passes in steps of half a second.
    effect->FadeOut(0.0f); // switched off, then on: starts after a break
    EXPECT_FALSE(effect->IsActive());
    effect->SetActive(true);
    while (effect->IsWaiting())
        m_manager->Update(0.5f); // the sound's clock starts with the playback
    ASSERT_NE(Playback(*effect), nullptr);
    // The loop ends just short of the sound's 10 s, because the end of the playback would put the
    // effect back into its break.
    for (float t = 0.05f; t < 9.99f; t += 0.05f)
    {
        Tick(0.05f);
        // The fade-out of 2 s occupies the last two seconds: at 8 s the factor is still 1, at 9 s
        // it is (10 - 9) / 2 = 0.5. One step changes it by 0.025, so the tolerance of 0.04 allows
        // for a lag of one step.
        const float expected = t < 8.0f ? 1.0f : (10.0f - t) / 2.0f;
        ASSERT_NEAR(effect->GetFadeFactor(), expected, 0.04f) << "at " << t;
        if (Playback(*effect))
        {
            ASSERT_NEAR(Playback(*effect)->GetVolume(), effect->GetFadeFactor(), 1e-5f);
        }
    }

    cl_SoundEffect* leave = Load("<effect id='leave' type='sound' soundid='ten'/>", "leave");
    cl_SoundEffect* stay = Load("<effect id='stay' type='sound' soundid='ten' sceneleavefade='false'/>", "stay");
    // Without a break element the first update starts the sound, even when no time passes.
    Tick(0.0f);
    ASSERT_NE(Playback(*leave), nullptr);
    m_manager->LeaveScene(1.0f);
    Tick(0.5f);
    EXPECT_NEAR(leave->GetFadeFactor(), 0.5f, 1e-4f);
    Tick(0.5f);
    EXPECT_FLOAT_EQ(leave->GetFadeFactor(), 0.0f);
    // The faded effect keeps its playback at volume 0; leaving the scene has not stopped it by
    // this point.
    EXPECT_FLOAT_EQ(Playback(*leave)->GetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(stay->GetFadeFactor(), 1.0f);

    // Loaded after LeaveScene, so the scene's fade does not touch it and the volume below shows
    // the damping alone.
    cl_SoundEffect* damped = Load("<effect id='damped' type='sound' soundid='ten' damponspeach='true'/>", "damped");
    Tick(0.0f);
    ASSERT_TRUE(m_rig.Mixer().PlaySpokenText(cl_TestLine("hello", "wenna", "hello_001"), nullptr));
    // Three seconds give the damping time to settle at its level of 0.3 while the line is still
    // being spoken.
    for (int i = 0; i < 30; ++i)
        Tick(0.1f);
    EXPECT_NEAR(Playback(*damped)->GetVolume(), 0.3f, 1e-4f);
    EXPECT_NEAR(Playback(*stay)->GetVolume(), 1.0f, 1e-4f) << "not marked: not damped";
}

TEST_F(SoundEffectTest, SwitchingOffStopsAndSwitchingOnWaitsForABreak)
{
    cl_SoundEffect* effect = Load("<effect id='ambience' type='sound' soundid='tone'><break min='2' max='2'/></effect>");
    while (effect->IsWaiting())
        Tick(0.1f);
    const int first = effect->GetPlaybackId();
    ASSERT_GT(first, 0);
    // The effect is switched off through the manager's command, with the effect's id and the new
    // state as arguments, so the path a script takes is tested as well.
    cl_Command off = Command("SetActive", {Arg("ambience"), Arg(false)});
    m_manager->ExecuteCmd(off);
    EXPECT_EQ(effect->GetPlaybackId(), -1);
    EXPECT_EQ(m_rig.Mixer().GetPlaybackCount(), 0u) << "the sound was stopped";
    // Longer than the break of 2 s: if the countdown went on while the effect is off, a sound
    // would start here.
    Tick(3.0f);
    EXPECT_EQ(m_rig.Mixer().GetPlaybackCount(), 0u) << "an inactive effect starts nothing";

    effect->SetActive(true);
    // Switching on begins a whole new break. After 1 s the effect still waits; another 1.05 s
    // makes 2.05 s, past the break of 2 s. The higher id proves that this is a new playback and
    // not the old one resumed.
    Tick(1.0f);
    EXPECT_TRUE(effect->IsWaiting());
    Tick(1.05f);
    EXPECT_GT(effect->GetPlaybackId(), first);
}

TEST_F(SoundEffectTest, BadInputGivesSilenceOrFullVolumeWithOneLine)
{
    cl_SoundEffect* unknown = Load("<effect id='ambience' type='sound' soundid='nothing'/>");
    cl_SoundEffect* none = Load("<effect id='none' type='sound'/>", "none");
    for (int i = 0; i < 50; ++i)
        Tick(0.1f);
    // An id of 0 after five seconds of ticks means that the start was tried and gave no playback,
    // unlike -1 after switching off.
    EXPECT_EQ(unknown->GetPlaybackId(), 0);
    EXPECT_EQ(none->GetPlaybackId(), 0);
    EXPECT_EQ(m_rig.m_log.Count("There is no playback"), 0);
    EXPECT_LE(m_rig.m_log.Count("Start soundeffect playback"), 2) << "no new start after a failed one";

    m_rig.m_log.Clear();
    cl_SoundEffect* lost = nullptr;
    EXPECT_NO_THROW(lost = Load("<effect id='lost' type='sound' soundid='ten'><position min='2' max='10'>"
                                "nowhere</position></effect>",
                                "lost"));
    // The unknown node is reported while loading. The ticks follow after this count, and the
    // effect then plays as if it had no position.
    EXPECT_EQ(m_rig.m_log.Count("nowhere"), 1);
    Tick(0.0f);
    Tick(0.1f);
    ASSERT_NE(Playback(*lost), nullptr);
    EXPECT_FLOAT_EQ(lost->GetDistanceFactor(), 1.0f);
    EXPECT_FLOAT_EQ(Playback(*lost)->GetVolume(), 1.0f);
}

TEST_F(SoundEffectTest, AFileThatCannotBeLoadedIsTriedOnceASecondWithOneWarning)
{
    // These sounds are defined without trouble, since their files are opened when they are first
    // played. The failure therefore shows during the ticks, after the log has been cleared.
    ASSERT_TRUE(m_rig.Define(R"(<sounds><sound id="cut" src="cut.wav"/><sound id="empty" src="empty.wav"/></sounds>)"));
    // Without a break each failed playback would start the next one inside its own end.
    Load("<effect id='ambience' type='sound' soundid='cut'/>");
    Load("<effect id='blank' type='sound' soundid='empty'/>", "blank");
    m_rig.m_log.Clear();
    for (int i = 0; i < 10; ++i) // 2.5 s
        Tick(0.25f);
    // In 2.5 s, tries one second apart make at most three for each of the two effects, so six
    // lines; at least two each, so four, show that a failure does not end the tries.
    EXPECT_LE(m_rig.m_log.Count("Start soundeffect playback"), 2 * 3) << "at most one try a second each";
    EXPECT_GE(m_rig.m_log.Count("Start soundeffect playback"), 2 * 2) << "the tries go on";
    EXPECT_EQ(m_rig.m_log.Count("Sound effect 'ambience': sound 'cut' cannot be played"), 1);
    EXPECT_EQ(m_rig.m_log.Count("Sound effect 'blank': sound 'empty' cannot be played"), 1);
    EXPECT_EQ(m_rig.m_log.Count("'cut.wav'"), 1) << "the loader tells once";
    EXPECT_EQ(m_rig.m_log.Count("'empty.wav'"), 1);
}

TEST_F(SoundEffectTest, AnEffectDeletedWithoutUnloadStopsItsSound)
{
    Load("<effect id='ambience' type='sound' soundid='ten'/>");
    Tick(0.0f);
    ASSERT_EQ(m_rig.Mixer().GetPlaybackCount(), 1u);
    // The old effect is deleted during loading and takes its playback with it. The count is 0
    // because the new effect starts nothing before its first tick.
    Load("<effect id='ambience' type='sound' soundid='ten'/>"); // replaces the first
    EXPECT_EQ(m_rig.Mixer().GetPlaybackCount(), 0u);
    Tick(0.0f);
    ASSERT_EQ(m_rig.Mixer().GetPlaybackCount(), 1u);
    m_manager.reset(); // deletes without unloading
    EXPECT_EQ(m_rig.Mixer().GetPlaybackCount(), 0u);
    m_rig.Sound().Update(0.1f); // no playback is left to call a deleted effect
}

TEST_F(SoundEffectTest, TheDistanceFromTheLineOfSightFadesTheSound)
{
    const Ogre::Camera* camera = m_scene->getCamera("LocationCam");
    // The distance is measured at right angles to the view ray along -Z, so (2, 0, -50) is 2 away
    // however deep it lies. Up to 2 the sound is full, from 10 on silent, and 6 lies halfway with
    // 0.5. A point behind the camera gives -1 and leaves the volume full.
    struct
    {
        Ogre::Vector3 position;
        float distance, factor;
    } const cases[] = {
        {{0, 0, -20}, 0.0f, 1.0f}, {{2, 0, -50}, 2.0f, 1.0f},  {{0, 6, -20}, 6.0f, 0.5f},
        {{10, 0, -5}, 10.0f, 0.0f}, {{0, -30, -8}, 30.0f, 0.0f}, {{3, 0, 20}, -1.0f, 1.0f},
    };
    cl_SoundEffect* effect = Load("<effect id='ambience' type='sound' soundid='ten'>"
                                  "<position min='2' max='10'>fountain</position></effect>");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.position);
        EXPECT_NEAR(cl_SoundEffect::GetDistanceFromViewAxis(camera, c.position), c.distance, 1e-3f);
        // Moving the node is enough: the effect reads the position again at its next update, while
        // the same playback goes on.
        m_node->setPosition(c.position);
        Tick(0.1f);
        EXPECT_NEAR(effect->GetDistanceFactor(), c.factor, 1e-4f);
        ASSERT_NE(Playback(*effect), nullptr);
        EXPECT_NEAR(Playback(*effect)->GetVolume(), c.factor, 1e-4f);
    }
    // The fade is an S-curve and not a straight line. A distance of 4 is a quarter of the way from
    // 2 to 10 and gives 1 - 2 * 0.25 * 0.25 = 0.875, where a line would give 0.75; 8 gives the
    // mirrored value 0.125.
    EXPECT_NEAR(cl_SoundEffect::DistanceFade(4.0f, 2.0f, 10.0f), 0.875f, 1e-5f);
    EXPECT_NEAR(cl_SoundEffect::DistanceFade(8.0f, 2.0f, 10.0f), 0.125f, 1e-5f);

    // The minimum of 400 wraps to 40, so draws must lie between 40 and 90 degrees, both ends
    // included.
    cl_SoundEffect* around = Load("<effect id='around' type='sound' soundid='ten'>"
                                  "<randomposition min='400' max='90'/></effect>", "around");
    for (int i = 0; i < 500; ++i)
    {
        int degrees = 0;
        const Ogre::Vector3 direction = around->RandomDirection(&degrees);
        ASSERT_NEAR(direction.length(), 1.0f, 1e-5f);
        ASSERT_GE(degrees, 40);
        ASSERT_LE(degrees, 90);
        const float radians = static_cast<float>(degrees) * Ogre::Math::PI / 180.0f;
        // Angles turn in the horizontal plane from +X towards -Z: 90 degrees gives (0, 0, -1). The
        // drawn angle is whole degrees, returned through the pointer, so the vector can be checked
        // against it.
        ASSERT_NEAR(direction.x, std::cos(radians), 1e-4f);
        ASSERT_NEAR(direction.z, -std::sin(radians), 1e-4f);
        ASSERT_NEAR(direction.y, 0.0f, 1e-5f);
    }
}
