#pragma once
/**
 * The application's side of the main menu: the menu reaches the application
 * states, the viewport camera, the running minigame, the save games, the
 * preferences and the mixer through it. The application owns one and hands
 * it to the menu.
 */
#include "gui/IMainMenuHost.h"

class VrelApp;

class cl_MainMenuHost : public IMainMenuHost
{
public:
    /** Without an application (null) the states, the camera and quitting do nothing. */
    explicit cl_MainMenuHost(VrelApp* app) : m_app(app) {}
    virtual ~cl_MainMenuHost() = default;

    void SetAppState(int state) override;
    void RequestQuit() override;
    void SetCamera(Ogre::Camera* camera) override;
    void RestoreCamera() override;
    bool IsLocationLoaded() const override;
    void StopMinigame() override;

    const std::vector<st_SaveGameEntry>& GetSlots() const override;
    bool SaveToSlot(int index, const Ogre::String& name) override;
    bool LoadSlot(int index) override;
    bool HasAutosave() const override;
    void LoadAutosave() override;
    void AutosaveNow() override;
    bool IsKnownChapter(const Ogre::String& chapterId) const override;
    void StartChapter(const Ogre::String& chapterId, int difficulty) override;
    void GetUnlockedChapters(std::vector<st_ChapterRecord>& out) const override;
    bool GetChapterTitle(const Ogre::String& chapterId, Ogre::String& title, Ogre::String& subtitle) const override;

    Ogre::String GetPreference(const Ogre::String& key) const override;
    void SetPreference(const Ogre::String& key, const Ogre::String& value) override;
    void SavePreferences() override;
    void ReloadPreferences() override;
    bool PreferencesChanged() const override;

    void PlaySound(const Ogre::String& soundId) override;
    void PlayMusic(const Ogre::String& soundId) override;
    Ogre::String GetMusic() const override;

private:
    static cl_SaveGameManager* Saves();

    VrelApp* m_app;
    /** The viewport camera before the book's. */
    Ogre::Camera* m_cameraBefore = nullptr;
    std::vector<st_SaveGameEntry> m_noSlots;
};
