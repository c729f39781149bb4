#pragma once
/**
 * Mends saves written by older builds of the game where a chart of the
 * game's own chapters moved on since: applied to a loaded save in memory
 * only, before its game state is installed. The save-game manager calls it.
 */
#include <pugixml.hpp>

/** The root "savegame" of a loaded save; a missing element skips its step. */
void UpgradeSaveGame(pugi::xml_node savegame);
