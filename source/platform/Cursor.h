#pragma once
/**
 * Hardware mouse cursors over the render window, with the meaning the game
 * was written against: cursors loaded from ".cur" files, one current cursor
 * (none shows no cursor), and a display count that hides the cursor while
 * it is below 0. The application frame loads and sets cursors; the input
 * handling moves the count. One main thread; no locks.
 */
#include "platform/CursorImage.h"

#include <string>

namespace Platform
{
/** A loaded cursor; null stands for "no cursor". */
struct st_Cursor;
typedef st_Cursor* CursorHandle;

/**
 * Loads a ".cur" file. Null with the reason in error when the file is
 * missing or cannot be read as a cursor. Needs no display: the X cursor is
 * made when it is first shown.
 */
CursorHandle LoadCursorFromFile(const std::string& path, std::string& error);

/** A cursor from a picture; null when the picture is malformed (size and pixel data disagree). */
CursorHandle CreateCursor(const st_CursorImage& image);

/** Frees the cursor; when it is the current cursor, there is no current cursor any more. Null is ignored. */
void DestroyCursor(CursorHandle cursor);

/** Makes the cursor current (null: no cursor shown over the window) and returns the one current before. */
CursorHandle SetCursor(CursorHandle cursor);

/** The current cursor, or null. */
CursorHandle GetCursor();

/**
 * Adds 1 (show true) or subtracts 1 (show false) from the display count,
 * which starts at 0, and returns the new count. The cursor is shown only
 * while the count is 0 or more.
 */
int ShowCursor(bool show);

/**
 * The X11 window (Ogre's render window attribute "WINDOW") over which the
 * cursor is shown; 0 for none. Call with 0 before that window goes away.
 * Without a window, or when no display opens, the calls above only keep
 * their state. The cursors live on an X connection of their own, opened at
 * the first window and kept until the program ends. Nothing else should
 * define cursors on that window (OIS: "x11_mouse_hide" "false"); the input
 * system still undefines it at times, so the calls above renew the
 * definition when it is a quarter second old.
 */
void SetCursorWindow(unsigned long window);
}
