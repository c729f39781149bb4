#include "assets/TextAsset.h"

Ogre::String cl_TextAsset::Shorten(const Ogre::String& text)
{
    constexpr size_t kShortLength = 50;
    if (text.size() <= kShortLength)
        return text;
    return text.substr(0, kShortLength) + "...";
}
