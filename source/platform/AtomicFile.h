#pragma once
/**
 * Replacing a file so that a crash, a kill or a full disk at any instant
 * leaves either the old file or the new one whole, never a mix. The save
 * games write every file through it.
 */
#include <ctime>
#include <string>

namespace Platform
{
/**
 * Writes the content to a temporary file beside the target (its name starts
 * with a dot and ends in ".tmp" plus six random characters, so it never ends
 * in the target's extension), flushes and fsyncs it, renames it over the
 * target and fsyncs the folder. False with a reason in error when any step
 * fails (folder missing or read-only, disk full, file-size limit, rename
 * refused); the target is then untouched and the temporary file removed.
 */
bool WriteFileAtomically(const std::string& path, const std::string& content, std::string& error);

/**
 * Deletes the temporary files that WriteFileAtomically leaves in the folder
 * when the program is killed while it writes: regular files directly in it,
 * named "." + a target name ending in the extension (such as ".vsg") +
 * ".tmp" + six characters, last changed before the time given. Anything else
 * stays. Gives the number deleted.
 */
int RemoveLeftoverTemporaryFiles(const std::string& folder, const std::string& extension, std::time_t olderThan);

/** The time this program started (when its code was loaded), for "older than the running program". */
std::time_t ProgramStartTime();
}
