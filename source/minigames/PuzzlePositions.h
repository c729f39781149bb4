#pragma once
/**
 * What the puzzles with turning symbols (the stone wheels, the symbol
 * panel) share: their lists of symbols as the chapter data writes them,
 * the turn of a node about its Y axis, and their positions in a table of
 * _globals indexed by the puzzle part's id, one entry { degree, symbol }
 * each. An id is Lua text as the data writes it (a number or a quoted
 * string); an empty one is never written into a chunk.
 */
#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>

#include <vector>

struct st_HotSpot;
class IMinigameLocation;

/** The words of the text, split at white space, each read as an int (a word that is no number gives 0). */
std::vector<int> ReadSymbolList(const char* text);

/** R(radians) x orientation, R the rotation about the unit Y axis. */
Ogre::Quaternion TurnedAboutY(float radians, const Ogre::Quaternion& orientation);
/** The orientation's yaw in whole degrees, cut towards 0 (within a thousandth of a degree it rounds). */
int YawDegrees(const Ogre::Quaternion& orientation);

/** _globals.<table>[id].symbol; false when the table, the entry or its symbol is missing (no error line). */
bool ReadStoredSymbol(IMinigameLocation& location, const char* table, const Ogre::String& id, int& symbol);
/** Makes _globals.<table> when it is missing; its own entries are the caller's to replace. */
void OpenPositionTable(IMinigameLocation& location, const char* table);
/** Replaces the id's entry of _globals.<table> (opened before) by { degree, symbol }; other ids keep theirs. */
void StorePosition(IMinigameLocation& location, const char* table, const Ogre::String& id, int degree, int symbol);

/**
 * Empties the markers and, when the click entity hangs on a node of the
 * current scene, adds one "use" marker of that name where the node shows.
 */
void MarkStartButton(IMinigameLocation& location, const Ogre::String& clickEntity, const char* markerName,
                     std::vector<st_HotSpot>& hotSpots);
