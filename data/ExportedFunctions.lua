-- Functions that every script of the game may call. The program runs this
-- file first, before the game's own scripts.

-- Ends the game at the end of the current frame.
function QuitGame()
    sendcmd("vrel", "quit")
end

-- The value of a preference from config.xml, "" when it is not set.
function GetConfigValue(key)
    return sendcmd("vrel", "GetConfigValue", key)
end
