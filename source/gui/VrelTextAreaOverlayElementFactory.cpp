/*
 * Lets the overlay manager make this element type by name, and listens to the resource groups with
 * the same object, so that the name of the script being parsed reaches the element class through
 * its static SetParsedScript.
 */
#include "gui/VrelTextAreaOverlayElementFactory.h"

#include "gui/VrelTextAreaOverlayElement.h"

#include <Overlay/OgreOverlayManager.h>

void cl_VrelTextAreaOverlayElementFactory::Register()
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    // Checked before the new, so a repeated call allocates no factory that would have no owner.
    if (overlays.getOverlayElementFactoryMap().count(cl_VrelTextAreaOverlayElement::TypeName()) == 0)
        overlays.addOverlayElementFactory(new cl_VrelTextAreaOverlayElementFactory());
}

cl_VrelTextAreaOverlayElementFactory::cl_VrelTextAreaOverlayElementFactory()
{
    if (Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr())
        groups->addResourceGroupListener(this);
}

cl_VrelTextAreaOverlayElementFactory::~cl_VrelTextAreaOverlayElementFactory()
{
    // The pointer is null once the resource group manager is gone; a factory deleted after it then
    // has nothing to leave.
    if (Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr())
        groups->removeResourceGroupListener(this);
}

Ogre::OverlayElement* cl_VrelTextAreaOverlayElementFactory::createOverlayElement(const Ogre::String& instanceName)
{
    return new cl_VrelTextAreaOverlayElement(instanceName);
}

const Ogre::String& cl_VrelTextAreaOverlayElementFactory::getTypeName() const
{
    return cl_VrelTextAreaOverlayElement::TypeName();
}

void cl_VrelTextAreaOverlayElementFactory::scriptParseStarted(const Ogre::String& scriptName, bool&)
{
    cl_VrelTextAreaOverlayElement::SetParsedScript(scriptName);
}

void cl_VrelTextAreaOverlayElementFactory::scriptParseEnded(const Ogre::String&, bool)
{
    // Drops the name, which would otherwise still stand for elements made later from code.
    cl_VrelTextAreaOverlayElement::SetParsedScript("");
}
