-- Fixture: the script folder's start-up script, run after ExportedFunctions.lua.
Mark("functions")
functions_saw_exported = exported_ran == true
