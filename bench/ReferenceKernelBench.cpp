#include "BenchRegistry.h"
#include "EngineTiming.h"
#include "Figures.h"
#include "engine/ImageSource.h"
#include "ReferenceKernel.h"
#include "Requests.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
double secondsToRender (ReferenceKernel& reference)
{
    const auto start = std::chrono::steady_clock::now();
    reference.render();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

/** The yardstick over the heaviest request's lattice with the engine's number of workers (the
    manual time), and the heaviest calculations relative to it. Each round renders the reference
    right before and after one "XY" and one "Binaural" calculation, so that the ratios compare
    runs under the same load from the rest of the machine; their medians over the rounds count. */
void referenceKernel (benchmark::State& state)
{
    auto engine = EngineTiming::preparedEngine<BoxRoomIR> (BenchRequests::heaviestRoom (0).sampleRate);
    ReferenceKernel reference (BenchRequests::heaviestRoom (0), engine->getNumThreads());
    const auto calculate = [&] (int reverbType) {
        const auto times = EngineTiming::timeCalculation (*engine, BenchRequests::heaviestRoom (reverbType));
        return times ? times->calculatedSeconds : 0.0;
    };

    // Brings every buffer into memory, as the first run after a change of size does.
    reference.render();
    calculate (ImageSource::xy);
    calculate (ImageSource::binaural);

    std::vector<double> xyRatios, binauralRatios;
    for (auto _ : state)
    {
        const double before = secondsToRender (reference);
        const double xy = calculate (ImageSource::xy);
        const double binaural = calculate (ImageSource::binaural);
        const double after = secondsToRender (reference);
        if (xy == 0.0 || binaural == 0.0)
        {
            state.SkipWithError ("the engine did not finish within a minute");
            break;
        }

        const double yardstick = 0.5 * (before + after);
        state.SetIterationTime (yardstick);
        xyRatios.push_back (xy / yardstick);
        binauralRatios.push_back (binaural / yardstick);
    }

    if (xyRatios.empty())
        return;

    Figures::record ("ratio/XY", median (xyRatios));
    Figures::record ("ratio/Binaural", median (binauralRatios));
    state.counters["xy_per_reference"] = median (xyRatios);
    state.counters["binaural_per_reference"] = median (binauralRatios);
    state.counters["workers"] = reference.getNumWorkers();
}

/** The same for the Ambisonic engine: a yardstick that adds its fixed 128-tap kernel into four
    channels per image, rendered right before and after each heaviest Ambisonic calculation. */
void ambisonicReferenceKernel (benchmark::State& state)
{
    const auto request = BenchRequests::ambisonicHeaviestRoom();
    auto engine = EngineTiming::preparedEngine<AmbisonicBoxRoomIR> (request.sampleRate);
    ReferenceKernel reference (request, engine->getNumThreads(), 4, 128);
    int run = 0;
    const auto calculate = [&] {
        const auto times = EngineTiming::timeCalculation (*engine, BenchRequests::nudged (request, run++));
        return times ? times->calculatedSeconds : 0.0;
    };

    reference.render();
    calculate();

    std::vector<double> ratios, calculations;
    for (auto _ : state)
    {
        const double before = secondsToRender (reference);
        const double ambisonic = calculate();
        const double after = secondsToRender (reference);
        if (ambisonic == 0.0)
        {
            state.SkipWithError ("the engine did not finish within a minute");
            break;
        }

        const double yardstick = 0.5 * (before + after);
        state.SetIterationTime (yardstick);
        ratios.push_back (ambisonic / yardstick);
        calculations.push_back (ambisonic);
    }

    if (ratios.empty())
        return;

    Figures::record ("ratio/Ambisonic", median (ratios));
    state.counters["ambisonic_per_reference"] = median (ratios);
    state.counters["ambisonic_ms"] = median (calculations) * 1e3;
    state.counters["workers"] = reference.getNumWorkers();
}
} // namespace

void registerReferenceKernelBenchmark()
{
    benchmark::RegisterBenchmark ("ReferenceKernel/Heaviest", referenceKernel)
        ->UseManualTime()
        ->Unit (benchmark::kMillisecond)
        ->Iterations (5);

    benchmark::RegisterBenchmark ("ReferenceKernel/Ambisonic/Heaviest", ambisonicReferenceKernel)
        ->UseManualTime()
        ->Unit (benchmark::kMillisecond)
        ->Iterations (5);
}
