// The "character" target: one input as chapter data whose "character"
// sections (or one "character" element) reach the character manager on a
// headless Ogre, as the chapter loader hands them over: made on first use
// with their puppets (shared ones through "external"), controls, steps,
// shadows and scripts, activated and run for frames, described again,
// commanded, and removed.
#include "FuzzTargets.h"

#include "FuzzOgre.h"
#include "FuzzSupport.h"

#include "common/Argument.h"
#include "common/ArgList.h"
#include "common/Command.h"
#include "common/XmlHelpers.h"
#include "graphics/BlobShadow.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "graphics/StepSound.h"
#include "graphics/puppet/ControlledPuppet.h"

#include <OgreSceneManager.h>

#include <vector>

namespace
{
/** The "character" elements: the root's children, or the root itself. */
std::vector<pugi::xml_node> Sections(const pugi::xml_document& document)
{
    std::vector<pugi::xml_node> sections;
    const pugi::xml_node root = XmlFirstElement(document);
    if (Ogre::String(root.name()) == "character")
        sections.push_back(root);
    for (pugi::xml_node child = XmlFirstElement(root, "character"); child; child = XmlNextElement(child, "character"))
        sections.push_back(child);
    return sections;
}

void Command(cl_CharacterManager& manager, const char* name, const std::vector<Ogre::String>& arguments)
{
    cl_Command command{Ogre::String(name)};
    for (const Ogre::String& argument : arguments)
        command.GetArguments().Get(-1)->SetString(argument);
    manager.ExecuteCmd(command);
}

void Exercise(cl_CharacterManager& manager, const Ogre::String& id)
{
    cl_Character* character = manager.FindCharacter(id);
    cl_ControlledPuppet* puppet = character ? character->GetControlledPuppet() : nullptr;
    if (!puppet)
        return;
    character->SetActive(true);
    for (int frame = 0; frame < 4; ++frame)
    {
        puppet->Update(0.3f);
        character->Update(0.3f);
    }
    if (cl_StepSound* steps = character->GetStepSound())
        steps->OnAnimationEvent("step");
    for (const char* command : {"HideBlobShadow", "ShowBlobShadow", "StopCharacterAnimation", "RemoveCharacter"})
        Command(manager, command, {id});
    Command(manager, "Scale", {id, "2"});
    Command(manager, "HideSubMesh", {id, "body"});
    Command(manager, "SetFocusTarget", {id, "head", "hat"});
    character->SetActive(false);
}
} // namespace

int FuzzCharacter(const uint8_t* data, size_t size)
{
    cl_QuietLogger log;
    pugi::xml_document document;
    ParseXml(document, reinterpret_cast<const char*>(data), size, kXmlReadOptions);
    cl_FuzzOgre ogre("fuzz-character.log");
    cl_CharacterManager manager;
    manager.SetSceneManager(ogre.GetScene());
    const std::vector<pugi::xml_node> sections = Sections(document);
    for (const pugi::xml_node& section : sections)
        manager.Parse(section, "FUZZ", false);
    manager.LoadAllCharacters();
    for (const pugi::xml_node& section : sections)
        Exercise(manager, XmlAttribute(section, "assetref"));
    // Described again while loaded, as a reloaded chapter does.
    for (const pugi::xml_node& section : sections)
        manager.Parse(section, "FUZZ", true);
    Command(manager, "MapSpeaker", {"narrator", "nobody"});
    manager.UnloadGroup("FUZZ");
    manager.RemoveAllCharacters();
    return 0;
}
