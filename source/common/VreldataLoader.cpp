/*
 * Loads and unloads game chapters and dispatches XML data files to the parsers registered for
 * their sections. Ogre hands each script to parseScript, ParseVrd splits it into sections, and the
 * loader's own Parse stores "chapterdata" sections as chapter records. LoadChapter takes such a
 * record, shows a loading view, builds a speech and a chapter resource group, and undoes its work
 * when a step fails. Initialising those groups can feed further files through parseScript, so
 * parser registrations, chapter records and the parse error count may change during a load.
 * UnloadChapter must drop both groups before another chapter can be loaded.
 */
#include "common/VreldataLoader.h"

#include "common/ArgList.h"
#include "common/IChapterHost.h"
#include "common/IChapterLoadingScreen.h"
#include "common/Localizer.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"
#include "common/StringHelpers.h"
#include "common/XmlHelpers.h"

#include <OgreCamera.h>
#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <Overlay/OgreOverlaySystem.h>

#include <algorithm>

namespace
{
// Both group names are the same for every chapter, so one chapter can be loaded at a time: Ogre
// throws when a group is created under a name that still exists.
const char kChapterGroup[] = "CHAPTERDATA";
const char kSpeechGroup[] = "SPEACHDATA";
// Ogre refuses a second scene manager under the same name, so HideLoadingView has to destroy this
// one before the next load.
const char kLoadingSceneName[] = "loading_screen";

/** Stands in for the application while none is attached: every step is left undone. */
class cl_NoChapterHost : public IChapterHost
{
public:
    Ogre::String GetDataPath() override { return ""; }
    Ogre::String GetScriptPath() override { return ""; }
    // An empty preference picks the defaults: LanguagePath falls back to "de" and HudDrawsPointer
    // returns true.
    Ogre::String GetPreference(const Ogre::String&) override { return ""; }
    void HidePointer() override {}
    void ShowPointer() override {}
    void ClosePartyPanel() override {}
    Ogre::RenderWindow* GetRenderWindow() override { return nullptr; }
    void SetCamera(Ogre::Camera*) override {}
    Ogre::Camera* GetPreviousCamera() override { return nullptr; }
    void ClearPreviousCamera() override {}
    IChapterLoadingScreen* CreateChapterLoadingScreen(const Ogre::String&, Ogre::SceneManager*,
                                                      const Ogre::String&,
                                                      const Ogre::String&) override
    {
        // ShowLoadingView accepts null and returns early; the load then runs without a progress
        // display.
        return nullptr;
    }
    void DestroyChapterLoadingScreen(IChapterLoadingScreen*) override {}
    void SetGameStateBasePath(const Ogre::String&, const Ogre::String&,
                              IDataLoadListener*) override
    {
    }
    Ogre::String GetGameStateBasePath() override { return ""; }
    Ogre::String GetGameStateCommonPath() override { return ""; }
    void ResetGameState() override {}
    void LoadAllCharacters() override {}
    void RemoveAllCharacters() override {}
    void UnloadItems() override {}
    void UnloadCurrentScene() override {}
    void DestroyAllParticleTemplates() override {}
    void SetSpokenTextLeafId(const Ogre::String&, const Ogre::String&) override {}
};

/** Sorts the named children into archives (type exactly "Zip") and folders. */
void ReadLocations(const pugi::xml_node& section, const char* name,
                   std::vector<Ogre::String>& folders, std::vector<Ogre::String>& archives)
{
    for (pugi::xml_node child = XmlFirstElement(section, name); child;
         child = XmlNextElement(child, name))
    {
        // The comparison is case-sensitive: "zip" or a missing type puts the path among the
        // folders. Entries are appended in document order.
        if (Ogre::String(XmlAttribute(child, "type")) == "Zip")
            archives.push_back(XmlText(child));
        else
            folders.push_back(XmlText(child));
    }
}

// Appends in document order, which is also the order in which the tables are loaded later.
void ReadTexts(const pugi::xml_node& section, const char* name, std::vector<Ogre::String>& out)
{
    for (pugi::xml_node child = XmlFirstElement(section, name); child;
         child = XmlNextElement(child, name))
        out.push_back(XmlText(child));
}

void WriteOgreLog(const Ogre::String& message)
{
    // Ogre's log may not exist, in which case the message is dropped.
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(message, Ogre::LML_NORMAL);
}
} // namespace

// Records how far ShowLoadingView got. Each member is set only once its step is done, so after an
// exception HideLoadingView undoes just the steps that were reached.
struct cl_VreldataLoader::st_LoadingView
{
    // Belongs to Ogre's root; destroying it also destroys the camera created in it.
    Ogre::SceneManager* scene = nullptr;
    Ogre::Camera* camera = nullptr;
    bool cameraShown = false;
    bool pointerHidden = false;
    IChapterLoadingScreen* screen = nullptr;
    // True only if the screen supplied a listener and it was added to Ogre; decides whether there
    // is one to remove.
    bool screenListening = false;
};

// The loader registers itself as a parser, so chapter sections take the same path through ParseVrd
// as all others.
cl_VreldataLoader::cl_VreldataLoader()
{
    m_patterns.push_back("*.vrd");
    RegisterParser("chapterdata", this);
}

cl_VreldataLoader::~cl_VreldataLoader()
{
    UnregisterParser("chapterdata", this);
    // Ogre may already be gone at shutdown. If it is still there, it must forget this loader, or
    // it would call a destroyed object for the next script.
    if (Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr())
        groups->_unregisterScriptLoader(this);
    m_chapters.clear();
}

// Gives callers a usable reference even with no host attached, which spares them null checks.
// Loading and unloading keep the reference for their whole run, so the host must stay alive until
// they return.
IChapterHost& cl_VreldataLoader::Host() const
{
    static cl_NoChapterHost noHost;
    return m_host ? *m_host : noHost;
}

// A parser already registered under the name is replaced. The loader never deletes parsers, so
// each must unregister before it dies. The change count makes a running ParseVrd look its parser
// up again.
void cl_VreldataLoader::RegisterParser(const Ogre::String& name, IVreldataParser* parser)
{
    m_parsers[name] = parser;
    ++m_parserChanges;
}

void cl_VreldataLoader::UnregisterParser(const Ogre::String& name, IVreldataParser* parser)
{
    const auto it = m_parsers.find(name);
    // Removes the entry only if it still points to this parser; one that was replaced under its
    // name cannot take its successor out.
    if (it != m_parsers.end() && it->second == parser)
        m_parsers.erase(it);
    // Counted even when nothing was erased; the cost is one extra lookup in ParseVrd.
    ++m_parserChanges;
}

void cl_VreldataLoader::parseScript(Ogre::DataStreamPtr& stream, const Ogre::String& groupName)
{
    if (!stream)
        return;
    if (stream->size() > kXmlFileSizeLimit)
    {
        LOG_E("The chapter data '%s' is not read: it is larger than %u MB.", stream->getName().c_str(),
              static_cast<unsigned>(kXmlFileSizeLimit >> 20));
        // Counted like a syntax error, so LoadChapterData refuses a chapter that has an oversized
        // file. The result of ParseVrd can be ignored below because it raises the same count.
        ++m_parseErrors;
        return;
    }
    ParseVrd(groupName, stream->getAsString(), stream->getName());
}

bool cl_VreldataLoader::ParseVrd(const Ogre::String& resourceGroup, const Ogre::String& text,
                                 const Ogre::String& fileName)
{
    pugi::xml_document document;
    const st_XmlResult parsed = ParseXml(document, text);
    if (!parsed)
    {
        LOG_E("A parse error occured in '%s' in row %i col %i: %s", fileName.c_str(), parsed.row,
              parsed.column, parsed.description.c_str());
        // What was read before the error would be half a file; none of it is handed on.
        ++m_parseErrors;
        return false;
    }
    const pugi::xml_node root = XmlFirstElement(document, "vreldata");
    // Sections of one kind usually follow each other: the parser of the one before is taken
    // again while no parser was registered or removed (a parser may do either while it reads).
    std::string_view lastName;
    IVreldataParser* lastParser = nullptr;
    // One off the current count, so the first section always does a lookup. At a count of 0 the
    // unsigned value wraps to its maximum, which still differs.
    unsigned lastChanges = m_parserChanges - 1;
    for (pugi::xml_node section = XmlFirstElement(root); section;
         section = XmlNextElement(section))
    {
        // Points into the document's own memory, as does lastName; both stay valid because the
        // document lives until the function returns.
        const std::string_view name(section.name());
        if (lastChanges != m_parserChanges || name != lastName)
        {
            const auto it = m_parsers.find(name);
            // A missing parser is remembered as null too, so a run of unknown sections is skipped
            // after one lookup. Sections named a, a, b need two lookups if no registration changes
            // in between.
            lastParser = it != m_parsers.end() ? it->second : nullptr;
            lastName = name;
            lastChanges = m_parserChanges;
        }
        if (lastParser)
        {
            // Set for each section: a parser that reads another file in between clears it.
            if (m_parsingFile != fileName)
                m_parsingFile = fileName;
            // The section node dies with the document at the end of this function; a parser must
            // copy what it wants to keep.
            lastParser->Parse(section, resourceGroup, false);
        }
    }
    m_parsingFile.clear();
    return true;
}

void cl_VreldataLoader::Parse(pugi::xml_node element, const Ogre::String& resourceGroup,
                              bool unload)
{
    // Chapter records are not removed on unload: they describe what can be loaded and must outlast
    // the groups.
    if (unload || !element)
        return;
    const char* id = XmlAttribute(element, "id", nullptr);
    // Only a missing id is rejected; an empty one still gets a record.
    if (!id)
    {
        LOG_W("A chapterdata section in '%s' (row %i) has no id and is skipped.", m_parsingFile.c_str(),
              XmlRow(element));
        return;
    }
    ChapterInfo chapter;
    chapter.folder = XmlChildText(element, "trubdata");
    ReadLocations(element, "resourcelocation", chapter.resourceFolders, chapter.resourceArchives);
    ReadLocations(element, "speachlocation", chapter.speechFolders, chapter.speechArchives);
    chapter.startScene = XmlChildText(element, "startscene");
    chapter.title = XmlAttribute(element, "title");
    chapter.subtitle = XmlAttribute(element, "subtitle");
    chapter.illustration = XmlAttribute(element, "illuname");
    // Only the exact text "true" marks the start scene as script code; "1" or "True" leaves it a
    // plain scene name.
    if (const pugi::xml_node start = XmlFirstElement(element, "startscene"))
        chapter.startSceneIsScript = Ogre::String(XmlAttribute(start, "isscript")) == "true";
    ReadTexts(element, "language", chapter.textTables);
    ReadTexts(element, "leafids", chapter.leafIdTables);
    // Replaces the whole record: when two sections share an id, the one read last wins and nothing
    // is merged.
    m_chapters[id] = chapter;
}

// Appends to the list without clearing it, so entries the caller already had stay in front.
void cl_VreldataLoader::GetChapterIds(std::vector<Ogre::String>& out) const
{
    for (const auto& entry : m_chapters)
        out.push_back(entry.first);
}

// Returns a reference into the records, or to an empty record for an unknown id. Reading another
// section with the same id changes the content behind it, so copy it if files may be parsed
// meanwhile.
const ChapterInfo& cl_VreldataLoader::GetChapter(const Ogre::String& id) const
{
    const auto it = m_chapters.find(id);
    return it == m_chapters.end() ? m_emptyChapter : it->second;
}

Ogre::String cl_VreldataLoader::GetChapterPath() const
{
    const auto it = m_chapters.find(m_currentChapter);
    // Without this check an unknown chapter would yield the bare script path. The result has no
    // slash added at its end, unlike the path LoadChapterData passes to the host.
    if (it == m_chapters.end())
        return "";
    return Host().GetScriptPath() + it->second.folder;
}

// A plain start scene is returned as it stands. A scripted one is executed on every call, so the
// answer can differ between calls and the script's side effects are repeated.
Ogre::String cl_VreldataLoader::GetStartScene() const
{
    const ChapterInfo& chapter = GetChapter(m_currentChapter);
    if (!chapter.startSceneIsScript)
        return chapter.startScene;
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    if (!scripts)
        return "";
    cl_ArgList results;
    scripts->ExecuteString(chapter.startScene, &results);
    // The first string result counts and other types are passed over: results 3, "harbour", "inn"
    // give "harbour".
    for (int i = 0; i < results.GetCount(); ++i)
    {
        const cl_Argument* result = results.Get(i);
        if (result->GetType() == cl_Argument::TYPE_STRING)
            return result->GetString();
    }
    return "";
}

bool cl_VreldataLoader::HudDrawsPointer() const
{
    // A preference of "true" means the system draws the pointer and gives false here; an empty one
    // gives true.
    return !Ogre::StringConverter::parseBool(Host().GetPreference("hwcursor"), false);
}

Ogre::String cl_VreldataLoader::LanguagePath() const
{
    Ogre::String language = Host().GetPreference("language");
    if (language.empty())
        language = "de";
    // standardisePath turns backslashes into slashes and adds a final slash, so callers can append
    // a folder directly. With data path "data/" and language "de" the result is "data/lang/de/".
    // The data path must bring its own final slash.
    return Ogre::StringUtil::standardisePath(Host().GetDataPath() + "lang/" + language);
}

// Returns true only when all of the chapter's data phase succeeded. Any failure, by exception or
// by a false result, goes through the same cleanup. The loading view is removed in both cases.
bool cl_VreldataLoader::LoadChapter(const Ogre::String& id)
{
    const auto found = m_chapters.find(id);
    if (found == m_chapters.end())
    {
        LOG_E("Chapter '%s' is unknown and cannot be loaded.", id.c_str());
        return false;
    }
    if (!Ogre::Root::getSingletonPtr())
    {
        LOG_E("Chapter '%s' cannot be loaded before the render engine exists.", id.c_str());
        return false;
    }
    // A copy: the chapter's own files may replace its record while they are read.
    const ChapterInfo chapter = found->second;

    // The chapter's data path is set and its pools loaded before its groups are built.
    const Ogre::String previousBasePath = Host().GetGameStateBasePath();
    const Ogre::String previousCommonPath = Host().GetGameStateCommonPath();

    st_LoadingView view;
    bool createdSpeech = false;
    bool createdChapter = false;
    bool loaded = false;
    try
    {
        ShowLoadingView(chapter, view);
        loaded = LoadChapterData(chapter, view, createdSpeech, createdChapter);
    }
    catch (const Ogre::Exception& error)
    {
        LOG_E("Loading chapter '%s' failed: %s", id.c_str(), error.getDescription().c_str());
    }
    if (!loaded)
    {
        // A failed load leaves no half chapter behind, so the game can go on in the menu.
        try
        {
            // Only groups this call created are dropped. If the speech group already existed,
            // creating it throws before its flag is set, and the groups of the chapter still
            // loaded stay untouched.
            if (createdChapter)
                DropGroup(kChapterGroup);
            if (createdSpeech)
                DropGroup(kSpeechGroup);
            // The previous chapter's pools come back, or none when there was none.
            Host().SetGameStateBasePath(previousBasePath, previousCommonPath, nullptr);
        }
        catch (const Ogre::Exception& error)
        {
            LOG_E("Removing the groups of chapter '%s' failed: %s", id.c_str(),
                  error.getDescription().c_str());
        }
    }
    // Runs after the cleanup, so the loading screen covers that as well.
    HideLoadingView(view, loaded);
    return loaded;
}

void cl_VreldataLoader::ShowLoadingView(const ChapterInfo& chapter, st_LoadingView& view)
{
    IChapterHost& host = Host();
    if (HudDrawsPointer())
    {
        host.HidePointer();
        view.pointerHidden = true;
    }
    WriteOgreLog("LoadChapter");

    view.scene = Ogre::Root::getSingleton().createSceneManager(
        Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, kLoadingSceneName);
    // The loading screen's tiles are overlays: this scene draws them only with the overlay system listening.
    if (Ogre::OverlaySystem* overlays = Ogre::OverlaySystem::getSingletonPtr())
        view.scene->addRenderQueueListener(overlays);
    view.camera = view.scene->createCamera("loadingscreencam");
    view.camera->setFOVy(Ogre::Degree(45.0f));
    view.camera->setNearClipDistance(5.0f);
    Ogre::SceneNode* cameraNode =
        view.scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0.0f, 0.0f, 1.0f));
    cameraNode->attachObject(view.camera);
    cameraNode->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
    host.SetCamera(view.camera);
    view.cameraShown = true;
    view.scene->setAmbientLight(Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f));

    host.ClosePartyPanel();

    const cl_Localizer* localizer = cl_Localizer::GetSingletonPtr();
    // Without a localizer the subtitle's text key itself is shown.
    const Ogre::String subtitle =
        localizer ? localizer->GetText(chapter.subtitle) : chapter.subtitle;
    view.screen = host.CreateChapterLoadingScreen(chapter.title, view.scene, subtitle,
                                                  chapter.illustration);
    if (!view.screen)
        return;
    Ogre::RenderWindow* window = host.GetRenderWindow();
    view.screen->SetProgress(0.0f);
    view.screen->SetWindow(window);
    view.screen->SetDataShare(0.5f);
    view.screen->SetScriptGroupCount(2);
    // The speech and chapter groups plus the groups still due: with 3 due, 5 are announced. This
    // must be read before LoadChapterData empties the list.
    view.screen->SetLoadGroupCount(2 + int(m_groupsDue.size()));
    view.screen->SetDataPhaseCount(1);
    view.screen->OnStart();
    // Renders a frame right away, because the load that follows blocks the normal frame loop.
    if (window)
        window->update();
    // A screen without a listener shows no group progress; Ogre must not get a null one.
    if (Ogre::ResourceGroupListener* listener = view.screen->GetResourceGroupListener())
    {
        Ogre::ResourceGroupManager::getSingleton().addResourceGroupListener(listener);
        view.screenListening = true;
    }
}

bool cl_VreldataLoader::LoadChapterData(const ChapterInfo& chapter, st_LoadingView& view,
                                        bool& createdSpeech, bool& createdChapter)
{
    IChapterHost& host = Host();
    const Ogre::String dataPath = host.GetDataPath();
    const Ogre::String scriptPath = host.GetScriptPath();
    const Ogre::String languagePath = LanguagePath();

    host.SetGameStateBasePath(scriptPath + chapter.folder + "/", scriptPath + "common/",
                              view.screen ? view.screen->GetDataLoadListener() : nullptr);

    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // Compared after both groups are initialised. Only the difference matters: if the count was 2
    // and a broken file makes it 3, this load is refused, while older errors do not block it.
    const int parseErrorsBefore = m_parseErrors;

    // Loaded once: a group that fails to load is not tried again by every chapter.
    std::vector<Ogre::String> due;
    // The list is emptied before the first group loads, so an exception in the loop below cannot
    // leave it filled.
    due.swap(m_groupsDue);
    for (const Ogre::String& group : due)
        groups.loadResourceGroup(group);

    groups.createResourceGroup(kSpeechGroup, true);
    // Set only after creation succeeded; LoadChapter relies on this to know what it may drop.
    createdSpeech = true;
    // Speech comes from the language folder alone, whereas chapter archives come from the data
    // path and chapter folders from both.
    for (const Ogre::String& archive : chapter.speechArchives)
        groups.addResourceLocation(languagePath + archive, "Zip", kSpeechGroup, false);
    for (const Ogre::String& folder : chapter.speechFolders)
        groups.addResourceLocation(languagePath + folder, "FileSystem", kSpeechGroup, false);
    groups.initialiseResourceGroup(kSpeechGroup);
    groups.loadResourceGroup(kSpeechGroup, true, true);

    groups.createResourceGroup(kChapterGroup, true);
    createdChapter = true;
    for (const Ogre::String& archive : chapter.resourceArchives)
        groups.addResourceLocation(dataPath + archive, "Zip", kChapterGroup, false);
    for (const Ogre::String& folder : chapter.resourceFolders)
    {
        groups.addResourceLocation(dataPath + folder, "FileSystem", kChapterGroup, false);
        // Each folder is added a second time below the language path: "gfx" with data path "data/"
        // and language "de" gives "data/gfx" and "data/lang/de/gfx".
        groups.addResourceLocation(languagePath + folder, "FileSystem", kChapterGroup, false);
    }
    // Initialising makes Ogre parse the group's scripts, which is where parseScript is called. The
    // error check stands between this and the loading, so no chapter resources are loaded after a
    // bad file.
    groups.initialiseResourceGroup(kChapterGroup);
    if (m_parseErrors != parseErrorsBefore)
    {
        LOG_E("Chapter data of '%s' cannot be read; the chapter is not loaded.",
              chapter.title.c_str());
        return false;
    }
    groups.loadResourceGroup(kChapterGroup, true, true);

    host.LoadAllCharacters();
    // The tables are opened by name in whichever group holds them, so the chapter's groups must be
    // in place first.
    LoadTextTables(chapter);
    LoadLeafIdTables(chapter);
    return true;
}

void cl_VreldataLoader::LoadTextTables(const ChapterInfo& chapter)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    cl_Localizer* localizer = cl_Localizer::GetSingletonPtr();
    for (const Ogre::String& table : chapter.textTables)
    {
        // The last argument makes Ogre return null instead of throwing: a missing table is logged
        // and the chapter still loads.
        Ogre::DataStreamPtr stream = groups.openResource(table, Ogre::RGN_AUTODETECT, nullptr, false);
        if (!stream)
        {
            LOG_E("Text table '%s' not found.", table.c_str());
            continue;
        }
        if (localizer)
            localizer->LoadTexts(stream);
    }
}

void cl_VreldataLoader::LoadLeafIdTables(const ChapterInfo& chapter)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const Ogre::String& table : chapter.leafIdTables)
    {
        Ogre::DataStreamPtr stream = groups.openResource(table, Ogre::RGN_AUTODETECT, nullptr, false);
        if (!stream)
        {
            LOG_E("Leaf-id table '%s' not found.", table.c_str());
            continue;
        }
        while (!stream->eof())
        {
            // Trimmed while reading, so lines of blanks count as empty and are skipped.
            const Ogre::String line = stream->getLine(true);
            if (line.empty())
                continue;
            Ogre::String spokenTextId;
            Ogre::String leafId;
            SplitString(line, ";", spokenTextId, leafId);
            Host().SetSpokenTextLeafId(spokenTextId, leafId);
        }
    }
}

// Undoes ShowLoadingView and copes with a view that was only partly built. What uses the loading
// scene is detached before the scene is destroyed.
void cl_VreldataLoader::HideLoadingView(st_LoadingView& view, bool loaded)
{
    IChapterHost& host = Host();
    if (view.screen)
    {
        view.screen->OnEnd();
        view.screen->SetWindow(nullptr);
        // Must come before the screen is destroyed, or Ogre would keep a dangling listener. The
        // screen has to return the same listener here as it did when it was added.
        if (view.screenListening)
            Ogre::ResourceGroupManager::getSingleton().removeResourceGroupListener(
                view.screen->GetResourceGroupListener());
        host.DestroyChapterLoadingScreen(view.screen);
        view.screen = nullptr;
    }
    if (loaded)
        WriteOgreLog("Loading Done");
    if (view.cameraShown)
    {
        // The previous camera takes over before the loading scene, which owns the current one, is
        // destroyed.
        if (Ogre::Camera* previous = host.GetPreviousCamera())
        {
            host.SetCamera(previous);
            host.ClearPreviousCamera();
        }
    }
    if (view.scene)
    {
        if (Ogre::OverlaySystem* overlays = Ogre::OverlaySystem::getSingletonPtr())
            view.scene->removeRenderQueueListener(overlays);
        Ogre::Root::getSingleton().destroySceneManager(view.scene);
    }
    if (view.pointerHidden)
        host.ShowPointer();
}

// The id is only tested for being empty; the groups dropped are those of whichever chapter is
// loaded. The scene, particle templates, items and characters go first, since they may still use
// resources from these groups.
bool cl_VreldataLoader::UnloadChapter(const Ogre::String& id)
{
    if (id.empty())
        return false;
    WriteOgreLog("UnloadChapter");
    IChapterHost& host = Host();
    host.UnloadCurrentScene();
    host.DestroyAllParticleTemplates();
    host.UnloadItems();
    host.RemoveAllCharacters();
    DropGroup(kChapterGroup);
    DropGroup(kSpeechGroup);
    LOG_I("Unloaded chapter.");
    return true;
}

// Tells the parsers first, while the group's resources still exist, then removes the group from
// Ogre. The parsers are told even if Ogre has no such group.
void cl_VreldataLoader::DropGroup(const Ogre::String& group)
{
    // One parser may stand under several names; it is told once.
    std::vector<IVreldataParser*> parsers;
    // Collected before any call, because a parser that registers or unregisters in UnloadGroup
    // would otherwise change the map during the iteration.
    for (const auto& entry : m_parsers)
    {
        if (std::find(parsers.begin(), parsers.end(), entry.second) == parsers.end())
            parsers.push_back(entry.second);
    }
    for (IVreldataParser* parser : parsers)
        parser->UnloadGroup(group);

    Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr();
    // Ogre throws when asked to unload or destroy an unknown group; with this check a repeated
    // drop does nothing here.
    if (groups && groups->resourceGroupExists(group))
    {
        groups->unloadResourceGroup(group, true);
        groups->destroyResourceGroup(group);
    }
}

void cl_VreldataLoader::ResetChapter()
{
    if (m_currentChapter.empty())
        return;
    UnloadChapter(m_currentChapter);
    // Cleared after the unload, which still needs the id. A second call then returns at once and
    // does not reset the game state again.
    m_currentChapter.clear();
    Host().ResetGameState();
}
