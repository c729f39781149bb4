// The application itself, in this process on a private X server, entering
// the demo's market: its per-frame hover pick over the chest's click box
// makes the chest the game components' hovered item, and the bottom band
// over the empty square hovers nothing.
#include <gtest/gtest.h>
// After the test framework: Xlib, which the display helper includes, defines None and Bool as macros.
#include "app/VrelApp.h"
#include "assets/ItemAsset.h"
#include "gamecomponents/GameComponents.h"
#include "graphics/Curtain.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"
#include "support/InProcessGameTest.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{
/** Enters the market from the title screen, hovers there and quits; gives up after a deadline. */
class cl_HoveringApp : public VrelApp
{
public:
    bool frameEnded(const Ogre::FrameEvent& event) override
    {
        const bool result = VrelApp::frameEnded(event);
        cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
        cl_Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr;
        if (m_done || std::chrono::steady_clock::now() > m_deadline)
            RequestQuit();
        else if (GetAppState() == STATE_MAINMENU && scene)
            SetAppState(STATE_INGAME); // what Escape does on the title screen
        else if (GetAppState() == STATE_INGAME && scene && scenes->GetCurrentSceneName() == "ch01_market" &&
                 !scenes->GetCurtain()->IsFading() && IsHoverPickAllowed())
            Hover(*scene);
        return result;
    }

    std::vector<std::string> m_hovered;
    bool m_chestPlaced = false;

private:
    void Hover(cl_Scene& scene)
    {
        m_done = true;
        cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
        Ogre::SceneManager* ogre = scene.GetOgreSceneManager();
        Ogre::Entity* box = ogre->hasEntity("co_chest") ? ogre->getEntity("co_chest") : nullptr;
        m_chestPlaced = box && box->isInScene();
        if (!m_chestPlaced)
        {
            RequestQuit();
            return;
        }
        float x = 0.0f, y = 0.0f;
        scene.WorldToScreen(box->getWorldBoundingBox(true).getCenter(), true, x, y);
        for (const std::pair<float, float>& point : {std::make_pair(x, y), std::make_pair(0.5f, 0.97f)})
        {
            HoverPick(point.first, point.second);
            cl_ItemAsset* item = game->GetHoveredItem();
            m_hovered.push_back(item ? item->GetId() : "");
        }
        RequestQuit();
    }

    bool m_done = false;
    const std::chrono::steady_clock::time_point m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
};

class MarketHoverTest : public cl_InProcessGameTest
{
};
} // namespace

TEST_F(MarketHoverTest, HoveringTheChestsClickBoxMakesItTheHoveredItem)
{
    UseScriptsWithoutIntro();
    std::vector<std::string> hovered;
    bool placed = false;
    {
        cl_HoveringApp app;
        ASSERT_TRUE(app.Run()) << ReadWholeFile(UserFile("quab.log"));
        hovered = app.m_hovered;
        placed = app.m_chestPlaced;
    }
    ASSERT_TRUE(placed) << "the chest's click box never stood in the market\n" << ReadWholeFile(UserFile("quab.log"));
    EXPECT_EQ(hovered, (std::vector<std::string>{"items_ch01_chest", ""}))
        << ReadWholeFile(UserFile("quab.log"));
}
