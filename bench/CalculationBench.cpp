#include "BenchRegistry.h"
#include "EngineTiming.h"
#include "Figures.h"
#include "PeakMemory.h"
#include "Requests.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <string>

namespace
{
constexpr const char* timedOut = "the engine did not finish within a minute";

/** Times one calculation per iteration (the manual time: until the workers are done) and
    returns the fastest, the figure least disturbed by other load on the machine (0 if none).
    One untimed run first lets the engine size its buffers. With `playing`, blocks flow between
    runs, so that the convolutions' memory counts in the peak too. */
double timeCalculations (benchmark::State& state, const IrParameters& request, bool playing)
{
    using namespace std::chrono_literals;
    auto engine = EngineTiming::preparedEngine (request.sampleRate);
    int run = 0;

    if (! EngineTiming::timeCalculation (*engine, BenchRequests::nudged (request, run++)))
    {
        state.SkipWithError (timedOut);
        return 0.0;
    }
    if (playing)
        EngineTiming::play (*engine, 1s);

    double fastest = std::numeric_limits<double>::max();
    double loaded = 0.0;
    for (auto _ : state)
    {
        const auto times = EngineTiming::timeCalculation (*engine, BenchRequests::nudged (request, run++));
        if (! times)
        {
            state.SkipWithError (timedOut);
            break;
        }
        state.SetIterationTime (times->calculatedSeconds);
        fastest = std::min (fastest, times->calculatedSeconds);
        loaded += times->loadedSeconds;
        if (playing)
            EngineTiming::play (*engine, 1s);
    }

    if (state.iterations() == 0)
        return 0.0;

    state.counters["loaded_ms"] = benchmark::Counter (loaded * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["fastest_ms"] = fastest * 1e3;
    state.counters["workers"] = engine->getNumThreads();
    return fastest;
}

void defaultRoom (benchmark::State& state, int reverbType)
{
    if (const double fastest = timeCalculations (state, BenchRequests::defaultRoom (reverbType), false); fastest > 0.0)
        Figures::record (std::string ("default/") + BenchRequests::modelNames[reverbType], fastest);
}

/** Also reports the peak resident memory over the benchmark, engine creation included. */
void heaviestRoom (benchmark::State& state, int reverbType)
{
    const bool peakReset = PeakMemory::resetPeak();
    const double residentBefore = PeakMemory::residentMiB();

    timeCalculations (state, BenchRequests::heaviestRoom (reverbType), true);

    const double peak = PeakMemory::peakMiB();
    state.counters["peak_rss_MiB"] = peak;
    state.counters["peak_growth_MiB"] = peak - residentBefore;
    if (! peakReset)
        state.SetLabel ("peak over the whole process");
}
} // namespace

void registerCalculationBenchmarks()
{
    using BenchRequests::modelNames;

    for (int type = 0; type < 4; ++type)
        benchmark::RegisterBenchmark ((std::string ("Calculation/DefaultRoom/") + modelNames[type]).c_str(), defaultRoom, type)
            ->UseManualTime()
            ->Unit (benchmark::kMillisecond)
            ->Iterations (10);

    for (const int type : { 0, 3 })
        benchmark::RegisterBenchmark ((std::string ("Calculation/Heaviest/") + modelNames[type]).c_str(), heaviestRoom, type)
            ->UseManualTime()
            ->Unit (benchmark::kMillisecond)
            ->Iterations (3);
}
