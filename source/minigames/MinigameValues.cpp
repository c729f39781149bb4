/*
 * Reads numbers and points from description text and finds the pictures those descriptions name.
 * The number readers write their result only after a conversion succeeded. The two picture
 * functions share one search: a usable texture in any resource group comes first, and the plain
 * name is the fallback.
 */
#include "minigames/MinigameValues.h"

#include "common/DeferredScripts.h"
#include "common/XmlHelpers.h"

#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreStringConverter.h>
#include <OgrePass.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include <pugixml.hpp>

#include <cstdlib>

bool ReadMinigameFloat(const pugi::xml_node& node, const char* name, float& value)
{
    const char* text = XmlAttribute(node, name, nullptr);
    if (!text)
        return false;
    char* end = nullptr;
    const double read = std::strtod(text, &end);
    // strtod leaves end at the start when it converted nothing, which also covers an empty text.
    // Trailing characters are ignored: "0.5s" gives 0.5.
    if (end == text)
        return false;
    value = float(read);
    return true;
}

bool ReadMinigameInt(const pugi::xml_node& node, const char* name, int& value)
{
    const char* text = XmlAttribute(node, name, nullptr);
    if (!text)
        return false;
    char* end = nullptr;
    // Base 10 is fixed, so "010" is ten, and "7.9" stops at the dot and gives 7.
    const long read = std::strtol(text, &end, 10);
    if (end == text)
        return false;
    value = int(read);
    return true;
}

void ParseMinigamePoint(const char* text, float& x, float& y)
{
    // The text must not be null, since a string is built from it straight away.
    const Ogre::String all = text;
    const size_t blank = all.find(' ');
    if (blank == Ogre::String::npos)
    {
        x = 0.0f;
        y = Ogre::StringConverter::parseReal(all, 0.0f);
        return;
    }
    // "12 40" gives x 12 and y 40.
    x = Ogre::StringConverter::parseReal(all.substr(0, blank), 0.0f);
    y = Ogre::StringConverter::parseReal(all.substr(blank + 1), 0.0f);
}

bool MinigamePictureExists(const Ogre::String& image)
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    // Asked before any texture call, because the lookups below need these singletons; without them
    // no picture is reported as missing.
    if (!root || !root->getRenderSystem() || !Ogre::TextureManager::getSingletonPtr())
        return true;
    if (image.empty())
        return false;
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const Ogre::String& group : groups.getResourceGroups())
    {
        // A texture made in code counts; one a failed load left behind does not.
        const Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().getByName(image, group);
        if (texture && (texture->isLoaded() || texture->isManuallyLoaded()))
            return true;
    }
    // No usable texture exists yet, so a file that could still be loaded under this name decides.
    return groups.resourceExistsInAnyGroup(image);
}

Ogre::TextureUnitState* AddMinigamePicture(Ogre::Pass* pass, const Ogre::String& image)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const Ogre::String& group : groups.getResourceGroups())
    {
        const Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().getByName(image, group);
        if (texture && (texture->isLoaded() || texture->isManuallyLoaded()))
        {
            Ogre::TextureUnitState* unit = pass->createTextureUnitState();
            // Binds the texture object that was found, so the pass's own resource group plays no
            // part in the lookup.
            unit->setTexture(texture);
            return unit;
        }
    }
    return pass->createTextureUnitState(image);
}

void ParseMinigameScreenScripts()
{
    // The overlay's panels name the materials: they come first.
    cl_DeferredScripts::ParseIfDeferred("Minigame.material");
    cl_DeferredScripts::ParseIfDeferred("Minigame.overlay");
}
