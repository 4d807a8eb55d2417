#include "BenchRegistry.h"
#include "EngineTiming.h"
#include "Figures.h"
#include "PeakMemory.h"
#include "Requests.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <string>
#include <thread>

namespace
{
constexpr const char* timedOut = "the engine did not finish within a minute";

/** Times one calculation per iteration (the manual time: until the workers are done) and
    returns the fastest, the figure least disturbed by other load on the machine (0 if none).
    One untimed run first lets the engine size its buffers. With `playing`, blocks flow between
    runs, so that the convolutions' memory counts in the peak too. */
template <typename Engine>
double timeCalculations (benchmark::State& state, const typename Engine::Request& request, bool playing)
{
    using namespace std::chrono_literals;
    auto engine = EngineTiming::preparedEngine<Engine> (request.sampleRate);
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
    if (const double fastest = timeCalculations<BoxRoomIR> (state, BenchRequests::defaultRoom (reverbType), false); fastest > 0.0)
        Figures::record (std::string ("default/") + BenchRequests::modelNames[reverbType], fastest);
}

void defaultRoom2D (benchmark::State& state, int reverbType)
{
    if (const double fastest = timeCalculations<BoxRoomIR2D> (state, BenchRequests::defaultRoom2D (reverbType), false); fastest > 0.0)
        Figures::record (std::string ("default2D/") + BenchRequests::modelNames[reverbType], fastest);
}

void ambisonicDefaultRoom (benchmark::State& state)
{
    if (const double fastest = timeCalculations<AmbisonicBoxRoomIR> (state, BenchRequests::ambisonicDefaultRoom(), false); fastest > 0.0)
        Figures::record ("defaultAmbisonic", fastest);
}

/** Also reports the peak resident memory over the benchmark, engine creation included. */
void heaviestRoom (benchmark::State& state, int reverbType)
{
    const bool peakReset = PeakMemory::resetPeak();
    const double residentBefore = PeakMemory::residentMiB();

    timeCalculations<BoxRoomIR> (state, BenchRequests::heaviestRoom (reverbType), true);

    const double peak = PeakMemory::peakMiB();
    state.counters["peak_rss_MiB"] = peak;
    state.counters["peak_growth_MiB"] = peak - residentBefore;
    if (! peakReset)
        state.SetLabel ("peak over the whole process");
}

/** The 2D stereo edition's two engines on the heaviest 2D request, calculating side by side
    until both have handed their reflections over (the manual time), with blocks flowing between
    runs; and the peak resident memory over the benchmark, engine creation included. The engines
    have the machine's worker count, or the one of a machine with `physicalCores` cores. */
void heaviestRoom2D (benchmark::State& state, int reverbType, int physicalCores, const std::string& figure)
{
    using namespace std::chrono_literals;
    const bool peakReset = PeakMemory::resetPeak();
    const double residentBefore = PeakMemory::residentMiB();
    bool completed = false;
    {
        EngineOptions options;
        options.physicalCores = physicalCores;
        auto left = EngineTiming::preparedEngine<BoxRoomIR2D> (96000.0, 512, options);
        auto right = EngineTiming::preparedEngine<BoxRoomIR2D> (96000.0, 512, options);
        const auto requests = [&] (int run) {
            return std::vector<std::pair<BoxRoomIR2D*, IrParameters2D>> {
                { left.get(), BenchRequests::nudged (BenchRequests::heaviestRoom2D (reverbType, false), run) },
                { right.get(), BenchRequests::nudged (BenchRequests::heaviestRoom2D (reverbType, true), run) }
            };
        };
        // Both sources' blocks flow together, as in the host, so their convolutions cross-fade
        // to the new responses at the same time.
        const auto playBoth = [&] {
            juce::AudioBuffer<float> block (2, 512);
            for (int i = 0; i < 200; ++i)
            {
                block.clear();
                left->process (block);
                block.clear();
                right->process (block);
                std::this_thread::sleep_for (5ms);
            }
        };

        int run = 0;
        double calculated = 0.0;
        completed = EngineTiming::timeCalculations (requests (run++)).has_value();
        if (completed)
            playBoth();
        else
            state.SkipWithError (timedOut);

        for (auto _ : state)
        {
            const auto times = EngineTiming::timeCalculations (requests (run++));
            if (! times)
            {
                completed = false;
                state.SkipWithError (timedOut);
                break;
            }
            state.SetIterationTime (times->loadedSeconds);
            calculated += times->calculatedSeconds;
            playBoth();
        }

        state.counters["calculated_ms"] = benchmark::Counter (calculated * 1e3, benchmark::Counter::kAvgIterations);
        state.counters["workers_per_engine"] = left->getNumThreads();
    }

    // The target is on what the two engines take: the growth, since memory that earlier
    // benchmarks freed may still be resident.
    const double peak = PeakMemory::peakMiB();
    state.counters["peak_rss_MiB"] = peak;
    state.counters["peak_growth_MiB"] = peak - residentBefore;
    if (completed)
        Figures::record (figure, peak - residentBefore);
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

    benchmark::RegisterBenchmark ("Calculation/Ambisonic/DefaultRoom", ambisonicDefaultRoom)
        ->UseManualTime()
        ->Unit (benchmark::kMillisecond)
        ->Iterations (10);

    for (int type = 0; type < 4; ++type)
        benchmark::RegisterBenchmark ((std::string ("Calculation/2D/DefaultRoom/") + modelNames[type]).c_str(), defaultRoom2D, type)
            ->UseManualTime()
            ->Unit (benchmark::kMillisecond)
            ->Iterations (10);

    // The machine's workers, and the most the 2D engine starts (on a machine with 12 cores).
    benchmark::RegisterBenchmark ("Calculation/2D/Heaviest/TwoEngines/Binaural", heaviestRoom2D, 3, 0, "heaviest2D/peak_MiB")
        ->UseManualTime()
        ->Unit (benchmark::kMillisecond)
        ->Iterations (3);
    benchmark::RegisterBenchmark ("Calculation/2D/Heaviest/TwoEngines/Binaural/Workers12", heaviestRoom2D, 3, 12,
                                  "heaviest2D/12 workers/peak_MiB")
        ->UseManualTime()
        ->Unit (benchmark::kMillisecond)
        ->Iterations (3);
}
