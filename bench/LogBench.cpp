// What a log call costs when its level is switched off (the common case in
// hot loops: character and puppet-control lines), and, for comparison, a line
// that passes and is formatted for one listener.
#include "app/services/VrelLog.h"

#include <benchmark/benchmark.h>

namespace
{
class cl_NullListener : public ILogListener
{
public:
    bool OnLog(const Ogre::String& line, int) override
    {
        benchmark::DoNotOptimize(line.data());
        return true;
    }
};

void BM_MaskedOffLogLine(benchmark::State& state)
{
    cl_VrelLog log;
    log.SetMask(LOG_ERROR | LOG_WARNING);
    float position = 1.5f;
    for (auto _ : state)
    {
        VREL_LOG(LOG_PUPPETCONTROL | LOG_INFO, "control %s at %f", "focus", position);
        benchmark::DoNotOptimize(position);
    }
}
BENCHMARK(BM_MaskedOffLogLine);

void BM_PassingLogLine(benchmark::State& state)
{
    cl_VrelLog log;
    log.SetForwardToOgre(false);
    cl_NullListener listener;
    log.AddListener(&listener);
    float position = 1.5f;
    for (auto _ : state)
    {
        LOG_I("control %s at %f", "focus", position);
        benchmark::DoNotOptimize(position);
    }
}
BENCHMARK(BM_PassingLogLine);
} // namespace
