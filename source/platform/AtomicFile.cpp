#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace
{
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
    std::string pattern = folder + "/." + name + ".tmpXXXXXX";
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
}
