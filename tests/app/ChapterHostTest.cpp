/*
 * Checks cl_ChapterHost against the application that the AppTest fixture sets up. Each test builds
 * a host over m_app, acts through it and compares the outcome with what the program's singletons,
 * the fixture's GUI or its recorded events show, so a host that kept a state of its own would
 * fail.
 */
#include "AppFixture.h"

#include "app/ChapterHost.h"
#include "app/services/Preferences.h"
#include "assets/GameState.h"
#include "assets/PoolManager.h"
#include "assets/TextAsset.h"
#include "common/Localizer.h"
#include "common/TempFolder.h"
#include "gui/ChapterLoadingScreen.h"
#include "gui/IngameMenu.h"
#include "gui/PartyGui.h"

TEST_F(AppTest, ChapterHostAnswersFromTheApplicationsManagers)
{
    cl_ChapterHost host(*m_app);
    cl_Preferences::GetSingletonPtr()->SetValue("language", "en");
    EXPECT_EQ(host.GetPreference("language"), "en");
    EXPECT_EQ(host.GetScriptPath(), cl_Preferences::GetSingletonPtr()->GetScriptPath());
    EXPECT_EQ(host.GetDataPath(), cl_Preferences::GetSingletonPtr()->GetDataPath());

    // Hiding comes first so that the later check for a shown pointer can't pass merely because it
    // was shown from the start.
    host.HidePointer();
    EXPECT_FALSE(m_gui->GetIngameMenu()->IsPointerShown());
    host.ShowPointer();
    EXPECT_TRUE(m_gui->GetIngameMenu()->IsPointerShown());
    // A chapter's loading closes the party's portraits.
    host.ClosePartyPanel();
    EXPECT_FALSE(m_gui->GetIngameMenu()->GetPartyGui()->IsContainerShown());

    EXPECT_EQ(host.GetRenderWindow(), nullptr) << "no window before the set-up";
    // The host's address serves only as a non-null marker: without it the null check below could
    // pass with nothing cleared. It is no camera and must never be dereferenced.
    m_app->SetPreviousCamera(reinterpret_cast<Ogre::Camera*>(&host));
    host.ClearPreviousCamera();
    EXPECT_EQ(host.GetPreviousCamera(), nullptr);
}

TEST_F(AppTest, ChapterLoadingScreenKeepsTitleTranslationSubtitleAndIllustration)
{
    cl_ChapterHost host(*m_app);
    IChapterLoadingScreen* screen = host.CreateChapterLoadingScreen("ch01_title", nullptr, "Der Markt", "ch01_illu");
    auto* chapter = static_cast<cl_ChapterLoadingScreen*>(screen);
    EXPECT_EQ(chapter->GetTitle(), "ch01_title");
    EXPECT_EQ(chapter->GetTranslatedTitle(), cl_Localizer::GetSingletonPtr()->GetText("ch01_title"));
    EXPECT_EQ(chapter->GetSubtitle(), "Der Markt");
    EXPECT_EQ(chapter->GetIllustration(), "ch01_illu");
    // The cast picks the listener base within the object, whose address may differ from the
    // object's own.
    EXPECT_EQ(screen->GetDataLoadListener(), static_cast<IDataLoadListener*>(chapter));
    host.DestroyChapterLoadingScreen(screen);
}

TEST_F(AppTest, ChapterHostSetsTheBasePathOfTheRealGameStateAndTheChapterFolderWins)
{
    cl_ChapterHost host(*m_app);
    cl_TempFolder chapter, common;
    // Both folders define texts.both with different contents, so the content found tells which
    // folder won; texts.common shows that the other folder is still searched.
    chapter.Write("texts.xml", "<assetpool><asset id='texts.both'><content>chapter</content></asset></assetpool>");
    common.Write("texts.xml", "<assetpool><asset id='texts.both'><content>common</content></asset>"
                              "<asset id='texts.common'><content>only here</content></asset></assetpool>");
    host.SetGameStateBasePath(chapter.Path(), common.Path(), nullptr);

    EXPECT_EQ(cl_GameState::GetSingletonPtr()->GetBasePath(), chapter.Path());
    EXPECT_EQ(host.GetGameStateBasePath(), chapter.Path());
    EXPECT_EQ(host.GetGameStateCommonPath(), common.Path());
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    // An assertion rather than an expectation, since the next line dereferences the result.
    ASSERT_NE(pools->FindAsset("texts.both"), nullptr);
    EXPECT_EQ(static_cast<cl_TextAsset*>(pools->FindAsset("texts.both"))->GetContent(), "chapter");
    EXPECT_NE(pools->FindAsset("texts.common"), nullptr);

    host.SetGameStateBasePath("", "", nullptr);
    EXPECT_EQ(pools->FindAsset("texts.both"), nullptr) << "no paths: no pools";
}

TEST_F(AppTest, ChapterUnloadStopsTheRunningMinigameBeforeTheSceneGoes)
{
    cl_ChapterHost host(*m_app);
    RunMinigame("puzzle");
    host.UnloadCurrentScene();
    // The whole list is compared, so a second stop or another recorded event fails too.
    EXPECT_EQ(m_events, Events({"minigame.Stop"}));
    EXPECT_EQ(cl_MinigameManager::GetSingletonPtr()->GetCurrentMinigame(), nullptr);
}
