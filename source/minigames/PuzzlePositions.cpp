/*
 * Free functions that turn chapter text into symbols, turn and measure orientations, and keep
 * puzzle positions in Lua tables by building small chunks that the location runs. They hold no
 * state of their own; what lasts is in _globals. OpenPositionTable has to run before
 * StorePosition, whose chunk indexes the table, while ReadStoredSymbol copes without one.
 */
#include "minigames/PuzzlePositions.h"

#include "graphics/Scene.h"
#include "minigames/IMinigameLocation.h"

#include <OgreMath.h>
#include <OgreVector.h>

#include <cstdlib>
#include <sstream>

std::vector<int> ReadSymbolList(const char* text)
{
    std::vector<int> symbols;
    std::istringstream words(text ? text : "");
    std::string word;
    while (words >> word)
        symbols.push_back(std::atoi(word.c_str()));
    return symbols;
}

Ogre::Quaternion TurnedAboutY(float radians, const Ogre::Quaternion& orientation)
{
    // Multiplied from the left, the turn is about the Y axis of the parent's space, not about the
    // node's own, possibly tilted, Y.
    return Ogre::Quaternion(Ogre::Radian(radians), Ogre::Vector3::UNIT_Y) * orientation;
}

int YawDegrees(const Ogre::Quaternion& orientation)
{
    // Cut towards 0, but a quarter turn that float arithmetic left at 89.9999 degrees is 90.
    const float degrees = orientation.getYaw().valueDegrees();
    // The nudge goes away from 0 on both sides: -89.9999 becomes -90.0009 and is cut to -90, while
    // -45.5 still gives -45.
    return static_cast<int>(degrees + (degrees < 0.0f ? -1e-3f : 1e-3f));
}

bool ReadStoredSymbol(IMinigameLocation& location, const char* table, const Ogre::String& id, int& symbol)
{
    if (id.empty())
        return false;
    // Read step by step: a missing table or entry is no error, only nothing stored.
    const Ogre::String chunk = Ogre::String("local t = _globals and _globals.") + table +
                               " local e = type(t) == 'table' and t[" + id +
                               "] or nil if type(e) == 'table' and e.symbol ~= nil then return e.symbol end";
    return location.RunScriptForInt(chunk, symbol);
}

void OpenPositionTable(IMinigameLocation& location, const char* table)
{
    location.RunScript(Ogre::String("if type(_globals.") + table + ") ~= 'table' then _globals." + table +
                       " = {} end");
}

void StorePosition(IMinigameLocation& location, const char* table, const Ogre::String& id, int degree, int symbol)
{
    if (id.empty())
        return;
    // The id goes in as Lua text, so 7 and '7' are two different keys.
    const Ogre::String entry = Ogre::String("_globals.") + table + "[" + id + "]";
    location.RunScript(entry + " = { degree = " + std::to_string(degree) + ", symbol = " + std::to_string(symbol) +
                       " }");
}

void MarkStartButton(IMinigameLocation& location, const Ogre::String& clickEntity, const char* markerName,
                     std::vector<st_HotSpot>& hotSpots)
{
    hotSpots.clear();
    bool attached = false;
    Ogre::Vector3 position;
    // The position is used only for an attached entity; otherwise the list stays empty.
    if (clickEntity.empty() || !location.FindClickEntity(clickEntity, attached, position) || !attached)
        return;
    st_HotSpot spot;
    location.WorldToScreen(position, spot.x, spot.y);
    spot.interactionMode = "use";
    spot.assetId = markerName;
    hotSpots.push_back(spot);
}
