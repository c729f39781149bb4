/*
 * Writes the line by its length, so embedded null bytes pass through.
 */
#include "platform/Console.h"

#include <cstdio>

namespace Platform
{
void WriteConsoleLine(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}
}
