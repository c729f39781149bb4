#pragma once
/** The pool of texts: reads the content; looks texts up for display. */
#include "assets/AssetPool.h"

class cl_TextPool : public cl_AssetPool
{
public:
    cl_TextPool() : cl_AssetPool("texts") {}
    cl_Asset* CreateAsset(pugi::xml_node element) override;
    void UpdateAsset(cl_Asset* asset, pugi::xml_node element) override;
    /** The localised text when there is one, else the asset's content, else "". */
    Ogre::String GetText(const Ogre::String& id) const;

    /** Reads the first "content" child's text into the text asset. */
    static void ReadContent(cl_Asset* asset, pugi::xml_node element);
    /** The localised text of the id when the localizer has one other than the id. */
    static bool FindLocalisedText(const Ogre::String& id, Ogre::String& text);

protected:
    explicit cl_TextPool(const Ogre::String& name) : cl_AssetPool(name) {}
};
