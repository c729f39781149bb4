#pragma once
/**
 * The program's console: on Linux standard error. The log's console
 * listener writes its error and warning lines here.
 */
#include <string>

namespace Platform
{
/** Writes the line and a line break to the console at once (unbuffered). */
void WriteConsoleLine(const std::string& line);
}
