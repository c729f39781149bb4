// The application itself, in this process on a private X server, in the
// demo's market: "vrel" "focus" from Lua with three numbers turns the
// player's own head (the figure, drawn in the window) towards that point, 30
// degrees to her left, and "focus" without arguments turns it back to rest.
#include <gtest/gtest.h>
// After the test framework: Xlib, which the display helper includes, defines None and Bool as macros.
#include "app/VrelApp.h"
#include "common/ScriptSystem.h"
#include "gamecomponents/GameComponents.h"
#include "graphics/Character.h"
#include "graphics/Curtain.h"
#include "graphics/SceneManager.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/FocusTargetControl.h"
#include "support/InProcessGameTest.h"

#include <OgreMath.h>
#include <OgreSceneNode.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace
{
/** Enters the market from the title screen, aims the player's head from Lua, releases it and quits. */
class cl_FocusingApp : public VrelApp
{
public:
    bool frameEnded(const Ogre::FrameEvent& event) override
    {
        const bool result = VrelApp::frameEnded(event);
        cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
        if (m_stage == STAGE_DONE || std::chrono::steady_clock::now() > m_deadline)
            RequestQuit();
        else if (GetAppState() == STATE_MAINMENU && scenes && scenes->GetCurrentScene())
            SetAppState(STATE_INGAME); // what Escape does on the title screen
        else if (GetAppState() == STATE_INGAME && scenes && scenes->GetCurrentSceneName() == "ch01_market" &&
                 !scenes->GetCurtain()->IsFading())
            Step();
        return result;
    }

    bool m_bodied = false;
    bool m_focused = false;
    float m_turned = 0.0f; // degrees of the head away from rest once focused
    bool m_released = false;

private:
    enum en_Stage
    {
        STAGE_AIM,
        STAGE_FOCUSING,
        STAGE_RELEASING,
        STAGE_DONE
    };

    void Step()
    {
        cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
        cl_Character* player = game ? game->GetCurrentCharacter() : nullptr;
        cl_ControlledPuppet* puppet = player ? player->GetControlledPuppet() : nullptr;
        auto* focus = dynamic_cast<cl_FocusTargetControl*>(puppet ? puppet->GetControl("focus") : nullptr);
        Ogre::SceneNode* body = puppet ? puppet->GetSceneNode() : nullptr;
        if (!focus || !body || !puppet->GetSkeleton())
        {
            m_stage = STAGE_DONE;
            return;
        }
        m_bodied = true;
        cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
        switch (m_stage)
        {
        case STAGE_AIM:
        {
            // Three metres off, at the head's height, 30 degrees to the left of where she faces.
            Ogre::Vector3 forward = body->_getDerivedOrientation() * Ogre::Vector3::UNIT_Z;
            forward.y = 0.0f;
            forward.normalise();
            const Ogre::Vector3 left = Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Y) * forward;
            const Ogre::Vector3 point = puppet->GetBoneWorldPosition("head") + left * 300.0f;
            char line[160];
            std::snprintf(line, sizeof line, "sendcmd('vrel', 'focus', %f, %f, %f)", point.x, point.y, point.z);
            scripts->ExecuteString(line);
            m_stage = STAGE_FOCUSING;
            break;
        }
        case STAGE_FOCUSING:
            if (!focus->IsFocused())
                break;
            m_focused = true;
            m_turned = Ogre::Radian(focus->GetRemainingHeadAngle()).valueDegrees();
            scripts->ExecuteString("sendcmd('vrel', 'focus')");
            m_stage = STAGE_RELEASING;
            break;
        case STAGE_RELEASING:
            if (focus->HasTarget() || focus->GetRemainingHeadAngle() != 0.0f)
                break;
            m_released = true;
            m_stage = STAGE_DONE;
            break;
        case STAGE_DONE:
            break;
        }
    }

    en_Stage m_stage = STAGE_AIM;
    const std::chrono::steady_clock::time_point m_deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(180);
};

class MarketFocusTest : public cl_InProcessGameTest
{
};
} // namespace

TEST_F(MarketFocusTest, FocusFromLuaTurnsThePlayersHeadToThePointAndBackToRest)
{
    UseScriptsWithoutIntro();
    cl_FocusingApp app;
    ASSERT_TRUE(app.Run()) << ReadWholeFile(UserFile("quab.log"));
    ASSERT_TRUE(app.m_bodied) << "the player has a body with a focus control\n" << ReadWholeFile(UserFile("quab.log"));
    ASSERT_TRUE(app.m_focused) << "her head never pointed at the point\n" << ReadWholeFile(UserFile("quab.log"));
    // The neck takes the turn within its cone of 45 degrees; the eyes do no more than the rest.
    EXPECT_GT(app.m_turned, 20.0f);
    EXPECT_LT(app.m_turned, 40.0f);
    EXPECT_TRUE(app.m_released) << "the head never came back to rest";
}
