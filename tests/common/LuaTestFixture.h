#pragma once
/**
 * A script system with a log capture and a receiver "test" whose commands
 * describe, echo and add their arguments, fail, return what cannot reach
 * Lua, or run script code again from inside a command.
 */
#include "common/ArgList.h"
#include "common/ArgTable.h"
#include "common/Command.h"
#include "common/ICommandReceiver.h"
#include "common/LuaScriptSystem.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class cl_TestReceiver : public ICommandReceiver
{
public:
    explicit cl_TestReceiver(cl_ScriptSystem& system) : m_system(system) {}

    bool ExecuteCmd(cl_Command& command) override
    {
        m_received.emplace_back(command.GetName());
        const cl_ArgList& arguments = command.GetArguments();
        cl_ArgList& results = command.GetResults();
        const std::string_view name = command.GetName();
        if (name == "Describe")
        {
            for (int i = 0; i < arguments.GetCount(); ++i)
                results.Get(-1)->SetString(Describe(*arguments.Get(i)));
            return true;
        }
        if (name == "Echo")
        {
            for (int i = 0; i < arguments.GetCount(); ++i)
                results.Append(*arguments.Get(i));
            return true;
        }
        if (name == "Add")
        {
            const cl_Argument* a = arguments.Get(0);
            const cl_Argument* b = arguments.Get(1);
            if (!a || !b)
                return false;
            results.Get(-1)->SetInt(a->GetInt() + b->GetInt());
            return true;
        }
        if (name == "Run")
        {
            // Runs script code from inside the command, as a chart script started by a receiver does.
            cl_ArgList inner;
            const bool ran = m_system.ExecuteString(arguments.Get(0)->GetString(), &inner);
            for (int i = inner.GetCount() - 1; i >= 0; --i)
                results.Append(*inner.Get(i));
            return ran;
        }
        if (name == "NilResult")
        {
            results.Get(-1)->SetInt(1);
            results.Get(-1); // nil: no script form
            return true;
        }
        return false; // "Fail" and every other name
    }

    /** "kind:value", the kind from the type code. */
    static std::string Describe(const cl_Argument& argument)
    {
        static const char* kinds[] = {"nil", "int", "double", "string", "bool", "pointer", "list", "table"};
        return std::string(kinds[argument.GetType()]) + ":" + argument.ToString();
    }

    std::vector<std::string> m_received;

private:
    cl_ScriptSystem& m_system;
};

class LuaTest : public ::testing::Test
{
protected:
    LuaTest() : m_receiver(m_lua) { m_lua.RegisterCmdReceiver("test", &m_receiver); }

    lua_State* State() { return m_lua.GetLuaState(); }

    /** Runs code that must succeed without a logged line. */
    void Run(const std::string& code)
    {
        EXPECT_TRUE(m_lua.ExecuteString(code)) << code;
        for (const std::string& line : m_log.Lines())
            ADD_FAILURE() << line;
        m_log.Clear();
    }

    /** The values an expression gives, first value first. */
    std::vector<std::string> Values(const std::string& expression)
    {
        cl_ArgList results;
        EXPECT_TRUE(m_lua.ExecuteString("return " + expression, &results)) << expression;
        std::vector<std::string> values;
        for (int i = results.GetCount() - 1; i >= 0; --i)
            values.push_back(cl_TestReceiver::Describe(*results.Get(i)));
        return values;
    }

    /** How a Lua value arrives at the receiver, as "kind:value". */
    std::string Arrival(const std::string& luaValue)
    {
        cl_ArgList results;
        EXPECT_TRUE(m_lua.ExecuteString("return sendcmd('test', 'Describe', " + luaValue + ")", &results));
        return results.GetCount() == 1 ? results.Get(0)->GetString() : "(no single result)";
    }

    cl_LogCapture m_log;
    cl_LuaScriptSystem m_lua;
    cl_TestReceiver m_receiver;
};
