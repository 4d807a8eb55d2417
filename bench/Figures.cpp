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
    const double defaultWorstMs = worstDefaultMs ("default/");
    const double default2DWorstMs = worstDefaultMs ("default2D/");

    if (! xyRatio || ! binauralRatio || ! ambisonicRatio || ! ambisonicDefault || ! peak2D || defaultWorstMs == 0.0
        || default2DWorstMs == 0.0)
    {
        state.SkipWithError ("needs every calculation and reference kernel benchmark in the same run");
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

    std::ostringstream label;
    label << "targets <=" << xyTarget << ' ' << verdict (*xyRatio <= xyTarget) << ", <=" << binauralTarget << ' '
          << verdict (*binauralRatio <= binauralTarget) << ", <" << defaultRoomTargetMs << " ms "
          << verdict (defaultWorstMs < defaultRoomTargetMs) << "; Ambisonic <=" << ambisonicTarget << ' '
          << verdict (*ambisonicRatio <= ambisonicTarget) << ", <" << defaultRoomTargetMs << " ms "
          << verdict (ambisonicDefaultMs < defaultRoomTargetMs) << "; 2D <" << defaultRoomTargetMs << " ms "
          << verdict (default2DWorstMs < defaultRoomTargetMs) << ", two heaviest engines <" << heaviest2DPeakTargetMiB
          << " MiB " << verdict (*peak2D < heaviest2DPeakTargetMiB);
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
