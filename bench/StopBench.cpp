#include "BenchRegistry.h"
#include "EngineTiming.h"
#include "Requests.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace
{
/** Times calculate with a changed request while the heaviest room is being computed: the stop
    of every running thread, which waits for each worker to reach its next lattice row, and the
    restart. The workers have been rendering for a while, so that each is inside an x index. */
void stopHeaviest (benchmark::State& state, int reverbType)
{
    using Clock = std::chrono::steady_clock;
    const auto request = BenchRequests::heaviestRoom (reverbType);
    auto engine = EngineTiming::preparedEngine<BoxRoomIR> (request.sampleRate);
    int run = 0;
    engine->calculate (BenchRequests::nudged (request, run++));

    double slowest = 0.0;
    for (auto _ : state)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (500));
        const auto start = Clock::now();
        engine->calculate (BenchRequests::nudged (request, run++));
        const double seconds = std::chrono::duration<double> (Clock::now() - start).count();
        state.SetIterationTime (seconds);
        slowest = std::max (slowest, seconds);
    }

    state.counters["slowest_ms"] = slowest * 1e3;
    state.counters["workers"] = engine->getNumThreads();
}
} // namespace

void registerStopBenchmark()
{
    for (const int type : { 0, 3 })
        benchmark::RegisterBenchmark ((std::string ("Stop/Heaviest/") + BenchRequests::modelNames[type]).c_str(), stopHeaviest, type)
            ->UseManualTime()
            ->Unit (benchmark::kMillisecond)
            ->Iterations (10);
}
