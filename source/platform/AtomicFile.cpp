#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
const char kTemporaryMark[] = ".tmp";
const size_t kRandomCharacters = 6; // mkostemp's "XXXXXX"
const std::time_t kProgramStart = std::time(nullptr);

/** "." + a name ending in the extension + ".tmp" + six characters: what WriteFileAtomically makes. */
bool IsOwnTemporaryName(const std::string& name, const std::string& extension)
{
    const std::string tail = extension + kTemporaryMark;
    const size_t least = 1 + 1 + tail.size() + kRandomCharacters;
    if (name.size() < least || name[0] != '.')
        return false;
    return name.compare(name.size() - kRandomCharacters - tail.size(), tail.size(), tail) == 0;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Reason(const char* step)
{
    return std::string(step) + ": " + std::strerror(errno);
}

/** Writes everything, going on after short writes and interrupted calls. */
bool WriteAll(int fd, const std::string& content)
{
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0)
    {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

/** Makes the rename itself durable: without it a power cut may bring the old entry back. */
bool SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot sync folders
    ::close(fd);
    return synced;
}
} // namespace

namespace Platform
{
bool WriteFileAtomically(const std::string& path, const std::string& content, std::string& error)
{
    const std::string folder = FolderOf(path);
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string pattern = folder + "/." + name + kTemporaryMark + std::string(kRandomCharacters, 'X');
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');

    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
    {
        error = Reason("cannot create a temporary file");
        return false;
    }
    const std::string tempPath(temp.data());
    bool written = WriteAll(fd, content);
    if (!written)
        error = Reason("cannot write");
    else if (::fsync(fd) != 0)
    {
        written = false;
        error = Reason("cannot sync");
    }
    if (::close(fd) != 0 && written)
    {
        written = false;
        error = Reason("cannot close");
    }
    if (written && ::rename(tempPath.c_str(), path.c_str()) != 0)
    {
        written = false;
        error = Reason("cannot replace the file");
    }
    if (!written)
    {
        ::unlink(tempPath.c_str());
        return false;
    }
    if (!SyncFolder(folder))
    {
        // The new file is in place and whole; only its durability across a power cut is in doubt.
        error = Reason("cannot sync the folder");
        return true;
    }
    return true;
}

int RemoveLeftoverTemporaryFiles(const std::string& folder, const std::string& extension, std::time_t olderThan)
{
    DIR* directory = ::opendir(folder.c_str());
    if (!directory)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(directory))
    {
        const std::string name = entry->d_name;
        if (!IsOwnTemporaryName(name, extension))
            continue;
        const std::string path = folder + "/" + name;
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_mtime >= olderThan)
            continue; // a file being written right now by another run is newer than this one
        if (::unlink(path.c_str()) == 0)
            ++removed;
    }
    ::closedir(directory);
    return removed;
}

std::time_t ProgramStartTime()
{
    return kProgramStart;
}
}
