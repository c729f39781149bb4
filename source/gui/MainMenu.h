#pragma once
/**
 * The main menu: a 3-D book lying before a painted background, whose pages
 * are data (the chapter-data section "mainmenu"). It starts chapters at a
 * difficulty, saves and loads games through the save-game slots, resumes
 * the autosave, cycles and saves the preferences, and quits. The GUI system
 * owns it and hands it the tick, the pointer, the clicks and the keys while
 * it is shown; the application shows and hides it with the main-menu state.
 *
 * The description and its filled entries are in MainMenu.cpp and
 * MainMenuEntries.cpp, the book scene in MainMenuBook.cpp, the clicks and
 * the typing in MainMenuEvents.cpp.
 */
#include "common/IVreldataParser.h"
#include "gui/MenuEntry.h"

#include <OgreColourValue.h>
#include <OgrePrerequisites.h>
#include <OgreConfigOptionMap.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

class IMainMenuHost;
class IMenuPagePainter;
class cl_Backdrop;
class cl_LightPatch;
class cl_MenuPageCanvas;
struct st_SaveGameEntry;

class cl_MainMenu : public IVreldataParser
{
public:
    static constexpr int PAGE_TEXTURES = 4;
    static constexpr int TEXTURE_SIZE = 1024;
    /** Longest edited text, cursor included. */
    static constexpr int EDIT_LIMIT = 34;

    /** Registers as the parser of "mainmenu" with the chapter-data loader (when there is one). */
    cl_MainMenu();
    virtual ~cl_MainMenu();

    // ---- The description ---------------------------------------------------------------
    /** Reads the section "mainmenu": colours, settings and pages; nothing when unload is set. */
    void Parse(pugi::xml_node element, const Ogre::String& resourceGroup, bool unload) override;
    void UnloadGroup(const Ogre::String& resourceGroup) override {}

    /** Fills one entry with a dynamic key from the current state before it is drawn. */
    virtual void FillDynamicEntries(st_MenuEntry& entry);
    /** Builds "_resolution" and "_smooth" from the render system's options. */
    virtual void FillVideoModes();
    /** Rebuilds the rows of "NewGame": one per unlocked chapter. */
    virtual void FillChapterList();
    /** A new game at `difficulty`; state 7 when no difficulty is chosen. */
    virtual void StartNewGame(const Ogre::String& chapterId);

    /** FillVideoModes on the given options ("Video Mode" and "FSAA"). */
    void FillVideoModesFrom(const Ogre::ConfigOptionMap& options);
    /** Rebuild the rows of "SaveGame" (a new-slot row, then the slots) and of "LoadGame". */
    void FillSaveList();
    void FillLoadList();

    // ---- The book scene ----------------------------------------------------------------
    /** Once at start-up: the camera "MenuCam", the node "_menu", the page materials and textures. */
    virtual void Init(Ogre::SceneManager* menuSceneManager);
    /** Builds the scene and opens the page; "" shows the closed cover. Nothing while shown. */
    virtual void Show(const Ogre::String& page);
    /** Removes the scene, restores the camera and the music. Nothing while hidden. */
    virtual void Hide();
    /** The tick (channel "gui"): the opening zoom, the flicker, the page turn. */
    virtual void Update(float dt);
    /** The pointer at (x, y) as fractions of the window; the wheel scrolls the save lists. */
    virtual void MouseMoved(float x, float y, float wheel);
    /** Opens the page ("last": the one before); turns the leaf and redraws the textures. */
    void OpenPage(const Ogre::String& name);
    /** Draws the page's entries into the texture. */
    void DrawPage(const Ogre::String& page, const Ogre::String& textureName);
    /** Destroys "MenuCam"; from the GUI system's destructor. */
    virtual void DestroyCamera();
    /**
     * The hover rule for a point (u, v) on page texture textureIndex (-1: on
     * nothing): lights the last entry with an event whose box holds it,
     * clears the others and redraws each page that changed. True when a flag changed.
     */
    bool HoverAt(int textureIndex, float u, float v);

    // ---- Clicks and typing -------------------------------------------------------------
    /** A released button (0 left, 1 right) while shown. */
    virtual void MouseReleased(int button);
    /** Backspace while a name is typed. */
    virtual void KeyPressed(int keyCode);
    /** Typed text (UTF-8) while a name is typed; the pages are redrawn anyway. */
    virtual void TypeText(const Ogre::String& text);
    /** Runs an event string; backwards for the right button. */
    void HandleEvent(const Ogre::String& event, bool backwards);
    void LoadGame(int slot);
    void SaveGame(int slot);
    void ChangeDifficulty(const Ogre::String& text);
    void GoBack();
    void BeginEdit(st_MenuEntry& entry, const Ogre::String& text);
    void EndEdit();

    // ---- Wiring and reading ------------------------------------------------------------
    void SetHost(IMainMenuHost* host) { m_host = host; }
    /** Where pages are drawn; null draws through the render-to-texture canvas. */
    void SetPainter(IMenuPagePainter* painter) { m_painter = painter; }

    bool IsShown() const { return m_shown; }
    /** Shown, the book and its painted background hide every pixel of the window. */
    bool CoversWindow() const;
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }
    Ogre::Camera* GetCamera() const { return m_camera; }

    /** The page's entries; a page that is not there is added empty. */
    MenuPage& GetPage(const Ogre::String& id) { return m_pages[id]; }
    bool HasPage(const Ogre::String& id) const { return m_pages.count(id) != 0; }
    std::map<Ogre::String, st_MenuSetting>& GetSettings() { return m_settings; }
    const std::vector<Ogre::String>& GetHistory() const { return m_history; }
    const Ogre::ColourValue& GetNormalColour() const { return m_normalColour; }
    const Ogre::ColourValue& GetInactiveColour() const { return m_inactiveColour; }
    const Ogre::ColourValue& GetHighlightColour() const { return m_highlightColour; }
    const Ogre::ColourValue& GetSelectedColour() const { return m_selectedColour; }
    int GetDifficulty() const { return m_difficulty; }
    void SetDifficulty(int difficulty) { m_difficulty = difficulty; }
    const Ogre::String& GetSelectedChapter() const { return m_selectedChapter; }
    int GetSelectedSave() const { return m_selectedSave; }
    int GetListOffset() const { return m_listOffset; }
    void SetListOffset(int offset) { m_listOffset = offset; }
    int GetSlotsPerPage() const { return m_slotsPerPage; }
    bool IsEditing() const { return m_editing; }
    const st_MenuEntry* GetEditEntry() const { return m_editEntry; }
    const Ogre::String& GetPendingSaveName() const { return m_pendingSaveName; }
    bool IsFlipForward() const { return m_flipForward; }
    float GetZoom() const { return m_zoom; }
    float GetZoomDuration() const { return m_zoomDuration; }
    const Ogre::String& GetRememberedMusic() const { return m_rememberedMusic; }
    /** The running page-turn animations. */
    const std::vector<Ogre::AnimationState*>& GetFlipAnimations() const { return m_flipAnimations; }
    const std::vector<Ogre::Entity*>& GetPageEntities() const { return m_pageEntities; }
    static Ogre::String PageTextureName(int index);
    static Ogre::String PageMaterialName(int index);
    /** The number of an event's rest: true when it reads as a non-zero integer or is exactly "0". */
    static bool ReadNumber(const Ogre::String& text, int& number);

private:
    // Description (MainMenu.cpp)
    void ParseColours(const pugi::xml_node& element);
    void ParseSetting(const pugi::xml_node& set);
    void ParsePage(const pugi::xml_node& page);
    /** A warning for each entry whose "page:" event names a page the menu does not have. */
    void ReportMissingPages(const pugi::xml_node& element);
    /** Removes the generated rows of the page and appends rows of (text, event) from y 0.2 down. */
    void AppendRow(MenuPage& page, int row, const Ogre::String& text, const Ogre::String& event,
                   bool editable);
    Ogre::String ReplaceTokens(const Ogre::String& text) const;
    Ogre::String GetText(const Ogre::String& key) const;
    /** Ends any typing and drops the generated rows of the page, which it returns. */
    MenuPage& RestartList(const Ogre::String& pageId);
    /** The host's save slots (none without a host), with the list offset kept inside them. */
    const std::vector<st_SaveGameEntry>& ListedSlots();
    /** The selected save slot, or null when selectedSave is outside the slot list. */
    const st_SaveGameEntry* SelectedSlot() const;
    void FillSlotEntry(st_MenuEntry& entry, const Ogre::String& key);

    // Book scene (MainMenuBook.cpp)
    void CreatePageMaterials();
    /** True when the data has the book's leaves. */
    void CreateBook();
    void CreateBackdrop();
    void FrameBackdropCamera();
    void CreateLights();
    void DestroyLights();
    void DestroyBook();
    void StartTurn(const Ogre::String& animation);
    void StopTurn();
    void PreparePage(const Ogre::String& name);
    void ApplyZoom();
    /** The texture index of the page entity under (x, y) and the texture coordinate there; -1 for none. */
    int PickPage(float x, float y, float& u, float& v);
    IMenuPagePainter& Painter();
    /** An image entry's material that does not exist is said once and drawn as nothing. */
    void DrawImageEntry(IMenuPagePainter& painter, const st_MenuEntry& entry);
    /** "_page1" to "_page5" for 0 to 4. */
    static Ogre::String FormatPageName(int index);

    // Clicks and typing (MainMenuEvents.cpp)
    void CycleSetting(const Ogre::String& name, bool backwards);
    void Redraw();
    /** The first highlighted active entry of the shown pages, or null. */
    st_MenuEntry* ClickedEntry();
    /** A page's reading in of the preferences by their setting names. */
    void ReadSettingsFromPreferences();

    IMainMenuHost* m_host = nullptr;
    IMenuPagePainter* m_painter = nullptr;
    std::unique_ptr<cl_MenuPageCanvas> m_canvasPainter;

    Ogre::ColourValue m_normalColour = Ogre::ColourValue(0, 0, 0, 1);
    Ogre::ColourValue m_inactiveColour = Ogre::ColourValue(0, 0, 0, 0.5f);
    Ogre::ColourValue m_highlightColour = Ogre::ColourValue(0, 1, 0, 1);
    Ogre::ColourValue m_selectedColour = Ogre::ColourValue(1, 0, 0, 1);
    std::map<Ogre::String, st_MenuSetting> m_settings;
    std::map<Ogre::String, MenuPage> m_pages;
    int m_difficulty = 0;
    Ogre::String m_selectedChapter = "chapter1";
    int m_selectedSave = 0;
    int m_listOffset = 0;
    int m_slotsPerPage = 8;

    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::Camera* m_camera = nullptr;
    Ogre::SceneNode* m_menuNode = nullptr;
    std::vector<Ogre::Entity*> m_pageEntities;
    std::unique_ptr<cl_Backdrop> m_backdrop;
    std::vector<Ogre::String> m_history;
    std::vector<Ogre::AnimationState*> m_flipAnimations;
    bool m_flipForward = true;
    float m_zoomElapsed = 0.0f;
    float m_zoomDuration = 1.0f;
    float m_zoom = 0.79f;
    bool m_shown = false;
    Ogre::String m_rememberedMusic;
    bool m_texturesReady = false;
    cl_LightPatch* m_lightPatch = nullptr;
    std::set<Ogre::String> m_missingMaterials;

    bool m_editing = false;
    st_MenuEntry* m_editEntry = nullptr;
    Ogre::String m_editBackup;
    Ogre::String m_pendingSaveName;
};
