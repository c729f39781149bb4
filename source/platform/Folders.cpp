/*
 * Works out two folders from the environment, one small text file and the system. The documents
 * folder is sought in several places in turn, and a candidate that is not an absolute path is
 * passed over so that the next source gets its chance. Nothing is cached: a call reads its sources
 * afresh, and an empty string is the only sign of failure.
 */
#include "platform/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace
{
// An unset variable and an empty one both give "", which IsAbsolute then rejects alike.
std::string GetEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool IsAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

std::string WithoutTrailingSlashes(std::string path)
{
    // The size test keeps the root: "/home/x//" becomes "/home/x", while "//" ends as "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

/**
 * Reads the double-quoted value of a user-dirs line: backslash escapes are
 * undone and a leading "$HOME" is replaced. "" when the line is not of the
 * form the XDG tools write, or the result is not absolute.
 */
std::string ParseUserDirsValue(const std::string& text, const std::string& home)
{
    std::string::size_type pos = text.find_first_not_of(" \t");
    if (pos == std::string::npos || text[pos] != '"')
        return std::string();
    std::string value;
    bool closed = false;
    for (++pos; pos < text.size(); ++pos)
    {
        const char c = text[pos];
        // The character after a backslash is taken as it stands, so an escaped quote does not
        // close the value.
        if (c == '\\' && pos + 1 < text.size())
            value += text[++pos];
        else if (c == '"')
        {
            closed = true;
            break;
        }
        else
            value += c;
    }
    if (!closed)
        return std::string();
    const std::string homeVar = "$HOME";
    // The name must end right there: "$HOMEDIR/x" is not replaced, and is then refused below as
    // not absolute.
    if (value.compare(0, homeVar.size(), homeVar) == 0
        && (value.size() == homeVar.size() || value[homeVar.size()] == '/'))
    {
        if (!IsAbsolute(home))
            return std::string();
        value = home + value.substr(homeVar.size());
    }
    return IsAbsolute(value) ? WithoutTrailingSlashes(value) : std::string();
}

std::string DocumentsFromUserDirsFile(const std::string& home)
{
    std::string configHome = GetEnv("XDG_CONFIG_HOME");
    if (!IsAbsolute(configHome))
    {
        if (!IsAbsolute(home))
            return std::string();
        configHome = home + "/.config";
    }
    std::ifstream file(configHome + "/user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=";
    std::string line;
    std::string found;
    // The last assignment wins, as when the shell sources the file.
    while (std::getline(file, line))
    {
        const std::string::size_type start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        const std::string value = ParseUserDirsValue(line.substr(start + key.size()), home);
        if (!value.empty())
            found = value;
    }
    return found;
}
}

namespace Platform
{
std::string GetDocumentsFolder()
{
    const std::string fromEnvironment = GetEnv("XDG_DOCUMENTS_DIR");
    if (IsAbsolute(fromEnvironment))
        return WithoutTrailingSlashes(fromEnvironment);

    const std::string home = WithoutTrailingSlashes(GetEnv("HOME"));
    const std::string fromFile = DocumentsFromUserDirsFile(home);
    if (!fromFile.empty())
        return fromFile;

    if (!IsAbsolute(home))
        return std::string();
    // A root home adds nothing, since "/" + "/Documents" would start with two slashes.
    return (home == "/" ? std::string() : home) + "/Documents";
}

std::string GetCurrentFolder()
{
    std::vector<char> buffer(256);
    // ERANGE means only that the buffer was too small. It doubles from 256 bytes, and 2 MiB is the
    // last size tried.
    while (getcwd(buffer.data(), buffer.size()) == nullptr)
    {
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}
}
