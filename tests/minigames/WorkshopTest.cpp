// The demo's workshop with the game's own location: the table's and the lock's parts are picked
// where tools/pictures/make_ch01_pictures.sh draws them, with the pick the minigames use, and
// their globals, nodes, patches and the note's asset change as in the game.
#include "DemoRoomTest.h"

#include "graphics/AnimatedPatch.h"
#include "minigames/MGPaint.h"
#include "minigames/MGSymbolLock.h"
#include "minigames/MGTable.h"

#include <OgreSceneNode.h>

namespace
{
using demo::At;
using demo::st_At;

class WorkshopTest : public demo::DemoRoomTest
{
protected:
    void SetUp() override
    {
        demo::DemoRoomTest::SetUp();
        Enter("ch01_workshop", false);
    }

    void Press(st_At at)
    {
        m_minigames->MinigameMousePressed(at.x, at.y, 0);
    }
    std::string Global(const std::string& name) { return m_world->Value("_globals." + name); }
};
} // namespace

TEST_F(WorkshopTest, TheTablesDiscsButtonsAndCylinderAreWhereThePictureShowsThem)
{
    Start("table", "minigames_demo_table");
    EXPECT_EQ(Heard(), "string: start wrong_buttons");
    EXPECT_EQ(m_world->m_log.Complaints(), "");
    // The rings of the outer, middle and inner disc, right of the cylinder.
    Press(At(438, 384));
    Press(At(387, 384));
    Press(At(344, 384));
    EXPECT_EQ(Global("mg_table_wheel_1"), "number:1");
    EXPECT_EQ(Global("mg_table_wheel_2"), "number:8");
    EXPECT_EQ(Global("mg_table_wheel_3"), "number:1");
    // Buttons 2 (left column) and 7 (right column, "co_button06").
    Press(At(71, 284));
    Press(At(526, 284));
    EXPECT_EQ(Global("mg_table_knopf_2"), "boolean:true");
    EXPECT_EQ(Global("mg_table_knopf_7"), "boolean:true");
    Play(1.5f);
    auto* knopf = dynamic_cast<cl_AnimatedPatch*>(m_scenes->GetCurrentScene()->FindPatch("knopf7"));
    ASSERT_TRUE(knopf);
    EXPECT_EQ(knopf->GetCurrentFrame(), 6);
    const Ogre::Vector3 notch =
        m_ogre->getSceneNode("positions_ao_AltarScheibe_aussen")->getOrientation() * Ogre::Vector3::UNIT_X;
    EXPECT_NEAR(notch.z, -std::sin(Ogre::Degree(40.0f).valueRadians()), 1e-3f) << "disc 1 turned by 40 degrees";
    // A press at the left edge loses: the owner's chart hears it.
    Press(At(20, 400));
    EXPECT_EQ(Heard(), "string: start wrong_buttons lose");
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(WorkshopTest, TheLocksRollersAndTheNoteAreWhereThePictureShowsThem)
{
    Start("symbollock", "minigames_demo_lock");
    EXPECT_EQ(m_world->m_log.Complaints(), "");
    Press(At(654, 170)); // the left roller's up box
    EXPECT_EQ(Global("mg_symbollock_links"), "number:7");
    Play(0.6f);
    Press(At(782, 313)); // the right roller's down box
    EXPECT_EQ(Global("mg_symbollock_rechts"), "number:1");
    Play(0.6f);
    const Ogre::Vector3 mark = m_ogre->getSceneNode("positions_ao_schlosswalze_links")->getOrientation() *
                               Ogre::Vector3::UNIT_Y;
    EXPECT_NEAR(mark.z, -std::sin(Ogre::Degree(45.0f).valueRadians()), 1e-3f);

    Press(At(882, 242)); // the note
    EXPECT_EQ(Heard(), "string: zettel");
    EXPECT_TRUE(m_world->m_pools.FindAsset("items_notizzettel")->GetLogic()->IsInState("taken"));
    EXPECT_FALSE(m_scenes->GetCurrentScene()->FindPatch("zettel")->IsVisible());
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(WorkshopTest, TheCanvasAndItsPotsAreWhereThePictureShowsThem)
{
    Start("paint", "minigames_demo_paint");
    auto* paint = dynamic_cast<cl_MGPaint*>(m_minigames->FindMinigame("paint"));
    ASSERT_TRUE(paint);
    const std::pair<st_At, const char*> pots[] = {{At(612, 654), "purple"}, {At(676, 654), "white"},
                                                   {At(740, 654), "green"},  {At(868, 654), "orange"},
                                                   {At(804, 654), "red"}};
    for (const auto& [at, colour] : pots)
    {
        Press(at);
        EXPECT_EQ(paint->GetColour(), colour);
    }
    Press(At(700, 490)); // the canvas
    EXPECT_TRUE(paint->IsPainting());
    paint->OnMouseReleased(0.7f, 0.6f, 0);
    EXPECT_FALSE(paint->IsPainting());
}
