#pragma once
/**
 * A fresh folder below the system's temporary folder, removed with everything
 * in it when the test ends. Paths it hands out end with a slash, as the
 * program's folders do.
 */
#include <boost/filesystem.hpp>

#include <fstream>
#include <sstream>
#include <string>

class cl_TempFolder
{
public:
    cl_TempFolder()
        : m_path(boost::filesystem::temp_directory_path() /
                 boost::filesystem::unique_path("vrel-test-%%%%-%%%%-%%%%"))
    {
        boost::filesystem::create_directories(m_path);
    }
    ~cl_TempFolder()
    {
        boost::system::error_code ignored;
        boost::filesystem::remove_all(m_path, ignored);
    }
    cl_TempFolder(const cl_TempFolder&) = delete;
    cl_TempFolder& operator=(const cl_TempFolder&) = delete;

    /** The folder itself, or a path inside it; a trailing slash when relative is empty. */
    std::string Path(const std::string& relative = "") const
    {
        return relative.empty() ? m_path.string() + "/" : (m_path / relative).string();
    }

    /** Writes a file (creating its folders) and gives its path. */
    std::string Write(const std::string& relative, const std::string& content) const
    {
        const boost::filesystem::path file = m_path / relative;
        boost::filesystem::create_directories(file.parent_path());
        std::ofstream out(file.string(), std::ios::binary);
        out << content;
        return file.string();
    }

    /** The file's content, "" when it cannot be read. */
    std::string Read(const std::string& relative) const
    {
        std::ifstream in((m_path / relative).string(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    bool Exists(const std::string& relative) const
    {
        return boost::filesystem::exists(m_path / relative);
    }

private:
    boost::filesystem::path m_path;
};
