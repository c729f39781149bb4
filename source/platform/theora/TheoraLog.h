#pragma once
/**
 * The playback layer's messages (data without Theora, corrupt streams).
 * They go to standard error until TheoraVideoManager::SetLogFunction names
 * another function; that one may be called from the worker thread too.
 */
#include <string>

using TheoraLogFunction = void (*)(const std::string& message);

void TheoraLog(const std::string& message);
void SetTheoraLogFunction(TheoraLogFunction function);
