#include "assets/TextAsset.h"

Ogre::String cl_TextAsset::Shorten(const Ogre::String& text)
{
    // The texts are UTF-8: count characters, not bytes, and never cut one in
    // half (continuation bytes 10xxxxxx belong to the character before them).
    constexpr size_t kShortLength = 50;
    size_t characters = 0;
    for (size_t at = 0; at < text.size(); ++at)
    {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            continue;
        if (characters == kShortLength)
            return text.substr(0, at) + "...";
        ++characters;
    }
    return text;
}
