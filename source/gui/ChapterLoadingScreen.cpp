#include "gui/ChapterLoadingScreen.h"

#include "common/Localizer.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayManager.h>

namespace
{
Ogre::Overlay* FindChapterOverlay()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    return overlays ? overlays->getByName("ChapterLoadScreen") : nullptr;
}
}

cl_ChapterLoadingScreen::cl_ChapterLoadingScreen(const Ogre::String& title, Ogre::SceneManager* sceneManager,
                                                 const Ogre::String& subtitle, const Ogre::String& illustration)
    : m_title(title), m_subtitle(subtitle), m_illustration(illustration), m_sceneManager(sceneManager)
{
    const cl_Localizer* localizer = cl_Localizer::GetSingletonPtr();
    m_translatedTitle = localizer ? localizer->GetText(title) : title;
}

cl_ChapterLoadingScreen::~cl_ChapterLoadingScreen()
{
    OnEnd();
}

void cl_ChapterLoadingScreen::OnStart()
{
    if (Ogre::Overlay* overlay = FindChapterOverlay())
        overlay->show();
    cl_LoadingScreen::OnStart();
}

void cl_ChapterLoadingScreen::OnEnd()
{
    if (Ogre::Overlay* overlay = FindChapterOverlay())
        overlay->hide();
    cl_LoadingScreen::OnEnd();
}
