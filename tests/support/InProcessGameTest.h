#pragma once
/**
 * A test that runs the application itself in this process, on its own X
 * display with a fresh home folder: HOME, DISPLAY, ALSOFT_DRIVERS and the
 * XDG folders are set for the run and the working folder is the demo data;
 * all of them come back afterwards.
 */
#include "support/GameHome.h"

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

class cl_InProcessGameTest : public cl_GameHomeTest
{
protected:
    void SetUp() override
    {
        cl_GameHomeTest::SetUp();
        m_oldCwd = boost::filesystem::current_path().string();
        for (const char* name : {"HOME", "DISPLAY", "ALSOFT_DRIVERS", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME"})
        {
            const char* value = getenv(name);
            m_env.emplace_back(name, std::make_pair(value != nullptr, value ? std::string(value) : ""));
        }
        setenv("HOME", m_root.string().c_str(), 1);
        setenv("DISPLAY", m_display.Name().c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        unsetenv("XDG_CONFIG_HOME");
        boost::filesystem::current_path(VREL_SOURCE_DIR "/data");
    }

    void TearDown() override
    {
        boost::filesystem::current_path(m_oldCwd);
        for (const auto& saved : m_env)
        {
            if (saved.second.first)
                setenv(saved.first.c_str(), saved.second.second.c_str(), 1);
            else
                unsetenv(saved.first.c_str());
        }
        cl_GameHomeTest::TearDown();
    }

private:
    std::string m_oldCwd;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> m_env;
};
