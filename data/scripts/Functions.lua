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

--- The vault's stone wheels and symbol panel (chapters/ch01/ch01.vrd): the
--- nodes prefix .. 1 to prefix .. count come back from the location's load
--- in the orientation they were made in, showing their first symbol. With
--- sign 1 each is turned a quarter turn back per position of the symbol kept
--- for it in _globals[tableName][i].symbol (less offset: the wheels keep the
--- symbol 1 to 4, the panel's circles the position 0 to 3), so that it shows
--- that symbol; with sign -1 it is turned back again.
function VaultTurnToStored(tableName, prefix, count, offset, sign)
    local stored = _globals[tableName]
    for i = 1, count do
        local entry = type(stored) == "table" and stored[i] or nil
        if type(entry) == "table" and type(entry.symbol) == "number" then
            local quarters = entry.symbol - offset
            sendcmd("scenemanager", "RotateSceneNode", prefix .. i, 0, -90 * quarters * sign, 0, true)
        end
    end
end
