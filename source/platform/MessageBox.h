#pragma once
/**
 * The error message the entry point shows when an Ogre exception ends the
 * run. The text always goes to standard error; where an X display opens it
 * is also shown in a small window that never holds up an unattended run.
 */
#include <string>

namespace Platform
{
/** Longest time the message window stays open when nobody closes it. */
const int c_MessageBoxTimeoutMilliseconds = 20000;

/**
 * Writes "caption: text" to standard error, then shows caption and text in
 * a window until a key or button is pressed in it, it is closed, or the
 * time-out passes. No window is shown when VREL_NO_MESSAGEBOX or CI is set
 * to a non-empty value, or no display opens. True when a window was shown.
 */
bool ShowMessageBox(const std::string& caption, const std::string& text,
                    int timeoutMilliseconds = c_MessageBoxTimeoutMilliseconds);
}
