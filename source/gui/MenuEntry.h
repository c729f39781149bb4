#pragma once
/**
 * The records of the main menu's description (section "mainmenu"): an entry
 * of a page, a setting with its choices. The menu keeps them by value, in
 * document order; the list fillers append generated rows.
 */
#include "gui/RttCanvas.h"

#include <OgrePrerequisites.h>

#include <vector>

/** One choice of a setting: the text shown and the value written to the preference. */
struct st_MenuChoice
{
    Ogre::String display;
    Ogre::String value;
};

/** A choice list tied to a preference. */
struct st_MenuSetting
{
    int current = 0;
    Ogre::String preference;
    std::vector<st_MenuChoice> choices;
};

/** One entry of a page. */
struct st_MenuEntry
{
    /** Run when the entry is clicked; an entry without event is never highlighted. */
    Ogre::String event;
    /** When not empty, the entry's text is filled anew before every drawing. */
    Ogre::String dynamicKey;
    bool inactive = false;
    bool highlighted = false;
    bool editable = false;
    bool selected = false;
    /** Made by a list filler; removed when that list is rebuilt. */
    bool generated = false;
    st_RttDrawItem item;
    /** Where the description wrote it ("file", row), for messages; empty for generated rows. */
    Ogre::String origin;
};

using MenuPage = std::vector<st_MenuEntry>;
