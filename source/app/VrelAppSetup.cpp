// The set-up steps of the application in their order.
#include "app/VrelApp.h"

#include "app/services/Preferences.h"
#include "app/services/VrelLog.h"
#include "common/DeferredScripts.h"
#include "common/FileHelpers.h"
#include "common/LuaCommandReceiver.h"
#include "common/LuaScriptSystem.h"
#include "common/OgreGameTime.h"
#include "common/ValueSourceManager.h"
#include "common/VreldataLoader.h"
#include "common/XmlHelpers.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/SaveGameManager.h"
#include "graphics/CharacterManager.h"
#include "graphics/ItemManager.h"
#include "graphics/SceneManager.h"
#include "graphics/effects/EffectHelpers.h"
#include "graphics/effects/EntityEmitterFactory.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "gui/GUISystem.h"
#include "gui/GameLoadingScreen.h"
#include "gui/IngameMenu.h"
#include "gui/MainMenu.h"
#include "minigames/FilledCircleEmitterFactory.h"
#include "minigames/LiquidAffectorFactory.h"
#include "minigames/MinigameManager.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"
#include "sound/SoundPool.h"

#include <OgreConfigFile.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreViewport.h>
#include <Overlay/OgreFontManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <boost/filesystem.hpp>


namespace
{
// What the start-up parses and loads behind the game loading screen, so that its bar ends full:
// the scripts of Ogre's "General", "OgreInternal" and "OgreAutodetect" and of "INTERFACEDATA"
// and "GAMEDATA", then the loading of "General", "INTERFACEDATA" and "GAMEDATA".
const int kScriptGroupCount = 5;
const int kResourceGroupCount = 3;

/** Loads the fonts declared in the group. */
void LoadFontsOf(const Ogre::String& group)
{
    Ogre::FontManager& fonts = Ogre::FontManager::getSingleton();
    for (Ogre::ResourceManager::ResourceMapIterator it = fonts.getResourceIterator(); it.hasMoreElements();)
    {
        const Ogre::ResourcePtr font = it.getNext();
        if (font->getGroup() == group)
            font->load();
    }
}

/** Parses a resource of "GAMEDATA"; a missing one leaves the document empty, a broken one is logged. */
void ReadGameDataXml(const Ogre::String& name, pugi::xml_document& document)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceGroupExists("GAMEDATA") || !groups.resourceExists("GAMEDATA", name))
        return;
    const st_XmlResult read = ParseXml(document, groups.openResource(name, "GAMEDATA")->getAsString());
    if (!read)
        LogXmlFileFailure(name, read);
}
}

void VrelApp::CreateRoot()
{
    // A log manager made before the root keeps the root from making its own, so the whole
    // start-up goes to the program's log file and not to the terminal.
    m_logManager = new Ogre::LogManager();
    m_logManager->createLog(m_userFolder + "quab.log", true, false, false);
    m_root = new Ogre::Root(m_workingFolder + "plugins.cfg", m_userFolder + "ogre.cfg", m_userFolder + "quab.log");
    m_overlaySystem = new Ogre::OverlaySystem();
    // The interface scripts, parsed with the resource groups, make "VrelTextArea" elements.
    cl_GUISystem::RegisterElementTypes();
}

void VrelApp::SetupResources()
{
    Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
    Ogre::ConfigFile config;
    try
    {
        config.load(m_workingFolder + "resources.cfg", "\t:=", true);
    }
    catch (const Ogre::FileNotFoundException&)
    {
        OgreLog("resources.cfg not found in " + m_workingFolder);
    }
    for (const auto& section : config.getSettingsBySection())
    {
        for (const auto& entry : section.second)
        {
            // Relative to the working folder, unless absolute (Ogre's own media).
            const bool absolute = !entry.second.empty() && entry.second[0] == '/';
            resources.addResourceLocation(absolute ? entry.second : m_workingFolder + entry.second, entry.first,
                                          section.first, false);
        }
    }

    Ogre::String language = m_preferences->GetValue("language");
    if (language.empty())
        language = "de";
    const Ogre::String data = m_preferences->GetDataPath();

    resources.createResourceGroup("INTERFACEDATA", true);
    resources.addResourceLocation(data + "interface", "FileSystem", "INTERFACEDATA");
    resources.addResourceLocation(data + "interface/materials", "FileSystem", "INTERFACEDATA");
    resources.addResourceLocation(data + "interface/textures", "FileSystem", "INTERFACEDATA");

    resources.createResourceGroup("GAMEDATA", true);
    resources.addResourceLocation(data, "FileSystem", "GAMEDATA");
    resources.addResourceLocation(data + "common", "FileSystem", "GAMEDATA");
    resources.addResourceLocation(data + "sound", "FileSystem", "GAMEDATA");
    resources.addResourceLocation(data + "video", "FileSystem", "GAMEDATA");

    for (const char* extension : {".vda", ".zip"})
    {
        std::list<Ogre::String> archives;
        try
        {
            ListFiles(archives, data + "sound/", extension);
        }
        catch (const boost::filesystem::filesystem_error& error)
        {
            LOG_W("The sound archives cannot be listed: %s", error.what());
        }
        for (const Ogre::String& archive : archives)
            resources.addResourceLocation(archive, "Zip", "GAMEDATA", true);
    }

    resources.addResourceLocation(data + "screensaver", "FileSystem", "GAMEDATA");
    resources.addResourceLocation(data + "lang/" + language, "FileSystem", "GAMEDATA");
    resources.addResourceLocation(data + "lang/" + language + "/movies", "FileSystem", "GAMEDATA");
    resources.addResourceLocation(data + "lang/" + language + "/interface", "FileSystem", "INTERFACEDATA");
}

void VrelApp::CreateCamera()
{
    m_camera = m_sceneManager->createCamera(kLocationCameraName);
    m_camera->setFOVy(Ogre::Degree(33.75f));
    Ogre::SceneNode* node = m_sceneManager->getRootSceneNode()->createChildSceneNode();
    node->attachObject(m_camera);
    node->setPosition(0, 0, 1);
    node->lookAt(Ogre::Vector3(0, 0, 0), Ogre::Node::TS_WORLD);
    m_camera->setNearClipDistance(5);
}

void VrelApp::CreateViewports()
{
    m_window->removeAllViewports();
    m_viewport = m_window->addViewport(m_camera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    m_viewport->setBackgroundColour(Ogre::ColourValue(0, 0, 0, 1));
    m_window->addListener(&m_viewportCover);
}

void VrelApp::InitSystems()
{
    m_log->SetForwardToOgre(false);
    m_log->SetKeepHistory(false);

    Ogre::MaterialManager::getSingleton().setDefaultTextureFiltering(Ogre::TFO_ANISOTROPIC);
    Ogre::MaterialManager::getSingleton().setDefaultAnisotropy(8);
    m_window->setVSyncEnabled(true);
    m_sceneManager->setShadowTextureSize(1024);

    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
        Ogre::ResourceGroupManager::getSingleton()._registerScriptLoader(loader);
    m_rootReceiver = new cl_LuaCommandReceiver("root");

    OgreLog("Set the timeflow");
    SetTimeChannels();

    OgreLog("Init sound");
    m_sound->Init();
    pugi::xml_document sounds;
    ReadGameDataXml("sounds.xml", sounds);
    m_sound->GetPool()->ReadSounds(XmlFirstElement(sounds, "sounds"));

    OgreLog("Load savegames");
    cl_SaveGameManager* saves = m_gameComponents->GetSaveGameManager();
    saves->Init();
    saves->UnlockChapter("chapter1");

    OgreLog("Init scene manager");
    m_scenes->Init(m_sceneManager, m_camera);
    OgreLog("Init character manager");
    m_characters->SetSceneManager(m_sceneManager);
    OgreLog("Init item manager");
    m_items->SetSceneManager(m_sceneManager);

    // The program's own particle types, once, before any particle script is read.
    m_particles = new cl_ParticleSystemManager();
    m_particles->AddEmitterFactory(new cl_EntityEmitterFactory());
    m_particles->AddEmitterFactory(new cl_FilledCircleEmitterFactory());
    m_particles->AddAffectorFactory(new cl_LiquidAffectorFactory());
}

void VrelApp::SetTimeChannels()
{
    st_TimeGroup& defaultChannel = m_gameTime->GetTimeGroup("default");
    defaultChannel.timeflow = 1.0f;
    defaultChannel.maxcap = 1.0f;
    st_TimeGroup& gui = m_gameTime->GetTimeGroup("gui");
    gui.timeflow = 1.0f;
    gui.maxcap = 0.1f;
    st_TimeGroup& fx = m_gameTime->GetTimeGroup("fx");
    fx.timeflow = 1.0f;
    fx.maxcap = 0.2f;
}

void VrelApp::LoadResources()
{
    OgreLog("load resources");
    Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();

    m_loadingScreen = new cl_GameLoadingScreen();
    m_appState = STATE_LOADING;
    m_loadingScreen->SetWindow(m_window);
    m_loadingScreen->SetProgress(0.0f);
    m_loadingScreen->SetDataShare(0.0f);
    m_loadingScreen->SetScriptGroupCount(kScriptGroupCount);
    m_loadingScreen->SetResourceGroupCount(kResourceGroupCount);
    m_loadingScreen->SetDataLoadCount(0);
    // The screen is redrawn at every step of the loading: waiting for the display's vertical blank at each
    // of them would make the start last a frame time per step, so the swaps do not wait until the end.
    const bool vsync = m_window->isVSyncEnabled();
    m_window->setVSyncEnabled(false);
    m_loadingScreen->OnStart();
    m_window->update();
    resources.addResourceGroupListener(m_loadingScreen);
    // The HUD's, the chapter loading screen's and the minigame screens' materials are no part of
    // the start's loading: none of them shows on the title. The HUD's follow at once below, so
    // that it is built with them; the others are parsed by their screens when first needed.
    if (!m_deferredScripts)
        m_deferredScripts = new cl_DeferredScripts(
            {"Gui.material", "ChapterLoadScreen.material", "Minigame.material", "Minigame.overlay"});
    resources.addResourceGroupListener(m_deferredScripts);

    m_sceneManager->addSpecialCaseRenderQueue(Ogre::RENDER_QUEUE_OVERLAY);
    m_sceneManager->setSpecialCaseRenderQueueMode(Ogre::SceneManager::SCRQM_INCLUDE);

    resources.initialiseAllResourceGroups();
    // Ogre 1.12 has no world geometry of its own; its place is taken by the default group. Of it the
    // start loads only the fonts, which the title and the splashes write with: its location and
    // minigame materials, pictures and programs are the chapters', and the first chapter load loads
    // them behind its own screen, so no screen loads them while it runs.
    const Ogre::String defaultGroup = Ogre::RGN_DEFAULT;
    OgreLog("load group " + defaultGroup);
    resources.loadResourceGroup(defaultGroup, false, true);
    LoadFontsOf(defaultGroup);
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
        loader->LoadGroupWithNextChapter(defaultGroup);
    else
        resources.loadResourceGroup(defaultGroup);
    resources.loadResourceGroup("INTERFACEDATA");
    resources.loadResourceGroup("GAMEDATA");

    m_sceneManager->clearSpecialCaseRenderQueues();
    m_sceneManager->setSpecialCaseRenderQueueMode(Ogre::SceneManager::SCRQM_EXCLUDE);
    m_loadingScreen->OnEnd();
    m_loadingScreen->SetWindow(nullptr);
    resources.removeResourceGroupListener(m_loadingScreen);
    delete m_loadingScreen;
    m_loadingScreen = nullptr;
    resources.removeResourceGroupListener(m_deferredScripts);
    m_deferredScripts->Parse("Gui.material");
    m_window->setVSyncEnabled(vsync);
}

void VrelApp::CreateScene()
{
    m_sceneManager->getRootSceneNode()->createChildSceneNode("_game", Ogre::Vector3::ZERO);
    m_gui->Init(m_sceneManager, m_window, m_scriptSystem->GetLuaState());
    m_scenes->SetHud(m_gui->GetIngameMenu());

    Ogre::SceneManager* menuScene = m_root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_menu");
    menuScene->addRenderQueueListener(m_overlaySystem);
    m_gui->GetMainMenu()->Init(menuScene);

    m_gameComponents->SetHeldItem(nullptr);
    if (!m_gameComponents->GetDialogSystem()->IsActive())
        m_gameComponents->SetHoveredItem(nullptr);

    m_gui->GetIngameMenu()->SetFontSize(0.03375f);
    m_gui->GetIngameMenu()->SetHardwareCursor(Ogre::StringConverter::parseBool(Preference("hwcursor"), false));

    // The start scripts' chapter loads behind the title in the first frame's tick: the start splash
    // follows it (frameEnded), so that the chapter's scene is set up for the window's own camera.
    // Until then nothing is shown, so the title does not flash up before the splash. Otherwise the
    // menu is entered as every state is, so that it is shown once.
    m_startSplashDue = m_minigames->HasMinigame("startsplash");
    if (m_startSplashDue)
        HoldSequencesBehindTitle();
    else
        SetAppState(STATE_MAINMENU);
    m_sound->GetMixer()->PlayMusic("artefaktthema", 1.0f, true, false);
    BindCursorsToWindow();
}
