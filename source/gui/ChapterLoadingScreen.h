#pragma once
/**
 * The loading screen of a chapter load: the chapter's picture in four overlay
 * tiles and, in front of them, a tilted 3-D plane whose texture the canvas
 * draws with a progress bar, a percentage and a flavour line that changes
 * above 30, 60 and 95 %, under the chapter's illustration. Each finished
 * step also ticks the background listeners, so the music keeps streaming.
 * The chapter-data loader creates it through IChapterHost in its temporary
 * scene manager "loading_screen" and hands it on to the pool reload. Missing
 * pieces (the mesh, the font, a tile material, the illustration) are logged
 * and left out; the chapter still loads.
 */
#include "common/IChapterLoadingScreen.h"
#include "gui/LoadingScreen.h"
#include "gui/RttCanvas.h"

#include <map>
#include <memory>
#include <vector>

namespace Ogre
{
class Overlay;
class OverlayContainer;
}

class cl_ChapterLoadingScreen : public cl_LoadingScreen, public IChapterLoadingScreen
{
public:
    /** The title key, the scene manager that shows the plane, the subtitle text, the illustration texture. */
    cl_ChapterLoadingScreen(const Ogre::String& titleKey, Ogre::SceneManager* sceneManager,
                            const Ogre::String& subtitle, const Ogre::String& illustration);
    ~cl_ChapterLoadingScreen() override;

    void SetProgress(float progress) override { cl_LoadingScreen::SetProgress(progress); }
    void SetWindow(Ogre::RenderWindow* window) override { cl_LoadingScreen::SetWindow(window); }
    void SetDataShare(float share) override { cl_LoadingScreen::SetDataShare(share); }
    void SetScriptGroupCount(int count) override { cl_LoadingScreen::SetScriptGroupCount(count); }
    void SetLoadGroupCount(int count) override { cl_LoadingScreen::SetResourceGroupCount(count); }
    void SetDataPhaseCount(int count) override { cl_LoadingScreen::SetDataLoadCount(count); }
    Ogre::ResourceGroupListener* GetResourceGroupListener() override { return this; }
    IDataLoadListener* GetDataLoadListener() override { return this; }

    /** Builds the tiles, the plane with its texture and material, the canvas and its items, and draws the texture. */
    void OnStart() override;
    /** Redraws the texture with the window's redraw, then gives the background listeners one tick of 0 s. */
    void UpdateProgress() override;
    /** Draws the texture if a step's drawing was left out, so that the window shows the progress. */
    void BeforeRedraw() override;
    /** Removes the plane, the canvas, the tiles and the overlay; the texture and the material stay for the next load. */
    void OnEnd() override;

    /** 4 above 0.95, 3 above 0.6, 2 above 0.3, else 1. */
    static int FlavourIndex(float progress);
    /** The top of the tiles for a window of width by height pixels: (H - 0.75 W) / (2 H). */
    static float TilesTop(float width, float height);

    const Ogre::String& GetTitle() const { return m_titleKey; }
    const Ogre::String& GetTranslatedTitle() const { return m_title; }
    const Ogre::String& GetSubtitle() const { return m_subtitle; }
    const Ogre::String& GetIllustration() const { return m_illustration; }
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }
    /** The drawn item under "bar", "info" or "percentage"; null for any other key or before OnStart. */
    const st_RttDrawItem* GetItem(const Ogre::String& key) const;

private:
    void CreateTiles();
    void PlaceCamera();
    void PrepareTexture();
    void PrepareMaterial();
    void CreatePlane();
    void FillItems();
    /** Sets the items to the shown progress and draws them. */
    void RedrawTexture();
    void SetItemsToProgress();
    void DrawTexture();
    bool IllustrationExists() const;

    Ogre::Overlay* m_overlay = nullptr;
    /** The tiles this screen made (a name already taken makes none). */
    std::vector<Ogre::OverlayContainer*> m_tiles;
    Ogre::SceneManager* m_sceneManager = nullptr;
    std::unique_ptr<cl_RttCanvas> m_canvas;
    Ogre::SceneNode* m_planeNode = nullptr;
    Ogre::Entity* m_planeEntity = nullptr;
    std::map<Ogre::String, st_RttDrawItem> m_items;
    /** A step's texture drawing was left out with its window redraw. */
    bool m_textureLeftOut = false;
    Ogre::String m_titleKey;
    Ogre::String m_title;
    Ogre::String m_subtitle;
    Ogre::String m_illustration;
};
