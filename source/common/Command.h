#pragma once
/**
 * One command on its way from a script to a receiver: the name, the
 * arguments the sender filled and the results the receiver appends.
 */
#include "common/ArgList.h"

#include <memory>
#include <string_view>
#include <utility>

class cl_Command final
{
public:
    explicit cl_Command(Ogre::String name)
        : m_ownName(std::make_unique<Ogre::String>(std::move(name))), m_name(*m_ownName)
    {
    }
    /**
     * A command whose name is a text the caller keeps alive and unchanged
     * while the command lives, as a script's string on the Lua stack is
     * during its sendcmd: the name is not copied. The text ends with a NUL.
     */
    static cl_Command WithBorrowedName(const char* text, size_t length)
    {
        return cl_Command(text, length);
    }
    // A copy owns its name: it may outlive the text the original borrowed.
    cl_Command(const cl_Command& other)
        : m_arguments(other.m_arguments), m_results(other.m_results),
          m_ownName(std::make_unique<Ogre::String>(other.m_name)), m_name(*m_ownName)
    {
    }
    cl_Command& operator=(const cl_Command& other)
    {
        if (this != &other)
        {
            m_arguments = other.m_arguments;
            m_results = other.m_results;
            // other's name may be our own: the new text is made before the old one goes.
            auto name = std::make_unique<Ogre::String>(other.m_name);
            m_ownName = std::move(name);
            m_name = *m_ownName;
        }
        return *this;
    }

    /** Every receiver compares it on every command: a view, so comparing a literal costs no call. */
    std::string_view GetName() const { return m_name; }
    std::string_view Name() const { return m_name; }
    /** The name for a log line's "%s": the text always ends with a NUL. */
    const char* GetNameText() const { return m_name.data(); }
    cl_ArgList& GetArguments() { return m_arguments; }
    const cl_ArgList& GetArguments() const { return m_arguments; }
    cl_ArgList& GetResults() { return m_results; }
    const cl_ArgList& GetResults() const { return m_results; }

private:
    cl_Command(const char* borrowedText, size_t length) : m_name(borrowedText, length) {}

    cl_ArgList m_arguments;
    cl_ArgList m_results;
    std::unique_ptr<Ogre::String> m_ownName; // null while the name is borrowed
    std::string_view m_name;
};
