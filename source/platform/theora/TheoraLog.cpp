/*
 * Sends messages through one atomic function pointer, so one thread may log while another changes
 * the target; a null target restores standard error.
 */
#include "platform/theora/TheoraLog.h"

#include <atomic>
#include <cstdio>

namespace
{
void LogToStandardError(const std::string& message)
{
    std::fprintf(stderr, "Theora: %s\n", message.c_str());
}

std::atomic<TheoraLogFunction> g_logFunction{&LogToStandardError};
}  // namespace

void TheoraLog(const std::string& message)
{
    g_logFunction.load()(message);
}

void SetTheoraLogFunction(TheoraLogFunction function)
{
    g_logFunction.store(function ? function : &LogToStandardError);
}
