/*
 * Both doubles implement the interfaces the menu talks to and keep what they are told in public
 * members, which a test sets or reads directly. Commands such as saving, loading or quitting are
 * appended as strings to one list, so a test can compare their order and arguments in one go;
 * application states, sounds and music have lists of their own. Preferences live in a working map
 * and a stored one, and saving or reloading copies one over the other. The painter stamps the
 * texture named last by BeginPage on what is drawn after it, so BeginPage has to come before the
 * draws.
 */
#pragma once
// Doubles for the main menu's tests: a host that records what the menu asks
// of the application, the save games, the preferences and the mixer, and a
// painter that records what was drawn with which colour.
#include "gui/IMainMenuHost.h"
#include "gui/IMenuPagePainter.h"
#include "gui/RttCanvas.h"

#include <map>
#include <string>
#include <vector>

class cl_MenuHostDouble : public IMainMenuHost
{
public:
    void SetAppState(int state) override { states.push_back(state); }
    void RequestQuit() override { calls.push_back("quit"); }
    void SetCamera(Ogre::Camera* camera) override { calls.push_back("setcamera"); }
    void RestoreCamera() override { calls.push_back("restorecamera"); }
    bool IsLocationLoaded() const override { return locationLoaded; }
    void StopMinigame() override { calls.push_back("stopminigame"); }

    const std::vector<st_SaveGameEntry>& GetSlots() const override { return slots; }
    // The index is not checked and the slot list stays as it is, so a save to -1 succeeds and adds
    // no row.
    bool SaveToSlot(int index, const Ogre::String& name) override
    {
        calls.push_back("save " + std::to_string(index) + " " + name);
        return true;
    }
    bool LoadSlot(int index) override
    {
        calls.push_back("load " + std::to_string(index));
        return true;
    }
    bool HasAutosave() const override { return autosave; }
    void LoadAutosave() override { calls.push_back("loadautosave"); }
    void AutosaveNow() override { calls.push_back("autosave"); }
    bool IsKnownChapter(const Ogre::String& chapterId) const override
    {
        for (const st_ChapterRecord& chapter : chapters)
        {
            // An empty id stands for "chapter1". With just "ch01" in the list, "" is therefore
            // unknown.
            if (chapter.id == (chapterId.empty() ? "chapter1" : chapterId))
                return true;
        }
        return false;
    }
    void StartChapter(const Ogre::String& chapterId, int difficulty) override
    {
        calls.push_back("start " + chapterId + " " + std::to_string(difficulty));
    }
    void GetUnlockedChapters(std::vector<st_ChapterRecord>& out) const override { out = chapters; }
    // The texts are filled in even for an unknown chapter, and they come from the id, not from the
    // record's title; the return value alone tells whether the chapter exists.
    bool GetChapterTitle(const Ogre::String& chapterId, Ogre::String& title, Ogre::String& subtitle) const override
    {
        title = chapterId + "_title";
        subtitle = chapterId + "_subtitle";
        return IsKnownChapter(chapterId);
    }

    Ogre::String GetPreference(const Ogre::String& key) const override
    {
        const auto found = preferences.find(key);
        return found == preferences.end() ? Ogre::String() : found->second;
    }
    void SetPreference(const Ogre::String& key, const Ogre::String& value) override
    {
        // Setting a value equal to the old one still counts as a change. A test that writes to the
        // map directly leaves the flag alone.
        preferences[key] = value;
        preferencesChanged = true;
        calls.push_back("set " + key + "=" + value);
    }
    void SavePreferences() override
    {
        stored = preferences;
        preferencesChanged = false;
        calls.push_back("savepreferences");
    }
    void ReloadPreferences() override
    {
        // The whole map is replaced, so a key that was never saved disappears.
        preferences = stored;
        preferencesChanged = false;
        calls.push_back("reloadpreferences");
    }
    bool PreferencesChanged() const override { return preferencesChanged; }

    void PlaySound(const Ogre::String& soundId) override { sounds.push_back(soundId); }
    void PlayMusic(const Ogre::String& soundId) override
    {
        music.push_back(soundId);
        currentMusic = soundId;
    }
    Ogre::String GetMusic() const override { return currentMusic; }

    /** Slots named "slot0", "slot1", ... */
    void MakeSlots(int count)
    {
        slots.clear();
        for (int i = 0; i < count; ++i)
        {
            st_SaveGameEntry entry;
            entry.name = "slot" + std::to_string(i);
            entry.chapter = "ch01";
            // Times rise with the index: slot0 gets 1000, slot2 gets 1002.
            entry.dateTime.time = 1000 + i;
            slots.push_back(entry);
        }
    }

    std::vector<int> states;
    std::vector<std::string> calls;
    std::vector<std::string> sounds;
    std::vector<std::string> music;
    std::vector<st_SaveGameEntry> slots;
    std::vector<st_ChapterRecord> chapters;
    std::map<Ogre::String, Ogre::String> preferences;
    std::map<Ogre::String, Ogre::String> stored;
    bool preferencesChanged = false;
    bool locationLoaded = false;
    bool autosave = false;
    Ogre::String currentMusic;
};

class cl_RecordingPainter : public IMenuPagePainter
{
public:
    struct st_Drawn
    {
        std::string texture;
        std::string text;
        Ogre::ColourValue colour;
        bool image = false;
    };

    void BeginPage(const Ogre::String& textureName) override
    {
        texture = textureName;
        ++pages;
    }
    // The measured size is written back into the item, which is why it is not const. Four
    // characters of height 0.1 give a width of 0.5 * 0.1 * 4 = 0.2. The length is in bytes, so an
    // umlaut in UTF-8 counts as two.
    void DrawText(st_RttDrawItem& item) override
    {
        // A glyph is half the character height wide.
        item.width = 0.5f * item.charHeight * float(item.text.size());
        item.height = item.charHeight;
        drawn.push_back({texture, item.text, item.colour, false});
    }
    // An image keeps the size it came with; nothing is measured.
    void DrawImage(const st_RttDrawItem& item) override { drawn.push_back({texture, item.text, item.colour, true}); }
    void EndPage() override {}

    std::string texture;
    std::vector<st_Drawn> drawn;
    int pages = 0;
};
