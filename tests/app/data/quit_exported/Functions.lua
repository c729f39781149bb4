-- Fixture: ends the run through a function of the working folder's ExportedFunctions.lua.
QuitGame()
