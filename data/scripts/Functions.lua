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

-- An owner of the hall's minigames (ch01/minigames.xml) heard an event of
-- its minigame: the event is appended to _globals.minigame_events (blanks
-- between); one that the owner's parameter "final" names (blanks between)
-- ends the minigame and quick-saves the game.
function MinigameDemoHeard(owner, event)
    local events = _globals.minigame_events
    _globals.minigame_events = (events and events ~= "") and (events .. " " .. event) or event
    local final = " " .. (sendcmd("poolmanager", "GetParam", owner, "final") or "") .. " "
    if string.find(final, " " .. event .. " ", 1, true) then
        sendcmd("game", "StopMinigame")
        sendcmd("vrel", "quicksave")
    end
end

-- Until the main menu can start a game, the demo's first chapter starts at
-- once and loads behind the title screen; Escape enters it. The start takes
-- the difficulty from the game state, which holds none before a game runs:
-- the demo plays at normal (0), as the menu's new game would.
_globals = _globals or {}
_globals.difficulty = _globals.difficulty or 0
sendcmd("game", "StartChapter", "ch01")
