-- Fixture: ends the run at the first frame end.
sendcmd("vrel", "quit")
