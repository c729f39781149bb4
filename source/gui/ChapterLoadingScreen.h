#pragma once
/**
 * The loading screen of a chapter load: it keeps the chapter's title (and
 * its translation), subtitle and illustration and shows the progress of the
 * chapter's resource groups and asset pools. The application creates it for
 * the chapter-data loader. The chapter's own overlay "ChapterLoadScreen" is
 * shown when the interface data has it, beside the progress bar.
 */
#include "common/IChapterLoadingScreen.h"
#include "gui/LoadingScreen.h"

class cl_ChapterLoadingScreen : public cl_LoadingScreen, public IChapterLoadingScreen
{
public:
    cl_ChapterLoadingScreen(const Ogre::String& title, Ogre::SceneManager* sceneManager,
                            const Ogre::String& subtitle, const Ogre::String& illustration);
    ~cl_ChapterLoadingScreen() override;

    void SetProgress(float progress) override { cl_LoadingScreen::SetProgress(progress); }
    void SetWindow(Ogre::RenderWindow* window) override { cl_LoadingScreen::SetWindow(window); }
    void SetDataShare(float share) override { cl_LoadingScreen::SetDataShare(share); }
    void SetScriptGroupCount(int count) override { cl_LoadingScreen::SetScriptGroupCount(count); }
    void SetLoadGroupCount(int count) override { cl_LoadingScreen::SetLoadGroupCount(count); }
    void SetDataPhaseCount(int count) override { cl_LoadingScreen::SetDataStepCount(count); }
    void OnStart() override;
    void OnEnd() override;
    Ogre::ResourceGroupListener* GetResourceGroupListener() override { return this; }
    IDataLoadListener* GetDataLoadListener() override { return this; }

    const Ogre::String& GetTitle() const { return m_title; }
    const Ogre::String& GetTranslatedTitle() const { return m_translatedTitle; }
    const Ogre::String& GetSubtitle() const { return m_subtitle; }
    const Ogre::String& GetIllustration() const { return m_illustration; }
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }

private:
    Ogre::String m_title;
    Ogre::String m_translatedTitle;
    Ogre::String m_subtitle;
    Ogre::String m_illustration;
    Ogre::SceneManager* m_sceneManager = nullptr;
};
