-- The demo game's own script functions, run once at start-up after
-- ExportedFunctions.lua.

-- True when the player switched subtitles on.
function SubtitlesOn()
    return GetConfigValue("subtitle") == "true"
end

-- Evening over the market square: its dusk compositor on or off.
function SetEvening(on)
    sendcmd("effectmanager", "SetActive", "dusk", on == true)
end

-- Until the main menu can start a game, the demo's first chapter starts at
-- once and loads behind the title screen; Escape enters it. The start takes
-- the difficulty from the game state, which holds none before a game runs:
-- the demo plays at normal (0), as the menu's new game would.
_globals = _globals or {}
_globals.difficulty = _globals.difficulty or 0
sendcmd("game", "StartChapter", "ch01")
