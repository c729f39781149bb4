// The symbol lock over a location of fakes: the rollers' globals and nodes, the opening sound and
// its late or missing report, the restore at a second start, the note and its marker.
#include "FakeLocation.h"
#include "MinigameWorld.h"

#include "graphics/Scene.h"
#include "minigames/MGSymbolLock.h"

#include <gtest/gtest.h>

namespace
{
// Each key is the varying part of a whole set of names: roller node
// positions_ao_schlosswalze_links, click entities co_walze_links_hoch and co_walze_links_runter,
// global mg_symbollock_links.
const char* const kRollers[] = {"links", "mitte", "rechts"};

// Compares where the turned Y and Z axes point, not the quaternions, because a quaternion and its
// negative are the same rotation. So -45 and 315 degrees count as equal here. Two matching axes
// fix the whole orientation, so X needs no check.
bool Pitched(Ogre::SceneNode* node, float degrees)
{
    const Ogre::Quaternion expected(Ogre::Degree(degrees), Ogre::Vector3::UNIT_X);
    const Ogre::Quaternion& actual = node->getOrientation();
    return (actual * Ogre::Vector3::UNIT_Y).distance(expected * Ogre::Vector3::UNIT_Y) < 1e-4f &&
           (actual * Ogre::Vector3::UNIT_Z).distance(expected * Ogre::Vector3::UNIT_Z) < 1e-4f;
}

// The fake location and the listening owner write into one call log, so Take() shows sounds and
// owner events in the order they happened. A test that ignores what came before has to call Take()
// first to empty it.
class MGSymbolLockTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    MGSymbolLockTest() : cl_MinigameWorld({"lose", "win", "zettel"}), m_fake(m_ogre, m_calls) {}

    void SetUp() override
    {
        for (const char* key : kRollers)
        {
            m_fake.AddNode(std::string("positions_ao_schlosswalze_") + key);
            for (const char* way : {"hoch", "runter"})
            {
                const std::string name = std::string("walze_") + key + "_" + way;
                m_fake.AddClickEntity("co_" + name);
                m_fake.AddNode("co_positions_" + name);
            }
        }
        m_fake.AddClickEntity("co_items_notizzettel");
        // The marker test expects this position back as 0.4 and 0.6, so the two must change
        // together.
        m_fake.AddNode("co_positions_items_notizzettel")->setPosition(40.0f, 60.0f, 0.0f);
        m_fake.AddPatch("zettel");
        m_fake.assets.insert(cl_MGSymbolLock::NOTE);
        // A state is kept as the asset's name, a colon and the state. The note is only offered
        // while its asset is "inactive"; clearing the set is how a test makes it gone.
        m_fake.states.insert(std::string(cl_MGSymbolLock::NOTE) + ":inactive");
        m_lock = new cl_MGSymbolLock(&m_fake);
        m_minigames->RegisterMinigame("lock", m_lock);
        ParseMinigames(R"(<minigame name="lock"><sounds><up>up</up><down>down</down><open>open</open></sounds></minigame>)");
        // Drops whatever the setup logged, so a test counts only its own warnings.
        m_world->m_log.Clear();
    }
    // m_fake is a member of this class and is destroyed before the base class that holds the
    // minigames, so the lock has to be stopped while its location still exists.
    void TearDown() override { m_minigames->StopMinigame(); }

    void Start() { m_minigames->StartMinigame("lock", Owner()); }
    Ogre::SceneNode* Roller(const char* key) { return m_fake.FindNode(std::string("positions_ao_schlosswalze_") + key); }
    // The fake returns the entity in "picked" whatever the coordinates are. They stay in the
    // middle of the screen so that the press cannot count as one on the edge.
    void Click(const std::string& entity)
    {
        m_fake.picked = entity;
        m_lock->OnMousePressed(0.5f, 0.5f, 0);
    }
    /** Clicks and ticks until the turn has run out (0.5 s). */
    void Turn(const std::string& key, bool up)
    {
        Click("co_walze_" + key + (up ? "_hoch" : "_runter"));
        // A turn needs about ten ticks of 0.05 s. The limit of 40 ends the loop after 2 s if a
        // roller never stops, so the test fails instead of hanging.
        for (int tick = 0; tick < 40 && m_lock->IsTurning(); ++tick)
            m_minigames->Update(0.05f);
    }
    // Writes only the globals. The rollers take them over at the start, so this belongs before
    // Start().
    void SetPositions(int a, int b, int c)
    {
        m_fake.SetInt("mg_symbollock_links", a);
        m_fake.SetInt("mg_symbollock_mitte", b);
        m_fake.SetInt("mg_symbollock_rechts", c);
    }

    cl_FakeLocation m_fake;
    cl_MGSymbolLock* m_lock = nullptr;
};
} // namespace

TEST_F(MGSymbolLockTest, UpFromZeroGivesSevenAndTurnsBackByFortyFiveDegreesInHalfASecond)
{
    Start();
    EXPECT_FALSE(m_fake.inventoryMayOpen);
    EXPECT_EQ(m_fake.AttachedTo("co_walze_mitte_hoch"), "co_positions_walze_mitte_hoch");
    // Up counts down and wraps: 0 becomes 7, the last of eight positions of 45 degrees. The global
    // is written at the press, before the roller has moved.
    Click("co_walze_links_hoch");
    EXPECT_EQ(m_fake.Int("mg_symbollock_links"), 7);
    m_minigames->Update(0.25f);
    EXPECT_TRUE(Pitched(Roller("links"), -22.5f));
    Click("co_walze_links_hoch");
    EXPECT_EQ(m_fake.Int("mg_symbollock_links"), 7) << "a press while turning does nothing";
    // 0.25 s and 0.3 s make 0.55 s, more than the turn needs, so the overshoot has to be cut off.
    m_minigames->Update(0.3f);
    EXPECT_FALSE(m_lock->IsTurning());
    EXPECT_TRUE(Pitched(Roller("links"), -45.0f)) << "cut at exactly 45 degrees";
    // Down counts up, from 0 to 1.
    Turn("rechts", false);
    EXPECT_EQ(m_fake.Int("mg_symbollock_rechts"), 1);
    EXPECT_EQ(Take(), "sound up | sound down");
}

TEST_F(MGSymbolLockTest, ThreeFiveSevenPlaysTheOpeningSoundOnceAndWinsAtItsEnd)
{
    SetPositions(3, 5, 0);
    Start();
    // Up takes the right roller from 0 to 7 and completes 3, 5, 7. The solution is checked when
    // the turn ends, so "open" follows "up".
    Turn("rechts", true);
    EXPECT_EQ(Take(), "sound up | sound open");
    EXPECT_EQ(m_fake.playing.size(), 1u);
    // The win hangs on the sound's end: up to here the owner has heard nothing.
    m_fake.FinishSounds();
    EXPECT_EQ(Take(), "owner win");

    // Without the sound in the definitions the lock opens at once.
    m_fake.missingSounds.insert("open");
    // One step down and one up, 7 to 0 to 7, leaves the solution and reaches it again, which opens
    // the lock a second time.
    Turn("rechts", false);
    Turn("rechts", true);
    EXPECT_EQ(Take(), "sound down | sound up | sound open | owner win");

    // A report that comes after the stop finds nothing to tell.
    m_fake.missingSounds.clear();
    Turn("rechts", false);
    Turn("rechts", true);
    EXPECT_EQ(Take(), "sound down | sound up | sound open");
    m_minigames->StopMinigame();
    EXPECT_EQ(m_fake.playing.size(), 0u) << "the stop takes the lock off the playing sound";
}

TEST_F(MGSymbolLockTest, RestoredSolutionWaitsForATurnAndASecondStartShowsTheSame)
{
    SetPositions(3, 5, 7);
    Start();
    EXPECT_EQ(Take(), "") << "no sound for positions restored at the start";
    // Position times 45 degrees: 3 gives 135 and 7 gives 315.
    EXPECT_TRUE(Pitched(Roller("links"), 135.0f));
    EXPECT_TRUE(Pitched(Roller("rechts"), 315.0f));
    m_minigames->StopMinigame();
    Start();
    // Adding the restored angle to the roller's current one would give 270 degrees here.
    EXPECT_TRUE(Pitched(Roller("links"), 135.0f)) << "from the loaded orientation, not turned twice";
    // The middle roller goes from 5 to 4 and back to 5. Only the second turn ends on the solution,
    // so there is one opening sound.
    Turn("mitte", true);
    Turn("mitte", false);
    EXPECT_EQ(Take(), "sound up | sound down | sound open");
    m_minigames->StopMinigame();
    m_fake.FinishSounds(true);
    EXPECT_EQ(Take(), "") << "stopped: the late report sends nothing";
}

TEST_F(MGSymbolLockTest, TheNoteIsTakenOnceAndItsMarkerGoesWithIt)
{
    Start();
    // Two entries go in and one comes out: the list is replaced, not added to.
    std::vector<st_HotSpot> spots(2);
    m_lock->AdjustHotspots(spots);
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_EQ(spots[0].assetId, "mg_symbollock_note");
    EXPECT_EQ(spots[0].interactionMode, "take");
    EXPECT_NEAR(spots[0].x, 0.4f, 1e-5f);
    EXPECT_NEAR(spots[0].y, 0.6f, 1e-5f);
    m_fake.picked = "co_items_notizzettel";
    m_lock->OnMouseMoved(0.5f, 0.5f);
    EXPECT_TRUE(m_fake.pointers[IMinigameLocation::POINTER_TAKE]);

    Click("co_items_notizzettel");
    EXPECT_EQ(Take(), "owner zettel");
    EXPECT_FALSE(m_fake.IsPatchShown("zettel"));
    EXPECT_EQ(m_fake.AttachedTo("co_items_notizzettel"), "");
    EXPECT_FALSE(m_fake.pointers[IMinigameLocation::POINTER_TAKE]);
    // The fake still reports the note as picked, so it is the lock itself that has to remember
    // that the note is taken.
    Click("co_items_notizzettel");
    EXPECT_EQ(Take(), "");

    // With the note's asset out of "inactive" the next start leaves the note away.
    m_fake.states.clear();
    m_minigames->StopMinigame();
    // Taking the note has hidden the patch already. It is shown again so that only the new start
    // can be what hides it.
    m_fake.FindPatch("zettel")->Show();
    Start();
    EXPECT_FALSE(m_fake.IsPatchShown("zettel"));
    EXPECT_EQ(m_fake.AttachedTo("co_items_notizzettel"), "");
    m_lock->AdjustHotspots(spots);
    EXPECT_TRUE(spots.empty());
}

TEST_F(MGSymbolLockTest, EscapeAndTheEdgeLoseWhileNoRollerTurns)
{
    Start();
    // Three inputs give two losses, so one of them does not count as leaving.
    m_lock->OnKeyPressed(1);
    m_lock->OnMousePressed(0.97f, 0.5f, 1);
    m_lock->OnMousePressed(0.5f, 0.97f, 0);
    EXPECT_EQ(Take(), "owner lose | owner lose");
    // Starts a turn and leaves it running: there is no Update before the next two inputs.
    Click("co_walze_mitte_hoch");
    m_lock->OnKeyPressed(1);
    m_lock->OnMousePressed(0.02f, 0.5f, 0);
    EXPECT_EQ(Take(), "sound up") << "a turn runs";
    EXPECT_EQ(m_fake.lastMask, 1u);
}

TEST_F(MGSymbolLockTest, WhatTheSceneLacksIsWarnedAndLeftOut)
{
    // A second lock without sounds on the same location. Helpers such as Turn() still drive
    // m_lock, so this test presses and ticks by hand.
    auto* bare = new cl_MGSymbolLock(&m_fake);
    m_minigames->RegisterMinigame("bare", bare);
    ParseMinigames(R"(<minigame name="bare"/>)");
    EXPECT_EQ(m_world->m_log.Count("The symbol lock in 'test.vrd' (row 1), element 'minigame' has no sounds"), 1)
        << m_world->m_log.Complaints();
    m_world->m_log.Clear();
    // Taken away after the definitions are read and before the start, because the start is where
    // the lock looks for the patch and the asset.
    m_fake.RemovePatch("zettel");
    m_fake.assets.clear();
    m_fake.states.clear();
    m_minigames->StartMinigame("bare", Owner());
    EXPECT_EQ(m_world->m_log.Count("has no patch 'zettel'"), 1);
    EXPECT_EQ(m_world->m_log.Count("has no asset 'items_notizzettel'"), 1) << m_world->m_log.Complaints();
    m_fake.picked = "co_walze_links_runter";
    bare->OnMousePressed(0.5f, 0.5f, 0);
    // 20 ticks are 1 s, twice the length of a turn. Missing sounds and a missing note must not
    // keep a roller from turning.
    for (int tick = 0; tick < 20; ++tick)
        m_minigames->Update(0.05f);
    EXPECT_EQ(m_fake.Int("mg_symbollock_links"), 1);
    m_minigames->StopMinigame();
}
