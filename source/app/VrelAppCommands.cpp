// The receiver "vrel" (a table of commands) and the reactions to the watched preferences.
#include "app/VrelApp.h"

#include "common/Command.h"
#include "common/Logger.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/SaveGameManager.h"
#include "graphics/Character.h"
#include "graphics/SceneManager.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/FocusTargetControl.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"

#include <OgreRoot.h>

namespace
{
/** Loads the quick save (or the autosave) when there is one. */
void LoadWhenHeld(cl_SaveGameManager* saves, bool quick)
{
    // SaveGames() gives null while there are no game components; a load command then does nothing.
    if (!saves)
        return;
    // A reference, so LoadEntry receives the manager's own entry and not a copy. An entry without
    // a save ends here without a message.
    st_SaveGameEntry& entry = quick ? saves->GetQuicksaveEntry() : saves->GetAutosaveEntry();
    if (entry.HoldsSave())
        saves->LoadEntry(entry);
}
}

// ExecuteCmd compares these names exactly, case included: "quit" matches, "Quit" does not. A new
// command needs a line here and a handler of the same signature.
const VrelApp::st_CommandEntry VrelApp::ms_commands[] = {
    {"quit", &VrelApp::CmdQuit},
    {"quickload", &VrelApp::CmdQuickload},
    {"autoload", &VrelApp::CmdAutoload},
    {"quicksave", &VrelApp::CmdQuicksave},
    {"autosave", &VrelApp::CmdAutosave},
    {"focus", &VrelApp::CmdFocus},
    {"GetConfigValue", &VrelApp::CmdGetConfigValue},
};

// Runs the first table entry whose name matches and passes on its result. An unknown name gives
// false, but so does every handler except CmdQuit, so a caller cannot tell from false that a
// command was not found.
bool VrelApp::ExecuteCmd(cl_Command& command)
{
    const std::string_view name = command.Name();
    for (const st_CommandEntry& entry : ms_commands)
    {
        if (name == entry.name)
            return (this->*entry.handler)(command);
    }
    return false;
}

cl_SaveGameManager* VrelApp::SaveGames() const
{
    return m_gameComponents ? m_gameComponents->GetSaveGameManager() : nullptr;
}

// Only raises the flag through RequestQuit, so the command returns normally and the run goes on
// until the flag is read.
bool VrelApp::CmdQuit(cl_Command&)
{
    RequestQuit();
    return true;
}

bool VrelApp::CmdQuickload(cl_Command&)
{
    LoadWhenHeld(SaveGames(), true);
    return false;
}

bool VrelApp::CmdAutoload(cl_Command&)
{
    LoadWhenHeld(SaveGames(), false);
    return false;
}

bool VrelApp::CmdQuicksave(cl_Command&)
{
    if (cl_SaveGameManager* saves = SaveGames())
        saves->SaveQuicksave();
    return false;
}

bool VrelApp::CmdAutosave(cl_Command&)
{
    if (cl_SaveGameManager* saves = SaveGames())
        saves->AutosaveNow();
    return false;
}

// Three numbers set a target point for the current character, no argument releases it. Any other
// count, such as two, is logged and changes nothing.
bool VrelApp::CmdFocus(cl_Command& command)
{
    const cl_ArgList& arguments = command.GetArguments();
    const int count = arguments.GetCount();
    if (count != 0 && count != 3)
    {
        LOG_W("focus expects no argument or three numbers.");
        return false;
    }
    // The current character's puppet control "focus"; without either there is nothing to aim.
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    cl_Character* character = game ? game->GetCurrentCharacter() : nullptr;
    cl_ControlledPuppet* puppet = character ? character->GetControlledPuppet() : nullptr;
    // A dynamic_cast of null gives null, so the one test below covers a missing game, character,
    // puppet or control as well as a control "focus" of another type.
    auto* focus = dynamic_cast<cl_FocusTargetControl*>(puppet ? puppet->GetControl("focus") : nullptr);
    if (!focus)
        return false;
    if (count == 0)
    {
        focus->ReleaseTarget();
        return false;
    }
    focus->SetTarget(Ogre::Vector3(static_cast<float>(arguments.Get(0)->GetDouble()),
                                   static_cast<float>(arguments.Get(1)->GetDouble()),
                                   static_cast<float>(arguments.Get(2)->GetDouble())));
    focus->SetEyeJitterAmplitude(0.0f);
    return false;
}

// The value travels in the command's results, not in the return value, which is false on success
// too. Before the preferences exist the result is an empty string.
bool VrelApp::CmdGetConfigValue(cl_Command& command)
{
    const cl_ArgList& arguments = command.GetArguments();
    // The count is tested first, so argument 0 is only looked at when there is one.
    if (arguments.GetCount() < 1 || arguments.Get(0)->GetType() != cl_Argument::TYPE_STRING)
    {
        LOG_W("GetConfigValue expects the key as a string.");
        return false;
    }
    command.GetResults().Get(-1)->SetString(Preference(arguments.Get(0)->GetString()));
    return false;
}

// Reacts to four keys and ignores the others. Calls flagged immediate are dropped before any key
// is compared.
void VrelApp::OnPreferenceChanged(const Ogre::String& key, const Ogre::String& value, bool immediate)
{
    if (immediate)
        return;
    if (key == "resolution")
    {
        if (!m_root || !m_root->getRenderSystem())
            return;
        Ogre::RenderSystem* renderSystem = m_root->getRenderSystem();
        renderSystem->setConfigOption("Video Mode", value);
        m_root->saveConfig();
        // Read back from the render system, so the log shows the mode it now holds rather than the
        // one requested.
        const Ogre::ConfigOptionMap& options = renderSystem->getConfigOptions();
        auto mode = options.find("Video Mode");
        OgreLog("### changed video mode to " + (mode != options.end() ? mode->second.currentValue : ""));
    }
    else if (key == "quality")
    {
        // "mid" gives 1 and "high" gives 2; everything else, an empty value included, falls to 0.
        if (m_scenes)
            m_scenes->SetQualityLevel(value == "mid" ? 1 : value == "high" ? 2 : 0);
    }
    else if (key == "FSAA")
    {
        if (!m_root || !m_root->getRenderSystem())
            return;
        m_root->getRenderSystem()->setConfigOption("FSAA", value);
        m_root->saveConfig();
    }
    else if (key == "subtitle")
    {
        if (cl_IngameMenu* hud = Hud())
            hud->SetSubtitles(value == "true");
    }
}

void VrelApp::RequestQuit()
{
    m_quitRequested = true;
}

// The code is not looked at: however the walk ended, the message goes to the character that is
// current at this moment.
void VrelApp::OnDone(int code)
{
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
        game->SendToCurrentCharacter("character.Moved");
}
