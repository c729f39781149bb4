#pragma once
/**
 * One command on its way from a script to a receiver: the name, the
 * arguments the sender filled and the results the receiver appends.
 */
#include "common/ArgList.h"

#include <utility>

class cl_Command final
{
public:
    explicit cl_Command(Ogre::String name) : m_name(std::move(name)) {}
    cl_Command(const char* name, size_t length) : m_name(name, length) {}

    /** Every receiver compares it on every command: no copy is made. */
    const Ogre::String& GetName() const { return m_name; }
    const Ogre::String& Name() const { return m_name; }
    cl_ArgList& GetArguments() { return m_arguments; }
    const cl_ArgList& GetArguments() const { return m_arguments; }
    cl_ArgList& GetResults() { return m_results; }
    const cl_ArgList& GetResults() const { return m_results; }

private:
    cl_ArgList m_arguments;
    cl_ArgList m_results;
    Ogre::String m_name;
};
