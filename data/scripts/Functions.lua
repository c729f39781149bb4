-- The demo game's own script functions, run once at start-up after
-- ExportedFunctions.lua.

-- True when the player switched subtitles on.
function SubtitlesOn()
    return GetConfigValue("subtitle") == "true"
end
