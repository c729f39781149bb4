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
