// The C cheat: three releases of C within the window that runs from the last reset send
// "_cheat" to the owner, for every minigame, whether or not its own Update feeds the window.
#include "MinigameWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct st_CheatCase
{
    std::vector<float> releases; // seconds after the start, in order
    int cheats;
    int countAfter;
};

/** Ticks of 0.1 s as the "minigame" channel gives them, with the releases of C between them. */
int Play(cl_MinigameWorld& w, const std::vector<float>& releases)
{
    int tick = 0;
    for (float release : releases)
    {
        const int until = static_cast<int>(std::lround(release * 10.0f));
        for (; tick < until; ++tick)
            w.Tick(0.1f);
        w.m_minigames->GetCurrentMinigame()->OnKeyReleased(cl_Minigame::KEY_CHEAT);
    }
    int cheats = 0;
    for (const std::string& call : w.m_calls)
        cheats += call == "owner _cheat" ? 1 : 0;
    w.m_calls.clear();
    return cheats;
}
} // namespace

TEST(Cheat, ThreeReleasesOfCInsideTheWindowSendCheatForEveryMinigame)
{
    const st_CheatCase cases[] = {
        {{0.5f, 1.0f, 1.5f}, 1, 0},
        {{2.5f, 2.7f, 2.8f}, 0, 2}, // the reset at 2.6 s lies between the first two
        {{0.5f, 1.0f, 1.5f, 2.0f}, 1, 1},
        {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, 2, 0},
        {{0.0f, 2.0f, 3.0f, 3.5f, 4.0f}, 1, 0},
    };
    cl_MinigameWorld w;
    // "a" has an Update of its own that never feeds the window, "easy" too; "default" has the base's.
    w.Add("a");
    for (const char* name : {"a", "default", "easy"})
    {
        for (const st_CheatCase& c : cases)
        {
            w.m_minigames->StartMinigame(name, w.Owner());
            w.m_calls.clear();
            EXPECT_EQ(Play(w, c.releases), c.cheats) << name << " first release " << c.releases.front();
            EXPECT_EQ(w.m_minigames->GetCurrentMinigame()->GetCheatCount(), c.countAfter) << name;
        }
    }
    w.m_minigames->StopMinigame();
    EXPECT_EQ(w.m_world->m_log.Complaints(), "");
}

TEST(Cheat, AStartBeginsANewCountAndOtherKeysCountNothing)
{
    cl_MinigameWorld w;
    w.m_minigames->StartMinigame("default", w.Owner());
    cl_Minigame* running = w.m_minigames->GetCurrentMinigame();
    running->OnKeyReleased(cl_Minigame::KEY_CHEAT);
    running->OnKeyReleased(cl_Minigame::KEY_CHEAT);
    running->OnKeyReleased(45);
    EXPECT_EQ(running->GetCheatCount(), 2);
    w.m_minigames->StartMinigame("default", w.Owner());
    EXPECT_EQ(running->GetCheatCount(), 0);
    EXPECT_FLOAT_EQ(running->GetCheatTimer(), 0.0f);
    running->OnKeyReleased(cl_Minigame::KEY_CHEAT);
    EXPECT_EQ(Play(w, {}), 0);
}

TEST(Cheat, TheOwnerMayStopTheMinigameOnCheat)
{
    cl_MinigameWorld w;
    w.m_heard->onEvent = [&w](const std::string&) { w.m_minigames->StopMinigame(); };
    w.m_minigames->StartMinigame("default", w.Owner());
    for (int release = 0; release < 3; ++release)
        w.m_minigames->GetCurrentMinigame()->OnKeyReleased(cl_Minigame::KEY_CHEAT);
    EXPECT_EQ(w.m_minigames->GetCurrentMinigame(), nullptr);
    EXPECT_EQ(w.m_minigames->FindMinigame("default")->GetCheatCount(), 0);
    EXPECT_FALSE(w.HasOgreScene("minigame_default"));
}
