#include "gui/ChapterLoadingScreen.h"
#include "gui/GameLoadingScreen.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
void ParseGroup(cl_LoadingScreen& screen, size_t scripts)
{
    screen.resourceGroupScriptingStarted("group", scripts);
    for (size_t i = 0; i < scripts; ++i)
    {
        bool skip = false;
        screen.scriptParseStarted("script", skip);
        screen.scriptParseEnded("script", false);
    }
    screen.resourceGroupScriptingEnded("group");
}

void LoadGroup(cl_LoadingScreen& screen, size_t resources)
{
    screen.resourceGroupLoadStarted("group", resources);
    for (size_t i = 0; i < resources; ++i)
        screen.resourceLoadEnded();
    screen.resourceGroupLoadEnded("group");
}
}

TEST(LoadingScreen, GameStartReachesFullProgressOverItsGroups)
{
    cl_GameLoadingScreen screen;
    screen.SetScriptGroupCount(7);
    screen.SetLoadGroupCount(3);
    screen.SetDataStepCount(0);
    const size_t scripts[] = {3, 0, 1, 12, 0, 2, 5};
    for (size_t count : scripts)
        ParseGroup(screen, count);
    EXPECT_NEAR(screen.GetProgress(), 0.7f, 1e-4f) << "script parsing takes its share";
    for (size_t count : {4u, 0u, 9u})
        LoadGroup(screen, count);
    EXPECT_NEAR(screen.GetProgress(), 1.0f, 1e-4f);
}

TEST(LoadingScreen, ChapterDataStepsTakeTheirShare)
{
    cl_ChapterLoadingScreen screen("ch01_title", nullptr, "", "");
    screen.SetDataShare(0.5f);
    screen.SetScriptGroupCount(2);
    screen.SetLoadGroupCount(2);
    screen.SetDataPhaseCount(1);
    ParseGroup(screen, 4);
    ParseGroup(screen, 1);
    LoadGroup(screen, 6);
    LoadGroup(screen, 2);
    EXPECT_NEAR(screen.GetProgress(), 0.5f, 1e-4f);
    screen.OnDataLoadStarted(10);
    for (int i = 0; i < 10; ++i)
        screen.OnDataLoadStep();
    screen.OnDataLoadFinished();
    EXPECT_NEAR(screen.GetProgress(), 1.0f, 1e-4f);
}

TEST(LoadingScreen, DataStepsWithoutADataPhaseAreLoggedAndAddNothing)
{
    cl_LogCapture log;
    cl_GameLoadingScreen screen;
    screen.SetScriptGroupCount(1);
    ParseGroup(screen, 2);
    const float before = screen.GetProgress();
    screen.OnDataLoadStarted(10);
    screen.OnDataLoadStep();
    EXPECT_EQ(log.Count("Not prepared to load additional data!"), 1);
    EXPECT_FLOAT_EQ(screen.GetProgress(), before);
}
