#pragma once
/**
 * Makes the overlay elements of type "VrelTextArea" for Ogre's overlay
 * manager. Register hands a factory to the manager before the interface
 * scripts are parsed; while a script is parsed the factory notes its name,
 * so that an element's errors say which file they come from.
 */
#include <OgreResourceGroupManager.h>
#include <Overlay/OgreOverlayElementFactory.h>

class cl_VrelTextAreaOverlayElementFactory : public Ogre::OverlayElementFactory, public Ogre::ResourceGroupListener
{
public:
    /**
     * Hands a new factory to the overlay manager (which must exist), which keeps
     * it and deletes it when it goes; nothing when the manager has one already.
     */
    static void Register();

    cl_VrelTextAreaOverlayElementFactory();
    ~cl_VrelTextAreaOverlayElementFactory() override;

    Ogre::OverlayElement* createOverlayElement(const Ogre::String& instanceName) override;
    const Ogre::String& getTypeName() const override;

    void scriptParseStarted(const Ogre::String& scriptName, bool& skipThisScript) override;
    void scriptParseEnded(const Ogre::String& scriptName, bool skipped) override;
};
