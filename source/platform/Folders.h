#pragma once
/**
 * The user's documents folder and the process's working folder, as the
 * application frame needs them to place the user folder and to find the
 * files that ship beside the program. Both come back without a trailing
 * slash; the caller standardises them.
 */
#include <string>

namespace Platform
{
/**
 * The documents folder: $XDG_DOCUMENTS_DIR, else the XDG_DOCUMENTS_DIR line
 * of the user-dirs file ($XDG_CONFIG_HOME/user-dirs.dirs, else
 * ~/.config/user-dirs.dirs), else ~/Documents. Only absolute paths count
 * (the file's "$HOME/..." form included); "" when there is no home folder
 * and no absolute setting.
 */
std::string GetDocumentsFolder();

/** The current working folder; "" when it cannot be read (for instance when it was removed). */
std::string GetCurrentFolder();
}
