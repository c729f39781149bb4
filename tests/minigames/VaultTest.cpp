// The demo's vault with the game's own location: the stone wheels' and the symbol panel's parts
// are picked where tools/pictures/make_ch01_pictures.sh draws them, their backdrops and shots are
// shown while they play, the check button and the lamps are the chapter's patch items, and the
// kept symbols turn the wheels and circles when their backdrop is shown again.
#include "DemoRoomTest.h"

#include "graphics/AnimatedPatch.h"
#include "minigames/MGPanel.h"
#include "minigames/MGStoneWheels.h"

#include <OgreSceneNode.h>

namespace
{
using demo::At;
using demo::st_At;

class VaultTest : public demo::DemoRoomTest
{
protected:
    void SetUp() override
    {
        demo::DemoRoomTest::SetUp();
        Enter("ch01_vault", true);
    }

    void Release(st_At at, int button = 0)
    {
        m_minigames->GetCurrentMinigame()->OnMouseReleased(at.x, at.y, button);
    }
    std::string Backdrop() { return m_scenes->GetCurrentScene()->GetCurrentBackdropName(); }
    /** Where the node's symbol mark of position 0 (at +z in the mesh) points, as a world direction. */
    Ogre::Vector3 Front(const char* node) { return m_ogre->getSceneNode(node)->getOrientation() * Ogre::Vector3::UNIT_Z; }
    int Frame(const char* patch)
    {
        auto* found = dynamic_cast<cl_AnimatedPatch*>(m_scenes->GetCurrentScene()->FindPatch(patch));
        return found ? found->GetCurrentFrame() : -1;
    }
};
} // namespace

TEST_F(VaultTest, TheStoneWheelsTurnWhereThePictureShowsThemAndTheCheckButtonOpensTheLock)
{
    Start("vault_wheels", "minigames_demo_wheels");
    EXPECT_EQ(Backdrop(), "wheels");
    EXPECT_EQ(m_world->m_log.Complaints(), "");
    Release(At(334, 462)); // wheel 1 on: 2
    Play(1.1f);
    Release(At(476, 462)); // wheel 2 back: 4
    Play(1.1f);
    // Wheel 1's green mark (symbol 2) is now at the front, wheel 2's yellow one (4).
    EXPECT_NEAR(Front("positions_ao_vault_wheel1").x, -1.0f, 1e-3f);
    EXPECT_NEAR(Front("positions_ao_vault_wheel2").x, 1.0f, 1e-3f);
    Release(At(512, 562)); // the check button
    Play(0.3f);
    EXPECT_EQ(Heard(), "string:") << "the combination is checked when the button's animation has ended";
    EXPECT_GT(Frame("check_button"), 0);
    Play(0.5f);
    EXPECT_EQ(Heard(), "string: opened");
    EXPECT_EQ(m_world->m_log.Complaints(), "");

    m_minigames->StopMinigame();
    EXPECT_EQ(Backdrop(), "default");
    EXPECT_EQ(m_world->Value("_globals.mg_stonewheels[1].symbol .. _globals.mg_stonewheels[2].symbol .. "
                             "_globals.mg_stonewheels[3].symbol"),
              "string:241");
    // The backdrop gone, its nodes are back as the location made them; shown again, they show the kept symbols.
    EXPECT_NEAR(Front("positions_ao_vault_wheel1").z, 1.0f, 1e-3f);
    Start("vault_wheels", "minigames_demo_wheels");
    EXPECT_NEAR(Front("positions_ao_vault_wheel1").x, -1.0f, 1e-3f);
    EXPECT_NEAR(Front("positions_ao_vault_wheel2").x, 1.0f, 1e-3f);
    auto* wheels = dynamic_cast<cl_MGStoneWheels*>(m_minigames->GetCurrentMinigame());
    ASSERT_TRUE(wheels);
    EXPECT_EQ(wheels->GetWheels()[1]->currentSymbol, 4);
    // Escape leaves.
    wheels->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
    EXPECT_EQ(Heard(), "string: opened exit");
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(VaultTest, TheSymbolPanelsCirclesButtonAndLampsAreWhereThePictureShowsThem)
{
    Start("vault_panel", "minigames_demo_panel");
    EXPECT_EQ(Backdrop(), "panel");
    Release(At(512, 505)); // the button: all at 1 is wrong
    Play(1.6f);
    EXPECT_EQ(Heard(), "string: wrong");
    Release(At(298, 341), 1); // circle 1 on: 2
    Release(At(512, 341), 0); // circle 2 back: 4
    Release(At(726, 341), 1); // circle 3 on: 2
    Play(1.1f);
    Release(At(512, 505));
    Play(1.6f);
    EXPECT_EQ(Heard(), "string: wrong") << "the lamps are still stepping";
    Play(1.0f);
    EXPECT_EQ(Heard(), "string: wrong win");
    for (const char* lamp : {"lamp1", "lamp2", "lamp3"})
        EXPECT_EQ(Frame(lamp), 2) << lamp << " shows green";
    EXPECT_EQ(m_world->m_log.Complaints(), "");

    m_minigames->StopMinigame();
    EXPECT_EQ(m_world->Value("_globals.mg_mastermind[1].symbol .. _globals.mg_mastermind[2].symbol .. "
                             "_globals.mg_mastermind[3].symbol"),
              "string:131");
    Start("vault_panel", "minigames_demo_panel");
    EXPECT_NEAR(Front("positions_ao_vault_circle1").x, -1.0f, 1e-3f);
    EXPECT_NEAR(Front("positions_ao_vault_circle2").x, 1.0f, 1e-3f);
    Play(2.0f);
    EXPECT_EQ(Heard(), "string: wrong win") << "the restore sends nothing";
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(VaultTest, PartsTheVaultLacksAreWarnedOfOnceAndThePuzzlesPlayWithoutThem)
{
    ParseSections(R"(<minigame name="broken_wheels" type="stonewheel" turnsound="click" buttonsound="click"
        backdrop="wheels" shot="wheels" co_check="cm_vault_check">
      <wheel id="'a'" nodename="no_such_node" co_turn_left="cm_vault_wheel1_left" co_turn_right="cm_vault_wheel1_right"><symbols>1 2</symbols></wheel>
      <codes><combination condition="return true" event="opened"><wheel id="'a'">1</wheel></combination></codes>
    </minigame>
    <minigame name="broken_panel" type="panel" backdrop="panel" shot="panel" clickobject="cm_vault_panel_button"
        buttonnode="no_button" turnsound="click" buttonsound="click">
      <circle id="'b'" node="no_circle" clickobject="cm_vault_circle1" rightsymbol="2"><symbols>1 2</symbols></circle>
      <scoreboard sound="click"><item id="l" patchitemid="no_lamp"/></scoreboard>
    </minigame>)");
    m_world->m_log.Clear();
    Start("broken_wheels", "minigames_demo_wheels");
    EXPECT_EQ(m_world->m_log.Count("have no wheel node 'no_such_node'"), 1) << m_world->m_log.Complaints();
    Release(At(298, 462)); // between wheel 1's turn spots: nothing
    Release(At(334, 462)); // wheel 1's right spot turns the wheel without a node: 2
    Play(1.1f);
    Release(At(263, 462)); // back to 1
    Play(1.1f);
    Release(At(512, 562));
    Play(1.0f);
    EXPECT_EQ(Heard(), "string: opened");
    m_minigames->StopMinigame();
    EXPECT_EQ(m_world->Value("_globals.mg_stonewheels.a.symbol"), "number:1");

    m_world->m_log.Clear();
    Start("broken_panel", "minigames_demo_panel");
    EXPECT_EQ(m_world->m_log.Count("has no circle node 'no_circle'"), 1) << m_world->m_log.Complaints();
    EXPECT_EQ(m_world->m_log.Count("has no button node 'no_button'"), 1) << m_world->m_log.Complaints();
    Release(At(298, 341), 1);
    Play(1.1f);
    Release(At(512, 505));
    Play(1.6f);
    EXPECT_EQ(Heard(), "string: opened win");
    EXPECT_EQ(m_world->m_log.Count("has no lamp patch item 'no_lamp'"), 1) << m_world->m_log.Complaints();
}
