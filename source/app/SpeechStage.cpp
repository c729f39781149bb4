/*
 * Connects speech actions and lip movement to the characters, and subtitles and texts to the HUD.
 * Characters are looked up by name on each call, so none is kept here that could be deleted
 * between two calls. A missing character or HUD makes the call do nothing or answer false.
 */
#include "app/SpeechStage.h"

#include "gamecomponents/GameComponents.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"

// The common lookup behind the speech and mouth calls; it gives null while there is no character
// manager, which callers treat like an unknown speaker.
cl_Character* cl_SpeechStage::Speaker(const Ogre::String& speaker)
{
    cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr();
    return characters ? characters->GetCharacter(speaker) : nullptr;
}

bool cl_SpeechStage::IsSpeaking(const Ogre::String& speaker)
{
    cl_Character* character = Speaker(speaker);
    return character && character->IsSpeaking();
}

void cl_SpeechStage::BeginSpeech(const Ogre::String& speaker)
{
    if (cl_Character* character = Speaker(speaker))
        character->BeginSpeech();
}

void cl_SpeechStage::EndSpeech(const Ogre::String& speaker)
{
    if (cl_Character* character = Speaker(speaker))
        character->EndSpeech();
}

void cl_SpeechStage::SetMouthOpening(const Ogre::String& speaker, float opening)
{
    if (cl_Character* character = Speaker(speaker))
        character->SetMouthOpening(opening);
}

// An empty name or "avatar" means the character being played, which the game components know;
// other names go to the character manager. False tells the caller that no character was found and
// no offset was set.
bool cl_SpeechStage::SetSubtitleOffset(const Ogre::String& name, int mode, float x, float y)
{
    cl_Character* character = nullptr;
    if (name.empty() || name == "avatar")
    {
        cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
        character = game ? game->GetCurrentCharacter() : nullptr;
    }
    else if (cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr())
        character = characters->FindCharacter(name);
    if (!character)
        return false;
    character->SetSubtitleOffset(mode, x, y);
    return true;
}

void cl_SpeechStage::ShowSubtitle(const Ogre::String& text, const Ogre::String& speaker)
{
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
        hud->ShowSubtitle(text, speaker);
}

void cl_SpeechStage::HideSubtitle(const Ogre::String& name)
{
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
        hud->HideSubtitle(name);
}

void cl_SpeechStage::ShowOnScreenText(const Ogre::String& text, const Ogre::String& slot)
{
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
        hud->ShowOnScreenText(text, slot);
}
