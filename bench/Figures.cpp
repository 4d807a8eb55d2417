#include "Figures.h"

#include "Requests.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace Figures
{
namespace
{
std::map<std::string, double>& store()
{
    static std::map<std::string, double> figures;
    return figures;
}

constexpr double xyTarget = 1.5;
constexpr double binauralTarget = 4.0;
constexpr double ambisonicTarget = 1.5;
constexpr double defaultRoomTargetMs = 5.0;
constexpr double heaviest2DPeakTargetMiB = 1536.0;
// The heaviest 3D room's blocks at 48 kHz / 512 and 96 kHz / 1024, as fractions of a block.
constexpr double heaviestMeanTarget = 0.15;
constexpr double heaviestWorstTarget = 0.6;
const char* const heaviestHosts[] = { "48k/512", "96k/1024" };
/** Half of what the default room's blocks took at 48 kHz / 512 with JUCE's uniform partitions
    on its own FFT (0.021 of a block on an idle machine). */
constexpr double defaultRoomProcessTarget = 0.0105;

/** The slowest of the microphone models' default-room figures under `prefix`, in ms (0 if none). */
double worstDefaultMs (const std::string& prefix)
{
    double worst = 0.0;
    for (const char* model : BenchRequests::modelNames)
        if (const auto seconds = find (prefix + model))
            worst = std::max (worst, *seconds * 1e3);
    return worst;
}

const char* verdict (bool met) { return met ? "met" : "MISSED"; }

void summarise (benchmark::State& state)
{
    for (auto _ : state)
    {
    }

    const auto xyRatio = find ("ratio/XY");
    const auto binauralRatio = find ("ratio/Binaural");
    const auto ambisonicRatio = find ("ratio/Ambisonic");
    const auto ambisonicDefault = find ("defaultAmbisonic");
    const auto peak2D = find ("heaviest2D/peak_MiB");
    const auto peak2DTwelve = find ("heaviest2D/12 workers/peak_MiB");
    const auto defaultProcess = find ("Process/3D/DefaultRoom/48k/512/mean");
    double heaviestMean = 0.0, heaviestWorst = 0.0;
    bool heaviestComplete = true;
    for (const char* host : heaviestHosts)
    {
        const auto mean = find (std::string ("Process/3D/Heaviest/") + host + "/mean");
        const auto worst = find (std::string ("Process/3D/Heaviest/") + host + "/worst");
        heaviestComplete = heaviestComplete && mean && worst;
        heaviestMean = std::max (heaviestMean, mean.value_or (0.0));
        heaviestWorst = std::max (heaviestWorst, worst.value_or (0.0));
    }
    const double defaultWorstMs = worstDefaultMs ("default/");
    const double default2DWorstMs = worstDefaultMs ("default2D/");

    if (! xyRatio || ! binauralRatio || ! ambisonicRatio || ! ambisonicDefault || ! peak2D || ! peak2DTwelve
        || defaultWorstMs == 0.0 || default2DWorstMs == 0.0 || ! defaultProcess || ! heaviestComplete)
    {
        state.SkipWithError ("needs every calculation, reference kernel and process benchmark in the same run");
        return;
    }

    const double ambisonicDefaultMs = *ambisonicDefault * 1e3;
    state.counters["xy_per_reference"] = *xyRatio;
    state.counters["binaural_per_reference"] = *binauralRatio;
    state.counters["ambisonic_per_reference"] = *ambisonicRatio;
    state.counters["default_worst_ms"] = defaultWorstMs;
    state.counters["ambisonic_default_ms"] = ambisonicDefaultMs;
    state.counters["default2D_worst_ms"] = default2DWorstMs;
    state.counters["heaviest2D_peak_MiB"] = *peak2D;
    state.counters["heaviest2D_12_workers_peak_MiB"] = *peak2DTwelve;
    state.counters["default_process_of_block"] = *defaultProcess;
    state.counters["heaviest_process_mean_of_block"] = heaviestMean;
    state.counters["heaviest_process_worst_of_block"] = heaviestWorst;

    std::ostringstream label;
    label << "targets <=" << xyTarget << ' ' << verdict (*xyRatio <= xyTarget) << ", <=" << binauralTarget << ' '
          << verdict (*binauralRatio <= binauralTarget) << ", <" << defaultRoomTargetMs << " ms "
          << verdict (defaultWorstMs < defaultRoomTargetMs) << "; Ambisonic <=" << ambisonicTarget << ' '
          << verdict (*ambisonicRatio <= ambisonicTarget) << ", <" << defaultRoomTargetMs << " ms "
          << verdict (ambisonicDefaultMs < defaultRoomTargetMs) << "; 2D <" << defaultRoomTargetMs << " ms "
          << verdict (default2DWorstMs < defaultRoomTargetMs) << ", two heaviest engines <" << heaviest2DPeakTargetMiB
          << " MiB " << verdict (*peak2D < heaviest2DPeakTargetMiB) << ", with 12 workers "
          << verdict (*peak2DTwelve < heaviest2DPeakTargetMiB) << "; blocks: default room <=" << defaultRoomProcessTarget << ' '
          << verdict (*defaultProcess <= defaultRoomProcessTarget) << ", heaviest mean <" << heaviestMeanTarget << ' '
          << verdict (heaviestMean < heaviestMeanTarget) << ", worst <" << heaviestWorstTarget << ' '
          << verdict (heaviestWorst < heaviestWorstTarget);
    state.SetLabel (label.str());
}
} // namespace

void record (const std::string& key, double value) { store()[key] = value; }

std::optional<double> find (const std::string& key)
{
    const auto found = store().find (key);
    return found == store().end() ? std::nullopt : std::optional<double> (found->second);
}

void registerSummary() { benchmark::RegisterBenchmark ("Summary", summarise)->Iterations (1); }
} // namespace Figures
