#pragma once
/**
 * A displayed text by id: the fallback next to the localisation tables.
 */
#include "assets/Asset.h"

class cl_TextAsset : public cl_Asset
{
public:
    Ogre::String GetTypeName() const override { return "text"; }
    Ogre::String GetThingType() const override { return "text"; }
    Ogre::String GetThingContent() const override { return Shorten(m_content); }

    const Ogre::String& GetContent() const { return m_content; }
    void SetContent(const Ogre::String& content) { m_content = content; }

    /** The text itself up to 50 characters, else its first 50 followed by "...". */
    static Ogre::String Shorten(const Ogre::String& text);

private:
    Ogre::String m_content;
};
