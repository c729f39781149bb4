#pragma once
/**
 * Reads the chapter data files ("*.vrd", root "vreldata") as Ogre script loader and
 * hands each section to the parser of its element name; keeps the "chapterdata"
 * records and loads and unloads a chapter as a whole (resource groups, text and
 * leaf-id tables, characters, loading screen). The chapter flow drives it.
 */
#include "common/ISingleton.h"
#include "common/IVreldataParser.h"

#include <OgrePrerequisites.h>
#include <OgreScriptLoader.h>

#include <functional>
#include <map>
#include <string_view>
#include <vector>

class IChapterHost;

/** One chapter as its "chapterdata" section describes it. */
struct ChapterInfo
{
    Ogre::String folder; // inside the script folder
    std::vector<Ogre::String> resourceFolders;
    std::vector<Ogre::String> resourceArchives;
    std::vector<Ogre::String> speechFolders;
    std::vector<Ogre::String> speechArchives;
    Ogre::String startScene;
    Ogre::String title;
    Ogre::String subtitle;
    Ogre::String illustration;
    bool startSceneIsScript = false;
    std::vector<Ogre::String> textTables;
    std::vector<Ogre::String> leafIdTables;
};

class cl_VreldataLoader : public Ogre::ScriptLoader,
                          public IVreldataParser,
                          public ISingleton<cl_VreldataLoader>
{
public:
    cl_VreldataLoader();
    ~cl_VreldataLoader() override;

    // Ogre::ScriptLoader
    const Ogre::StringVector& getScriptPatterns() const override { return m_patterns; }
    void parseScript(Ogre::DataStreamPtr& stream, const Ogre::String& groupName) override;
    Ogre::Real getLoadingOrder() const override { return 100.0f; }

    /** The "chapterdata" section. */
    void Parse(pugi::xml_node element, const Ogre::String& resourceGroup,
               bool unload) override;
    void UnloadGroup(const Ogre::String& resourceGroup) override {}

    /** Sets the parser of the element name, replacing an earlier one. */
    void RegisterParser(const Ogre::String& name, IVreldataParser* parser);
    /** Removes the entry only while it still points to the parser. */
    void UnregisterParser(const Ogre::String& name, IVreldataParser* parser);

    /**
     * Hands every child of the text's "vreldata" root to its parser. A text
     * that is not well-formed is logged with row and column and handed on not
     * at all; gives false then.
     */
    bool ParseVrd(const Ogre::String& resourceGroup, const Ogre::String& text,
                  const Ogre::String& fileName);

    /** The ".vrd" file whose sections are being handed to the parsers, for their messages; "" otherwise. */
    const Ogre::String& GetParsingFile() const { return m_parsingFile; }

    /** Appends every known chapter id in ascending order. */
    void GetChapterIds(std::vector<Ogre::String>& out) const;
    /** The record, or an empty one for an id without a record (none is added). */
    const ChapterInfo& GetChapter(const Ogre::String& id) const;

    void SetCurrentChapterId(const Ogre::String& id) { m_currentChapter = id; }
    const Ogre::String& GetCurrentChapterId() const { return m_currentChapter; }
    /** The script folder followed by the current chapter's folder; "" without a record. */
    Ogre::String GetChapterPath() const;
    /** The current chapter's start scene, run as Lua when the record says it is a script. */
    Ogre::String GetStartScene() const;

    /** Loads the chapter's groups, tables and characters behind its loading screen; false on failure. */
    bool LoadChapter(const Ogre::String& id);
    /**
     * A resource group whose resources the start left unloaded: the next chapter load loads it
     * behind its screen, before the chapter's own groups, as one load group more.
     */
    void LoadGroupWithNextChapter(const Ogre::String& group) { m_groupsDue.push_back(group); }
    /** Unloads the scene, items, characters and both chapter groups; false for an empty id. */
    bool UnloadChapter(const Ogre::String& id);
    /** Unloads the current chapter, forgets it and resets the game state. */
    void ResetChapter();

    /** The application's side of a chapter load; null leaves those steps undone. */
    void SetHost(IChapterHost* host) { m_host = host; }

private:
    struct st_LoadingView; // the loading scene, its camera and the loading screen

    void ShowLoadingView(const ChapterInfo& chapter, st_LoadingView& view);
    /** Steps 13 to 16; "Loading Done" only after a load that worked. */
    void HideLoadingView(st_LoadingView& view, bool loaded);
    /** Steps 8 to 12 of a load; throws what the resource system throws. */
    bool LoadChapterData(const ChapterInfo& chapter, st_LoadingView& view, bool& createdSpeech,
                         bool& createdChapter);
    void LoadTextTables(const ChapterInfo& chapter);
    void LoadLeafIdTables(const ChapterInfo& chapter);
    /** Tells each parser once, then unloads and destroys the group when it exists. */
    void DropGroup(const Ogre::String& group);
    Ogre::String LanguagePath() const;
    bool HudDrawsPointer() const;
    IChapterHost& Host() const;

    Ogre::StringVector m_patterns;
    /** Looked up by a section's name as it stands, without a copy (std::less<>). */
    std::map<Ogre::String, IVreldataParser*, std::less<>> m_parsers;
    /** Counts registrations and removals, for ParseVrd's reuse of the last section's parser. */
    unsigned m_parserChanges = 0;
    std::map<Ogre::String, ChapterInfo> m_chapters;
    Ogre::String m_currentChapter;
    const ChapterInfo m_emptyChapter;
    IChapterHost* m_host = nullptr;
    /** The groups the next chapter load loads first (LoadGroupWithNextChapter). */
    std::vector<Ogre::String> m_groupsDue;
    int m_parseErrors = 0;
    Ogre::String m_parsingFile; // the ".vrd" whose sections are handed out, for messages
};
