#pragma once
/**
 * The loading screen of the start: a white bar that fills to 0.8 of the
 * window's width while the set-up parses and loads every resource group.
 * Built in code as the overlay "GameLoadScreen", because the interface data
 * it could draw with is what is being loaded. The application creates,
 * drives and deletes it (VrelApp::LoadResources).
 */
#include "gui/LoadingScreen.h"

namespace Ogre
{
class Overlay;
class OverlayContainer;
}

class cl_GameLoadingScreen : public cl_LoadingScreen
{
public:
    cl_GameLoadingScreen() = default;
    ~cl_GameLoadingScreen() override = default;

    /** Shows the overlay with an empty bar; a taken overlay name is logged and shows nothing. */
    void OnStart() override;
    /** Bar width = 0.8 x the shown progress. */
    void UpdateProgress() override;
    void OnEnd() override;

    /** The bar, null before OnStart, after OnEnd and without the overlay. */
    Ogre::OverlayContainer* GetBar() const { return m_bar; }

private:
    Ogre::OverlayContainer* m_bar = nullptr;
    Ogre::Overlay* m_overlay = nullptr;
    float m_barWidth = 0.8f;
};
