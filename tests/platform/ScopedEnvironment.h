#pragma once
/**
 * Sets or clears environment variables for one test and puts the old values
 * back afterwards, so that cases in a table do not leak into each other.
 */
#include <cstdlib>
#include <map>
#include <string>

class cl_ScopedEnvironment
{
public:
    ~cl_ScopedEnvironment()
    {
        for (const auto& saved : m_saved)
        {
            if (saved.second.first)
                setenv(saved.first.c_str(), saved.second.second.c_str(), 1);
            else
                unsetenv(saved.first.c_str());
        }
    }

    void Set(const std::string& name, const std::string& value)
    {
        Remember(name);
        setenv(name.c_str(), value.c_str(), 1);
    }

    void Unset(const std::string& name)
    {
        Remember(name);
        unsetenv(name.c_str());
    }

private:
    void Remember(const std::string& name)
    {
        if (m_saved.count(name))
            return;
        const char* value = std::getenv(name.c_str());
        m_saved[name] = {value != nullptr, value ? value : ""};
    }

    std::map<std::string, std::pair<bool, std::string>> m_saved;
};
